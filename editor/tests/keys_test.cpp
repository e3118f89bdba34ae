// VornixPro's dialogs from the keyboard, as a person uses them with three documents and the
// preview open in the frame: in each dialog Tab and Shift+Tab go round what takes input in
// reading order with the buttons last, every Alt+letter reaches its control, and Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp turn the dialog's pages and nothing behind it.
#include "editor/H_optns.h"
#include "editor/Vx2_html.h"
#include "editor/wizards/Framwiz.h"
#include "editor/wizards/Vx2_imgm.h"
#include "editor/wizards/Vx2_imgp.h"
#include "tagdefs/ImgDlg.h"
#include "toolkit/ToolEdit.h"
#include "editor/tests/frame_fixture.h"
#include "framework/win/tests/KeyWalk.h"
#include "framework/win/tests/ScreenDriver.h"

using namespace vx;
using namespace vx::screen;

namespace {

const TShiftState Ctrl{ssCtrl}, Alt{ssAlt};

struct KeysTest : FrameTest {
  TKeyWalk walk;

  void BeforeStart() override {
    Application->SetUnattended(false);
    Application->OnHelp = [](UINT, ULONG_PTR) { return true; };
  }
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == frame->Handle(); }));
    // Three documents, the preview of the last, and the document window in front again.
    frame->NewDoc(frame);
    Pump();
    Editor()->SetText("<P>one</P>\r\n");
    frame->NewDoc(frame);
    Pump();
    Editor()->SetText("<P>two</P>\r\n");
    frame->NewDoc(frame);
    Pump();
    Editor()->SetText("<P>three teh</P>\r\n");
    frame->ReloadSBClick(frame);
    ASSERT_TRUE(WaitUntil([] { return Form_HTMLView && Form_HTMLView->Visible(); }));
    frmEditWin->SetFocus();
    ASSERT_TRUE(Settle());
    walk.outside = [this] { return Behind(); };
  }
  void TearDown() override {
    for (int i = 0; frmEditWin && i < TabCount(); ++i) frmEditWin->EditorOfTab(i)->MarkUnchanged();
    FrameTest::TearDown();
    Application->OnHelp = nullptr;
    Application->SetUnattended(true);
  }

  // The frame's active window and its menu bar: what a key that slipped through would change.
  std::string Behind() {
    TForm* child = frame->ActiveMDIChild();
    std::string s = child ? child->Caption() : "(no window)";
    HMENU bar = GetMenu(frame->Handle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      char text[64] = "";
      GetMenuStringA(bar, i, text, sizeof text, MF_BYPOSITION);
      s += std::string("|") + text;
    }
    return s;
  }

  static TForm* Shown(const char* className) { return ShownForm(className); }

  void Walk(const std::vector<TDialogWalk>& dialogs) {
    std::string failed;
    EXPECT_TRUE(WalkDialogs(dialogs, walk, failed)) << failed;
    const std::string report = WalkReport(walk);  // lists the dialogs walked
    EXPECT_TRUE(walk.faults.empty()) << report;
  }
};

}  // namespace

TEST_F(KeysTest, WizardDialogs) {
  Walk({{"TTableDialog", Command([this] { frame->cmdTableWizardClick(frame); })},
        {"TfrmListW", Command([this] { frame->siListClick(frame); })},
        {"TForm_FrameWiz", Command([this] { frame->FramesWizardMIClick(frame); })},
        {"TForm_Imgm", Command([this] { frame->MapWizardMIClick(frame); }), {{"TImgDlg_Form", Keys('O', Ctrl)}}}});
}

// A hot spot held in the image map wizard has its properties, and they the link dialog.
TEST_F(KeysTest, ImageMapDialogs) {
  Editor()->SetText("<MAP NAME=\"m\">\r\n   <AREA COORDS=\"10,10,90,60\" HREF=\"a.htm\">\r\n</MAP>");
  Select(1, 0, 3, 6);
  auto spot = [] {
    auto* w = static_cast<TForm_Imgm*>(Shown("TForm_Imgm"));
    for (int i = 0; i < w->Image1->ComponentCount(); ++i)
      if (auto* s = dynamic_cast<THotSpot*>(w->Image1->Components(i))) return static_cast<TControl*>(s);
    return static_cast<TControl*>(nullptr);
  };
  auto holdAndOpen = [spot] {
    ClickOn(spot)();
    (void)screen::Settle(0);
    Key('E', Ctrl);
  };
  Walk({{"TForm_Imgm",
         Command([this] { frmEditWin->cmdEditImageMapClick(frmEditWin); }),
         {{"TForm_Imgp", holdAndOpen,
           {{"TForm_RefB", ClickOn([] { return static_cast<TForm_Imgp*>(Shown("TForm_Imgp"))->Button1; })}}}}}});
}

TEST_F(KeysTest, EditorDialogs) {
  auto tag = [this](const char* name) {
    return Command([this, name] { frmEditWin->InsertTag(frmEditWin->TagGroup()->FindTag(name), true); });
  };
  Walk({{"TFormOptions", Command([this] { frame->cmdPropertiesClick(frame); }),
         {{"TfrmFilter",
           KeyIn("TFormOptions", [](TForm* f) { return static_cast<TFormOptions*>(f)->DocFilterE; }, VK_DOWN, Alt)},
          {"TSelectDirDlg",
           KeyIn("TFormOptions", [](TForm* f) { return static_cast<TFormOptions*>(f)->DefaultDirE; }, VK_DOWN, Alt),
           {}, [] { Key(VK_ESCAPE); }, Keys(VK_TAB, Ctrl)}}},
        {"TfrmParEd", tag("IMG")},
        {"TfrmParEd", tag("A")},
        {"TSplashForm", Command([this] { frame->About1Click(frame); })},
        {"TMSSpellDlg", Command([this] { frame->siSpellCheckClick(frame); })},
        {"TSpeedbarSetupWindow", Command([this] { frame->ConfigureMaintoolbar1Click(frame); })}});
}

