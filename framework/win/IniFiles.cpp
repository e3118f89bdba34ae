/*
 * Implements the INI-shaped settings stores and the base operations they share. The registry store
 * opens the section subkey for each call below one root key under HKEY_CURRENT_USER, and closes it
 * before returning. The file store queues writes, deletions and erasures in changes_, and its
 * reads replay that queue over what the system profile calls return. UpdateFile first takes a
 * named mutex shared with other processes. It then copies the file as it stands, applies the queue
 * to the copy, flushes it and lets TSaveFiles put it in place. TChangesIniFile wraps either store
 * with a TStoreBaseline: while recording it fills the baseline, and while saving it forwards only
 * the values that differ from it.
 */
#include "framework/win/IniFiles.h"

#include "framework/core/SafeSaveNames.h"
#include "framework/core/SafeSavePlatform.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

namespace vx {

// ---- shared -------------------------------------------------------------------------

int TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int deflt) {
  // An empty default lets a missing value and a value stored as empty text both come back empty,
  // so both give deflt without any parsing.
  AnsiString s = ReadString(section, ident, AnsiString());
  if (s.empty()) return deflt;
  return StoredTextToInt(s, deflt);
}

void TCustomIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

bool TCustomIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool deflt) {
  // The default becomes 1 or 0 so that a missing value returns deflt unchanged. Any nonzero
  // integer reads as true, for example "2" or "-1".
  return ReadInteger(section, ident, deflt ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
  // Stored as "1" or "0" text, which ReadBool reads back through ReadInteger.
  WriteString(section, ident, value ? "1" : "0");
}

void TCustomIniFile::WriteValues(const AnsiString& section, const TValues& values) {
  // Writes each pair in order through the virtual WriteString. TChangesIniFile overrides this to
  // skip a group whose values are all unchanged.
  for (const auto& [ident, value] : values) WriteString(section, ident, value);
}

// For the registry store fileName_ holds the key name, so the message names that key.
void TCustomIniFile::WriteFailed() const { throw EIniFileException("Unable to write to " + fileName_); }

// ---- registry -----------------------------------------------------------------------

namespace {

// Returns null when the root failed to open, so every caller treats a missing root like a missing
// section. A non-null result is a new handle that the caller must close with RegCloseKey.
HKEY OpenSection(HKEY root, const AnsiString& section, bool create, REGSAM access) {
  if (!root) return nullptr;
  HKEY k = nullptr;
  LONG rc;
  // Creating makes every missing key along the section path. Opening fails, and so gives null,
  // when the section is absent.
  if (create)
    rc = RegCreateKeyExA(root, section.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &k, nullptr);
  else
    rc = RegOpenKeyExA(root, section.c_str(), 0, access, &k);
  return rc == ERROR_SUCCESS ? k : nullptr;
}

// A value's text: strings as they are, double words in decimal; false for anything else.
bool QueryText(HKEY k, const char* name, AnsiString& out) {
  DWORD type = 0, size = 0;
  // With a null buffer the first query reports only the value's type and its size in bytes.
  if (RegQueryValueExA(k, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type == REG_DWORD) {
    DWORD v = 0;
    // The value is read into a 4-byte local and cast to int, so 0xFFFFFFFF comes back as "-1".
    size = sizeof v;
    if (RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS) return false;
    out = std::to_string(static_cast<int>(v));
    return true;
  }
  // Binary, multi-string and other types report false, so the caller falls back to its default.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // One spare zero byte ends a stored string that lacks its own terminator.
  std::vector<char> buf(size + 1, 0);
  if (RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) != ERROR_SUCCESS)
    return false;
  buf[size] = 0;
  out = buf.data();  // stops at the terminator the value carries
  return true;
}

void EnumValueNames(HKEY k, std::vector<AnsiString>& names) {
  DWORD count = 0, maxName = 0;
  // Gets the value count and the length in characters of the longest value name, which excludes
  // the terminator, so the buffer adds room for it.
  if (RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &maxName, nullptr, nullptr,
                       nullptr) != ERROR_SUCCESS)
    return;
  std::vector<char> buf(maxName + 2);
  for (DWORD i = 0; i < count; ++i) {
    // RegEnumValueA overwrites len with the copied length, so it is reset to the full buffer size
    // before each index. An index that fails is skipped.
    DWORD len = static_cast<DWORD>(buf.size());
    if (RegEnumValueA(k, i, buf.data(), &len, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
      names.emplace_back(buf.data(), len);
  }
}

// RegDeleteKeyA removes only leaf keys: clear the subkeys first.
bool DeleteTree(HKEY parent, const AnsiString& name) {
  // Opens with full access so subkeys and then the key itself can be deleted.
  HKEY k = nullptr;
  if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return false;
  for (;;) {
    char sub[MAX_PATH + 1];
    DWORD len = sizeof sub;
    // Index 0 is read each time because deleting a subkey moves the rest down. The loop ends when
    // no subkey is left.
    if (RegEnumKeyExA(k, 0, sub, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // Stops on a child that cannot be removed; the key's own delete below then fails and false
    // passes up the tree.
    if (!DeleteTree(k, AnsiString(sub, len))) break;
  }
  RegCloseKey(k);
  return RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

}  // namespace

// The key name also becomes FileName(), so write errors name the key.
TRegIniFile::TRegIniFile(const AnsiString& keyName) : TCustomIniFile(keyName) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &k, nullptr) != ERROR_SUCCESS)
    k = nullptr;  // reads give defaults, writes fail
  // Kept as void* so the header need not include windows.h; every use casts it back to HKEY.
  key_ = k;
}

TRegIniFile::~TRegIniFile() {
  if (key_) RegCloseKey(static_cast<HKEY>(key_));
}

AnsiString TRegIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& deflt) {
  HKEY k = OpenSection(static_cast<HKEY>(key_), section, false, KEY_READ);
  if (!k) return deflt;
  AnsiString v;
  bool ok = QueryText(k, ident.c_str(), v);
  RegCloseKey(k);
  // A value of another type or a missing value gives deflt. A double word comes back as decimal
  // text.
  return ok ? v : deflt;
}

void TRegIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  // Writing creates the section subkey. A store whose root failed to open gets null here and
  // throws.
  HKEY k = OpenSection(static_cast<HKEY>(key_), section, true, KEY_ALL_ACCESS);
  if (!k) WriteFailed();
  // The byte count includes the terminating zero, as REG_SZ data carries it.
  LONG rc = RegSetValueExA(k, ident.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
  // Closed before the check so a throw does not leave the handle open.
  RegCloseKey(k);
  if (rc != ERROR_SUCCESS) WriteFailed();
}

void TRegIniFile::ReadSection(const AnsiString& section, TStrings& names) {
  names.BeginUpdate();
  // The list is cleared even when the section is missing, so the caller then gets an empty list.
  names.Clear();
  if (HKEY k = OpenSection(static_cast<HKEY>(key_), section, false, KEY_READ)) {
    std::vector<AnsiString> list;
    EnumValueNames(k, list);
    RegCloseKey(k);
    for (const AnsiString& n : list) names.Add(n);
  }
  names.EndUpdate();
}

void TRegIniFile::ReadSectionValues(const AnsiString& section, TStrings& lines) {
  lines.BeginUpdate();
  lines.Clear();
  if (HKEY k = OpenSection(static_cast<HKEY>(key_), section, false, KEY_READ)) {
    std::vector<AnsiString> list;
    EnumValueNames(k, list);
    for (const AnsiString& n : list) {
      AnsiString v;
      // A value QueryText cannot read leaves v empty, so a binary value appears as "name=".
      QueryText(k, n.c_str(), v);
      lines.Add(n + "=" + v);
    }
    RegCloseKey(k);
  }
  lines.EndUpdate();
}

void TRegIniFile::EraseSection(const AnsiString& section) {
  // The section is the key's own values when it has no name: never delete the key itself.
  if (!key_ || section.empty()) return;
  // The result is ignored, so erasing a section that does not exist does nothing.
  DeleteTree(static_cast<HKEY>(key_), section);
}

void TRegIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  if (HKEY k = OpenSection(static_cast<HKEY>(key_), section, false, KEY_ALL_ACCESS)) {
    // The result is ignored, so deleting a missing value is no error.
    RegDeleteValueA(k, ident.c_str());
    RegCloseKey(k);
  }
}

