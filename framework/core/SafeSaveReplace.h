// How a save on Windows puts its new file in place of the old one with the system's
// replace (ReplaceFileA), and what it does after each way that can fail. The decisions know
// nothing of the platform: its few calls are behind TReplaceSteps, so that every branch is
// tried with failures put in by tests on any machine.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/Object.h"

namespace vx {

// The system's error numbers the decisions report.
namespace replace_error {
constexpr unsigned long kSharingViolation = 32;
constexpr unsigned long kFileExists = 80;
// The old file left its name and the new one could not take it: the new text stays in the
// temporary, which is kept (the system's "could not move the replacement" number, which
// the steps never pass on as a refusal).
constexpr unsigned long kNewTextKept = 1177;
}  // namespace replace_error

// The platform's calls. Each returns 0 or the system's error.
class TReplaceSteps {
 public:
  virtual ~TReplaceSteps() = default;
  // The system's replace: the old file goes to `backup` (no file there before), the new
  // one takes its name.
  virtual unsigned long Replace(const AnsiString& target, const AnsiString& replacement, const AnsiString& backup) = 0;
  // A rename that never replaces a file at `to`.
  virtual unsigned long Move(const AnsiString& from, const AnsiString& to) = 0;
  virtual unsigned long Remove(const AnsiString& name) = 0;
  // True unless the system says there is no file at the name.
  virtual bool Exists(const AnsiString& name) = 0;
  // Whether a refusal to rename or remove the file at the name may clear after a little
  // wait (another program holds it open).
  virtual bool MayClear(const AnsiString& name, unsigned long error) = 0;
  // A clock in milliseconds and a short pause, for those waits.
  virtual uint32_t Ticks() = 0;
  virtual void Pause() = 0;
};

enum class TReplaced {
  Done,     // the new file has the name; the temporary and the backup are gone
  Refused,  // the old file has the name as before (or, with kFileExists, the file another
            // program made there); the temporary is the caller's to drop
  Kept,     // no file has the name: the temporary holds the new text and stays (so does the
            // backup, holding the old text, when the system made one)
};

struct TReplaceResult {
  TReplaced outcome;
  unsigned long error;  // why, when not Done
};

// How long a file held open is waited for, at each step, before the save gives up.
constexpr uint32_t kHeldOpenMilliseconds = 400;

// Runs `step` (0 or the system's error) until it succeeds, while its refusal may clear
// (the file at `held` is held open) and the time allowed lasts; its last error, or
// kSharingViolation when the time ran out. For a step that changes nothing when it fails.
unsigned long WhileHeldOpen(TReplaceSteps& steps, const AnsiString& held, const std::function<unsigned long()>& step);

// Replaces target by temporary. A step is tried again only while it has changed nothing:
// once the old file has left its name, the system's replace is never called again; the
// new file goes on to the free name by a rename, else the old file comes back from the
// backup, else the temporary is kept. A file another program makes at the name meanwhile
// is never replaced: Refused with kFileExists.
TReplaceResult ReplaceWithSystem(TReplaceSteps& steps, const AnsiString& target, const AnsiString& temporary,
                                 const AnsiString& backup);

}  // namespace vx
