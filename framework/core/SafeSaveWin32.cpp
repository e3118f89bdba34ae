// Safe saves on Windows, with the Windows API alone (the edit control's DLL links them
// too): a read-only file is refused, never replaced behind the user's back; a save
// through a link replaces the file at its end; the new file takes its name in one rename.
#include <windows.h>

#include <utility>

#include "framework/core/SafeSaveNames.h"
#include "framework/core/SafeSavePlatform.h"
#include "framework/core/SafeSaveReplace.h"
#include "framework/core/SysUtils.h"

namespace vx {

namespace {

// What the user can set on a file and the replacement keeps (read-only is refused).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_TEMPORARY;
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

AnsiString FolderOf(const AnsiString& name) { return name.substr(0, name.find_last_of("\\/:") + 1); }

TTemporaryNames TemporariesOf(const AnsiString& target) {
  return TTemporaryNames(FolderOf(target), Upper(ExpandFileName(target)));
}

// A save holds this for as long as its temporary file exists; a killed save's goes with
// its process, so a temporary with no holder is a leftover.
AnsiString LockName(const AnsiString& temporary) { return "VornixSave." + NameKey(Upper(ExpandFileName(temporary))); }

// Removes what interrupted saves of the target left: a temporary that a running save
// holds, in this program or another, stays.
void RemoveLeftovers(const TTemporaryNames& names) {
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((names.Folder() + "~vx*.tmp").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !names.IsOne(fd.cFileName, true)) continue;
    const AnsiString file = names.Folder() + fd.cFileName;
    if (HANDLE held = OpenMutexA(SYNCHRONIZE, FALSE, LockName(file).c_str())) {
      CloseHandle(held);
      continue;
    }
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(file.c_str());  // one that is open somewhere stays
  } while (FindNextFileA(find, &fd));
  FindClose(find);
}

// After a refusal to rename or replace a file: whether another program holds it open,
// which a little wait may clear. Wine refuses to replace an open file whatever its
// sharing, so there a file that could be deleted is taken as held open too.
bool HeldOpen(const AnsiString& name, DWORD error) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  // The system's replace says only which file could not go or be renamed.
  if (error != ERROR_ACCESS_DENIED && error != ERROR_UNABLE_TO_REMOVE_REPLACED &&
      error != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
    return false;
  HANDLE h = CreateFileA(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return OnWine();
}

unsigned long Outcome(BOOL ok) {
  if (ok) return 0;
  const DWORD error = GetLastError();
  return error ? error : ERROR_GEN_FAILURE;
}

// The platform's side of a replace (SafeSaveReplace.h decides).
class TSystemSteps : public TReplaceSteps {
 public:
  unsigned long Replace(const AnsiString& target, const AnsiString& replacement, const AnsiString& backup) override {
    return Outcome(ReplaceFileA(target.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr));
  }
  unsigned long Move(const AnsiString& from, const AnsiString& to) override {
    return Outcome(MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH));
  }
  unsigned long Remove(const AnsiString& name) override { return Outcome(::DeleteFileA(name.c_str())); }
  bool Exists(const AnsiString& name) override {
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
  }
  bool MayClear(const AnsiString& name, unsigned long error) override { return HeldOpen(name, error); }
  uint32_t Ticks() override { return GetTickCount(); }
  void Pause() override { Sleep(1); }
};

bool IsExists(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

static_assert(replace_error::kFileExists == ERROR_FILE_EXISTS &&
              replace_error::kSharingViolation == ERROR_SHARING_VIOLATION &&
              replace_error::kNewTextKept == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);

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

// Takes a name for one of the target's temporaries, beside it, and holds its lock; with
// `make` an empty file is made at it, otherwise the name is one where no file is.
bool NewTemporary(const AnsiString& target, bool make, AnsiString& made, void*& held) {
  const TTemporaryNames names = TemporariesOf(target);
  static LONG serial = static_cast<LONG>(GetCurrentProcessId() * 40503u + GetTickCount());
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    const AnsiString name = names.Name(static_cast<uint32_t>(InterlockedIncrement(&serial)));
    // Held before the file is made, so that no other save ever takes it for a leftover.
    HANDLE lock = CreateMutexA(nullptr, FALSE, LockName(name).c_str());
    if (!lock) return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(lock);
      continue;
    }
    DWORD error = ERROR_FILE_EXISTS;
    if (make) {
      HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      error = h != INVALID_HANDLE_VALUE ? 0 : GetLastError();
    } else if (GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
      error = GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : GetLastError();
    }
    if (error == 0) {
      made = name;
      held = lock;
      return true;
    }
    CloseHandle(lock);
    if (!IsExists(error)) {
      SetLastError(error);
      return false;
    }
  }
  SetLastError(ERROR_CANNOT_MAKE);
  return false;
}

