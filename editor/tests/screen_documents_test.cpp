// Documents on the screen: each tab shows its own, files opened, saved and closed as a
// person does it, and the main road through the program.
#include "editor/tests/screen_fixture.h"

using namespace vx;
using namespace vx::screen;

// A second document shows in place of the first, typing goes where it shows, and the
// tabs switch what shows.
TEST_F(ScreenTest, EveryTabShowsItsOwnDocument) {
  std::string a = Write("first.htm", "<P>first document</P>\r\nmore\r\n");
  std::string b = Write("second.htm", "<H1>Second page here</H1>\r\n");
  frame->OpenInEditor(a);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(1, "<P>first document</P>"));

  Key('N', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return TabCount() == 2; }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(1, "<HTML>"));
  EXPECT_FALSE(ShowsLine(1, "<P>first document</P>"));
  screen::Type("typed here");
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(Editor()->GetLine(5), "typed here");
  EXPECT_TRUE(ShowsLine(5, "typed here"));
  EXPECT_TRUE(FocusInEditor());

  // Another file through File > Open.
  dialog = [b](TCommonDialog* d) {
    static_cast<TOpenDialog*>(d)->SetFileName(b);
    return true;
  };
  TInputScript open = MenuClick(frame->cmdOpen);
  RUN(open);
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_EQ(TabCount(), 3);
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(1, "<H1>Second page here</H1>"));
  Shot("tabs_third_document");

  // A click on a tab shows that tab's document and puts the focus in it.
  Click(Centre(TabRect(0)));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(frmEditWin->TabControl->TabIndex(), 0);
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(1, "<P>first document</P>"));
  EXPECT_TRUE(FocusInEditor());
  Shot("tabs_first_document");
  Click(Centre(TabRect(1)));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(5, "typed here"));
  Shot("tabs_second_document");

  // Closing the shown document shows the first tab's.
  answers = {IDNO};
  TInputScript close = MenuClick(frame->cmdClose);
  RUN(close);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(TabCount(), 2);
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(1, "<P>first document</P>"));
}

// A file opened from the explorer's lists, whose folder they spell in its short form, and
// again through File > Open under its long name, has one tab; the recent-files list holds
// it once, under its long name.
TEST_F(ScreenTest, OneFileHasOneTabHoweverItsNameIsSpelt) {
  std::string folder = dir + "My Web Site";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  std::string page = Write("My Web Site\\page.html", "<P>the site's page</P>\r\n");
  char shortFolder[MAX_PATH] = "";
  ASSERT_GT(GetShortPathNameA(folder.c_str(), shortFolder, MAX_PATH), 0u);
  ASSERT_STRNE(shortFolder, folder.c_str());
  frame->OpenInEditor(Write("other.html", "<P>other</P>\r\n"));
  frame->DirectoryListBox1->SetDirectory(shortFolder);
  ASSERT_TRUE(Settle());
  TFileListBox* files = frame->FileListBox1;
  int item = files->Items()->IndexOf("page.html");
  ASSERT_GE(item, 0);
  RECT r = files->ItemRect(item);
  MapWindowPoints(files->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  DoubleClick(Centre(r));
  ASSERT_TRUE(WaitUntil([&] { return TabCount() == 2; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TabCaption(1), "page.html");
  EXPECT_TRUE(SameText(Editor()->FileName(), page));
  Click(Centre(TabRect(0)));
  ASSERT_TRUE(Settle());

  dialog = [&](TCommonDialog* d) {
    static_cast<TOpenDialog*>(d)->SetFileName(page);
    return true;
  };
  TInputScript open = MenuClick(frame->cmdOpen);
  RUN(open);
  ASSERT_TRUE(Settle());
  Shot("one_file_one_tab");
  EXPECT_EQ(TabCount(), 2);
  EXPECT_EQ(frmEditWin->TabControl->TabIndex(), 1);
  EXPECT_TRUE(EditorUnderDocArea() && ShowsLine(1, "<P>the site's page</P>"));
  // A second name of the same file (a link) is that file too.
  std::string link = dir + "link.html";
  ASSERT_TRUE(CreateHardLinkA(link.c_str(), page.c_str(), nullptr));
  Click(Centre(TabRect(0)));
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin->TabControl->TabIndex() == 0; }));
  frame->OpenInEditor(link);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TabCount(), 2);
  EXPECT_EQ(frmEditWin->TabControl->TabIndex(), 1);

  // Closed under either spelling, listed before under the short one: one entry.
  std::string shortName = std::string(shortFolder) + "\\page.html";
  frame->MRUManager->Add(shortName, 0);
  frame->AddRecentFile(page);
  frame->AddRecentFile(shortName);
  TRecentStrings* recent = frame->MRUManager->Strings();
  ASSERT_EQ(recent->Count(), 1);
  EXPECT_TRUE(SameText(recent->Strings(0), page));
}

