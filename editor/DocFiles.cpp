#include "editor/DocFiles.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/core/SafeSave.h"
#include "framework/core/Streams.h"
#include "framework/core/SysUtils.h"
#include "framework/win/Forms.h"

namespace vx {

namespace {
AnsiString& FolderOverride() {
  static AnsiString folder;
  return folder;
}
}  // namespace

AnsiString ProgramFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  return ExtractFilePath(Application->ExeName());
}

void SetProgramFolder(const AnsiString& folder) {
  FolderOverride() = folder.empty() ? folder : IncludeTrailingBackslash(folder);
}

bool IsDocumentFile(const AnsiString& fileName, const AnsiString& docFilter) {
  AnsiString ext = AnsiUpperCase(ExtractFileExt(fileName));
  if (ext.size() < 2) return false;
  AnsiString filter = AnsiUpperCase(docFilter);
  for (size_t at = filter.find(ext); at != AnsiString::npos; at = filter.find(ext, at + 1)) {
    size_t end = at + ext.size();
    if (end == filter.size()) return true;
    char next = filter[end];
    if (next == ';' || next == '|' || next == ')' || next == ',' || next == ' ') return true;
  }
  return false;
}

bool IsDeviceName(const AnsiString& name) {
  // The part before the first dot, blanks at its end left out, in any case.
  AnsiString stem = ExtractFileName(name);
  stem = AnsiUpperCase(TrimRight(stem.substr(0, stem.find('.'))));
  for (const char* device : {"NUL", "CON", "PRN", "AUX", "CONIN$", "CONOUT$"})
    if (stem == device) return true;
  // COM and LPT with a digit 1 to 9, or a superscript one to three (cp1252).
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         ((stem[3] >= '1' && stem[3] <= '9') || stem[3] == '\xB9' || stem[3] == '\xB2' || stem[3] == '\xB3');
}

AnsiString OpenRefusal(const AnsiString& fileName) {
  if (IsDeviceName(fileName))
    return Format("Cannot open file %s: the name is reserved for a device", LongFileName(fileName).c_str());
  if (!FileExists(fileName)) return AnsiString();
  // The editor keeps single-byte text: a wide-character file would be saved as bytes.
  const AnsiString wide = WideTextKind(fileName);
  if (wide.empty()) return AnsiString();
  return Format("Cannot open file %s: it is %s text, which the editor cannot keep", ExpandFileName(fileName).c_str(),
                wide.c_str());
}

AnsiString WideTextKind(const AnsiString& fileName) {
  HANDLE h = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return AnsiString();
  unsigned char b[4] = {1, 1, 1, 1};
  DWORD n = 0;
  ReadFile(h, b, sizeof b, &n, nullptr);
  AnsiString kind;
  if (n == 4 && ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
                 (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF))) {
    kind = "UTF-32";
  } else if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
    // The mark is also the text "\xFF\xFE" of a single-byte file: UTF-16 text has a zero
    // byte somewhere (in the high byte of every ASCII character, a line end's too).
    bool zero = (n > 2 && b[2] == 0) || (n > 3 && b[3] == 0);
    std::vector<char> buf(65536);
    for (DWORD got = 0; !zero && ReadFile(h, buf.data(), DWORD(buf.size()), &got, nullptr) && got > 0;)
      zero = std::memchr(buf.data(), 0, got) != nullptr;
    if (zero) kind = "UTF-16";
  }
  CloseHandle(h);
  return kind;
}

TFileQueries& FileQueries() {
  static TFileQueries queries{
      [](const AnsiString& root) { return GetDriveTypeA(root.c_str()); },
      [](const AnsiString& name, TFileIdentity& id) {
        HANDLE h = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        BY_HANDLE_FILE_INFORMATION info{};
        const bool ok = GetFileInformationByHandle(h, &info) != 0;
        CloseHandle(h);
        id = {info.dwVolumeSerialNumber,
              info.nFileIndexHigh,
              info.nFileIndexLow,
              info.nFileSizeHigh,
              info.nFileSizeLow,
              uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32 | info.ftLastWriteTime.dwLowDateTime};
        return ok;
      }};
  return queries;
}

namespace {

// A full name on another machine: \\server\share\... (also as \\?\UNC\...), or on a drive
// the system calls remote.
bool OnNetwork(const AnsiString& full) {
  AnsiString name = full;
  if (name.compare(0, 8, "\\\\?\\UNC\\") == 0) return true;
  if (name.compare(0, 4, "\\\\?\\") == 0) name = name.substr(4);
  if (name.compare(0, 2, "\\\\") == 0) return name.compare(0, 4, "\\\\.\\") != 0;  // not a device's name
  return name.size() >= 2 && name[1] == ':' && FileQueries().DriveType(name.substr(0, 2) + "\\") == DRIVE_REMOTE;
}

}  // namespace

AnsiString LongFileName(const AnsiString& name) {
  if (name.empty()) return name;
  if (IsDeviceName(name)) {
    const AnsiString folder = ExtractFilePath(name);
    return IncludeTrailingBackslash(LongFileName(folder.empty() ? AnsiString(".") : folder)) + ExtractFileName(name);
  }
  AnsiString full = ExpandFileName(name);
  char buf[MAX_PATH * 2];
  DWORD n = GetLongPathNameA(full.c_str(), buf, sizeof buf);
  return n == 0 || n >= sizeof buf ? full : AnsiString(buf, n);
}

bool SameFileName(const AnsiString& a, const AnsiString& b) {
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  const AnsiString fa = ExpandFileName(a), fb = ExpandFileName(b);
  if (AnsiSameText(fa, fb)) return true;
  if (OnNetwork(fa) || OnNetwork(fb)) return false;
  TFileIdentity x, y;
  if (FileQueries().Identity(fa, x) && FileQueries().Identity(fb, y)) return x == y;
  // Not there (yet): the long spellings of the names still tell.
  return AnsiSameText(LongFileName(a), LongFileName(b));
}

TBackupFile MakeBackupFile(const AnsiString& fileName) {
  AnsiString bak = ChangeFileExt(fileName, ".Bak");
  if (SameFileName(bak, fileName) || !FileExists(fileName)) return TBackupFile();
  try {
    TFileStream source(fileName, fmOpenRead | fmShareDenyWrite);
    return TBackupFile(std::make_unique<TPendingSave>(bak, [&](TStream& s) { s.CopyFrom(source, 0); }));
  } catch (const Exception&) {
    return TBackupFile();  // no backup this time; the save goes on
  }
}

void TBackupFile::Commit() {
  if (!copy_) return;
  try {
    copy_->Commit();
  } catch (const Exception&) {
    // A backup that cannot take its name (a read-only one there) is left out.
  }
  copy_.reset();
}

}  // namespace vx
