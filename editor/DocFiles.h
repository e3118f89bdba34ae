// File-name rules of VornixPro's documents.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "framework/core/Object.h"
#include "framework/core/SafeSave.h"

namespace vx {

// The folder of the running program, with its trailing separator (tests may point it
// elsewhere to stand for an installation).
AnsiString ProgramFolder();
void SetProgramFolder(const AnsiString& folder);

// True when the name's extension is one of the filter's: ".HTM" matches "*.htm" but not
// "*.html", and a name without an extension matches nothing.
bool IsDocumentFile(const AnsiString& fileName, const AnsiString& docFilter);

// "UTF-16" or "UTF-32" when the file begins with that encoding's byte-order mark (for
// UTF-16 also holding a zero byte, as the same two bytes begin some single-byte texts),
// else empty (also when the file cannot be read).
AnsiString WideTextKind(const AnsiString& fileName);

// Whether the last part of the name is one the system keeps for a device (NUL, CON, PRN,
// AUX, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$), with or without an extension: the
// system opens the device in place of a file of that name.
bool IsDeviceName(const AnsiString& name);
// Why the document of this name cannot be opened, as the message says it ("Cannot open
// file %s: ..."); empty when it can, also when there is no file (a new one is made then).
AnsiString OpenRefusal(const AnsiString& fileName);

// One file under two spellings: full paths compared without regard to case, and for
// local files that exist the files themselves (short folder names, links). A file on
// another machine (a name \\server\share\..., a drive the system calls remote) is never
// opened for this, as a server that does not answer would stall the program: there the
// long names, as given, are compared.
bool SameFileName(const AnsiString& a, const AnsiString& b);

// A file's identity as the system gives it for an open file: its volume, its index there
// and, as one drive may span file systems whose indexes repeat, its size and the time of
// its last write.
struct TFileIdentity {
  uint32_t volume = 0, indexHigh = 0, indexLow = 0, sizeHigh = 0, sizeLow = 0;
  uint64_t written = 0;
  bool operator==(const TFileIdentity&) const = default;
};
// What SameFileName asks of the system, in one place that tests stand in for (a drive
// that is remote, the files that are opened).
struct TFileQueries {
  std::function<unsigned(const AnsiString& root)> DriveType;             // GetDriveTypeA of "X:\"
  std::function<bool(const AnsiString& name, TFileIdentity&)> Identity;  // opens the file
};
TFileQueries& FileQueries();
// The full name with every part in its long form, as the file's folder lists it; the full
// name as given when the file cannot be found, with a device's name kept as the last part
// (the system's full name of a device says nothing of the name the user chose).
AnsiString LongFileName(const AnsiString& name);

// The backup a save makes of the file it replaces: a copy of the file, made aside before
// the save (MakeBackupFile), that takes the name with ".Bak" in place of the extension,
// replacing an older backup, only on Commit, once the save has gone through. Dropped
// otherwise, so a refused save leaves the older backup as it was. Failures are ignored:
// no backup this time. The original stays, so the save still finds it.
class TBackupFile {
 public:
  TBackupFile() = default;
  explicit TBackupFile(std::unique_ptr<TPendingSave> copy) : copy_(std::move(copy)) {}
  void Commit();

 private:
  std::unique_ptr<TPendingSave> copy_;
};
TBackupFile MakeBackupFile(const AnsiString& fileName);

}  // namespace vx