// After Save As the tab shows the new name alone.
TEST_F(ScreenTest, TabShowsTheNameGivenBySaveAs) {
  frame->NewDoc(frame);
  EXPECT_TRUE(Settle()) << SpinReport();
  RECT before = TabRect(0);
  SaveAs(dir + "page.htm");
  TInputScript s = MenuClick(frame->cmdSaveAs);
  RUN(s);
  EXPECT_TRUE(Settle(400)) << SpinReport();
  ASSERT_EQ(TabCaption(0), "page.htm");
  RECT after = TabRect(0);
  ASSERT_LT(after.right, before.right);
  TShot tab = Capture(RECT{after.left, after.top, before.right + 2, after.bottom});
  SaveShot(tab, "tab_after_save_as");
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(frmEditWin->TabControl->Handle(), WM_GETFONT, 0, 0));
  // Beside the narrowed tab nothing of the old caption is left; the tab holds the new one.
  auto runs = InkRuns(tab, 3, tab.height - 3, face, 1);
  ASSERT_FALSE(runs.empty());
  EXPECT_LE(runs.back().second, after.right - after.left + 2);
  TShot inner = Capture(RECT{after.left + 2, after.top + 2, after.right - 2, after.bottom - 1});
  EXPECT_TRUE(ShowsText(inner, 0, inner.height, face, "page.htm", font));
}

