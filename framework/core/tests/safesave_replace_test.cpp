// The decisions of a save that replaces a file with the Windows system's replace, run on a
// pretend disk that fails each step as the system documents it: every outcome leaves a file
// at the name, old or new, or keeps the temporary that alone holds the new text; no step
// that changed the disk runs twice; a file that appears at the name stays.
#include "framework/core/SafeSaveReplace.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

using namespace vx;

namespace {

constexpr unsigned long kSharing = 32, kAlreadyExists = 183, kCannotRemoveOld = 1175, kCannotMoveNew = 1176,
                        kCannotMoveNew2 = 1177;

// What one call of the system's replace does.
enum class Does {
  Replace,      // succeeds
  Nothing,      // fails with the error given, both files as they were
  LoseOld,      // 1176 as without a backup: the old file is gone, the new one keeps its name
  OldToBackup,  // 1177: the old file is at the backup name, the new one keeps its name
};
struct Call {
  Does does;
  unsigned long error = 0;
};

struct Disk : TReplaceSteps {
  std::map<AnsiString, std::string> files{{"page.htm", "old"}, {"~new.tmp", "new"}};
  std::deque<Call> replaces;                            // empty: the replace succeeds
  std::map<AnsiString, std::deque<unsigned long>> moves;  // the errors of renames from a name, in turn
  std::set<AnsiString> held;                            // held open: refusals there may clear
  std::function<void()> beforeMove;
  uint32_t now = 0;
  int replaceCalls = 0;
  bool changed = false;  // a replace has moved the old file

  unsigned long Replace(const AnsiString& target, const AnsiString& temporary, const AnsiString& backup) override {
    ++replaceCalls;
    EXPECT_FALSE(changed) << "the system's replace ran again after it had changed the disk";
    Call c = replaces.empty() ? Call{Does::Replace} : replaces.front();
    if (!replaces.empty()) replaces.pop_front();
    if (!files.count(target) || !files.count(temporary)) return 2;
    switch (c.does) {
      case Does::Replace:
        files[backup] = files[target];
        files[target] = files[temporary];
        files.erase(temporary);
        return 0;
      case Does::Nothing: return c.error;
      case Does::LoseOld: files.erase(target); changed = true; return kCannotMoveNew;
      case Does::OldToBackup:
        files[backup] = files[target];
        files.erase(target);
        changed = true;
        return kCannotMoveNew2;
    }
    return 0;
  }
  unsigned long Move(const AnsiString& from, const AnsiString& to) override {
    if (beforeMove) std::exchange(beforeMove, nullptr)();
    std::deque<unsigned long>& errors = moves[from];
    if (!errors.empty()) {
      unsigned long e = errors.front();
      if (errors.size() > 1) errors.pop_front();  // the last error stays for good
      if (e) return e;
    }
    if (!files.count(from)) return 2;
    if (files.count(to)) return kAlreadyExists;
    files[to] = files[from];
    files.erase(from);
    return 0;
  }
  unsigned long Remove(const AnsiString& name) override { return files.erase(name) ? 0 : 2; }
  bool Exists(const AnsiString& name) override { return files.count(name) > 0; }
  bool MayClear(const AnsiString& name, unsigned long) override { return held.count(name) > 0; }
  uint32_t Ticks() override { return now; }
  void Pause() override { ++now; }

