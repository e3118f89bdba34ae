// Safe saves on POSIX systems: a save through a symbolic link replaces the file it leads
// to (the link stays a link), and the replacement gets the permissions the file had.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "framework/core/SafeSaveNames.h"
#include "framework/core/SafeSavePlatform.h"
#include "framework/core/SysUtils.h"

namespace vx {

namespace {

std::atomic<unsigned> g_serial{0};

TTemporaryNames TemporariesOf(const AnsiString& target) {
  return TTemporaryNames(ExtractFilePath(target), ExpandFileName(target));
}

// Removes what interrupted saves of the target left: a running save holds a lock on its
// temporary, which a killed one's process let go.
void RemoveLeftovers(const TTemporaryNames& names) {
  const AnsiString dir = names.Folder();
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    if (!names.IsOne(e->d_name, false)) continue;
    const AnsiString file = dir + e->d_name;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(file.c_str());
    ::close(fd);
  }
  closedir(d);
}

}  // namespace

bool TSaveFiles::Prepare(const AnsiString& fileName) {
  // The name of a link's file is known here even where that file is gone.
  name_ = fileName;
  target_ = FinalFileName(fileName);
  if (target_.empty()) return false;
  struct stat st;
  if (stat(target_.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    fresh_ = true;
  } else if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  } else if (!(st.st_mode & S_IWUSR)) {
    errno = EROFS;
    return false;
  }
  return MakeTemporary(target_);
}

namespace {

// Makes an empty temporary file for the target, beside it, and holds its lock.
bool NewTemporary(const AnsiString& target, AnsiString& made, int& held) {
  const TTemporaryNames names = TemporariesOf(target);
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    const AnsiString name = names.Name(getpid() * 40503u + g_serial++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno != EEXIST) return false;
      continue;
    }
    // Another save that found it unlocked has taken it for a leftover, and may have removed
    // it before the lock was in: try another name.
    struct stat held_st, named_st;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held_st) != 0 || lstat(name.c_str(), &named_st) != 0 ||
        held_st.st_dev != named_st.st_dev || held_st.st_ino != named_st.st_ino) {
      ::close(fd);
      continue;
    }
    made = name;
    held = fd;
    return true;
  }
  errno = EAGAIN;
  return false;
}

void Drop(AnsiString& name, int& fd) {
  if (!name.empty()) ::unlink(name.c_str());
  name.clear();
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

bool TSaveFiles::MakeTemporary(const AnsiString& target) {
  // Beside the target, so that the rename stays on one file system.
  RemoveLeftovers(TemporariesOf(target));
  return NewTemporary(target, temporary_, fd_);
}

void TSaveFiles::DropTemporary() { Drop(temporary_, fd_); }

bool TSaveFiles::Replace() {
  if (!(fresh_ ? PlaceNew() : ReplaceExisting())) return false;
  done_ = true;
  return true;
}

bool TSaveFiles::ReplaceExisting() {
  struct stat st;
  if (stat(target_.c_str(), &st) == 0 && chmod(temporary_.c_str(), st.st_mode & 07777) != 0) return false;
  return std::rename(temporary_.c_str(), target_.c_str()) == 0;
}

bool TSaveFiles::PlaceNew() {
  // The whole file takes the name only where nothing is, as a second name of the
  // temporary; a file another program made there meanwhile stays.
  if (::link(temporary_.c_str(), target_.c_str()) == 0) {
    ::unlink(temporary_.c_str());
    return true;
  }
  if (errno != EPERM && errno != ENOTSUP) return false;
  // A file system without second names: a rename that refuses to replace, where the
  // system has one.
  if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Else nothing showed at the name a moment ago.
  return std::rename(temporary_.c_str(), target_.c_str()) == 0;
}

TSaveFiles::~TSaveFiles() {
  const int error = errno;  // the failure's own error stays the one the caller reports
  if (done_) temporary_.clear();
  DropTemporary();
  errno = error;
}

unsigned long LastSaveError() { return static_cast<unsigned long>(errno); }

AnsiString SaveErrorReason(unsigned long error) {
  switch (error) {
    case ETXTBSY:
    case EBUSY: return ": the file is open in another program";
    case ENOENT:
    case ENOTDIR: return ": the folder is not there";
    case ELOOP: return ": its links lead round in a loop";
    case EROFS: return ": the file is read-only";
    case EACCES:
    case EPERM:
    case EISDIR: return ": access is denied";
    case ENOSPC: return ": the disk is full";
    case EEXIST: return ": another program created the file meanwhile";
    default: return AnsiString();
  }
}

}  // namespace vx