// The main road, as a person takes it: New, type, B around a selection, IMG through the
// attribute editor, a click on a tag name, a second document, switching tabs, Save As,
// Close, and Reopen from the recent-files list.
TEST_F(ScreenTest, MainRoad) {
  Shot("road_0_start");
  Click(ButtonCentre("siNew"));
  ASSERT_TRUE(WaitUntil([&] { return Editor() != nullptr; }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(FocusInEditor());
  EXPECT_TRUE(ShowsLine(1, "<HTML>"));

  screen::Type("Hello road");
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(ShowsLine(5, "Hello road"));

  // B around the word just typed, selected with Shift+Left.
  for (int i = 0; i < 4; ++i) Key(VK_LEFT, Shift);
  EXPECT_TRUE(Settle()) << SpinReport();
  Click(ButtonCentre("siB"));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(Editor()->GetLine(5), "Hello <b>road</b>");
  EXPECT_TRUE(FocusInEditor());

  // IMG from the image button's menu, through the attribute editor.
  Key(VK_END);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(ShowsLine(5, "Hello <b>road</b>"));
  Key(VK_RETURN);
  EXPECT_TRUE(Settle()) << SpinReport();
  TMenuItem* img = frame->PopupImg->Items()->Items(0);
  TInputScript image;
  image.Do([&] { Click(ButtonCentre("siImage")); }, "click the image button")
      .Then([] { return !MenuWindows().empty(); }, "its menu shows");
  AddMenuClick(image, nullptr, img);
  image.Then([] { return ShownForm("TfrmParEd") != nullptr; }, "the attribute editor shows")
      .Pause(300)
      .Do([] { Click(ValueCell(static_cast<TfrmParEd*>(ShownForm("TfrmParEd")), "SRC")); }, "the SRC cell")
      .Pause(200)
      .Do([] { screen::Type("pic.gif"); })
      .Pause(200)
      .Do([] { SaveScreen("road_1_attribute_editor"); })
      .Do([] { Click(Centre(WindowScreenRect(static_cast<TfrmParEd*>(ShownForm("TfrmParEd"))->btnOK->Handle()))); },
          "OK")
      .Then([] { return ShownForm("TfrmParEd") == nullptr; }, "the attribute editor closes");
  RUN(image);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(Editor()->GetLine(6), "<img src=\"pic.gif\">");
  EXPECT_TRUE(ShowsLine(6, "<img src=\"pic.gif\">"));
  EXPECT_TRUE(FocusInEditor());

  // A click on the tag name: the attribute editor on what is written there.
  std::string srcShown;
  TInputScript edit;
  edit.Do([&] { Click(TextPoint(6, 2)); }, "click the tag name")
      .Then([] { return ShownForm("TfrmParEd") != nullptr; }, "the attribute editor shows")
      .Pause(300)
      .Do(
          [&] {
            auto* ed = static_cast<TfrmParEd*>(ShownForm("TfrmParEd"));
            TXGridRows* rows = ed->XGrid1->GridRows();
            for (int i = 0; i < rows->Count(); ++i)
              if (AnsiSameText(rows->Items(i)->Caption(), "SRC")) srcShown = rows->Items(i)->Value();
            Click(ValueCell(ed, "WIDTH"));
          },
          "the WIDTH cell")
      .Pause(200)
      .Do([] { screen::Type("40"); })
      .Pause(200)
      .Do([] { SaveScreen("road_1b_tag_name_click"); })
      .Do([] { Click(Centre(WindowScreenRect(static_cast<TfrmParEd*>(ShownForm("TfrmParEd"))->btnOK->Handle()))); },
          "OK")
      .Then([] { return ShownForm("TfrmParEd") == nullptr; }, "the attribute editor closes");
  RUN(edit);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(srcShown, "pic.gif");
  EXPECT_EQ(Editor()->GetLine(6), "<img src=\"pic.gif\" width=\"40\">");
  EXPECT_TRUE(ShowsLine(6, "<img src=\"pic.gif\" width=\"40\">"));

  // A second document, then back to the first by its tab.
  Key('N', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return TabCount() == 2; }));
  screen::Type("Second document");
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(5, "Second document"));
  EXPECT_FALSE(ShowsLine(5, "Hello <b>road</b>"));
  Shot("road_2_second_document");
  Click(Centre(TabRect(0)));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(5, "Hello <b>road</b>"));
  EXPECT_TRUE(FocusInEditor());
  Shot("road_3_first_document");

  // Save As, Close, and Reopen from the recent files.
  std::string path = dir + "road.htm";
  SaveAs(path);
  TInputScript save = MenuClick(frame->cmdSaveAs);
  RUN(save);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(TabCaption(0), "road.htm");
  EXPECT_NE(ReadFileBytes(path).find("Hello <b>road</b>\r\n<img src=\"pic.gif\" width=\"40\">"), std::string::npos);
  EXPECT_TRUE(FocusInEditor());
  TInputScript close = MenuClick(frame->cmdClose);
  RUN(close);
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_EQ(TabCount(), 1);
  EXPECT_TRUE(ShowsLine(5, "Second document"));
  ASSERT_EQ(frame->cmdReopen->Count(), 1);
  TInputScript reopen = MenuClick(frame->cmdReopen);
  reopen.Then([] { return MenuWindows().size() == 2; }, "the recent files show").Pause(200).Do([] {
    SaveScreen("road_4_reopen");
  });
  AddItemClick(reopen, frame->cmdReopen->Items(0));
  RUN(reopen);
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_EQ(TabCount(), 2);
  EXPECT_EQ(TabCaption(1), "road.htm");
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(5, "Hello <b>road</b>"));
  EXPECT_TRUE(FocusInEditor());
  Shot("road_5_reopened");
  answers = {IDNO};
}

