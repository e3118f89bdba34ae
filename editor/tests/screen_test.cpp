// VornixPro as a person uses it: mouse and keyboard input through SendInput, menus,
// dialogs and modal forms running for real, and checks of what the screen shows (the
// window under the document area, captured text compared with text drawn in the same
// font, controls inside their window, the focus after each command). The file dialogs
// of the platform and the message boxes are answered through the test seam.
// Set VORNIX_SHOTS to a folder to keep the screenshots.
#include "framework/win/WinApi.h"

#include <commctrl.h>

#include <atomic>

#include "editor/HTMLBox.h"
#include "editor/Vx2_html.h"
#include "editor/Splash.h"
#include "editor/VX2_Cust.h"
#include "editor/VX2_CustE.h"
#include "editor/vx2_NCusT.h"
#include "editor/wizards/VX2_ListW.h"
#include "editor/tests/frame_fixture.h"
#include "editor/vx2_help.h"
#include "editor/wizards/H_charp.h"
#include "editor/wizards/WizardText.h"
#include "framework/win/GdiScoped.h"
#include "framework/win/Grids.h"
#include "framework/win/tests/ScreenDriver.h"
#include "toolkit/SbSetup.h"
#include "toolkit/ToolEdit.h"
#include "tagdefs/ParEd.h"
#include "tagdefs/XGrid.h"
#include "tagdefs/teTagType.h"

using namespace vx;
using namespace vx::screen;

namespace {

const TShiftState Ctrl{ssCtrl}, Shift{ssShift}, Alt{ssAlt};

struct ScreenTest : FrameTest {
  void BeforeStart() override {
    // Modal forms, menus and popups run as they do for a person; the input answers them.
    Application->SetUnattended(false);
    Application->OnHelp = [](UINT, ULONG_PTR) { return true; };
  }
  void SetUp() override {
    FrameTest::SetUp();
    WaitForFrame();
  }
  // The frame on the screen and in the foreground, ready for input.
  void WaitForFrame() {
    WaitUntil([&] {
      RECT r = WindowScreenRect(Frame());
      HWND at = WindowAt(Centre(r));
      return GetForegroundWindow() == Frame() && at && (at == Frame() || IsChild(Frame(), at));
    });
    EXPECT_TRUE(Settle(300)) << SpinReport();
  }
  void TearDown() override {
    FrameTest::TearDown();
    Application->OnHelp = nullptr;
    Application->SetUnattended(true);
  }