  std::string At(const AnsiString& name) const { return files.count(name) ? files.at(name) : "<none>"; }
};

TEST(SystemReplace, EveryOutcomeLeavesTheOldFileOrTheNewOneOrKeepsTheNewText) {
  const std::deque<unsigned long> heldAWhile{kSharing, kSharing, kSharing, 0}, heldThroughout{kSharing};
  struct Case {
    const char* what;
    std::deque<Call> replaces;
    std::map<AnsiString, std::deque<unsigned long>> moves;
    std::set<AnsiString> held;
    TReplaced outcome;
    unsigned long error;
    const char *name, *temporary, *backup;  // what each holds after
    int replaceCalls;
  } cases[] = {
      {"replaced at once", {}, {}, {}, TReplaced::Done, 0, "new", "<none>", "<none>", 1},
      {"the old file held open a while (1175)",
       {{Does::Nothing, kCannotRemoveOld}, {Does::Nothing, kSharing}},
       {},
       {"page.htm"},
       TReplaced::Done, 0, "new", "<none>", "<none>", 3},
      {"the old file cannot go (1175)", {{Does::Nothing, kCannotRemoveOld}}, {}, {},
       TReplaced::Refused, kCannotRemoveOld, "old", "new", "<none>", 1},
      {"held open past the wait", std::deque<Call>(1000, {Does::Nothing, kSharing}), {}, {"page.htm"},
       TReplaced::Refused, kSharing, "old", "new", "<none>", int(kHeldOpenMilliseconds) + 1},
      {"the new file held a while, nothing moved (1176 with a backup named)",
       {{Does::Nothing, kCannotMoveNew}, {Does::Nothing, kCannotMoveNew}},
       {},
       {"~new.tmp"},
       TReplaced::Done, 0, "new", "<none>", "<none>", 3},
      {"the old file gone (1176), the new one takes the name", {{Does::LoseOld}}, {}, {},
       TReplaced::Done, 0, "new", "<none>", "<none>", 1},
      {"the old file gone (1176), the new one held a while", {{Does::LoseOld}}, {{"~new.tmp", heldAWhile}},
       {"~new.tmp"}, TReplaced::Done, 0, "new", "<none>", "<none>", 1},
      {"the old file gone (1176), the new one held throughout", {{Does::LoseOld}}, {{"~new.tmp", heldThroughout}},
       {"~new.tmp"}, TReplaced::Kept, replace_error::kNewTextKept, "<none>", "new", "<none>", 1},
      {"the old file at the backup (1177), the new one takes the name", {{Does::OldToBackup}}, {}, {},
       TReplaced::Done, 0, "new", "<none>", "<none>", 1},
      {"the old file at the backup (1177), the new one held a while", {{Does::OldToBackup}},
       {{"~new.tmp", heldAWhile}}, {"~new.tmp"}, TReplaced::Done, 0, "new", "<none>", "<none>", 1},
      {"the old file at the backup (1177), the new one held throughout: the old comes back",
       {{Does::OldToBackup}}, {{"~new.tmp", heldThroughout}}, {"~new.tmp"},
       TReplaced::Refused, kSharing, "old", "new", "<none>", 1},
      {"the old file back after its own wait", {{Does::OldToBackup}},
       {{"~new.tmp", heldThroughout}, {"~old.tmp", heldAWhile}}, {"~new.tmp", "~old.tmp"},
       TReplaced::Refused, kSharing, "old", "new", "<none>", 1},
      {"both held throughout (1177): both texts kept", {{Does::OldToBackup}},
       {{"~new.tmp", heldThroughout}, {"~old.tmp", heldThroughout}}, {"~new.tmp", "~old.tmp"},
       TReplaced::Kept, replace_error::kNewTextKept, "<none>", "new", "old", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Disk disk;
    disk.replaces = c.replaces;
    disk.moves = c.moves;
    disk.held = c.held;
    const TReplaceResult r = ReplaceWithSystem(disk, "page.htm", "~new.tmp", "~old.tmp");
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(disk.At("page.htm"), c.name);
    EXPECT_EQ(disk.At("~new.tmp"), c.temporary);
    EXPECT_EQ(disk.At("~old.tmp"), c.backup);
    EXPECT_EQ(disk.replaceCalls, c.replaceCalls);
  }
}

// A file another program makes at the name once the old one has left it stays as it is.
TEST(SystemReplace, AFileThatAppearsAtTheNameStays) {
  for (Does does : {Does::LoseOld, Does::OldToBackup}) {
    SCOPED_TRACE(does == Does::LoseOld ? "1176" : "1177");
    Disk disk;
    disk.replaces = {{does}};
    disk.beforeMove = [&] { disk.files["page.htm"] = "theirs"; };
    const TReplaceResult r = ReplaceWithSystem(disk, "page.htm", "~new.tmp", "~old.tmp");
    EXPECT_EQ(r.outcome, TReplaced::Refused);
    EXPECT_EQ(r.error, replace_error::kFileExists);
    EXPECT_EQ(disk.At("page.htm"), "theirs");
  }
}

}  // namespace
