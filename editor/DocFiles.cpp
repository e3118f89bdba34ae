#include "editor/DocFiles.h"

#include <windows.h>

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

AnsiString WideTextKind(const AnsiString& fileName) {
  HANDLE h = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return AnsiString();
  unsigned char b[4] = {1, 1, 1, 1};
  DWORD n = 0;
  ReadFile(h, b, sizeof b, &n, nullptr);
  CloseHandle(h);
  if (n == 4 && ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
                 (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)))
    return "UTF-32";
  if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) return "UTF-16";
  return AnsiString();
}

bool SameFileName(const AnsiString& a, const AnsiString& b) {
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  return AnsiSameText(ExpandFileName(a), ExpandFileName(b));
}

void MakeBackupFile(const AnsiString& fileName) {
  AnsiString bak = ChangeFileExt(fileName, ".Bak");
  if (SameFileName(bak, fileName) || !FileExists(fileName)) return;
  // The new copy is made aside and takes the old backup's place only when complete: a
  // copy that fails (a full disk, a locked file) leaves the previous backup whole.
  try {
    TFileStream source(fileName, fmOpenRead | fmShareDenyWrite);
    SaveFileSafely(bak, [&](TStream& s) { s.CopyFrom(source, 0); });
  } catch (const Exception&) {
    // No backup this time; the save goes on.
  }
}

}  // namespace vx
