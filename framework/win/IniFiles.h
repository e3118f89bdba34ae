// Settings stores of INI shape: sections of named string values, either in the current
// user's registry (TRegIniFile) or in an INI file (TIniFile). Integers are kept as decimal
// text; reading accepts "0x" hexadecimal as well.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Object.h"
#include "framework/core/SysUtils.h"  // StoredTextToInt

namespace vx {

// A write the store refused: "Unable to write to %s" with the file or key name.
VX_EXCEPTION(EIniFileException, Exception);

// The operations both stores share, so callers can work with either.
class TCustomIniFile : public TObject {
 public:
  explicit TCustomIniFile(AnsiString fileName) : fileName_(std::move(fileName)) {}
  const char* ClassName() const override { return "TCustomIniFile"; }

  const AnsiString& FileName() const { return fileName_; }

  virtual AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& deflt) = 0;
  virtual void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) = 0;
  // The names of a section's values, in the store's order.
  virtual void ReadSection(const AnsiString& section, TStrings& names) = 0;
  // The section as "name=value" lines.
  virtual void ReadSectionValues(const AnsiString& section, TStrings& lines) = 0;
  virtual void EraseSection(const AnsiString& section) = 0;
  virtual void DeleteKey(const AnsiString& section, const AnsiString& ident) = 0;
  virtual bool SectionExists(const AnsiString& section) = 0;
  virtual bool ValueExists(const AnsiString& section, const AnsiString& ident) = 0;

  // Values that together make one (a window's placement): a store that writes only what
  // changed writes them all when any of them changed.
  using TValues = std::vector<std::pair<AnsiString, AnsiString>>;
  virtual void WriteValues(const AnsiString& section, const TValues& values);

  int ReadInteger(const AnsiString& section, const AnsiString& ident, int deflt);
  void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
  bool ReadBool(const AnsiString& section, const AnsiString& ident, bool deflt);
  void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);

 protected:
  [[noreturn]] void WriteFailed() const;

 private:
  AnsiString fileName_;
};

// A key below HKEY_CURRENT_USER (created when missing); each section is a subkey, created
// when first written; values are strings.
class TRegIniFile : public TCustomIniFile {
 public:
  explicit TRegIniFile(const AnsiString& keyName);
  ~TRegIniFile() override;
  const char* ClassName() const override { return "TRegIniFile"; }

  AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& deflt) override;
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
  void ReadSection(const AnsiString& section, TStrings& names) override;
  void ReadSectionValues(const AnsiString& section, TStrings& lines) override;
  void EraseSection(const AnsiString& section) override;
  void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
  bool SectionExists(const AnsiString& section) override;
  bool ValueExists(const AnsiString& section, const AnsiString& ident) override;

  // Removes a key below HKEY_CURRENT_USER with everything under it (tests and clean-up).
  static bool DeleteUserKey(const AnsiString& keyName);

 private:
  void* key_ = nullptr;  // HKEY, kept out of the header's includes
};

// An INI file; a bare file name lies in the Windows folder. Values are read through a
// 1024-byte buffer, so at most 1023 characters come back. Writes are kept in memory and
// reads see them; UpdateFile (and the destructor, if it was not called) takes the file as
// it stands then, made perhaps by another program since, applies this store's own writes
// and deletions to it and puts the result in place in one rename. So two stores of one
// file each keep their own changes, the file is whole at every moment, and a store that
// ends without closing leaves no copy behind.
class TIniFile : public TCustomIniFile {
 public:
  explicit TIniFile(const AnsiString& fileName);
  // Puts what was written in place of the file; a failure here goes unreported (the
  // file stays as it was): callers call UpdateFile first to learn of it.
  ~TIniFile() override;
  const char* ClassName() const override { return "TIniFile"; }

  AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& deflt) override;
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
  void ReadSection(const AnsiString& section, TStrings& names) override;
  void ReadSectionValues(const AnsiString& section, TStrings& lines) override;
  void EraseSection(const AnsiString& section) override;
  void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
  bool SectionExists(const AnsiString& section) override;
  bool ValueExists(const AnsiString& section, const AnsiString& ident) override;

  // Puts what was written so far into the file; "Unable to write to %s" when the file
  // stays as it was (the writes are kept for a later try).
  void UpdateFile();

 private:
  enum TChangeKind { ckWrite, ckDelete, ckErase };
  struct TChange {
    TChangeKind kind;
    AnsiString section, ident, value;
  };
  bool Touches(const AnsiString& section) const;
  // The section's "name=value" lines as the file holds them with this store's changes.
  std::vector<AnsiString> SectionLines(const AnsiString& section);
  void CheckWritable();

  std::vector<TChange> changes_;
  bool writable_ = false;
};

// Serialises the updates of one INI file between programs, so that each re-reads what the
// other wrote: a system lock named from the file's final path, so that every spelling of
// one file (a link, a short folder name) takes the same lock. A holder that hangs is not
// waited for without end: Held() is false when another update held the lock for the whole
// wait (the update then fails), or when no lock could be made.
class TIniUpdateLock {
 public:
  explicit TIniUpdateLock(const AnsiString& path);
  ~TIniUpdateLock();
  TIniUpdateLock(const TIniUpdateLock&) = delete;
  TIniUpdateLock& operator=(const TIniUpdateLock&) = delete;
  bool Held() const { return held_; }
  // How long another update's lock is waited for (tests shorten it).
  static unsigned long WaitMilliseconds;

 private:
  void* mutex_ = nullptr;
  bool held_ = false;
};

// What a store held for one owner when it was last read, so that the owner's next save
// writes only what it changed: a value still equal to what was read is left as the store
// has it now, perhaps changed by another copy of the program meanwhile.
class TStoreBaseline {
 public:
  void Clear() { sections_.clear(); }

 private:
  friend class TChangesIniFile;
  // Upper-case key name -> the texts that mean "unchanged" (the stored one first). A key
  // that was not stored is not here, so it is always written.
  using TSection = std::map<AnsiString, std::vector<AnsiString>>;
  std::map<AnsiString, TSection> sections_;  // by upper-case section name
};

// A store seen through a baseline. Recording, it reads as the store does and notes each
// section it touches in the baseline; what is written to it then is not stored but noted
// as the text that stands for the value just read. Saving, it writes only values that
// differ from the baseline; a section erased and written again is left alone when it
// would come out as it was read (Flush decides, at the end of the save).
class TChangesIniFile : public TCustomIniFile {
 public:
  TChangesIniFile(TCustomIniFile& store, TStoreBaseline& baseline, bool recording);
  const char* ClassName() const override { return store_.ClassName(); }

  AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& deflt) override;
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
  void ReadSection(const AnsiString& section, TStrings& names) override;
  void ReadSectionValues(const AnsiString& section, TStrings& lines) override;
  void EraseSection(const AnsiString& section) override;
  void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
  bool SectionExists(const AnsiString& section) override;
  bool ValueExists(const AnsiString& section, const AnsiString& ident) override;
  void WriteValues(const AnsiString& section, const TValues& values) override;

  // Writes the erased sections that changed.
  void Flush();
  TCustomIniFile& Store() const { return store_; }

 private:
  TStoreBaseline::TSection* Known(const AnsiString& section);
  struct TErased {
    AnsiString section;
    std::vector<std::pair<AnsiString, AnsiString>> values;  // written since, in order
  };
  TErased* Erased(const AnsiString& section);

  TCustomIniFile& store_;
  TStoreBaseline& baseline_;
  bool recording_;
  std::vector<TErased> erased_;
};

}  // namespace vx
