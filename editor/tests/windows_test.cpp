// Where typed keys land and what the frame's windows show: a minimised document window,
// going back from the preview, the attribute editor cancelled over a tag, the window menu,
// the first preview over a maximised document window and the preview's history. Three
// documents are open, as a person works, with real input and checks of the screen.
// Set VORNIX_SHOTS to a folder to keep the screenshots.
#include "framework/win/WinApi.h"

#include "editor/Vx2_html.h"
#include "editor/tests/frame_fixture.h"
#include "framework/win/GdiScoped.h"
#include "framework/win/tests/ScreenDriver.h"
#include "tagdefs/ParEd.h"
#include "tagdefs/XGrid.h"
#include "toolkit/SpeedBar.h"

using namespace vx;
using namespace vx::screen;

namespace {

const TShiftState Ctrl{ssCtrl};

struct WindowsTest : FrameTest {
  void BeforeStart() override {
    // Modal forms and menus run as they do for a person; the input answers them.
    Application->SetUnattended(false);
    Application->OnHelp = [](UINT, ULONG_PTR) { return true; };
  }
  void SetUp() override {
    FrameTest::SetUp();
    for (auto [leaf, text] : {std::pair{"one.htm", "<P>first page</P>\r\n"}, std::pair{"two.htm", "<P>second</P>\r\n"},
                              std::pair{"three.htm", "<P>third</P>\r\n"}})
      frame->OpenInEditor(Write(leaf, text));
    ASSERT_EQ(TabCount(), 3);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == frame->Handle(); }));
    EXPECT_TRUE(Settle(300)) << SpinReport();
  }
  void TearDown() override {
    for (int i = 0; frmEditWin && i < TabCount(); ++i) frmEditWin->EditorOfTab(i)->MarkUnchanged();
    FrameTest::TearDown();
    Application->OnHelp = nullptr;
    Application->SetUnattended(true);
  }

  std::string AllText() {
    std::string all;
    for (int i = 0; frmEditWin && i < TabCount(); ++i) all += frmEditWin->EditorOfTab(i)->Text() + "|";
    return all;
  }
  // The screen point in the middle of a column of a line of the current editor.
  POINT TextPoint(int line, int column) {
    HWND h = Editor()->Handle();
    TWindowDC dc(h);
    TSelected f(dc, reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    POINT p{2 + column * tm.tmAveCharWidth + tm.tmAveCharWidth / 2, (line - 1) * tm.tmHeight + tm.tmHeight / 2};
    ClientToScreen(h, &p);
    return p;
  }
  bool PreviewActive() { return Form_HTMLView && frame->ActiveMDIChild() == Form_HTMLView; }
  bool EditorOnScreen() {
    return Editor() && WindowAt(Centre(ClientScreenRect(Editor()->Handle()))) == Editor()->Handle();
  }
  void Minimise(TForm* child) {
    POINT min = HitPoint(child->Handle(), HTMINBUTTON);
    ASSERT_GE(min.x, 0);
    Click(min);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(child->Handle()) != 0; }));
    EXPECT_TRUE(Settle()) << SpinReport();
  }
};

// Typing into a minimised document window changes no document; restored, it takes the keys.
TEST_F(WindowsTest, AMinimisedDocumentWindowTakesNoTyping) {
  std::string before = AllText();
  Minimise(frmEditWin);
  SaveScreen("typing_minimised");
  screen::Type("lost");
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(AllText(), before);

  // Chosen in the window menu, it comes back and takes the keys.
  TInputScript choose;
  AddMenuClick(choose, frame->Handle(), frame->Window1);
  choose.Do([] { Key('1'); });
  EXPECT_TRUE(choose.Run()) << choose.FailedStep();
  ASSERT_TRUE(WaitUntil([&] { return !IsIconic(frmEditWin->Handle()) && EditorOnScreen(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  screen::Type("seen");
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_NE(Editor()->Text().find("seen"), std::string::npos) << AllText();
}

// Edit Document (Ctrl+R) in the preview shows the minimised document window restored, and
// the keys go into the document on screen.
TEST_F(WindowsTest, EditDocumentFromThePreviewShowsTheDocumentRestored) {
  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return PreviewActive(); }));
  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frame->ActiveMDIChild() == frmEditWin; }));
  EXPECT_TRUE(Settle()) << SpinReport();
  Minimise(frmEditWin);
  ASSERT_TRUE(PreviewActive());
  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frame->ActiveMDIChild() == frmEditWin; }));
  EXPECT_TRUE(Settle()) << SpinReport();
  SaveScreen("edit_document_from_the_preview");
  EXPECT_FALSE(IsIconic(frmEditWin->Handle()));
  EXPECT_TRUE(EditorOnScreen());
  screen::Type("seen");
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_NE(Editor()->Text().find("seen"), std::string::npos) << AllText();
}

