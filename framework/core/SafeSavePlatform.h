// The platform's part of a safe save, shared by every save of the programs and by the
// edit control's DLL: one source per platform (SafeSaveWin32.cpp, SafeSavePosix.cpp),
// chosen by CMake. It throws nothing, so that the DLL can use it as it is.
#pragma once

#include "framework/core/Object.h"

namespace vx {

// The files of one save: the file it replaces and a temporary file beside it, where the
// caller writes the new text. Until Replace succeeds, the destructor removes the
// temporary file. Nothing ever appears at the name but the whole new file.
class TSaveFiles {
 public:
  TSaveFiles() = default;
  ~TSaveFiles();
  TSaveFiles(const TSaveFiles&) = delete;
  TSaveFiles& operator=(const TSaveFiles&) = delete;

  // Finds the file a save of fileName replaces: fileName itself, or the file a link leads
  // to, so that the link stays. Then makes an empty temporary file in the target's folder,
  // named after the target, and removes the temporary files an interrupted save of the
  // same target left there (never one a save still running holds). False, with the
  // system's error as the last error (errno on POSIX), when the save cannot go there: a
  // read-only file, a folder, a loop of links, a folder that is not there.
  bool Prepare(const AnsiString& fileName);
  // The file replaced; IsNew when no file shows at the name yet (nothing appears there
  // before the whole new file).
  const AnsiString& Target() const { return target_; }
  bool IsNew() const { return fresh_; }
  const AnsiString& Temporary() const { return temporary_; }
  // Puts the complete, closed temporary file in place of the target in one rename, which
  // the file system makes atomic: the target's name holds the whole old file or the whole
  // new one at every moment, and a new name no file until it holds the whole new one. The
  // new file keeps what the old one had (attributes, creation time, permissions) before
  // it takes its name. False, with the last error, when the target is left as it was; a
  // file another program made at a new name meanwhile stays, with the error that says so.
  // On Windows, where the system's replace can lose the old file and fail to rename the
  // new one, the temporary then stays as the one copy of the new text (Kept).
  bool Replace();
  bool Kept() const { return kept_; }

 private:
  bool PlaceNew();
  bool ReplaceExisting();
  bool MakeTemporary(const AnsiString& target);
  void DropTemporary();

  AnsiString name_, target_, temporary_;
  // Tells other saves that the temporary is in use.
  void* lock_ = nullptr;
  // Windows: where the system's replace puts the old file, a name held like a temporary's.
  AnsiString backup_;
  void* backupLock_ = nullptr;
  int fd_ = -1;
  bool fresh_ = false;  // no file showed at the name
  bool done_ = false;
  bool kept_ = false;
};

// The last error of the system (errno on POSIX), as Prepare and Replace leave it.
unsigned long LastSaveError();
// Why a save failed, as its message adds it after the file's name (": the file is open
// in another program"); empty for an error that tells the user nothing.
AnsiString SaveErrorReason(unsigned long error);

}  // namespace vx
