// The registry and INI stores against the real registry and real INI files.
#include "framework/win/IniFiles.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/tests/TestFiles.h"
#include "framework/core/tests/UnixLinks.h"
#include "framework/core/tests/WholeFileWatch.h"

namespace vx {
namespace {

std::string WindowsFolderFile(const std::string& name) {
  char dir[MAX_PATH];
  GetWindowsDirectoryA(dir, MAX_PATH);
  return std::string(dir) + "\\" + name;
}

// A store's copy left in the Windows folder, or empty.
std::string CopyLeftBehind() {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(WindowsFolderFile("~vx*.tmp").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return "";
  FindClose(h);
  return fd.cFileName;
}

// Each store kind under its own name, removed before and after.
class IniStoreTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Remove();
    if (GetParam())
      store_ = std::make_unique<TRegIniFile>(kKey);
    else
      store_ = std::make_unique<TIniFile>(kIni);
  }
  void TearDown() override {
    store_.reset();
    Remove();
  }
  void Remove() {
    TRegIniFile::DeleteUserKey(kKey);
    DeleteFileA(WindowsFolderFile(kIni).c_str());
  }
  void Reopen() {
    store_.reset();
    if (GetParam())
      store_ = std::make_unique<TRegIniFile>(kKey);
    else
      store_ = std::make_unique<TIniFile>(kIni);
  }
  static constexpr const char* kKey = "Software\\VxTestIniStore";
  static constexpr const char* kIni = "vxinistoretest.ini";
  std::unique_ptr<TCustomIniFile> store_;
};

TEST_P(IniStoreTest, StringsIntegersAndBooleansSurviveReopen) {
  store_->WriteString("Main", "Name", "hello world");
  store_->WriteString("Main", "Empty", "");
  store_->WriteInteger("Main", "Neg", -42);
  store_->WriteInteger("Other", "Big", 2147483647);
  store_->WriteBool("Main", "On", true);
  store_->WriteBool("Main", "Off", false);
  Reopen();
  EXPECT_EQ(store_->ReadString("Main", "Name", "x"), "hello world");
  EXPECT_EQ(store_->ReadString("Main", "Empty", "x"), "");
  EXPECT_EQ(store_->ReadString("Main", "Missing", "dflt"), "dflt");
  EXPECT_EQ(store_->ReadString("NoSection", "Name", "dflt"), "dflt");
  EXPECT_EQ(store_->ReadInteger("Main", "Neg", 0), -42);
  EXPECT_EQ(store_->ReadInteger("Other", "Big", 0), 2147483647);
  EXPECT_TRUE(store_->ReadBool("Main", "On", false));
  EXPECT_FALSE(store_->ReadBool("Main", "Off", true));
  EXPECT_TRUE(store_->ReadBool("Main", "Missing", true));
  // Integers are stored as decimal text.
  EXPECT_EQ(store_->ReadString("Main", "Neg", ""), "-42");
  EXPECT_EQ(store_->ReadString("Main", "On", ""), "1");
}

TEST_P(IniStoreTest, IntegerTextRules) {
  store_->WriteString("S", "Hex", "0x1F");
  store_->WriteString("S", "HexUpper", "0XfF");
  store_->WriteString("S", "HexAll", "0xFFFFFFFF");
  store_->WriteString("S", "Bare0x", "0x");
  store_->WriteString("S", "Word", "abc");
  store_->WriteString("S", "Trail", "12z");
  store_->WriteString("S", "Dollar", "$10");
  EXPECT_EQ(store_->ReadInteger("S", "Hex", 0), 31);
  EXPECT_EQ(store_->ReadInteger("S", "HexUpper", 0), 255);
  EXPECT_EQ(store_->ReadInteger("S", "HexAll", 0), -1);
  EXPECT_EQ(store_->ReadInteger("S", "Bare0x", 7), 7);
  EXPECT_EQ(store_->ReadInteger("S", "Word", 7), 7);
  EXPECT_EQ(store_->ReadInteger("S", "Trail", 7), 7);
  EXPECT_EQ(store_->ReadInteger("S", "Dollar", 7), 7);
  EXPECT_EQ(store_->ReadInteger("S", "Missing", 9), 9);
}

TEST_P(IniStoreTest, SectionsListEraseAndDelete) {
  store_->WriteString("A", "one", "1");
  store_->WriteString("A", "two", "2");
  store_->WriteString("B", "three", "3");
  TStringList names, values;
  store_->ReadSection("A", names);
  ASSERT_EQ(names.Count(), 2);
  EXPECT_NE(names.IndexOf("one"), -1);
  EXPECT_NE(names.IndexOf("two"), -1);
  store_->ReadSectionValues("A", values);
  EXPECT_EQ(values.Values("two"), "2");
  EXPECT_TRUE(store_->SectionExists("A"));
  EXPECT_TRUE(store_->ValueExists("A", "one"));
  EXPECT_FALSE(store_->ValueExists("A", "three"));

  store_->DeleteKey("A", "one");
  EXPECT_FALSE(store_->ValueExists("A", "one"));
  EXPECT_EQ(store_->ReadString("A", "two", ""), "2");

  store_->EraseSection("A");
  Reopen();
  EXPECT_FALSE(store_->SectionExists("A"));
  EXPECT_EQ(store_->ReadString("A", "two", "gone"), "gone");
  EXPECT_EQ(store_->ReadString("B", "three", ""), "3");
  store_->ReadSection("A", names);
  EXPECT_EQ(names.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, IniStoreTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Registry" : "IniFile"; });

TEST(RegIniFile, SectionsAreSubkeysOfTheUserKey) {
  const char* key = "Software\\VxTestRegLayout";
  TRegIniFile::DeleteUserKey(key);
  {
    TRegIniFile reg(key);
    reg.WriteString("Main", "NormPos", "1,2,3,4");
    reg.WriteInteger("Main", "Flags", 0);
  }
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\VxTestRegLayout\\Main", 0, KEY_READ, &k), ERROR_SUCCESS);
  char buf[64] = {};
  DWORD type = 0, size = sizeof buf;
  EXPECT_EQ(RegQueryValueExA(k, "Flags", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(buf, "0");
  RegCloseKey(k);
  EXPECT_TRUE(TRegIniFile::DeleteUserKey(key));
}

TEST(IniFile, BareNameLiesInWindowsFolderAsKeyValueLines) {
  const char* name = "vxinilayout.ini";
  std::string path = WindowsFolderFile(name);
  DeleteFileA(path.c_str());
  {
    TIniFile ini(name);
    ini.WriteString("HelpView", "Flags", "0");
    ini.WriteString("HelpView", "Long", std::string(2000, 'q'));
  }
  TStringList lines;
  lines.LoadFromFile(path);
  EXPECT_NE(lines.IndexOf("[HelpView]"), -1);
  EXPECT_NE(lines.IndexOf("Flags=0"), -1);
  {
    // Values come back through a 1024-byte buffer.
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("HelpView", "Long", "").size(), 1023u);
  }
  DeleteFileA(path.c_str());
}

// Another program reading an INI file again and again while stores write it finds it at
// every moment, whole as one store left it; a store that only reads writes nothing.
TEST(IniFile, AFileBeingWrittenIsAlwaysThereWhole) {
  const char* name = "vxiniwatch.ini";
  const std::string path = WindowsFolderFile(name);
  DeleteFileA(path.c_str());
  const std::vector<std::string> values = {std::string(8000, 'a'), std::string(12000, 'b')};
  std::vector<std::string> texts;
  for (const std::string& v : values) {
    TIniFile ini(name);
    ini.WriteString("HelpView", "Top", "1");
    ini.WriteString("HelpView", "Text", v);
    ini.WriteString("HelpView", "Left", "2");
    ini.UpdateFile();
    texts.push_back(Slurp(path));
  }
  ASSERT_NE(texts[0].find(values[0]), std::string::npos);
  const TWatchResult r = SaveUnderWatch(path, texts, 3000, [&](size_t i) {
    TIniFile ini(name);
    ini.WriteString("HelpView", "Top", "1");
    ini.WriteString("HelpView", "Text", values[i]);
    ini.WriteString("HelpView", "Left", "2");
    EXPECT_EQ(ini.ReadString("HelpView", "Text", "").size(), 1023u);
  });
  EXPECT_EQ(r.missing, 0) << "no file at the name " << r.missing << " times in " << r.checks << " looks";
  EXPECT_EQ(r.torn, 0) << "a file not whole " << r.torn << " times in " << r.checks << " looks, " << r.saves
                       << " stores";
  {
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("HelpView", "Left", ""), "2");
  }
  EXPECT_EQ(CopyLeftBehind(), "");
  DeleteFileA(path.c_str());
}

// Two stores of one file, as two programs hold them: each keeps its own change whichever
// closes last; until a store closes the file is as it was and no copy of it exists (all a
// kill would leave); a close that cannot write says so.
TEST(IniFile, TwoStoresOfOneFileKeepEachOthersChanges) {
  const char* name = "vxinitwo.ini";
  const std::string path = WindowsFolderFile(name);
  for (bool aClosesFirst : {true, false}) {
    DeleteFileA(path.c_str());
    {
      TIniFile ini(name);
      ini.WriteString("Main", "A", "old");
      ini.WriteString("Main", "B", "old");
      ini.WriteString("Main", "C", "old");
      ini.WriteString("Gone", "X", "1");
      ini.UpdateFile();
    }
    const std::string before = Slurp(path);
    auto a = std::make_unique<TIniFile>(name);
    auto b = std::make_unique<TIniFile>(name);
    a->WriteString("Main", "A", "new");
    a->EraseSection("Gone");
    b->WriteString("Main", "B", "new");
    b->DeleteKey("Main", "C");
    EXPECT_EQ(a->ReadString("Main", "A", ""), "new");
    EXPECT_FALSE(a->SectionExists("Gone"));
    EXPECT_EQ(b->ReadString("Main", "B", ""), "new");
    EXPECT_EQ(Slurp(path), before);
    EXPECT_EQ(CopyLeftBehind(), "");
    if (aClosesFirst) {
      a->UpdateFile();
      a.reset();
      b->UpdateFile();
    } else {
      b->UpdateFile();
      a->UpdateFile();
    }
    a.reset();
    b.reset();
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("Main", "A", ""), "new") << aClosesFirst;
    EXPECT_EQ(ini.ReadString("Main", "B", ""), "new") << aClosesFirst;
    EXPECT_FALSE(ini.ValueExists("Main", "C")) << aClosesFirst;
    EXPECT_FALSE(ini.SectionExists("Gone")) << aClosesFirst;
  }
  {
    TIniFile ini(name);
    ini.WriteString("Main", "B", "later");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_THROW(ini.UpdateFile(), EIniFileException);
    EXPECT_EQ(ini.ReadString("Main", "B", ""), "later");  // kept for another try
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  EXPECT_EQ(CopyLeftBehind(), "");
  DeleteFileA(path.c_str());
}

// An update waits for another update of the same file however each names it (a short
// folder name, a link, a name longer than the system allows a lock's name), and when the
// other holds on past the wait it fails with "Unable to write to" instead of going ahead
// alone; the file stays as it was, and the next update, the other done, writes it.
TEST(IniFile, AnUpdateWaitsForAnotherOfTheSameFileHoweverItIsNamed) {
  const AnsiString dir = FreshFolder("ini lock folder with a long name");
  const AnsiString file = dir + "settings.ini";
  char shortDir[MAX_PATH] = "";
  ASSERT_NE(GetShortPathNameA(dir.c_str(), shortDir, MAX_PATH), 0u);
  // A path the system takes, whose lock name would pass MAX_PATH, and its temporary beside it.
  AnsiString deep = dir;
  while (deep.size() < 220) deep += "nested\\";
  deep += std::string(232 - deep.size(), 'f') + "\\";
  ForceDirectories(deep);
  const AnsiString longName = deep + "a longer settings name.ini";
  std::vector<std::pair<AnsiString, AnsiString>> spellings = {{file, AnsiString(shortDir) + "settings.ini"},
                                                              {longName, longName}};
  if (MakeUnixLink("settings.ini", dir + "link.ini")) spellings.push_back({file, dir + "link.ini"});
  const unsigned long wait = std::exchange(TIniUpdateLock::WaitMilliseconds, 0);
  for (const auto& [held, written] : spellings) {
    SCOPED_TRACE(written);
    WriteBytes(held, "[Main]\r\nA=old\r\n");
    HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr), done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&, held = held] {
      TIniUpdateLock lock(held);
      EXPECT_TRUE(lock.Held());
      SetEvent(taken);
      WaitForSingleObject(done, INFINITE);
    });
    WaitForSingleObject(taken, INFINITE);
    {
      TIniFile ini(written);
      ini.WriteString("Main", "A", "new");
      try {
        ini.UpdateFile();
        ADD_FAILURE() << "the update went ahead while another held the file";
      } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + written);
      }
      EXPECT_EQ(Slurp(held), "[Main]\r\nA=old\r\n");
      SetEvent(done);
      other.join();
      ini.UpdateFile();
    }
    TIniFile ini(held);
    EXPECT_EQ(ini.ReadString("Main", "A", ""), "new");
    CloseHandle(taken);
    CloseHandle(done);
  }
  TIniUpdateLock::WaitMilliseconds = wait;
}

TEST(IniFile, FailedWriteRaisesUnableToWrite) {
  TIniFile ini("Q:\\no\\such\\folder\\x.ini");
  try {
    ini.WriteString("S", "k", "v");
    FAIL() << "no exception";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to Q:\\no\\such\\folder\\x.ini");
  }
  // A file whose copy, beside it, would have a name as long as MAX_PATH: the system's INI
  // calls would write elsewhere.
  AnsiString deep = FreshFolder("ini copy at the limit");
  while (deep.size() < 230) deep += "nested\\";
  deep += std::string(MAX_PATH - 20 - deep.size(), 'f') + "\\";
  ForceDirectories(deep);
  const AnsiString name = deep + "x.ini";
  WriteBytes(name, "[S]\r\nk=old\r\n");
  TIniFile atLimit(name);
  atLimit.WriteString("S", "k", "new");
  EXPECT_THROW(atLimit.UpdateFile(), EIniFileException);
  EXPECT_EQ(Slurp(name), "[S]\r\nk=old\r\n");
}

}  // namespace
}  // namespace vx
