// The options in the registry, and the file-name rules of documents.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "editor/DocFiles.h"
#include "editor/Settings.h"
#include "framework/core/SysUtils.h"
#include "framework/win/IniFiles.h"

using namespace vx;

namespace {

// Each test starts and ends with the program's registry key deleted, so values left by an earlier
// run or another test never reach TSettings.
struct SettingsTest : ::testing::Test {
  void SetUp() override { TRegIniFile::DeleteUserKey(VornixRegKey); }
  void TearDown() override { TRegIniFile::DeleteUserKey(VornixRegKey); }
  // Counts the stored values in the five sections these tests look at; values in any other section
  // are not counted.
  int CountValues() {
    TRegIniFile reg(VornixRegKey);
    int n = 0;
    for (const char* sec : {"Window", "ExtBrowser", "Dialog", "Editor", "Browser"}) {
      TStringList names;
      reg.ReadSection(sec, names);
      n += names.Count();
    }
    return n;
  }
};

}  // namespace

// Inside the block TSettings reads an empty key and hands out its defaults; the values reach the
// registry only when s is destroyed at the block's end.
TEST_F(SettingsTest, EmptyRegistryGivesDefaultsAndAllValuesAreWrittenAtTheEnd) {
  {
    TSettings s;
    EXPECT_TRUE(s.MainTB());
    EXPECT_TRUE(s.UseDDE2());
    EXPECT_EQ(s.Browser(), "");
    EXPECT_EQ(s.DocExt(), "html");
    EXPECT_EQ(s.DocFilter(), "HTML files (*.html)|*.html|HTM Files (*.htm)|*.htm|All Files|*.*");
    EXPECT_EQ(s.ImgFilter(), "JPeg Images (*.jpg)|*.jpg|Gif Images (*.gif)|*.gif|All Images|*.*");
    EXPECT_EQ(s.Font(), "Courier New");
    EXPECT_EQ(s.FontSize(), 10);
    EXPECT_EQ(s.Syntax(), 32768);
    EXPECT_EQ(s.Comment(), 128);
    EXPECT_EQ(s.Quoted(), 16711680);
    EXPECT_EQ(s.BG(), 16777215);
    EXPECT_EQ(s.HTab(), 3);
    EXPECT_FALSE(s.Mac());
    EXPECT_FALSE(s.Unix());
    EXPECT_TRUE(s.CreateBAK());
    EXPECT_TRUE(s.AutoIndent());
    EXPECT_EQ(s.BrowserBG(), -2147483633);
    EXPECT_EQ(s.BrowserFont(), "Arial");
    EXPECT_EQ(s.BrowserFontSize(), 8);
    EXPECT_EQ(s.PreFont(), "Courier");
    EXPECT_EQ(CountValues(), 0);  // nothing is written before the end
  }
  // CountValues is 0 before the closing brace and 32 after it, so the writing happens on
  // destruction, not in the constructor or the getters.
  EXPECT_EQ(CountValues(), 32);
  TRegIniFile reg(VornixRegKey);
  // Numbers are stored as decimal text, a negative one with its sign.
  EXPECT_EQ(reg.ReadString("Browser", "BG", ""), "-2147483633");
  EXPECT_EQ(reg.ReadString("Editor", "FontSize", ""), "10");
  EXPECT_EQ(reg.ReadString("Dialog", "DocExt", ""), "html");
}

// The first TSettings writes its changes when destroyed; the second, made afterwards, reads them
// back, which tests the round trip through the registry.
TEST_F(SettingsTest, ChangedValuesComeBackAtTheNextStart) {
  {
    TSettings s;
    s.SetBrowser("C:\\Program Files\\Web\\browse.exe");
    s.SetUseDDE(false);
    s.SetFontSize(14);
    s.SetBG(0x00C0FFEE);
    s.SetBrowserBG(clWindow);
    s.SetDefaultDir("C:\\web");
    s.SetUnix(true);
    s.SetDocFilter("Pages|*.htm;*.shtml");
  }
  TSettings s;
  EXPECT_EQ(s.Browser(), "C:\\Program Files\\Web\\browse.exe");
  EXPECT_FALSE(s.UseDDE());
  // UseDDE2 keeps its default true although UseDDE was set to false, so the two are read as
  // separate options.
  EXPECT_TRUE(s.UseDDE2());
  EXPECT_EQ(s.FontSize(), 14);
  EXPECT_EQ(s.BG(), 0x00C0FFEE);
  EXPECT_EQ(s.BrowserBG(), clWindow);
  EXPECT_EQ(s.DefaultDir(), "C:\\web");
  EXPECT_TRUE(s.Unix());
  EXPECT_EQ(s.DocFilter(), "Pages|*.htm;*.shtml");
}

