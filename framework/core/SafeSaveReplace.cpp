#include "framework/core/SafeSaveReplace.h"

namespace vx {

unsigned long WhileHeldOpen(TReplaceSteps& s, const AnsiString& held, const std::function<unsigned long()>& step) {
  const uint32_t start = s.Ticks();
  for (;;) {
    const unsigned long error = step();
    if (error == 0 || !s.MayClear(held, error)) return error;
    if (s.Ticks() - start >= kHeldOpenMilliseconds) return replace_error::kSharingViolation;
    s.Pause();
  }
}

TReplaceResult ReplaceWithSystem(TReplaceSteps& s, const AnsiString& target, const AnsiString& temporary,
                                 const AnsiString& backup) {
  // The system's replace is tried again only while the old file keeps its name and no
  // backup was made: it has changed nothing on the disk yet.
  const uint32_t start = s.Ticks();
  unsigned long error;
  for (;;) {
    error = s.Replace(target, temporary, backup);
    if (error == 0) {
      s.Remove(backup);  // one that stays is a leftover the next save removes
      return {TReplaced::Done, 0};
    }
    if (!s.Exists(target) || s.Exists(backup)) break;
    if (!(s.MayClear(target, error) || s.MayClear(temporary, error))) return {TReplaced::Refused, error};
    if (s.Ticks() - start >= kHeldOpenMilliseconds) return {TReplaced::Refused, replace_error::kSharingViolation};
    s.Pause();
  }
  // The old file has left the name (for the backup, or gone): the new one takes the free
  // name, never a file that another program made there meanwhile.
  error = WhileHeldOpen(s, temporary, [&] { return s.Move(temporary, target); });
  if (error == 0) {
    s.Remove(backup);
    return {TReplaced::Done, 0};
  }
  if (s.Exists(target)) return {TReplaced::Refused, replace_error::kFileExists};
  // Else the old file goes back, and the save is refused as if nothing had happened.
  if (s.Exists(backup)) {
    if (WhileHeldOpen(s, backup, [&] { return s.Move(backup, target); }) == 0) return {TReplaced::Refused, error};
    if (s.Exists(target)) return {TReplaced::Refused, replace_error::kFileExists};
  }
  return {TReplaced::Kept, replace_error::kNewTextKept};
}

}  // namespace vx