  HWND Frame() { return frame->Handle(); }
  HWND EditorWnd() { return Editor() ? Editor()->Handle() : nullptr; }
  HWND MDIClient() { return frame->ClientHandle(); }
  // The tab control's area inside its tabs, where the current document shows.
  RECT DocArea() {
    RECT r = frmEditWin->TabControl->DisplayRect();
    MapWindowPoints(frmEditWin->TabControl->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  bool EditorUnderDocArea() { return frmEditWin && WindowAt(Centre(DocArea())) == EditorWnd(); }
  bool FocusInEditor() { return Editor() && FocusedWindow() == EditorWnd(); }

  HFONT EditorFont() { return reinterpret_cast<HFONT>(SendMessageA(EditorWnd(), WM_GETFONT, 0, 0)); }
  int LineHeight() {
    TWindowDC dc(EditorWnd());
    TSelected f(dc, EditorFont());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm.tmHeight;
  }
  // Line n (from 1) of the current editor, as the screen shows it, is the text drawn in
  // the editor's font.
  bool ShowsLine(int line, const std::string& text) {
    if (!Editor()) return false;
    int lh = LineHeight();
    TShot shot = Capture(ClientScreenRect(EditorWnd()));
    return ShowsText(shot, (line - 1) * lh, line * lh, ColorToRGB(Editor()->Color()), text, EditorFont());
  }
  // The screen point of a column of a line of the current editor (a fixed-pitch font).
  POINT TextPoint(int line, int column) {
    int lh = LineHeight();
    TShot shot = Capture(ClientScreenRect(EditorWnd()));
    auto runs = InkRuns(shot, (line - 1) * lh, line * lh, ColorToRGB(Editor()->Color()), 1);
    TWindowDC dc(EditorWnd());
    TSelected f(dc, EditorFont());
    SIZE one{0, 0};
    GetTextExtentPoint32A(dc, "M", 1, &one);
    // Just right of the boundary before the column: the caret goes to the nearest boundary.
    POINT p{(runs.empty() ? 2 : runs.front().first) + column * one.cx + 2, (line - 1) * lh + lh / 2};
    ClientToScreen(EditorWnd(), &p);
    return p;
  }

  POINT ButtonCentre(const char* item) {
    TSpeedbarButton* b = frame->SpeedItem(item)->Button();
    POINT p{b->Left() + b->Width() / 2, b->Top() + b->Height() / 2};
    ClientToScreen(b->Parent()->Handle(), &p);
    return p;
  }
  RECT TabRect(int i) {
    RECT r{};
    SendMessageA(frmEditWin->TabControl->Handle(), TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(frmEditWin->TabControl->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  POINT PaletteRow(int i) {
    THTMLBox* box = frmEditWin->HTMLBox1;
    POINT p{box->Left() + 20, box->Top() + i * box->BtnHeight() + box->BtnHeight() / 2};
    ClientToScreen(frmEditWin->ScrollBox1->Handle(), &p);
    return p;
  }
  POINT ControlCentre(TWinControl* c) { return Centre(WindowScreenRect(c->Handle())); }
  // The centre of the value cell of an attribute's row in the attribute editor.
  static POINT ValueCell(TfrmParEd* ed, const char* attribute) {
    TXGridRows* rows = ed->XGrid1->GridRows();
    for (int i = 0; i < rows->Count(); ++i)
      if (AnsiSameText(rows->Items(i)->Caption(), attribute)) {
        RECT r = ed->XGrid1->CellRect(1, i + ed->XGrid1->FixedRows());
        POINT p = Centre(r);
        ClientToScreen(ed->XGrid1->Handle(), &p);
        return p;
      }
    return POINT{-1, -1};
  }

  TInputScript MenuClick(TMenuItem* item) {
    TInputScript s;
    AddMenuClick(s, Frame(), item);
    return s;
  }
  // Another top-level window of the program on the screen (a dialog), or nullptr.
  struct FindDialog {
    HWND frame, found = nullptr;
  };
  static BOOL CALLBACK FindDialogProc(HWND h, LPARAM l) {
    auto* f = reinterpret_cast<FindDialog*>(l);
    if (h != f->frame && IsWindowVisible(h) && (GetWindowLongA(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
      f->found = h;
      return FALSE;
    }
    return TRUE;
  }
  HWND DialogUp() {
    FindDialog f{Frame()};
    EnumThreadWindows(GetCurrentThreadId(), FindDialogProc, reinterpret_cast<LPARAM>(&f));
    return f.found;
  }
  std::string Shot(const std::string& name) {
    SaveScreen(name);
    return name;
  }
};

#define RUN(script) EXPECT_TRUE((script).Run()) << "stopped at: " << (script).FailedStep()

}  // namespace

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

// A short-cut acts whenever its command applies, whatever state its menu showed when it
// was last opened.
TEST_F(ScreenTest, ShortCutsActWhateverTheMenuShowedLast) {
  std::string name = Write("saved.htm", "<P>saved</P>\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  TInputScript look;
  look.Do(
          [&] {
            Click(Centre([&] {
              RECT r{};
              GetMenuItemRect(Frame(), GetMenu(Frame()), 0, &r);
              return r;
            }()));
          },
          "open File")
      .Then([] { return !MenuWindows().empty(); }, "the File menu shows")
      .Do([] { Key(VK_ESCAPE); })
      .Do([] { Key(VK_ESCAPE); })
      .Then([] { return MenuWindows().empty(); }, "the menu closes");
  RUN(look);
  EXPECT_FALSE(frame->cmdSave->Enabled());  // what the menu showed: nothing to save

  Click(TextPoint(1, 3));
  screen::Type("x");
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_TRUE(Editor()->GetModified());
  Key('S', Ctrl);
  EXPECT_TRUE(Settle(500)) << SpinReport();
  EXPECT_FALSE(Editor()->GetModified());
  EXPECT_EQ(ReadFileBytes(name), "<P>xsaved</P>\r\n");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(dialogNames.empty());
}

// A document window maximised once opens maximised again, inside the frame, also after a
// restart; restored it lies inside the frame's client area, as does one stored larger.
TEST_F(ScreenTest, DocumentWindowStaysInsideTheFrame) {
  auto maximisedInside = [&]() -> bool {
    HWND child = frmEditWin->Handle();
    RECT client = ClientScreenRect(child), area = ClientScreenRect(MDIClient());
    bool menuButtons = GetMenuItemCount(GetMenu(Frame())) > static_cast<int>(frame->MainMenu1->BarItems().size());
    return IsZoomed(child) && EqualRect(&client, &area) && menuButtons && EditorUnderDocArea();
  };
  frame->NewDoc(frame);
  EXPECT_TRUE(Settle()) << SpinReport();
  POINT max = HitPoint(frmEditWin->Handle(), HTMAXBUTTON);
  ASSERT_GE(max.x, 0);
  Click(max);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(frmEditWin->Handle()) != 0; }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(maximisedInside());

  answers = {IDNO};
  TInputScript closeAll = MenuClick(frame->cmdCloseAll);
  RUN(closeAll);
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin == nullptr; }));
  Key('N', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin && Editor(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(maximisedInside()) << Shot("maximised_again");

  answers = {IDNO};
  ASSERT_TRUE(Stop());
  Start();
  WaitForFrame();
  Key('N', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin && Editor(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(maximisedInside()) << Shot("maximised_after_restart");

  // The restore button in the menu bar: the window comes back inside the client area.
  HMENU bar = GetMenu(Frame());
  RECT restore{};
  int restorePos = -1;
  for (int i = 0; i < GetMenuItemCount(bar); ++i)
    if (GetMenuItemID(bar, i) == SC_RESTORE) restorePos = i;
  ASSERT_TRUE(GetMenuItemRect(Frame(), bar, restorePos, &restore));
  Click(Centre(restore));
  ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(frmEditWin->Handle()); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(Inside(WindowScreenRect(frmEditWin->Handle()), ClientScreenRect(MDIClient())));
  EXPECT_EQ(GetMenuItemCount(GetMenu(Frame())), static_cast<int>(frame->MainMenu1->BarItems().size()));
  EXPECT_TRUE(EditorUnderDocArea());

  // A normal window stored larger than this frame.
  answers = {IDNO};
  ASSERT_TRUE(Stop());
  TRegIniFile reg(VornixRegKey);
  reg.WriteString("Editor", "ShowCmd", "1");
  reg.WriteString("Editor", "NormPos", "300,200,4000,3000");
  Start();
  WaitForFrame();
  Key('N', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frmEditWin && Editor(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_FALSE(IsZoomed(frmEditWin->Handle()));
  EXPECT_TRUE(Inside(WindowScreenRect(frmEditWin->Handle()), ClientScreenRect(MDIClient()))) << Shot("stored_larger");
  answers = {IDNO};
}

// The first preview, opened over a maximised document window, comes up maximised in its
// place, and going back shows the document window still maximised inside the frame.
TEST_F(ScreenTest, MaximisedDocumentWindowStaysMaximisedAcrossTheFirstPreview) {
  auto maximisedInside = [&](TForm* child) {
    RECT client = ClientScreenRect(child->Handle()), area = ClientScreenRect(MDIClient());
    return IsZoomed(child->Handle()) && EqualRect(&client, &area) && frame->ActiveMDIChild() == child &&
           GetAncestor(WindowAt(Centre(area)), GA_ROOT) == Frame() && IsChild(child->Handle(), WindowAt(Centre(area)));
  };
  frame->OpenInEditor(Write("page.htm", "<P>a page to preview</P>\r\n"));
  ASSERT_TRUE(Settle());
  POINT max = HitPoint(frmEditWin->Handle(), HTMAXBUTTON);
  ASSERT_GE(max.x, 0);
  Click(max);
  ASSERT_TRUE(WaitUntil([&] { return maximisedInside(frmEditWin); }));
  ASSERT_TRUE(Settle());

  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return Form_HTMLView && frame->ActiveMDIChild() == Form_HTMLView; }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(maximisedInside(Form_HTMLView)) << Shot("first_preview_over_maximised");
  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frame->ActiveMDIChild() == frmEditWin; }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(maximisedInside(frmEditWin) && EditorUnderDocArea()) << Shot("back_from_the_first_preview");
}

// A button dragged off the bar onto the document: the customise window stays above the
// frame on the screen.
TEST_F(ScreenTest, CustomiseWindowStaysAboveTheFrameAfterAButtonIsDraggedOff) {
  frame->OpenInEditor(Write("page.htm", "<P>page</P>\r\n"));
  ASSERT_TRUE(Settle());
  TInputScript open = MenuClick(frame->ConfigureMaintoolbar1);
  RUN(open);
  TSpeedbarSetupWindow* w = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (w = FindOpenSpeedbarSetup(frame->MainToolBar)) != nullptr; }));
  ASSERT_TRUE(Settle());
  // Above for the program (the window under its points) and on the screen (its Close
  // button shows as the button paints itself).
  auto onTop = [&] {
    RECT r = WindowScreenRect(w->Handle());
    for (POINT p : {Centre(r), POINT{r.left + 12, r.bottom - 12}})
      if (GetAncestor(WindowAt(p), GA_ROOT) != w->Handle()) return false;
    HWND close = w->CloseBtn->Handle();
    TShot seen = Capture(WindowScreenRect(close)), own = Painted(close);
    size_t same = 0;
    for (size_t i = 0; i < seen.pixels.size() && i < own.pixels.size(); ++i) same += seen.pixels[i] == own.pixels[i];
    return !own.pixels.empty() && same * 10 >= own.pixels.size() * 9;
  };
  ASSERT_TRUE(onTop());
  // A person picks a button in the list first: the window is the active one.
  Click(ControlCentre(w->ButtonsList));
  ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == w->Handle(); }));
  ASSERT_TRUE(Settle());
  TSpeedItem* spell = frame->SpeedItem("siSpellCheck");
  ASSERT_TRUE(spell->Visible());
  POINT from = ButtonCentre("siSpellCheck"), onto{DocArea().left + 40, DocArea().top + 40};
  // Pressed, moved along the bar and off it onto the document a step at a time, as a
  // hand drags: the image that follows the pointer shows and hides on the way.
  Press(from);
  ASSERT_TRUE(Settle());
  for (int i = 1; i <= 10; ++i) {
    MoveMouse(POINT{from.x + (onto.x - from.x) * i / 10, from.y + (onto.y - from.y) * i / 10});
    ASSERT_TRUE(Settle(50));
  }
  Release(onto);
  ASSERT_TRUE(WaitUntil([&] { return !spell->Visible() && GetCapture() == nullptr; }));
  ASSERT_TRUE(Settle(300));
  EXPECT_TRUE(onTop()) << Shot("customise_after_drag_off");
  w->Close();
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

// After every command and every dialog the focus is back in the current editor, and the
// program stays the active one.
TEST_F(ScreenTest, FocusComesBackToTheEditor) {
  std::string name = Write("focus.htm", "<P>Some text here</P>\r\nsecond line\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_TRUE(FocusInEditor());
  auto selectLineOne = [&] {
    Key(VK_HOME, Ctrl);
    Key(VK_END, Shift);
    EXPECT_TRUE(Settle()) << SpinReport();
  };
  auto dialogCancelled = [&](TMenuItem* command) {
    TInputScript s = MenuClick(command);
    s.Then([&] { return DialogUp() != nullptr; }, "the dialog shows")
        .Do([] { Key(VK_ESCAPE); })
        .Then([&] { return DialogUp() == nullptr; }, "the dialog closes");
    RUN(s);
    EXPECT_TRUE(Settle()) << SpinReport();
  };

  dialogCancelled(frmEditWin->cmdFind);
  EXPECT_TRUE(FocusInEditor()) << "after Find";
  dialogCancelled(frmEditWin->cmdReplace);
  EXPECT_TRUE(FocusInEditor()) << "after Replace";

  selectLineOne();
  TInputScript strip = MenuClick(frmEditWin->cmdStripHTMLTags);
  RUN(strip);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(Editor()->GetLine(1), "Some text here");
  EXPECT_TRUE(FocusInEditor()) << "after Strip HTML Tags";
  selectLineOne();
  TInputScript upper = MenuClick(frmEditWin->cmdUppercase);
  RUN(upper);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(Editor()->GetLine(1), "SOME TEXT HERE");
  EXPECT_TRUE(FocusInEditor()) << "after Uppercase";

  // The attribute editor from a tag button, cancelled.
  TInputScript attrs;
  attrs.Do([&] { Click(ButtonCentre("siA")); }, "click A")
      .Then([] { return ShownForm("TfrmParEd") != nullptr; }, "the attribute editor shows")
      .Do([] { Key(VK_ESCAPE); })
      .Then([] { return ShownForm("TfrmParEd") == nullptr; }, "the attribute editor closes");
  RUN(attrs);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_TRUE(FocusInEditor()) << "after cancelling the attribute editor";
  EXPECT_EQ(Editor()->GetLine(1), "SOME TEXT HERE");

  // An item of the editor's popup menu.
  selectLineOne();
  TInputScript popup;
  popup.Do([&] { Click(TextPoint(1, 2), mbRight); }, "right click")
      .Then([] { return !MenuWindows().empty(); }, "the popup shows");
  AddMenuClick(popup, nullptr, frmEditWin->cmdPopLowerCase);
  RUN(popup);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(Editor()->GetLine(1), "some text here");
  EXPECT_EQ(GetForegroundWindow(), Frame()) << "after a popup item";
  EXPECT_TRUE(FocusInEditor()) << "after a popup item";

  // An item of a speed button's drop-down menu, whose attribute editor is cancelled.
  TMenuItem* h3 = frame->HnPopUp->Items()->Items(0);
  TInputScript drop;
  drop.Do([&] { Click(ButtonCentre("siHn")); }, "click the header button")
      .Then([] { return !MenuWindows().empty(); }, "its menu shows");
  AddMenuClick(drop, nullptr, h3);
  drop.Then([] { return ShownForm("TfrmParEd") != nullptr; }, "the attribute editor shows")
      .Do([] { Key(VK_ESCAPE); })
      .Then([] { return ShownForm("TfrmParEd") == nullptr; }, "the attribute editor closes");
  RUN(drop);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(GetForegroundWindow(), Frame()) << "after a drop-down item";
  EXPECT_TRUE(FocusInEditor()) << "after a drop-down item";
  EXPECT_EQ(Editor()->GetLine(1), "some text here");
  answers = {IDNO};
}

// The tag help window shows its buttons inside its client area at every size.
TEST_F(ScreenTest, TagHelpWindowKeepsItsButtonsInside) {
  std::string name = Write("help.htm", "<P>help</P>\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  THTMLBox* box = frmEditWin->HTMLBox1;
  int row = -1;
  for (int i = 0; i < box->RowCount() && row < 0; ++i)
    if (box->RowTag(i)->Attribs().Count() == 0) row = i;
  ASSERT_GE(row, 0);
  std::vector<std::string> outside[3];
  bool okVisible[3] = {false, false, false};
  auto look = [&](int i) {
    auto* help = static_cast<TfrmHelpView*>(ShownForm("TfrmHelpView"));
    if (!help) return;
    outside[i] = ControlsOutsideClient(help);
    okVisible[i] = WindowAt(ControlCentre(help->btnOK)) == help->btnOK->Handle() &&
                   WindowAt(ControlCentre(help->btnCancel)) == help->btnCancel->Handle();
    SaveScreen("help_window_" + std::to_string(i));
  };
  TInputScript s;
  s.Do([&] { Click(PaletteRow(row)); }, "click a palette row")
      .Then([] { return ShownForm("TfrmHelpView") != nullptr; }, "the help window shows")
      .Pause(300)
      .Do([&] { look(0); })
      .Do(
          [&] {
            HWND h = ShownForm("TfrmHelpView")->Handle();
            POINT corner = HitPoint(h, HTBOTTOMRIGHT);
            Drag(corner, POINT{corner.x - 600, corner.y - 600});
          },
          "shrink it")
      .Pause(600)
      .Do([&] { look(1); })
      .Do(
          [&] {
            HWND h = ShownForm("TfrmHelpView")->Handle();
            POINT corner = HitPoint(h, HTBOTTOMRIGHT);
            Drag(corner, POINT{corner.x + 300, corner.y + 250});
          },
          "enlarge it")
      .Pause(600)
      .Do([&] { look(2); })
      .Do([] { Key(VK_ESCAPE); })
      .Then([] { return ShownForm("TfrmHelpView") == nullptr; }, "the help window closes");
  RUN(s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(outside[i].empty()) << "size " << i << ": " << (outside[i].empty() ? "" : outside[i][0]);
    EXPECT_TRUE(okVisible[i]) << "size " << i;
  }
  EXPECT_EQ(Editor()->GetLine(1), "<P>help</P>");  // Cancel inserts nothing
  EXPECT_TRUE(FocusInEditor());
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

// A tag button acts on a release only after its own press.
TEST_F(ScreenTest, TagButtonIgnoresAReleaseItNeverSawPressed) {
  std::string name = Write("release.htm", "<P>release</P>\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  std::string before = Editor()->Text();
  RECT area = ClientScreenRect(MDIClient()), doc = WindowScreenRect(frmEditWin->Handle());
  POINT empty{(doc.right + area.right) / 2, (doc.bottom + area.bottom) / 2};
  ASSERT_EQ(WindowAt(empty), MDIClient());
  bool opened = false;
  TInputScript stray;
  stray.Do([&] { Press(empty); }, "press elsewhere")
      .Do([&] { MoveMouse(ButtonCentre("siH2")); })
      .Do([&] { Release(ButtonCentre("siH2")); }, "release over H2")
      .Pause(700)
      .Do([&] {
        if (ShownForm("TfrmParEd")) {
          opened = true;
          Key(VK_ESCAPE);
        }
      });
  RUN(stray);
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_FALSE(opened);
  EXPECT_EQ(Editor()->Text(), before);

  // A whole click on the same button opens its attribute editor.
  TInputScript click;
  click.Do([&] { Click(ButtonCentre("siH2")); }, "click H2")
      .Then([] { return ShownForm("TfrmParEd") != nullptr; }, "the attribute editor shows")
      .Do([] { Key(VK_ESCAPE); })
      .Then([] { return ShownForm("TfrmParEd") == nullptr; }, "the attribute editor closes");
  RUN(click);
  EXPECT_EQ(Editor()->Text(), before);
}

// Drop-down menus show captions and short-cut texts in columns of their own, and their
// letters still choose their items.
TEST_F(ScreenTest, MenuShortCutsStandInTheirOwnColumn) {
  std::string name = Write("menus.htm", "<P>menus</P>\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  TOwnedFont menuFont(CreateFontIndirectA(&ncm.lfMenuFont));

  auto checkColumns = [&](TMenuItem* menu, const char* shotName) {
    HMENU h = menu->Handle();
    HWND win = MenuWindows().empty() ? nullptr : MenuWindows().front();
    ASSERT_NE(win, nullptr);
    SaveShot(Capture(WindowScreenRect(win)), shotName);
    int keyLeft = -1, captionRight = 0, pos = 0;
    for (int i = 0; i < menu->Count(); ++i) {
      TMenuItem* it = menu->Items(i);
      if (!it->Visible()) continue;
      int at = pos++;
      if (it->IsLine()) continue;
      RECT r{};
      GetMenuItemRect(nullptr, h, at, &r);
      // The row inside the menu's frame; a highlighted row stands on its own colour.
      TShot row = Capture(RECT{r.left, r.top + 1, r.right - 4, r.bottom - 1});
      COLORREF face = row.At(row.width - 2, row.height / 2);
      auto runs = InkRuns(row, 0, row.height, face, 12);
      if (!it->ShortCut()) {
        if (!runs.empty()) captionRight = std::max(captionRight, static_cast<int>(runs.back().second));
        continue;
      }
      ASSERT_GE(runs.size(), 2u) << it->Caption() << ": caption and short-cut run together";
      captionRight = std::max(captionRight, static_cast<int>(runs[runs.size() - 2].second));
      int left = runs.back().first;
      if (keyLeft < 0) keyLeft = left;
      EXPECT_NEAR(left, keyLeft, 3) << it->Caption() << ": short-cut out of its column";
      TShot keys = Capture(RECT{r.left + left - 2, r.top + 1, r.left + runs.back().second + 2, r.bottom - 1});
      EXPECT_TRUE(ShowsText(keys, 0, keys.height, face, ShortCutToText(it->ShortCut()), menuFont)) << it->Caption();
    }
    EXPECT_GT(keyLeft, captionRight + 8);
  };

  for (TMenuItem* menu : {frame->cmdFile, frmEditWin->cmdEdit}) {
    TInputScript s;
    s.Do([&] { MoveMouse(Centre(DocArea())); })
        .Do([&] { Key(menu == frame->cmdFile ? 'F' : 'E', Alt); }, "open the menu")
        .Then([] { return !MenuWindows().empty(); }, "the menu shows")
        .Pause(300)
        .Do([&] { checkColumns(menu, menu == frame->cmdFile ? "menu_file" : "menu_edit"); })
        .Do([] { Key(VK_ESCAPE); })
        .Do([] { Key(VK_ESCAPE); })
        .Then([] { return MenuWindows().empty(); }, "the menu closes");
    RUN(s);
  }

  // Alt+F, then A: Save As.
  SaveAs(dir + "letters.htm");
  TInputScript letters;
  letters.Do([] { Key('F', Alt); }, "open File")
      .Then([] { return !MenuWindows().empty(); }, "the menu shows")
      .Do([] { Key('A'); }, "its letter A");
  RUN(letters);
  EXPECT_TRUE(Settle(400)) << SpinReport();
  EXPECT_EQ(dialogNames.size(), 1u);
  EXPECT_EQ(TabCaption(0), "letters.htm");
}

// The palette's group selector lists every group name whole.
TEST_F(ScreenTest, GroupSelectorShowsWholeNames) {
  std::string name = Write("groups.htm", "<P>groups</P>\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  TComboBox* groups = frmEditWin->ComboBox1;
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(groups->Handle(), WM_GETFONT, 0, 0));
  RECT cr = WindowScreenRect(groups->Handle());
  int checked = 0;
  std::vector<std::string> cut;
  TInputScript s;
  s.Do(
       [&] {
         Click(POINT{cr.right - 6, (cr.top + cr.bottom) / 2});
       },
       "drop the list")
      .Then([&] { return SendMessageA(groups->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }, "the list shows")
      .Pause(300)
      .Do([&] {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(groups->Handle(), &info);
        HWND list = info.hwndList;
        RECT lr = ClientScreenRect(list);
        TShot shot = Capture(lr);
        SaveShot(shot, "group_list");
        int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        for (int i = top; i < groups->Items()->Count(); ++i) {
          RECT r{};
          if (SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) == LB_ERR ||
              r.bottom > lr.bottom - lr.top)
            break;
          COLORREF bg = shot.At(shot.width - 2, (r.top + r.bottom) / 2);
          if (!ShowsText(shot, r.top, r.bottom, bg, groups->Items()->Strings(i), font))
            cut.push_back(groups->Items()->Strings(i));
          ++checked;
        }
      })
      .Do([] { Key(VK_ESCAPE); })
      .Then([&] { return SendMessageA(groups->Handle(), CB_GETDROPPEDSTATE, 0, 0) == 0; }, "the list closes");
  RUN(s);
  EXPECT_GE(checked, 3);
  EXPECT_TRUE(cut.empty()) << cut.size() << " names cut, the first: " << (cut.empty() ? "" : cut[0]);

  // With the palette at the screen's right edge the list opens wide enough for the longest
  // name and stays inside the work area.
  ShowWindow(frame->Handle(), SW_MAXIMIZE);
  ShowWindow(frmEditWin->Handle(), SW_MAXIMIZE);
  EXPECT_TRUE(Settle(400)) << SpinReport();
  int widest = 0;
  {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    for (int i = 0; i < groups->Items()->Count(); ++i) {
      std::string n = groups->Items()->Strings(i);
      SIZE size{};
      GetTextExtentPoint32A(dc, n.c_str(), static_cast<int>(n.size()), &size);
      widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  cr = WindowScreenRect(groups->Handle());
  ASSERT_GT(cr.right, work.right - 40) << "the palette is not at the screen's right edge";
  RECT listRect{};
  TInputScript edge;
  edge.Do([&] { Click(POINT{cr.right - 6, (cr.top + cr.bottom) / 2}); }, "drop the list at the edge")
      .Then([&] { return SendMessageA(groups->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }, "the list shows")
      .Pause(300)
      .Do([&] {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(groups->Handle(), &info);
        listRect = WindowScreenRect(info.hwndList);
        SaveScreen("group_list_at_edge");
      })
      .Do([] { Key(VK_ESCAPE); })
      .Then([&] { return SendMessageA(groups->Handle(), CB_GETDROPPEDSTATE, 0, 0) == 0; }, "the list closes");
  RUN(edge);
  EXPECT_GE(listRect.right - listRect.left, widest);
  EXPECT_TRUE(Inside(listRect, work)) << listRect.left << "," << listRect.top << "," << listRect.right << ","
                                      << listRect.bottom << " outside the work area " << work.right << " x "
                                      << work.bottom;
}

// The text stays on the screen while the font dialog is open over it.
TEST_F(ScreenTest, EditorPaintsBehindTheFontDialog) {
  std::string name = Write("font.htm", "<P>painted behind the dialog</P>\r\n");
  frame->OpenInEditor(name);
  EXPECT_TRUE(Settle()) << SpinReport();
  TCommonDialog::Handler() = nullptr;  // the platform's own font dialog
  bool shown = false, moved = false;
  TInputScript s = MenuClick(frmEditWin->cmdChangeFont);
  s.Then([&] { return DialogUp() != nullptr; }, "the font dialog shows")
      .Pause(300)
      .Do(
          [&] {
            // Dragged across the text and away to the screen's lower right.
            HWND d = DialogUp();
            RECT r = WindowScreenRect(d);
            POINT grip{r.left + 40, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
            RECT text = ClientScreenRect(EditorWnd());
            Drag(grip, POINT{text.left + 60, text.top + 10}, 6);
          },
          "drag it over the text")
      .Pause(400)
      .Do(
          [&] {
            HWND d = DialogUp();
            RECT r = WindowScreenRect(d);
            POINT grip{r.left + 40, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
            Drag(grip,
                 POINT{GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left) + 40,
                       GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top) + 10},
                 6);
          },
          "drag it away")
      .Pause(600)
      .Do([&] {
        // The first line is out from under the dialog now.
        RECT d = WindowScreenRect(DialogUp()), text = ClientScreenRect(EditorWnd()), line = text, both{};
        line.bottom = line.top + LineHeight();
        moved = !IntersectRect(&both, &d, &line);
        shown = ShowsLine(1, "<P>painted behind the dialog</P>");
        SaveScreen("font_dialog_open");
      })
      .Do([] { Key(VK_ESCAPE); })
      .Then([&] { return DialogUp() == nullptr; }, "the dialog closes");
  RUN(s);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(FocusInEditor());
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

// The special characters window opens clear of the menus and bars, shows each accented
// capital apart, and stays on the screen through a raw insertion (which activates it by
// its check box, then the editor's window again).
TEST_F(ScreenTest, SpecialCharactersStayOnTheScreen) {
  Doc("");
  Click(ButtonCentre("siChar"));
  ASSERT_TRUE(WaitUntil([] { return Form_Charp && Form_Charp->Visible(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  HWND charp = Form_Charp->Handle();
  RECT area = WindowScreenRect(MDIClient());
  EXPECT_GE(WindowScreenRect(charp).top, area.top);
  auto cell = [&](int n) {
    int l, t, r, b;
    CharpCellRect(n, l, t, r, b);
    POINT lt = Form_Charp->Panel1->ClientToScreen(POINT{l, t});
    return RECT{lt.x, lt.y, lt.x + (r - l), lt.y + (b - t)};
  };
  // Cells 7 to 11: the A with grave, acute, circumflex, tilde, diaeresis.
  for (int a = 7; a <= 11; ++a)
    for (int b = a + 1; b <= 11; ++b) EXPECT_NE(Capture(cell(a)).pixels, Capture(cell(b)).pixels) << a << " " << b;
  // On the screen, not only in the window list: the cell's raised edge shows there.
  auto shown = [&] {
    RECT c = cell(7);
    POINT corner{c.right - 1, c.bottom - 1};
    TShot s = Capture(RECT{corner.x, corner.y, corner.x + 1, corner.y + 1});
    HWND at = WindowAt(Centre(c));
    return at == charp ? s.At(0, 0) == GetSysColor(COLOR_3DDKSHADOW) : false;
  };
  EXPECT_TRUE(shown());
  Click(ControlCentre(Form_Charp->cbRaw));
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_TRUE(Form_Charp->cbRaw->Checked());
  Click(Centre(cell(7)));
  EXPECT_TRUE(Settle(600)) << SpinReport();
  Shot("special_characters_after_raw_insert");
  EXPECT_EQ(Editor()->GetText(), AnsiString(1, static_cast<char>(192)));
  EXPECT_TRUE(shown());
  Click(Centre(cell(6)));
  EXPECT_TRUE(Settle(600)) << SpinReport();
  EXPECT_EQ(Editor()->GetText(), AnsiString(1, static_cast<char>(192)) + "&copy;");
  EXPECT_TRUE(shown());
  // The focus moving inside the frame, from tab to tab, leaves the window in front.
  Doc("");
  ASSERT_EQ(TabCount(), 2);
  for (int tab : {0, 1, 0}) {
    Click(Centre(TabRect(tab)));
    EXPECT_TRUE(Settle(300)) << SpinReport();
    EXPECT_TRUE(shown()) << "after a click on tab " << tab << " " << Shot("special_characters_after_tab");
  }
  // The preview comes to the front, then the document window again, as Refresh does.
  for (int run = 0; run < 2; ++run) {
    frame->ReloadSBClick(frame);
    EXPECT_TRUE(Settle(300)) << SpinReport();
    EXPECT_TRUE(shown()) << "after refresh " << run << " " << Shot("special_characters_after_refresh");
  }
  for (int i = 0; i < TabCount(); ++i) frmEditWin->EditorOfTab(i)->MarkUnchanged();
}

namespace {

// The MDI client's size changes and its scroll bars' states, as the client is told of them.
struct TClientWatch {
  static inline HWND client = nullptr;
  static inline int sizes = 0, horzChanges = 0, vertChanges = 0;
  static inline LONG style = 0;
  static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
    auto* m = reinterpret_cast<CWPSTRUCT*>(l);
    if (code == HC_ACTION && m->hwnd == client) {
      if (m->message == WM_SIZE) ++sizes;
      LONG now = GetWindowLongA(client, GWL_STYLE);
      horzChanges += ((now ^ style) & WS_HSCROLL) != 0;
      vertChanges += ((now ^ style) & WS_VSCROLL) != 0;
      style = now;
    }
    return CallNextHookEx(nullptr, code, w, l);
  }
  HHOOK hook;
  explicit TClientWatch(HWND c) {
    client = c;
    style = GetWindowLongA(c, GWL_STYLE);
    hook = SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
  }
  ~TClientWatch() { UnhookWindowsHookEx(hook); }
  void Reset() { sizes = horzChanges = vertChanges = 0; }
};

// From another thread, all the while the test acts: the window is asked again and again
// whether it answers. One that gives no answer within the guard is hung in a handler; one
// that stays hung would never give the test back, so the watch then ends the program
// itself with that verdict.
class TAnswerWatch {
 public:
  explicit TAnswerWatch(HWND window) : window_(window) {
    stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  // Stopped while this thread still answers, so that a question on its way is not left waiting.
  ~TAnswerWatch() {
    SetEvent(stop_);
    while (MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
      MSG m;
      PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(thread_);
    CloseHandle(stop_);
  }
  TAnswerWatch(const TAnswerWatch&) = delete;
  TAnswerWatch& operator=(const TAnswerWatch&) = delete;
  // Questions left unanswered within the guard since the last call.
  int Unanswered() { return unanswered_.exchange(0); }
  int Answered() const { return answered_; }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* w = static_cast<TAnswerWatch*>(self);
    const UINT guard = 1000 * screen::kPatience;
    int missed = 0;
    while (WaitForSingleObject(w->stop_, 20) == WAIT_TIMEOUT) {
      DWORD_PTR reply = 0;
      if (SendMessageTimeoutA(w->window_, WM_NULL, 0, 0, SMTO_NORMAL, guard, &reply)) {
        missed = 0;
        ++w->answered_;
        continue;
      }
      if (WaitForSingleObject(w->stop_, 0) == WAIT_OBJECT_0 || !IsWindow(w->window_)) break;
      ++w->unanswered_;
      std::fprintf(stderr, "vornix-test: the frame gave no answer within %u s: hung in a handler\n", guard / 1000);
      if (++missed >= 3) {
        std::fprintf(stderr, "vornix-test: the frame stays hung; the test cannot go on\n");
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 1);
      }
    }
    return 0;
  }
  HWND window_;
  HANDLE stop_ = nullptr, thread_ = nullptr;
  std::atomic<int> unanswered_{0}, answered_{0};
};

// The main thread's processor time in milliseconds.
double ThreadMs() {
  FILETIME c, e, k, u;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
  auto ms = [](const FILETIME& f) {
    return (static_cast<double>(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) / 1e4;
  };
  return ms(k) + ms(u);
}

// The processor time the program takes over a number of its own message rounds: each
// handles what is queued (up to a bound, for a program that posts itself work for ever)
// and then waits for its next message, a timer's tick among them. A program at rest takes
// next to nothing however busy the machine is; one that spins, paced by a timer or not,
// takes its work at every round, as a load on the machine only lengthens a round.
double ProcessorOverRounds(int rounds) {
  const double before = ThreadMs();
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    for (int handled = 0; handled < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++handled)
      Application->ProcessMessage(msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return ThreadMs() - before;
}

}  // namespace

// Restoring and maximising the frame with a document window open, dragging the window past
// each edge, and sizing the frame a pixel at a time across the width where a bar is needed:
// each time the client's bars settle, and the program then rests and takes input.
TEST_F(ScreenTest, ClientScrollBarsSettleWhateverTheDocumentWindowsPlace) {
  frame->NewDoc(frame);
  EXPECT_TRUE(Settle()) << SpinReport();
  ASSERT_TRUE(IsZoomed(Frame()));
  TClientWatch watch(MDIClient());
  TAnswerWatch answers(Frame());
  int typed = 0, mostChanges = 0;
  double restCpu = 0;
  auto settles = [&](const std::string& after) {
    bool rested = false;
    bool quiet = WaitUntil(
        [&] {
          int before = TClientWatch::sizes;
          rested = Settle(150);
          return rested && TClientWatch::sizes == before;
        },
        3000);
    EXPECT_TRUE(rested) << after << ": " << SpinReport();
    EXPECT_TRUE(quiet) << after << ": the client is still being sized " << Shot("bars_" + after);
    EXPECT_LE(TClientWatch::horzChanges, 2) << after;
    EXPECT_LE(TClientWatch::vertChanges, 2) << after;
    mostChanges = std::max({mostChanges, TClientWatch::horzChanges, TClientWatch::vertChanges});
    EXPECT_EQ(answers.Unanswered(), 0) << after << ": the frame hung in a handler";
    // At rest the program takes no processor: a few milliseconds over its rounds, where
    // a spin takes its work at each.
    constexpr int kRounds = 50;
    int sizes = TClientWatch::sizes;
    double cpu = ProcessorOverRounds(kRounds);
    restCpu += cpu;
    EXPECT_EQ(TClientWatch::sizes, sizes) << after << ": the client is sized while nothing happens";
    EXPECT_LT(cpu, 2.0 * kRounds) << after << ": busy while idle, " << cpu << " ms of processor in " << kRounds
                                  << " of its message rounds";
    // Typing reaches the document.
    SetForegroundWindow(Frame());
    Editor()->ActivateEditor();
    EXPECT_TRUE(Settle(100)) << SpinReport();
    std::string text = Editor()->GetText();
    screen::Type("q");
    EXPECT_TRUE(Settle(100)) << SpinReport();
    EXPECT_EQ(Editor()->GetText().size(), text.size() + 1) << after << ": typing did not reach the document";
    ++typed;
    watch.Reset();
  };
  auto titleButton = [&](int code) {
    POINT p = HitPoint(Frame(), code);
    ASSERT_GE(p.x, 0);
    Click(p);
  };
  auto restore = [&] {
    titleButton(HTMAXBUTTON);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(Frame()); }));
  };
  restore();
  settles("restore");
  titleButton(HTMAXBUTTON);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(Frame()) != 0; }));
  settles("maximise");
  restore();
  settles("restore_again");

  // The document window dragged by its caption past each edge of the client area.
  HWND child = frmEditWin->Handle();
  ASSERT_FALSE(IsZoomed(child));
  auto dragChild = [&](const std::string& edge, int dx, int dy) {
    POINT from = HitPoint(child, HTCAPTION);
    ASSERT_GE(from.x, 0) << edge;
    Drag(from, POINT{from.x + dx, from.y + dy}, 12);
    EXPECT_TRUE(Settle(200)) << SpinReport();
    ASSERT_TRUE(WaitUntil([&] { return GetCapture() == nullptr; }, 3000)) << edge << ": the drag never ended";
    settles("drag_" + edge);
  };
  auto area = [&] { return ClientScreenRect(MDIClient()); };
  auto placed = [&] { return WindowScreenRect(child); };
  dragChild("right", area().right - placed().left - (placed().right - placed().left) / 2, 0);
  EXPECT_GT(placed().right, area().right) << Shot("document_past_the_right_edge");
  dragChild("left", area().left - placed().right + (placed().right - placed().left) / 2, 0);
  EXPECT_LT(placed().left, area().left);
  dragChild("bottom", 0, area().bottom - placed().top - (placed().bottom - placed().top) / 2);
  EXPECT_GT(placed().bottom, area().bottom);
  dragChild("top", 0, area().top - placed().bottom);
  EXPECT_LT(placed().top, area().top);

  // The frame narrowed and widened a pixel at a time across the width where the
  // horizontal bar is needed; the child reaches so low that this bar needs the other.
  RECT inner;
  GetClientRect(MDIClient(), &inner);
  int cy = GetSystemMetrics(SM_CYHSCROLL);
  SetWindowPos(child, nullptr, inner.right - 300 - 3, inner.bottom - 200 - cy / 2, 300, 200,
               SWP_NOZORDER | SWP_NOACTIVATE);
  settles("placed_near_the_edges");
  ASSERT_FALSE(GetWindowLongA(MDIClient(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
  for (int step : {-1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1, 1}) {
    RECT before = WindowScreenRect(Frame());
    POINT edge = HitPoint(Frame(), HTRIGHT);
    ASSERT_GE(edge.x, 0);
    Press(edge);
    MoveMouse(POINT{edge.x + step, edge.y});
    Release(POINT{edge.x + step, edge.y});
    std::string name = "width_" + std::to_string(before.right - before.left + step);
    ASSERT_TRUE(WaitUntil([&] { return WindowScreenRect(Frame()).right == before.right + step; }, 3000)) << name;
    settles(name);
    // The bars show exactly while the child lies past an edge of what the client shows.
    RECT view;
    GetClientRect(MDIClient(), &view);
    RECT c = WindowScreenRect(child);
    MapWindowPoints(nullptr, MDIClient(), reinterpret_cast<POINT*>(&c), 2);
    LONG style = GetWindowLongA(MDIClient(), GWL_STYLE);
    EXPECT_EQ((style & WS_HSCROLL) != 0, c.right > view.right) << name;
    EXPECT_EQ((style & WS_VSCROLL) != 0, c.bottom > view.bottom) << name;
  }
  EXPECT_FALSE(GetWindowLongA(MDIClient(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) << Shot("bars_back_at_width");

  EXPECT_EQ(typed, 3 + 4 + 1 + 12);
  // The figures for a look at a slow machine: a client that went round would show here.
  std::fprintf(stderr,
               "bars: at most %d changes of one bar in a step; at rest the program used %.0f ms of processor; "
               "the frame answered %d questions\n",
               mostChanges, restCpu, answers.Answered());
  for (int i = 0; i < TabCount(); ++i) frmEditWin->EditorOfTab(i)->MarkUnchanged();
}

// At first start the frame is maximised into the screen's work area, its close box on the
// screen where a click reaches it.
TEST_F(ScreenTest, MaximisedFrameFitsTheWorkArea) {
  ASSERT_TRUE(IsZoomed(Frame()));
  RECT work{}, frameRect = WindowScreenRect(Frame());
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(Inside(frameRect, work)) << Shot("maximised_at_first_start");
  Shot("maximised_at_first_start");
  POINT close = HitPoint(Frame(), HTCLOSE);
  ASSERT_GE(close.x, 0);
  EXPECT_LT(close.x, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(WindowAt(close), Frame());
  EXPECT_EQ(SendMessageA(Frame(), WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE);
}

namespace {

// The dialog as its Cancel button finds it: every control shown where it was, and the
// text box's text.
struct AtCancel {
  bool clicked = false, inPlace = true;
  std::string text;
};
void WatchCancel(TButton* cancel, TMemo* memo, std::vector<TWinControl*> controls, AtCancel& at) {
  cancel->OnClick = [=, &at](TObject*) {
    at.clicked = true;
    at.text = memo->Text();
    for (TWinControl* c : controls) {
      HWND h = c->Handle(), under = WindowAt(Centre(WindowScreenRect(h)));
      if (!IsWindowVisible(h) || (under != h && !IsChild(h, under))) at.inPlace = false;
    }
  };
}

}  // namespace

// Esc typed into a dialog's text box is the dialog's Cancel: the List Wizard's items box
// and the custom tag editor's text box keep their controls and text up to the Cancel, the
// document gets no list; the About box closes on Esc as on its button.
TEST_F(ScreenTest, EscInATextBoxIsTheDialogsCancel) {
  Doc("");
  ASSERT_TRUE(Settle());
  AtCancel list;
  TInputScript wizard;
  wizard.Do([&] { Click(ButtonCentre("siList")); }, "the list button")
      .Then([] { return ShownForm("TfrmListW") != nullptr; }, "the List Wizard shows")
      .Do([&] {
        auto* w = static_cast<TfrmListW*>(ShownForm("TfrmListW"));
        WatchCancel(w->CancelBtn, w->Memo1, {w->PageControl1, w->Memo1, w->btnSort, w->cbOrdered}, list);
        screen::Type("one");
        Key(VK_RETURN);
        screen::Type("two");
      })
      .Then([] { return static_cast<TfrmListW*>(ShownForm("TfrmListW"))->Memo1->Text() == "one\r\ntwo"; },
            "the items are typed")
      .Do([] { SaveScreen("esc_list_wizard"); })
      .Do([] { Key(VK_ESCAPE); }, "Esc")
      .Then([] { return ShownForm("TfrmListW") == nullptr; }, "the wizard closes");
  RUN(wizard);
  EXPECT_TRUE(list.clicked);
  EXPECT_TRUE(list.inPlace);
  EXPECT_EQ(list.text, "one\r\ntwo");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Editor()->GetText(), "");

  AtCancel tag;
  TInputScript custom = MenuClick(frame->EditCustonTags1);
  custom.Then([] { return ShownForm("TfrmCustTag") != nullptr; }, "the custom tag list shows")
      .Do([this] { Click(ControlCentre(static_cast<TfrmCustTag*>(ShownForm("TfrmCustTag"))->btnAdd)); }, "Add")
      .Then([] { return ShownForm("TfrmNewTag") != nullptr; }, "the name dialog shows")
      .Do([] {
        screen::Type("Mine");
        Key(VK_RETURN);
      })
      .Then([] { return ShownForm("TfrmCusTagE") != nullptr; }, "the tag editor shows")
      .Do([&] {
        auto* e = static_cast<TfrmCusTagE*>(ShownForm("TfrmCusTagE"));
        WatchCancel(e->btnCancel, e->BeforeE, {e->GroupBox1, e->BeforeE, e->beforeFileE, e->GroupBox2, e->AfterE}, tag);
        screen::Type("<b>");
      })
      .Then([] { return static_cast<TfrmCusTagE*>(ShownForm("TfrmCusTagE"))->BeforeE->Text() == "<b>"; },
            "the text is typed")
      .Do([] { SaveScreen("esc_custom_tag_editor"); })
      .Do([] { Key(VK_ESCAPE); }, "Esc")
      .Then([] { return ShownForm("TfrmCusTagE") == nullptr && ShownForm("TfrmCustTag") != nullptr; },
            "the tag editor closes")
      .Do([this] { Click(ControlCentre(static_cast<TfrmCustTag*>(ShownForm("TfrmCustTag"))->btnCancel)); }, "Cancel")
      .Then([] { return ShownForm("TfrmCustTag") == nullptr; }, "the list closes");
  RUN(custom);
  EXPECT_TRUE(tag.clicked);
  EXPECT_TRUE(tag.inPlace);
  EXPECT_EQ(tag.text, "<b>");

  TInputScript about = MenuClick(frame->About1);
  about.Then([] { return ShownForm("TSplashForm") != nullptr; }, "the About box shows")
      .Do([] { Key(VK_ESCAPE); }, "Esc")
      .Then([] { return ShownForm("TSplashForm") == nullptr; }, "the About box closes");
  RUN(about);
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
