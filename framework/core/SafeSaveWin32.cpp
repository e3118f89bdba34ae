// Safe saves on Windows, with the Windows API alone (the edit control's DLL links them
// too): a read-only file is refused, never replaced behind the user's back; a save
// through a link replaces the file at its end; the new file takes its name in one rename.
#include <windows.h>

#include <cstdio>
#include <utility>

#include "framework/core/SafeSavePlatform.h"
#include "framework/core/SysUtils.h"

namespace vx {

namespace {

// What the user can set on a file and the replacement keeps (read-only is refused).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_TEMPORARY;
// How long a file another program holds open is waited for before the save gives up.
constexpr DWORD kBusyMilliseconds = 400;

// The edit control's DLL has only the file functions of the library: names are compared
// and upper-cased by the system's rule here.
AnsiString Upper(AnsiString s) {
  if (!s.empty()) CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

bool SameName(const AnsiString& a, const AnsiString& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

bool OnWine() {
  static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

uint32_t Hash(const AnsiString& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

AnsiString Hex(uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*lX", digits, static_cast<unsigned long>(v));
  return buf;
}

AnsiString FolderOf(const AnsiString& name) { return name.substr(0, name.find_last_of("\\/:") + 1); }

// The temporary files of one target share a prefix made from its name: "~vx" and eight
// hex digits, then four of their own and ".tmp".
AnsiString TemporaryPrefix(const AnsiString& target) {
  return FolderOf(target) + "~vx" + Hex(Hash(Upper(ExpandFileName(target))), 8);
}

// A save holds this for as long as its temporary file exists; a killed save's goes with
// its process, so a temporary with no holder is a leftover.
AnsiString LockName(const AnsiString& temporary) {
  const AnsiString full = Upper(ExpandFileName(temporary));
  return "VornixSave." + Hex(Hash(full), 8) + Hex(Hash(full + "\x01"), 8);
}

// Removes what interrupted saves of the target left: a temporary that a running save
// holds, in this program or another, stays.
void RemoveLeftovers(const AnsiString& prefix) {
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((prefix + "????.tmp").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return;
  const AnsiString dir = FolderOf(prefix), start = prefix.substr(dir.size());
  do {
    const AnsiString name = fd.cFileName;
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name.size() != start.size() + 8 ||
        !SameName(name.substr(0, start.size()), start))
      continue;
    const AnsiString file = dir + name;
    if (HANDLE held = OpenMutexA(SYNCHRONIZE, FALSE, LockName(file).c_str())) {
      CloseHandle(held);
      continue;
    }
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(file.c_str());  // one that is open somewhere stays
  } while (FindNextFileA(find, &fd));
  FindClose(find);
}

// After a refusal to replace the target: whether another program holds it open, which
// a little wait may clear. Wine refuses to replace an open file whatever its sharing, so
// there a file that could be deleted is taken as held open too.
bool HeldOpen(const AnsiString& target, DWORD error) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  // The system's replace says only that the old file could not go.
  if (error != ERROR_ACCESS_DENIED && error != ERROR_UNABLE_TO_REMOVE_REPLACED) return false;
  HANDLE h = CreateFileA(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return OnWine();
}

// Runs `place` until it succeeds, waiting a little while the target is held open; a
// refusal that will not clear fails at once.
template <class F>
bool WhileHeldOpen(const AnsiString& target, F place) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (place()) return true;
    const DWORD error = GetLastError();
    if (!HeldOpen(target, error)) {
      SetLastError(error);
      return false;
    }
    if (GetTickCount() - start >= kBusyMilliseconds) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
    Sleep(1);
  }
}

bool IsExists(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

}  // namespace

bool TSaveFiles::Prepare(const AnsiString& fileName) {
  name_ = ExpandFileName(fileName);
  target_ = FinalFileName(name_);
  if (target_.empty()) return false;  // a loop of links
  target_ = ExpandFileName(target_);
  const DWORD a = GetFileAttributesA(target_.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    // Nothing is made at the name before the whole new file takes it.
    fresh_ = true;
  } else if (a & FILE_ATTRIBUTE_DIRECTORY) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  } else if (a & FILE_ATTRIBUTE_READONLY) {
    SetLastError(ERROR_FILE_READ_ONLY);
    return false;
  }
  return MakeTemporary(target_);
}

namespace {

// Makes an empty temporary file for the target, beside it, and holds its lock.
bool NewTemporary(const AnsiString& target, AnsiString& made, void*& held) {
  const AnsiString prefix = TemporaryPrefix(target);
  static LONG serial = static_cast<LONG>(GetCurrentProcessId() * 40503u + GetTickCount());
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    const AnsiString name = prefix + Hex(static_cast<uint32_t>(InterlockedIncrement(&serial)) & 0xFFFF, 4) + ".tmp";
    // Held before the file is made, so that no other save ever takes it for a leftover.
    HANDLE lock = CreateMutexA(nullptr, FALSE, LockName(name).c_str());
    if (!lock) return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(lock);
      continue;
    }
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      made = name;
      held = lock;
      return true;
    }
    const DWORD error = GetLastError();
    CloseHandle(lock);
    if (!IsExists(error)) {
      SetLastError(error);
      return false;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return false;
}

void Drop(AnsiString& name, void*& lock) {
  if (!name.empty()) ::DeleteFileA(name.c_str());
  name.clear();
  if (lock) CloseHandle(static_cast<HANDLE>(lock));
  lock = nullptr;
}

}  // namespace

bool TSaveFiles::MakeTemporary(const AnsiString& target) {
  // Beside the target, so that the rename stays on one volume.
  RemoveLeftovers(TemporaryPrefix(target));
  return NewTemporary(target, temporary_, lock_);
}

void TSaveFiles::DropTemporary() { Drop(temporary_, lock_); }

bool TSaveFiles::Replace() {
  if (!(fresh_ ? PlaceNew() : ReplaceExisting())) return false;
  done_ = true;
  return true;
}

bool TSaveFiles::ReplaceExisting() {
  const DWORD a = GetFileAttributesA(target_.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_FILE_READ_ONLY);
    return false;
  }
  if (!OnWine()) {
    // The system's replace keeps the old file's permissions, creation time, attributes
    // and streams, and puts the new file in its place with one rename.
    return WhileHeldOpen(target_, [this] {
      if (ReplaceFileA(target_.c_str(), temporary_.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return true;
      // The old file went but the new one did not take its name: it takes the free name
      // now, or the save would end with neither.
      if (GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
          GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
      return MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    });
  }
  // Wine carries out that replace as two renames and a delete, with no file at the name
  // in between: the new file takes on what can be kept here, then the name in one rename.
  const DWORD keep = a == INVALID_FILE_ATTRIBUTES ? 0 : a & kKeptAttributes;
  const DWORD now = GetFileAttributesA(temporary_.c_str());
  if (keep && (now == INVALID_FILE_ATTRIBUTES || (now & kKeptAttributes) != keep) &&
      !SetFileAttributesA(temporary_.c_str(), keep))
    return false;
  HANDLE old = CreateFileA(target_.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (old != INVALID_HANDLE_VALUE) {
    FILETIME created;
    if (GetFileTime(old, &created, nullptr, nullptr)) {
      HANDLE t = CreateFileA(temporary_.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
      if (t != INVALID_HANDLE_VALUE) {
        SetFileTime(t, &created, nullptr, nullptr);
        CloseHandle(t);
      }
    }
    CloseHandle(old);
  }
  return WhileHeldOpen(target_, [this] {
    return MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
}

bool TSaveFiles::PlaceNew() {
  // The whole file takes the name only where nothing is: under Wine as a second name of
  // the temporary (a rename would replace a link whose file is gone).
  auto place = [this] {
    if (OnWine()) {
      if (CreateHardLinkA(target_.c_str(), temporary_.c_str(), nullptr)) {
        ::DeleteFileA(temporary_.c_str());
        return true;
      }
      if (IsExists(GetLastError())) return false;
      // A volume without second names: nothing showed at the name a moment ago.
    }
    return MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  };
  if (place()) return true;
  if (!IsExists(GetLastError())) return false;
  if (GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // A file came to the name meanwhile: replaced as a save of it would.
    fresh_ = false;
    return ReplaceExisting();
  }
  // A link whose file is gone: its end is found by opening the name, which makes the file
  // there, and goes again when closed. No one else can open it meanwhile.
  HANDLE h = CreateFileA(name_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // A link on into a folder that is not there: nothing can be made at its end.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const AnsiString end = FinalFileName(name_);
  CloseHandle(h);
  if (end.empty()) return false;
  if (SameName(ExpandFileName(end), target_)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  target_ = ExpandFileName(end);
  if (!SameName(FolderOf(target_), FolderOf(temporary_))) {
    // The file goes to another folder: its temporary goes there first.
    AnsiString first = std::exchange(temporary_, AnsiString());
    void* firstLock = std::exchange(lock_, nullptr);
    const bool moved = MakeTemporary(target_) &&
                       MoveFileExA(first.c_str(), temporary_.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
    const DWORD error = GetLastError();
    Drop(first, firstLock);
    SetLastError(error);
    if (!moved) return false;
  }
  return place();
}

TSaveFiles::~TSaveFiles() {
  // The failure's own error stays the one the caller reports.
  const DWORD error = GetLastError();
  if (done_) temporary_.clear();
  DropTemporary();
  SetLastError(error);
}

unsigned long LastSaveError() { return GetLastError(); }

AnsiString SaveErrorReason(unsigned long error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return ": the file is open in another program";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH: return ": the folder is not there";
    case ERROR_CANT_RESOLVE_FILENAME: return ": its links lead round in a loop";
    case ERROR_FILE_READ_ONLY:
    case ERROR_WRITE_PROTECT: return ": the file is read-only";
    case ERROR_ACCESS_DENIED: return ": access is denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ": the disk is full";
    default: return AnsiString();
  }
}

}  // namespace vx