// Two copies of the program at once: each writes back only what it changed, so neither
// loses the other's change whichever closes last.
TEST_F(SettingsTest, TwoCopiesKeepEachOthersChanges) {
  // Both closing orders run, since a copy that wrote back every value it holds would overwrite the
  // other's change whenever it closed last.
  for (bool aClosesFirst : {true, false}) {
    // The key is cleared again on each pass, because SetUp clears it only once for the whole test.
    TRegIniFile::DeleteUserKey(VornixRegKey);
    { TSettings first; }  // a first start stores every value
    {
      TRegIniFile reg(VornixRegKey);
      // Neither copy changes WordWrap, so this spelling must survive both destructions.
      reg.WriteString("Editor", "WordWrap", "True");  // stored by hand, in another spelling
    }
    // Both copies read the registry before either changes anything, so each holds the other's old
    // values.
    auto a = std::make_unique<TSettings>();
    auto b = std::make_unique<TSettings>();
    a->SetLowerCase(false);
    b->SetFontSize(14);
    b->SetBrowser("C:\\web\\b.exe");
    if (aClosesFirst) {
      a.reset();
      b.reset();
    } else {
      b.reset();
      a.reset();
    }
    TRegIniFile reg(VornixRegKey);
    // The boolean that a writes back is the text "0".
    EXPECT_EQ(reg.ReadString("Editor", "LowerCase", ""), "0") << aClosesFirst;
    EXPECT_EQ(reg.ReadString("Editor", "FontSize", ""), "14") << aClosesFirst;
    EXPECT_EQ(reg.ReadString("ExtBrowser", "Browser", ""), "C:\\web\\b.exe") << aClosesFirst;
    EXPECT_EQ(reg.ReadString("Editor", "WordWrap", ""), "True") << "an unchanged value is left as it is stored";
  }
}

// Values out of range are clamped to the bounds, and text that cannot be read gives the default; a
// hex string with a 0x prefix is read as a number.
TEST_F(SettingsTest, OutOfRangeAndUnreadableValuesOnLoading) {
  {
    TRegIniFile reg(VornixRegKey);
    reg.WriteString("Editor", "HTab", "0");
    reg.WriteString("Editor", "FontSize", "500");
    reg.WriteString("Browser", "FontSize", "-3");
    reg.WriteString("Editor", "Syntax", "0x0000FF");
    reg.WriteString("Editor", "Quoted", "blue");
  }
  {
    TSettings s;
    // HTab 0 rises to MinTab, the editor's FontSize 500 falls to MaxFontSize and the browser's -3
    // rises to MinFontSize.
    EXPECT_EQ(s.HTab(), TSettings::MinTab);
    EXPECT_EQ(s.FontSize(), TSettings::MaxFontSize);
    EXPECT_EQ(s.BrowserFontSize(), TSettings::MinFontSize);
    EXPECT_EQ(s.Syntax(), 0xFF);
    EXPECT_EQ(s.Quoted(), 16711680);  // unreadable: the default
  }
  TRegIniFile reg(VornixRegKey);
  // Written after the block's TSettings has stored its values, so only HTab differs; 256 comes
  // back as MaxTab.
  reg.WriteString("Editor", "HTab", "256");
  TSettings s;
  EXPECT_EQ(s.HTab(), TSettings::MaxTab);
}

// Values of the wrong type or of any size, as another program or a damaged hive leaves
// them: each such option starts at its default.
TEST_F(SettingsTest, ValuesOfAnyTypeOrSizeGiveTheDefault) {
  // Writes a raw value of any registry type and size through the Win32 calls, past TRegIniFile,
  // creating the section's key when it is missing; the return codes are not checked.
  auto put = [](const char* section, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY k = nullptr;
    std::string path = std::string(VornixRegKey) + "\\" + section;
    RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(k);
  };
  const unsigned char junk[] = {0xFF, 0x00, 0x7F, 0x80};
  const std::string huge(300000, 'W');
  const DWORD fourteen = 14, minusOne = 0xFFFFFFFF;
  put("Editor", "FontColor", REG_BINARY, junk, sizeof junk);
  put("Editor", "Font", REG_SZ, huge.c_str(), static_cast<DWORD>(huge.size() + 1));
  put("Editor", "FontSize", REG_DWORD, &fourteen, sizeof fourteen);  // the system's own number type
  put("Editor", "BG", REG_DWORD, &minusOne, sizeof minusOne);         // no colour at all
  put("Editor", "WordWrap", REG_BINARY, junk, sizeof junk);
  put("Dialog", "DocFilter", REG_SZ, huge.c_str(), static_cast<DWORD>(huge.size() + 1));
  put("Browser", "HotSpot", REG_SZ, "0x7FFFFFFF", 11);
  put("Browser", "FontSize", REG_SZ, "99999999999", 12);
  put("ExtBrowser", "Browser", REG_MULTI_SZ, "a\0b\0", 5);
  TSettings s;
  EXPECT_EQ(s.FontColor(), 0);
  EXPECT_EQ(s.Font(), "Courier New");
  // A REG_DWORD is read as a number, so 14 comes back as 14, while the DWORD 0xFFFFFFFF stored in
  // BG gives the default.
  EXPECT_EQ(s.FontSize(), 14);
  EXPECT_EQ(s.BG(), 16777215);
  // WordWrap stored as binary data gives its default, true.
  EXPECT_TRUE(s.WordWrap());
  EXPECT_EQ(s.DocFilter(), "HTML files (*.html)|*.html|HTM Files (*.htm)|*.htm|All Files|*.*");
  // HotSpot's hex text gives the default here, unlike Syntax's in the test above, and 99999999999,
  // past the int range, leaves the browser font size at its default 8.
  EXPECT_EQ(s.HotSpot(), 16711680);
  EXPECT_EQ(s.BrowserFontSize(), 8);
  EXPECT_EQ(s.Browser(), "");
}