// Esc in the attribute editor opened by a click on a tag name leaves the tag as it was and
// the caret where the click put it: the next key goes in there, replacing nothing.
TEST_F(WindowsTest, EscInTheAttributeEditorLeavesTheTagAsItWas) {
  const std::string tag = "<A HREF=\"x.htm\" NAME=\"top\">link</A>";
  Editor()->SetText(tag + "\r\n");
  EXPECT_TRUE(Settle()) << SpinReport();
  TInputScript s;
  s.Do([&] { Click(TextPoint(1, 1)); }, "click the tag name")
      .Then([] { return ShownForm("TfrmParEd") != nullptr; }, "the attribute editor shows")
      .Pause(200)
      .Do([] { Key(VK_ESCAPE); })
      .Then([] { return ShownForm("TfrmParEd") == nullptr; }, "the attribute editor closes")
      .Pause(200)
      .Do([] { screen::Type("z"); });
  EXPECT_TRUE(s.Run()) << s.FailedStep();
  EXPECT_TRUE(Settle()) << SpinReport();
  std::string line = Editor()->GetLine(1);
  EXPECT_EQ(line.size(), tag.size() + 1) << line;
  EXPECT_NE(line.find(tag.substr(2)), std::string::npos) << line;
}

// With LowerCase on, tag and attribute names are written in lower case, and so is a value
// the definition offers (ALIGN's TOP); the address and the text typed keep their case.
TEST_F(WindowsTest, TheAttributeEditorWritesTypedValuesAsTyped) {
  Editor()->SetText("\r\n");
  auto cell = [](const char* attribute) {
    auto* ed = static_cast<TfrmParEd*>(ShownForm("TfrmParEd"));
    TXGridRows* rows = ed->XGrid1->GridRows();
    for (int i = 0; i < rows->Count(); ++i)
      if (rows->Items(i)->Caption() == attribute) {
        POINT p = Centre(ed->XGrid1->CellRect(1, i + ed->XGrid1->FixedRows()));
        ClientToScreen(ed->XGrid1->Handle(), &p);
        return p;
      }
    return POINT{-1, -1};
  };
  auto typeInto = [&](TInputScript& s, const char* attribute, const char* text) {
    s.Do([=] { Click(cell(attribute)); }, attribute).Pause(200).Do([=] { screen::Type(text); }).Pause(100);
  };
  TSpeedbarButton* b = frame->SpeedItem("siImage")->Button();
  POINT button{b->Left() + b->Width() / 2, b->Top() + b->Height() / 2};
  ClientToScreen(b->Parent()->Handle(), &button);
  TInputScript s;
  s.Do([&] { Click(button); }, "click the image button").Then([] { return !MenuWindows().empty(); }, "its menu");
  AddMenuClick(s, nullptr, frame->PopupImg->Items()->Items(0));
  s.Then([] { return ShownForm("TfrmParEd") != nullptr; }, "the attribute editor shows").Pause(300);
  typeInto(s, "SRC", "Pics/Logo.GIF");
  typeInto(s, "ALT", "Red Box");
  typeInto(s, "ALIGN", "TOP");
  s.Do([] { SaveScreen("attribute_editor_typed_values"); })
      .Do([] { Key(VK_RETURN); }, "Enter")
      .Then([] { return ShownForm("TfrmParEd") == nullptr; }, "the attribute editor closes");
  EXPECT_TRUE(s.Run()) << s.FailedStep();
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(Editor()->GetLine(1), "<img src=\"Pics/Logo.GIF\" alt=\"Red Box\" align=\"top\">");
}