void Drop(AnsiString& name, void*& lock) {
  if (!name.empty()) ::DeleteFileA(name.c_str());
  name.clear();
  if (lock) CloseHandle(static_cast<HANDLE>(lock));
  lock = nullptr;
}

// The file an open handle names goes when the handle is closed (none else can open it, the
// handle sharing nothing). Before Vista, which has no links to files, by its name then.
void RemoveWhenClosed(HANDLE h, const AnsiString& name) {
  struct Disposition {
    BOOLEAN remove;
  } disposition{TRUE};
  using Fn = BOOL(WINAPI*)(HANDLE, int, void*, DWORD);
  static const Fn set = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle")));
  const int kFileDispositionInfo = 4;
  const bool marked = set && set(h, kFileDispositionInfo, &disposition, sizeof disposition);
  CloseHandle(h);
  if (!marked && !name.empty()) ::DeleteFileA(name.c_str());
}

}  // namespace

bool TSaveFiles::MakeTemporary(const AnsiString& target) {
  // Beside the target, so that the rename stays on one volume.
  RemoveLeftovers(TemporariesOf(target));
  return NewTemporary(target, true, temporary_, lock_);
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
  TSystemSteps steps;
  if (!OnWine()) {
    // The system's replace keeps the old file's permissions, creation time, attributes
    // and streams, and puts the new file in its place with one rename. The old file goes
    // to a name of our own meanwhile, so that it can come back if the new one cannot
    // take the name.
    if (!NewTemporary(target_, false, backup_, backupLock_)) return false;
    const TReplaceResult r = ReplaceWithSystem(steps, target_, temporary_, backup_);
    kept_ = r.outcome == TReplaced::Kept;
    SetLastError(r.error);
    return r.outcome == TReplaced::Done;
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
  const unsigned long error = WhileHeldOpen(steps, target_, [this] {
    return Outcome(MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  });
  SetLastError(error);
  return error == 0;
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
  // Something is at the name: a file another program made meanwhile, which stays as it
  // is, or a link whose file is gone, where Wine shows no file. Opening the name makes
  // that file at the link's end, which shows where the end is; the system says when the
  // open found a file instead. Wine says so of the file it makes there too: a file found
  // empty, where none showed a moment before and that no one holds open (the open shares
  // nothing), is taken as the one it made.
  auto appeared = [] {
    SetLastError(ERROR_FILE_EXISTS);
    return false;
  };
  if (GetFileAttributesA(name_.c_str()) != INVALID_FILE_ATTRIBUTES) return appeared();
  HANDLE h = CreateFileA(name_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // A link on into a folder that is not there: nothing can be made at its end.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS && (!OnWine() || GetFileSize(h, nullptr) != 0)) {
    CloseHandle(h);
    return appeared();
  }
  const AnsiString end = FinalFileName(name_);
  RemoveWhenClosed(h, end);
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
  // A temporary that holds the only copy of the new text stays where the user was told.
  if (done_ || kept_) temporary_.clear();
  DropTemporary();
  // The backup's file, where there is one, is the replace's to keep or remove.
  backup_.clear();
  Drop(backup_, backupLock_);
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
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return ": another program created the file meanwhile";
    case replace_error::kNewTextKept:
      return ": the old file is gone and the new text is kept beside it, in a file whose name begins with ~vx";
    default: return AnsiString();
  }
}

}  // namespace vx