TEST(DocFiles, ExtensionTestMatchesWholeExtensionsOnly) {
  const AnsiString f = "HTML files (*.html)|*.html|HTM Files (*.htm)|*.htm|All Files|*.*";
  EXPECT_TRUE(IsDocumentFile("C:\\w\\a.htm", f));
  EXPECT_TRUE(IsDocumentFile("C:\\w\\c.HTML", f));
  EXPECT_FALSE(IsDocumentFile("C:\\w\\b.txt", f));
  // A name with no extension, or with only a trailing dot, matches no pattern, not even *.*.
  EXPECT_FALSE(IsDocumentFile("C:\\w\\noext", f));
  EXPECT_FALSE(IsDocumentFile("C:\\w\\dot.", f));
  EXPECT_FALSE(IsDocumentFile("C:\\w\\x.h", f));  // a prefix of ".html" is not an extension of it
  EXPECT_FALSE(IsDocumentFile("C:\\w\\x.ht", f));
  EXPECT_TRUE(IsDocumentFile("x.shtml", "Pages|*.htm;*.shtml"));
  EXPECT_TRUE(IsDocumentFile("x.htm", "Pages|*.htm;*.shtml"));
  EXPECT_FALSE(IsDocumentFile("x.sht", "Pages|*.htm;*.shtml"));
}

// Names that differ only in case, that are relative to the current directory, or that pass through
// a ".." step name one file; an empty name matches none.
TEST(DocFiles, SameFileUnderTwoSpellings) {
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  AnsiString here = IncludeTrailingBackslash(cwd);
  EXPECT_TRUE(SameFileName(here + "Page.HTM", here + "page.htm"));
  EXPECT_TRUE(SameFileName("page.htm", here + "PAGE.htm"));
  EXPECT_TRUE(SameFileName(here + "sub\\..\\page.htm", here + "page.htm"));
  EXPECT_FALSE(SameFileName(here + "page.htm", here + "page.html"));
  EXPECT_FALSE(SameFileName("", here + "page.htm"));
}

// Telling two names of one file never opens a file on another machine, where a server
// that does not answer would stall the program for each recent file: names of a share
// and of a drive the system calls remote are compared as names. Local files are still
// told by the files themselves.
TEST(DocFiles, NamesOnTheNetworkAreToldApartWithoutOpeningFiles) {
  // system keeps the real queries, so the two hooks can forward to them and the end of the test
  // can put them back.
  const TFileQueries system = FileQueries();
  std::vector<AnsiString> opened;
  FileQueries().DriveType = [&](const AnsiString& root) {
    return root == "N:\\" ? UINT(DRIVE_REMOTE) : system.DriveType(root);
  };
  // Records each name whose identity is looked up, which is how the test sees whether a file was
  // opened.
  FileQueries().Identity = [&](const AnsiString& name, TFileIdentity& id) {
    opened.push_back(name);
    return system.Identity(name, id);
  };
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const AnsiString page = AnsiString(tmp) + "vx_same_page.htm", link = AnsiString(tmp) + "vx_same_link.htm";
  DeleteFileA(link.c_str());
  TStringList text;
  text.Add("page");
  text.SaveToFile(page);
  // A hard link gives a second name for the same file, which only the file's identity can reveal.
  ASSERT_TRUE(CreateHardLinkA(link.c_str(), page.c_str(), nullptr));
  EXPECT_TRUE(SameFileName("\\\\server\\share\\Page.htm", "\\\\SERVER\\share\\page.htm"));
  EXPECT_FALSE(SameFileName("\\\\server\\share\\page.htm", "\\\\server\\share\\index.htm"));
  // A \\?\UNC name is a share too, so it is compared as a name and differs from the local page.
  EXPECT_FALSE(SameFileName("\\\\?\\UNC\\server\\share\\page.htm", page));
  EXPECT_FALSE(SameFileName("N:\\site\\page.htm", "N:\\site\\index.htm"));
  EXPECT_FALSE(SameFileName(page, "N:\\site\\page.htm"));
  EXPECT_EQ(opened, std::vector<AnsiString>());
  // The two local names differ yet name one file; finding that out took two identity lookups, one
  // per name.
  EXPECT_TRUE(SameFileName(page, link));
  EXPECT_EQ(opened.size(), 2u);
  // The real queries are restored before the files are deleted.
  FileQueries() = system;
  DeleteFileA(link.c_str());
  DeleteFileA(page.c_str());
}