TEST_F(KeysTest, CustomListDialogs) {
  auto named = [](const char* name) { return [name] { screen::Type(std::string(name) + "\n"); }; };
  Walk({{"TfrmCustTag", Command([this] { frame->cmdNewItemClick(frame); }),
         {{"TfrmNewTag", Keys('A', Alt), {}, named("Mine")}, {"TfrmCusTagE", [] {}}}},
        {"TfrmCusTool", Command([this] { frame->cmdEditCustomToolsClick(frame); }),
         {{"TfrmNewTool", Keys('A', Alt), {}, named("Tool")}, {"TfrmCusToolE", [] {}}}}});
}

// Enter after a drop-down list closed with Esc is the dialog's OK, from a list with an edit
// as from one without, dropped down with Alt+Down (Alt let go first, as a quick hand does)
// or by a click on its arrow.
TEST_F(KeysTest, EnterAfterADropDownClosedWithEscIsTheWizardsOk) {
  auto altDown = [](TComboBox* c) {
    c->SetFocus();
    auto key = [](WORD vk, bool up) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = vk;
      in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
      in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (vk == VK_DOWN ? KEYEVENTF_EXTENDEDKEY : 0);
      return in;
    };
    INPUT in[] = {key(VK_MENU, false), key(VK_DOWN, false), key(VK_MENU, true), key(VK_DOWN, true)};
    SendInput(4, in, sizeof(INPUT));
  };
  auto click = [](TComboBox* c) {
    RECT r = WindowScreenRect(c->Handle());
    Click(POINT{r.right - 6, r.top + c->Height() / 2});
  };
  for (int way = 0; way < 4; ++way) {
    const int tabs = TabCount();
    auto combo = [way] {
      auto* w = static_cast<TForm_FrameWiz*>(Shown("TForm_FrameWiz"));
      return way % 2 ? w->ScrollingLB[0] : w->NameLB[0];
    };
    const std::string what = std::string(way % 2 ? "ScrollingLB1" : "NameLB1") + (way < 2 ? ", Alt+Down" : ", a click");
    TInputScript s;
    s.Do(Command([this] { frame->FramesWizardMIClick(frame); }), "open")
        .Then([] { return Shown("TForm_FrameWiz") && GetForegroundWindow() == Shown("TForm_FrameWiz")->Handle(); },
              "the wizard shows")
        .Do([&] { (way < 2 ? altDown : click)(combo()); }, "drop down")
        .Then([combo] { return combo()->DroppedDown(); }, "the list drops down")
        .Pause(50)
        .Do(Keys(VK_ESCAPE), "Esc")
        .Then([combo] { return !combo()->DroppedDown(); }, "the list closes")
        .Pause(50)
        .Do(Keys(VK_RETURN), "Enter")
        .Pause(100);
    EXPECT_TRUE(s.Run(15000)) << s.FailedStep() << ": " << what;
    EXPECT_EQ(Shown("TForm_FrameWiz"), nullptr) << what;
    if (Shown("TForm_FrameWiz")) Key(VK_ESCAPE);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TabCount(), tabs + 1) << what;
  }
}

// In the image map wizard's image dialog, Enter on a folder opens it and on a mask filters
// the list, as in the platform's file dialogs; a name of no file is refused with a word; the
// dialog ends only with a file chosen.
TEST_F(KeysTest, TheImageDialogTakesFoldersAndMasksTypedInItsNameField) {
  Write("a.gif", "GIF89a");
  Write("b.bmp", "BM");
  auto dialog = [] { return static_cast<TImgDlg_Form*>(Shown("TImgDlg_Form")); };
  auto typed = [](std::string text) {
    return [text] {
      Key('A', Ctrl);
      screen::Type(text + "\n");
    };
  };
  TInputScript s;
  s.Do(Command([this] { frame->MapWizardMIClick(frame); }), "open the wizard")
      .Then([] { return Shown("TForm_Imgm") && GetForegroundWindow() == Shown("TForm_Imgm")->Handle(); }, "wizard")
      .Do(Keys('O', Ctrl), "Ctrl+O")
      .Then([dialog] { return dialog() && GetForegroundWindow() == dialog()->Handle(); }, "the image dialog shows")
      .Do([dialog] { dialog()->FileEdit->SetFocus(); })
      .Pause(50)
      .Do(typed(dir), "a folder and Enter")
      .Then([this, dialog] { return dialog() && SameText(IncludeTrailingBackslash(dialog()->FileListBox1->Directory()), dir); },
            "the folder opens")
      .Do(typed("*.bmp"), "a mask and Enter")
      .Then([dialog] { return dialog() && dialog()->FileListBox1->Mask() == "*.bmp"; }, "the list is filtered")
      .Pause(50)
      .Do(typed("nosuch.gif"), "a name of no file and Enter")
      .Then([this] { return !messages.empty(); }, "a word about it")
      .Pause(50)
      .Then([dialog] { return dialog() != nullptr; }, "the dialog stays")
      .Do(typed("b.bmp"), "a file and Enter")
      .Then([dialog] { return !dialog(); }, "the dialog ends")
      .Do(Keys(VK_ESCAPE), "Esc")
      .Then([] { return !Shown("TForm_Imgm"); }, "the wizard ends");
  EXPECT_TRUE(s.Run(15000)) << s.FailedStep();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("nosuch.gif"), std::string::npos) << messages[0];
}