// "Close Window" from the editor's own popup closes that document while the popup's
// right-button handler still runs under it: an untouched document without a question, a
// changed one after "Save Changes" answered No; the other documents stay, shown and
// focused, and the program goes on.
TEST_F(ScreenTest, CloseWindowFromTheEditorsPopupKeepsTheOtherDocuments) {
  std::string a = Write("kept.htm", "<P>kept document</P>\r\n");
  frame->OpenInEditor(a);
  frame->NewDoc(frame);
  frame->NewDoc(frame);
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_EQ(TabCount(), 3);
  auto closeFromPopup = [&](const char* step) {
    TInputScript popup;
    popup.Do([&] { Click(TextPoint(1, 2), mbRight); }, "right click")
        .Then([] { return !MenuWindows().empty(); }, "the popup shows")
        .Do([] { SaveScreen("popup_close_window"); });
    AddMenuClick(popup, nullptr, frmEditWin->cmdPopCloseWindow);
    RUN(popup) << step;
    EXPECT_TRUE(Settle(400)) << SpinReport();
  };
  // The untouched Untitled-1.htm goes without a question.
  closeFromPopup("untouched");
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(TabCount(), 2);
  EXPECT_EQ(TabCaption(0), "kept.htm");
  EXPECT_EQ(TabCaption(1), "Untitled-0.htm");
  EXPECT_TRUE(EditorUnderDocArea());
  EXPECT_TRUE(ShowsLine(1, "<P>kept document</P>"));
  EXPECT_TRUE(FocusInEditor());
  EXPECT_EQ(frmEditWin->Caption(), "Editing " + a);

  // A changed document asks first; No closes it.
  Click(Centre(TabRect(1)));
  EXPECT_TRUE(Settle()) << SpinReport();
  Click(TextPoint(5, 0));
  screen::Type("typed");
  EXPECT_TRUE(Settle()) << SpinReport();
  answers = {IDNO};
  closeFromPopup("changed");
  EXPECT_EQ(messages, (std::vector<std::string>{"Save Changes to 'Untitled-0.htm'?"}));
  ASSERT_EQ(TabCount(), 1);
  EXPECT_TRUE(ShowsLine(1, "<P>kept document</P>"));
  EXPECT_TRUE(FocusInEditor());
  Shot("popup_closed_two");
  // The program still answers: typing lands in the document left.
  screen::Type("x");
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(Editor()->GetLine(1), "x<P>kept document</P>");
  answers = {IDNO};
}

namespace {

// Each time a child window of the frame's client is shown: its caption and the document
// window's tabs then.
struct ChildShown {
  std::string caption;
  int tabs;
};
std::vector<ChildShown> childShows;
HWND watchedClient = nullptr;

LRESULT CALLBACK RecordChildShows(int code, WPARAM w, LPARAM l) {
  auto* m = reinterpret_cast<CWPSTRUCT*>(l);
  bool showing = m->message == WM_WINDOWPOSCHANGED && (reinterpret_cast<WINDOWPOS*>(m->lParam)->flags & SWP_SHOWWINDOW);
  if (code == HC_ACTION && showing && GetParent(m->hwnd) == watchedClient) {
    char text[256] = {};
    GetWindowTextA(m->hwnd, text, sizeof text);
    childShows.push_back({text, frmEditWin ? frmEditWin->TabControl->Tabs()->Count() : 0});
  }
  return CallNextHookEx(nullptr, code, w, l);
}

}  // namespace

// The first new document's window shows once, finished: with its tab and the document's
// caption, never empty and grey under the name of its form.
TEST_F(ScreenTest, TheDocumentWindowFirstShowsWithItsDocument) {
  childShows.clear();
  watchedClient = MDIClient();
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordChildShows, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  Key('N', Ctrl);
  bool came = WaitUntil([&] { return EditorUnderDocArea(); });
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(came);
  ASSERT_TRUE(Settle());
  Shot("first_new_document");
  ASSERT_FALSE(childShows.empty());
  for (const ChildShown& s : childShows) {
    EXPECT_EQ(s.caption, "Editing Untitled-0.htm");
    EXPECT_EQ(s.tabs, 1);
  }
  EXPECT_TRUE(FocusInEditor());
}

// A document saved into the folder the explorer shows is listed there at once.
TEST_F(ScreenTest, ExplorerListsADocumentSavedInItsFolder) {
  frame->DirectoryListBox1->SetDirectory(dir);
  Doc("<P>saved</P>\r\n");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(MatchesMask("saved.html", frame->FileListBox1->Mask()));
  ASSERT_EQ(frame->FileListBox1->Items()->IndexOf("saved.html"), -1);
  SaveAs(dir + "saved.html");
  TInputScript save = MenuClick(frame->cmdSaveAs);
  RUN(save);
  ASSERT_TRUE(Settle());
  int at = frame->FileListBox1->Items()->IndexOf("saved.html");
  ASSERT_GE(at, 0);
  RECT item = frame->FileListBox1->ItemRect(at);
  MapWindowPoints(frame->FileListBox1->Handle(), nullptr, reinterpret_cast<POINT*>(&item), 2);
  EXPECT_EQ(WindowAt(Centre(item)), frame->FileListBox1->Handle());
  Shot("explorer_after_save");
}