// Wide text is told by the file's bytes, not by its first two alone: a single-byte text
// may begin with the bytes of a mark ("\xFF\xFE" is "ÿþ"), and then has no zero byte.
TEST(DocFiles, WideTextIsToldByItsBytes) {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const AnsiString file = AnsiString(tmp) + "vx_wide_kind.htm";
  // lateZero has its only zero byte after 100000 bytes, so more than the start of the file decides
  // its kind.
  const std::string utf16("\xFF\xFE<\0h\0", 6), lateZero = "\xFF\xFE" + std::string(100000, 'x') + '\0';
  const struct {
    std::string bytes;
    const char* kind;
  } cases[] = {
      {utf16, "UTF-16"},
      {std::string("\xFE\xFF\0<\0h", 6), "UTF-16"},
      {lateZero, "UTF-16"},
      {std::string("\xFF\xFE\0\0<\0\0\0", 8), "UTF-32"},
      {"\xFF\xFE text in cp1252\r\n", ""},
      {"\xFE\xFF" + std::string(100000, 'x'), ""},
      {"\xFF\xFE", ""},
      {"<HTML>", ""},
  };
  // Each case overwrites the same file; WideTextKind returns the kind's name, or an empty string
  // for single-byte text.
  for (const auto& c : cases) {
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(h, c.bytes.data(), DWORD(c.bytes.size()), &put, nullptr);
    CloseHandle(h);
    EXPECT_EQ(WideTextKind(file), c.kind) << c.bytes.substr(0, 12);
  }
  DeleteFileA(file.c_str());
}

TEST(DocFiles, DeviceNamesWithAnyExtension) {
  // The part of the last path element before its first dot decides, in any case and with a
  // trailing space ignored, so "con.tar.gz" and "w\aux .html" both count.
  for (const char* name : {"nul", "C:\\w\\NUL.htm", "con.tar.gz", "w\\aux .html", "prn", "COM1.txt", "lpt9",
                           "conin$", "CONOUT$.htm", "com\xB9.htm"})
    EXPECT_TRUE(IsDeviceName(name)) << name;
  // A longer base, a device name used as a folder or as the extension, COM0, COM10, a bare LPT and
  // an empty name are not devices.
  for (const char* name : {"nulx.htm", "C:\\nul\\page.htm", "com0.htm", "com10", "lpt", "x.nul", ""})
    EXPECT_FALSE(IsDeviceName(name)) << name;
}

TEST(DocFiles, BackupIsACopyWithTheExtensionReplaced) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  AnsiString page = AnsiString(dir) + "vx_backup_page.htm", bak = AnsiString(dir) + "vx_backup_page.Bak";
  // DeleteFileA does not remove a read-only file, so the attributes are reset first and a backup
  // left by an earlier run goes in either case.
  SetFileAttributesA(bak.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(bak.c_str());
  TStringList text;
  text.Add("old");
  text.SaveToFile(page);
  MakeBackupFile(page).Commit();
  ASSERT_TRUE(FileExists(bak));
  EXPECT_TRUE(FileExists(page));  // the original stays until the new text replaces it
  TStringList back;
  back.LoadFromFile(bak);
  EXPECT_EQ(back.Text(), "old\r\n");
  // The next backup replaces the older one.
  text.Clear();
  text.Add("newer");
  text.SaveToFile(page);
  // A second Commit replaces the existing backup, so the text read back is the newer one.
  MakeBackupFile(page).Commit();
  back.LoadFromFile(bak);
  EXPECT_EQ(back.Text(), "newer\r\n");
  DeleteFileA(bak.c_str());
  DeleteFileA(page.c_str());
  // The page was deleted just before, so Commit finds no file and must create no backup.
  MakeBackupFile(page).Commit();  // no file: nothing happens
  EXPECT_FALSE(FileExists(bak));
}