// The window menu names every window as its caption reads now: the document window as
// soon as it shows, after another tab is chosen, and the preview once it shows a page.
TEST_F(WindowsTest, TheWindowMenuNamesEachWindowByItsCaption) {
  auto listed = [&] {
    std::vector<std::string> names;
    HMENU win = frame->Window1->Handle();
    for (int i = 0; i < GetMenuItemCount(win); ++i) {
      char text[300] = {};
      GetMenuStringA(win, i, text, sizeof text, MF_BYPOSITION);
      if (text[0] == '&' && text[1] >= '1' && text[1] <= '9' && text[2] == ' ') names.push_back(text + 3);
    }
    return names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(listed(), V{frmEditWin->Caption()});
  frmEditWin->TabControl->SetTabIndex(0);
  Editor()->ActivateEditor();
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(listed(), V{frmEditWin->Caption()});
  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return PreviewActive(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  EXPECT_EQ(listed(), (V{frmEditWin->Caption(), Form_HTMLView->Caption()}));
}

// The preview's placement as an earlier run left it: a normal window behind the maximised
// document window.
struct StoredPreviewTest : WindowsTest {
  void BeforeStart() override {
    TRegIniFile reg(VornixRegKey);
    reg.WriteString("Browser", "Flags", "0");
    reg.WriteString("Browser", "ShowCmd", "1");
    reg.WriteString("Browser", "MinMaxPos", "-1,-1,0,0");
    reg.WriteString("Browser", "NormPos", "22,22,582,422");
    WindowsTest::BeforeStart();
  }
};

// The first preview in a maximised frame over a maximised document window comes up
// maximised in its place, with no caption bar of its own inside the frame.
TEST_F(StoredPreviewTest, TheFirstPreviewShowsNoSecondCaptionBar) {
  frame->SetWindowState(wsMaximized);
  EXPECT_TRUE(Settle()) << SpinReport();
  Click(HitPoint(frmEditWin->Handle(), HTMAXBUTTON));
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(frmEditWin->Handle()) != 0; }));
  EXPECT_TRUE(Settle()) << SpinReport();
  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return PreviewActive(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  SaveScreen("first_preview_over_maximised");
  RECT area = ClientScreenRect(frame->ClientHandle()), client = ClientScreenRect(Form_HTMLView->Handle());
  EXPECT_TRUE(IsZoomed(Form_HTMLView->Handle()));
  EXPECT_TRUE(EqualRect(&client, &area));
  POINT top{(area.left + area.right) / 2, area.top + 4};
  EXPECT_EQ(SendMessageA(Form_HTMLView->Handle(), WM_NCHITTEST, 0, MAKELPARAM(top.x, top.y)), HTCLIENT);
}

// Each preview rewrites the one preview copy: the history lists it once, leading to the
// page last previewed, and the pages reached by links keep their own entries.
TEST_F(WindowsTest, ThePreviewCopyHasOneHistoryEntry) {
  Key('R', Ctrl);  // three.htm
  ASSERT_TRUE(WaitUntil([&] { return PreviewActive(); }));
  Key('R', Ctrl);
  ASSERT_TRUE(WaitUntil([&] { return frame->ActiveMDIChild() == frmEditWin; }));
  frmEditWin->TabControl->SetTabIndex(0);
  Editor()->ActivateEditor();
  Key('R', Ctrl);  // one.htm
  ASSERT_TRUE(WaitUntil([&] { return PreviewActive(); }));
  EXPECT_TRUE(Settle()) << SpinReport();
  std::vector<std::string> entries;
  for (TMenuItem* item : Form_HTMLView->HistoryItems)
    if (item->Visible()) entries.push_back(item->Caption());
  EXPECT_EQ(entries, std::vector<std::string>{dir + "vornixtmp.htm"});
  EXPECT_EQ(Form_HTMLView->Viewer->HistoryCount(), 1);
}

}  // namespace