bool TRegIniFile::SectionExists(const AnsiString& section) {
  // An existing subkey counts even with no values. An empty section name opens the root itself, so
  // it counts whenever the root opened.
  HKEY k = OpenSection(static_cast<HKEY>(key_), section, false, KEY_READ);
  if (!k) return false;
  RegCloseKey(k);
  return true;
}

bool TRegIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) {
  HKEY k = OpenSection(static_cast<HKEY>(key_), section, false, KEY_READ);
  if (!k) return false;
  // Null type, data and size ask only whether the value exists, whatever its type.
  bool ok = RegQueryValueExA(k, ident.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(k);
  return ok;
}

bool TRegIniFile::DeleteUserKey(const AnsiString& keyName) {
  // DeleteTree on an empty name would open HKEY_CURRENT_USER itself, so such a name is refused.
  if (keyName.empty()) return false;
  return DeleteTree(HKEY_CURRENT_USER, keyName);
}

// ---- INI file -----------------------------------------------------------------------

namespace {

// Reads a list of NUL-separated strings, growing the buffer until it fits.
template <class Fn>
std::vector<AnsiString> ReadNulList(Fn read) {
  // read returns the characters copied without the final zero; a result of size - 2 means the list
  // was cut. For example a 4096-byte buffer that returns 4094 fails n + 2 < 4096 and grows to
  // 16384.
  std::vector<char> buf(4096);
  for (;;) {
    DWORD n = read(buf.data(), static_cast<DWORD>(buf.size()));
    // Growth stops at 16 MiB (4096 times 4 six times), and what fitted is taken, so at most seven
    // reads are made.
    if (n + 2 < buf.size() || buf.size() >= (1u << 24)) {
      std::vector<AnsiString> out;
      const char* p = buf.data();
      const char* end = buf.data() + n;
      // Each string ends with a zero and an empty string ends the list; the end pointer also
      // guards a cut list.
      while (p < end && *p) {
        AnsiString s(p);
        p += s.size() + 1;
        out.push_back(std::move(s));
      }
      return out;
    }
    // The buffer is rebuilt zero-filled at four times the size.
    buf.assign(buf.size() * 4, 0);
  }
}

}  // namespace

namespace {

// Where the system's INI calls put a file name: a bare name lies in the Windows folder.
AnsiString IniPath(const AnsiString& name) {
  // A name holding either slash is used as given, relative or not. Only a bare name is placed in
  // the Windows folder.
  if (name.find_first_of("\\/") != AnsiString::npos) return name;
  char dir[MAX_PATH];
  UINT n = GetWindowsDirectoryA(dir, MAX_PATH);
  // GetWindowsDirectoryA returns 0 on failure or the needed size when too small; either leaves the
  // bare name as it is.
  return n == 0 || n >= MAX_PATH ? name : AnsiString(dir, n) + "\\" + name;
}

}  // namespace

namespace {

bool SameName(const AnsiString& a, const AnsiString& b) {
  // Compares case-insensitively under the user's locale, up to each string's first zero.
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

// The text before the first '=', or the whole line when it has none.
AnsiString LineName(const AnsiString& line) { return line.substr(0, line.find('=')); }

}  // namespace

// Ten seconds by default.
unsigned long TIniUpdateLock::WaitMilliseconds = 10000;

namespace {

// One name for a file however it is spelt: links followed, short names made long (those
// of its folder where the file is not there yet), case ignored.
AnsiString FinalPathKey(const AnsiString& path) {
  // Makes the path absolute. When FinalFileName gives a name, that name is expanded in its place.
  AnsiString full = ExpandFileName(path);
  const AnsiString end = FinalFileName(full);
  if (!end.empty()) full = ExpandFileName(end);
  char buf[MAX_PATH * 2];
  // GetLongPathNameA fails for a file that does not exist yet, so the else branch long-forms its
  // folder and appends the file name. A result of n >= the buffer size means the buffer was too
  // small.
  DWORD n = GetLongPathNameA(full.c_str(), buf, sizeof buf);
  if (n > 0 && n < sizeof buf) {
    full.assign(buf, n);
  } else {
    const AnsiString folder = ExtractFilePath(full);
    n = GetLongPathNameA(folder.c_str(), buf, sizeof buf);
    if (n > 0 && n < sizeof buf) full = IncludeTrailingBackslash(AnsiString(buf, n)) + ExtractFileName(full);
  }
  // Upper-cased so spellings that differ only in case give one lock name.
  return AnsiUpperCase(full);
}

}  // namespace

TIniUpdateLock::TIniUpdateLock(const AnsiString& path) {
  // Hashed: a lock's name may not be as long as a path.
  mutex_ = CreateMutexA(nullptr, FALSE, ("VxIniFile." + NameKey(FinalPathKey(path))).c_str());
  if (mutex_) {
    DWORD w = WaitForSingleObject(mutex_, WaitMilliseconds);
    // WAIT_ABANDONED means the last holder ended without releasing, and ownership still passes to
    // this thread. A timeout or a failure leaves held_ false.
    held_ = w == WAIT_OBJECT_0 || w == WAIT_ABANDONED;
  }
}

TIniUpdateLock::~TIniUpdateLock() {
  // Released only when taken; the handle is closed either way.
  if (held_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

TIniFile::TIniFile(const AnsiString& fileName) : TCustomIniFile(fileName) {}

TIniFile::~TIniFile() {
  try {
    // Nothing is written when no change was queued.
    UpdateFile();
  } catch (...) {
    // The file stays as it was; UpdateFile told a caller that asked.
  }
}

bool TIniFile::Touches(const AnsiString& section) const {
  // True when any queued write, deletion or erasure names the section, in any case.
  for (const TChange& c : changes_)
    if (SameName(c.section, section)) return true;
  return false;
}

// A failed write is reported when it is made, not only when the file is updated.
void TIniFile::CheckWritable() {
  // Checks once per store: writable_ is set only after the checks pass, so a store that failed
  // checks again on its next write.
  if (writable_) return;
  const AnsiString path = IniPath(FileName());
  DWORD a = GetFileAttributesA(path.c_str());
  if (a != INVALID_FILE_ATTRIBUTES) {
    // An existing path that is a folder or a read-only file cannot be replaced.
    if (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) WriteFailed();
  } else {
    const AnsiString folder = ExtractFileDir(path);
    // A file not yet there needs its folder; a path with no folder part is checked against ".".
    if (!DirectoryExists(folder.empty() ? AnsiString(".") : folder)) WriteFailed();
  }
  writable_ = true;
}

std::vector<AnsiString> TIniFile::SectionLines(const AnsiString& section) {
  // The system's section read is given FileName() and finds a bare name itself; the queued changes
  // below are then applied in order. For example the file holds a=1 and b=2 and the queue is:
  // write b=3, erase, write c=4. The erase empties the list, so the result is just c=4.
  std::vector<AnsiString> lines = ReadNulList(
      [&](char* b, DWORD size) { return GetPrivateProfileSectionA(section.c_str(), b, size, FileName().c_str()); });
  auto find = [&](const AnsiString& ident) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (SameName(LineName(lines[i]), ident)) return i;
    return lines.size();
  };
  for (const TChange& c : changes_) {
    if (!SameName(c.section, section)) continue;
    if (c.kind == ckErase) {
      lines.clear();
      continue;
    }
    size_t i = find(c.ident);
    if (c.kind == ckDelete) {
      if (i < lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (i < lines.size()) {
      // The whole line is replaced, taking the queued change's spelling of the name.
      lines[i] = c.ident + "=" + c.value;
    } else {
      lines.push_back(c.ident + "=" + c.value);
    }
  }
  return lines;
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& deflt) {
  // Scans newest first, and the first change naming the section decides. After write x=1, erase
  // and write y=2, reading y finds y=2, while reading x meets the erase and gives deflt.
  for (auto c = changes_.rbegin(); c != changes_.rend(); ++c) {
    if (!SameName(c->section, section)) continue;
    if (c->kind == ckErase) return deflt;
    if (!SameName(c->ident, ident)) continue;
    // Cut to 1023 characters to match what the file read below can return.
    return c->kind == ckDelete ? deflt : c->value.substr(0, 1023);
  }
  char buf[1024];
  // The system copies deflt when the value is missing and returns the characters copied without
  // the zero.
  DWORD n =
      GetPrivateProfileStringA(section.c_str(), ident.c_str(), deflt.c_str(), buf, sizeof buf, FileName().c_str());
  return AnsiString(buf, n);
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  // Throws before queuing when the file cannot be written.
  CheckWritable();
  changes_.push_back({ckWrite, section, ident, value});
}

void TIniFile::ReadSection(const AnsiString& section, TStrings& names) {
  std::vector<AnsiString> list;
  // An untouched section takes its names straight from the file through a null key name. A touched
  // one goes through SectionLines so the queued changes show.
  if (Touches(section)) {
    for (const AnsiString& line : SectionLines(section)) list.push_back(LineName(line));
  } else {
    list = ReadNulList([&](char* b, DWORD size) {
      return GetPrivateProfileStringA(section.c_str(), nullptr, "", b, size, FileName().c_str());
    });
  }
  names.BeginUpdate();
  names.Clear();
  for (const AnsiString& n : list) names.Add(n);
  names.EndUpdate();
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings& lines) {
  std::vector<AnsiString> list = SectionLines(section);
  lines.BeginUpdate();
  lines.Clear();
  for (const AnsiString& n : list) lines.Add(n);
  lines.EndUpdate();
}

void TIniFile::EraseSection(const AnsiString& section) {
  CheckWritable();
  changes_.push_back({ckErase, section, AnsiString(), AnsiString()});
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  // Queued without a writability check, and even when the value does not exist.
  changes_.push_back({ckDelete, section, ident, AnsiString()});
}

bool TIniFile::SectionExists(const AnsiString& section) {
  TStringList names;
  ReadSection(section, names);
  // A section only counts when it holds at least one name, so an empty section header alone reads
  // as absent.
  return names.Count() > 0;
}

bool TIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) {
  TStringList names;
  ReadSection(section, names);
  for (int i = 0; i < names.Count(); ++i)
    if (SameName(names[i], ident)) return true;
  return false;
}

void TIniFile::UpdateFile() {
  // With nothing queued, no lock is taken and the file is not touched.
  if (changes_.empty()) return;
  const AnsiString path = IniPath(FileName());
  // Never alone: another update of the file may be under way.
  TIniUpdateLock lock(path);
  // WriteFailed throws, and changes_ is kept for a later call.
  if (!lock.Held()) WriteFailed();
  TSaveFiles save;
  // The system's INI calls take a name shorter than MAX_PATH; one of that length reported
  // success with the writes gone elsewhere.
  if (!save.Prepare(path) || save.Temporary().size() >= MAX_PATH) WriteFailed();
  const char* copy = save.Temporary().c_str();
  // The file as it stands now (none: the empty temporary), with this store's own changes.
  if (!save.IsNew() && !CopyFileA(save.Target().c_str(), copy, FALSE)) WriteFailed();
  // The queue is replayed in order, so a later change overrides an earlier one just as it does for
  // reads.
  for (const TChange& c : changes_) {
    BOOL ok = TRUE;
    if (c.kind == ckWrite)
      ok = WritePrivateProfileStringA(c.section.c_str(), c.ident.c_str(), c.value.c_str(), copy);
    else if (c.kind == ckErase)
      ok = WritePrivateProfileStringA(c.section.c_str(), nullptr, nullptr, copy);
    else
      WritePrivateProfileStringA(c.section.c_str(), c.ident.c_str(), nullptr, copy);  // a missing key is no failure
    if (!ok) WriteFailed();
  }
  // The system's cached text goes into the copy (this call says false whatever happens),
  // and the copy to the disk, before it takes the file's name.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, copy);
  // Reopened only to flush it; OPEN_EXISTING fails if the copy is not there.
  HANDLE h = CreateFileA(copy, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) WriteFailed();
  const bool flushed = FlushFileBuffers(h) != 0;
  CloseHandle(h);
  if (!flushed || !save.Replace()) WriteFailed();
  // Cleared only after Replace succeeded, so any throw above keeps every change.
  changes_.clear();
}

// ---- changes only ---------------------------------------------------------------------

namespace {
// Baseline section and key names are stored upper-cased.
AnsiString Upper(const AnsiString& s) { return AnsiUpperCase(s); }
bool Has(const std::vector<AnsiString>& texts, const AnsiString& v) {
  // An exact, case-sensitive match of a value's text.
  return std::find(texts.begin(), texts.end(), v) != texts.end();
}
}  // namespace

TChangesIniFile::TChangesIniFile(TCustomIniFile& store, TStoreBaseline& baseline, bool recording)
    : TCustomIniFile(store.FileName()), store_(store), baseline_(baseline), recording_(recording) {}

// The baseline's entry for the section. While recording, the first touch loads it from the store;
// while saving, an unknown section gives null, so all its writes go through.
TStoreBaseline::TSection* TChangesIniFile::Known(const AnsiString& section) {
  const AnsiString key = Upper(section);
  auto it = baseline_.sections_.find(key);
  if (it != baseline_.sections_.end()) return &it->second;
  if (!recording_) return nullptr;
  TStoreBaseline::TSection& known = baseline_.sections_[key];
  TStringList lines;
  store_.ReadSectionValues(section, lines);
  for (int i = 0; i < lines.Count(); ++i) {
    const AnsiString& line = lines[i];
    size_t eq = line.find('=');
    // Lines without '=' or with an empty name are skipped.
    if (eq == AnsiString::npos || eq == 0) continue;
    // Each name starts with its stored text as the only "unchanged" text. Of two names differing
    // only in case, the later line wins.
    known[Upper(line.substr(0, eq))] = {line.substr(eq + 1)};
  }
  return &known;
}

TChangesIniFile::TErased* TChangesIniFile::Erased(const AnsiString& section) {
  for (TErased& e : erased_)
    if (SameName(e.section, section)) return &e;
  return nullptr;
}

AnsiString TChangesIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& deflt) {
  // Called for its side effect: recording notes the section even when only read.
  Known(section);
  if (TErased* e = Erased(section)) {
    // An erased section reads only what was written since the erasure.
    for (const auto& [k, v] : e->values)
      if (SameName(k, ident)) return v;
    return deflt;
  }
  return store_.ReadString(section, ident, deflt);
}

void TChangesIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  TStoreBaseline::TSection* known = Known(section);
  // While recording nothing is stored. For example the store holds Left=0x10 and the owner writes
  // "16": LEFT's texts become {"0x10","16"}, so writing "16" when saving is skipped. A name the
  // store did not hold gains no entry and is always written later.
  if (recording_) {
    if (!known) return;
    auto it = known->find(Upper(ident));
    if (it != known->end() && !Has(it->second, value)) it->second.push_back(value);
    return;
  }
  if (TErased* e = Erased(section)) {
    // In an erased section, the last write of a name wins and keeps its first position.
    for (auto& [k, v] : e->values)
      if (SameName(k, ident)) {
        v = value;
        return;
      }
    e->values.emplace_back(ident, value);
    return;
  }
  if (known) {
    auto it = known->find(Upper(ident));
    // Skipped when the text matches any of the baseline's texts for the name.
    if (it != known->end() && Has(it->second, value)) return;
  }
  store_.WriteString(section, ident, value);
  // After a real write the baseline keeps only the new text.
  if (known) (*known)[Upper(ident)] = {value};
}

void TChangesIniFile::WriteValues(const AnsiString& section, const TValues& values) {
  TStoreBaseline::TSection* known = Known(section);
  // A group can be skipped only while saving, with a known section that is not erased, when every
  // value matches the baseline.
  bool same = !recording_ && known && !Erased(section);
  for (size_t i = 0; same && i < values.size(); ++i) {
    auto it = known->find(Upper(values[i].first));
    same = it != known->end() && Has(it->second, values[i].second);
  }
  if (same) return;
  // Each is written as if it differed: the baseline forgets it first.
  for (const auto& [ident, value] : values) {
    // Dropping the baseline entry makes WriteString see the name as unknown and write it. While
    // recording the entry stays, so the text is added as an alternative.
    if (known && !recording_) known->erase(Upper(ident));
    WriteString(section, ident, value);
  }
}

void TChangesIniFile::ReadSection(const AnsiString& section, TStrings& names) {
  Known(section);
  // Reads pass straight to the store; Known only records the section.
  store_.ReadSection(section, names);
}

void TChangesIniFile::ReadSectionValues(const AnsiString& section, TStrings& lines) {
  Known(section);
  store_.ReadSectionValues(section, lines);
}

void TChangesIniFile::EraseSection(const AnsiString& section) {
  Known(section);
  if (recording_) return;
  // Erasing again drops what was collected since the last erasure.
  if (TErased* e = Erased(section))
    e->values.clear();
  else
    erased_.push_back({section, {}});
}

void TChangesIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  if (recording_) return;
  if (TErased* e = Erased(section)) {
    // In an erased section, removes the collected value of that name, in any case.
    std::erase_if(e->values, [&](const auto& kv) { return SameName(kv.first, ident); });
    return;
  }
  store_.DeleteKey(section, ident);
  // The baseline forgets the name, so a later write of the same text is not skipped.
  if (TStoreBaseline::TSection* known = Known(section)) known->erase(Upper(ident));
}

bool TChangesIniFile::SectionExists(const AnsiString& section) {
  Known(section);
  return store_.SectionExists(section);
}

bool TChangesIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) {
  Known(section);
  return store_.ValueExists(section, ident);
}

void TChangesIniFile::Flush() {
  // erased_ is emptied up front, so it is empty afterwards even if the store throws below.
  std::vector<TErased> erased = std::move(erased_);
  erased_.clear();
  for (const TErased& e : erased) {
    TStoreBaseline::TSection* known = Known(e.section);
    // Unchanged only with the same count and each collected value matching a baseline text. With
    // baseline A={"1"}, B={"2"}, collecting a=1 and b=2 is skipped, but collecting only a=1 (1
    // against 2) erases the section and writes a.
    bool same = known && known->size() == e.values.size();
    for (size_t i = 0; same && i < e.values.size(); ++i) {
      auto it = known->find(Upper(e.values[i].first));
      same = it != known->end() && Has(it->second, e.values[i].second);
    }
    if (same) continue;
    store_.EraseSection(e.section);
    for (const auto& [k, v] : e.values) store_.WriteString(e.section, k, v);
    if (known) {
      // The baseline now holds exactly the rewritten values.
      known->clear();
      for (const auto& [k, v] : e.values) (*known)[Upper(k)] = {v};
    }
  }
}

}  // namespace vx
