// "Check Spelling" while the person edits the document the check waits on: a Change after
// the edit replaces the word where it now stands, the check goes on after it without
// asking about words already passed, and what is typed into the document reaches it.
// Real input on the screen, with three documents open.
#include "framework/win/WinApi.h"

#include "editor/tests/frame_fixture.h"
#include "framework/win/GdiScoped.h"
#include "framework/win/tests/ScreenDriver.h"
#include "spell/SpellDlg.h"
#include "spell/tests/SpellWinTest.h"

using namespace vx;
using namespace vx::screen;

namespace {

struct SpellEditsTest : FrameTest {
  void BeforeStart() override {
    Application->SetUnattended(false);
    Application->OnHelp = [](UINT, ULONG_PTR) { return true; };
  }
  void SetUp() override {
    FrameTest::SetUp();
    frame->OpenInEditor(Write("a.htm", "<p>the first one</p>\r\n"));
    frame->OpenInEditor(Write("b.htm", "<p>second page</p>\r\n"));
    frame->OpenInEditor(Write("spell.htm", "<p>Teh cat</p>\r\n<p>a quik fox</p>\r\n<p>the brwn end</p>\r\n"));
    ASSERT_EQ(TabCount(), 3);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == frame->Handle(); }));
    EXPECT_TRUE(Settle(300)) << SpinReport();
  }
  void TearDown() override {
    // A check still waiting when a step failed ends, so the program can close.
    if (frmEditWin && frmEditWin->LEditSpellDlg1->Checking()) Dialog()->SetResultCode(srClose);
    for (int i = 0; frmEditWin && i < TabCount(); ++i) frmEditWin->EditorOfTab(i)->MarkUnchanged();
    DeleteFileA((ExtractFilePath(Application->ExeName()) + "CUSTOM.DIC").c_str());
    FrameTest::TearDown();
    Application->OnHelp = nullptr;
    Application->SetUnattended(true);
  }

  TMSSpellDlg* Dialog() { return static_cast<TMSSpellDlg*>(frmEditWin->LEditSpellDlg1->Dialog()); }
  // The dialog on the screen asks about this word and waits for the person.
  bool Asking(const std::string& word) {
    TLEditSpellDlg* s = frmEditWin ? frmEditWin->LEditSpellDlg1 : nullptr;
    if (!s || !s->WaitingForChoice() || Dialog()->ResultCode() != srWaiting || Dialog()->edtCurWord->Text() != word)
      return false;
    HWND at = WindowAt(Middle(Dialog()));
    return at && GetAncestor(at, GA_ROOT) == Dialog()->Handle();
  }
  static POINT Middle(TWinControl* c) { return Centre(WindowScreenRect(c->Handle())); }
  // A point of the document on screen below its text, clear of the dialog.
  POINT InText() {
    RECT r = ClientScreenRect(Editor()->Handle());
    return POINT{r.left + 40, r.bottom - 20};
  }
  // Words asked about, in order, from the moment the check starts.
  std::vector<std::string> asked;
  void Note(TInputScript& s, const std::string& word) {
    s.Then([this, word] { return Asking(word); }, ("the dialog asks about " + word).c_str())
        .Do([this, word] { asked.push_back(word); });
  }
  // Check Spelling from the menu, Ignore on "Teh", and the dialog asking about "quik".
  TInputScript UpToQuik() {
    TInputScript s;
    AddMenuClick(s, frame->Handle(), frmEditWin->cmdCheckSpelling);
    Note(s, "Teh");
    s.Do([&] { Click(Middle(Dialog()->btnSkip)); }, "click Ignore");
    Note(s, "quik");
    return s;
  }
  // Runs the script; a step that fails ends the check it runs in, so the script returns.
  bool Run(TInputScript& s) {
    spellwin::TTicker rescue([&] {
      if (!s.FailedStep().empty() && frmEditWin && frmEditWin->LEditSpellDlg1->Checking())
        Dialog()->SetResultCode(srClose);
    });
    return s.Run(6000);
  }
};

// While the check waits on a word the person types a line at the top, then chooses Change:
// the word is replaced where it now stands, and the check goes on after it, not back over
// the words already passed. A word the person typed over is not changed, and Change says
// why.
TEST_F(SpellEditsTest, ChangeAfterAnEditMidCheck) {
  auto change = [&](TInputScript& s, const char* to) {
    s.Do([=] { Dialog()->edtWord->SetText(to); }).Do([&] { Click(Middle(Dialog()->btnReplace)); }, "click Change");
  };
  TInputScript s = UpToQuik();
  s.Do([&] { Click(InText()); }, "click into the document")
      .Do([] { Key(VK_HOME, TShiftState{ssCtrl}); })
      .Do([] { screen::Type("EDITED\r"); })
      .Then([&] { return Editor()->GetLineCount() == 5; }, "the line goes in");
  change(s, "quick");
  Note(s, "brwn");
  s.Do([&] { Click(InText()); }, "click into the document")
      .Do([&] {
        Editor()->SetStartLine(4);
        Editor()->SetStartPos(7);
        Editor()->SetEndLine(4);
        Editor()->SetEndPos(11);
        Editor()->ApplySelection();
      })
      .Do([] { screen::Type("slow"); })
      .Then([&] { return Editor()->GetLine(4) == "<p>the slow end</p>"; }, "the word is typed over");
  change(s, "brown");
  s.Then([&] { return !frmEditWin->LEditSpellDlg1->Checking(); }, "the check ends");
  EXPECT_TRUE(Run(s)) << s.FailedStep();
  EXPECT_EQ(asked, (std::vector<std::string>{"Teh", "quik", "brwn"}));
  EXPECT_EQ(Editor()->Text(), "EDITED\r\n<p>Teh cat</p>\r\n<p>a quick fox</p>\r\n<p>the slow end</p>\r\n");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("\"brwn\" was not changed"), std::string::npos) << messages[0];
  EXPECT_EQ(messages[1], "Spell checking complete.");
}

// The person clicks into the document while the check is putting its next question (its
// suggestions take a moment): the question leaves the keys where the person put them, and
// what is typed next reaches the document.
TEST_F(SpellEditsTest, TypingAfterAClickIntoTheDocumentReachesIt) {
  bool clicked = false;
  // The moment the dialog shows the next word, before it waits for an answer.
  Dialog()->edtCurWord->OnChange = [&](TObject*) {
    if (clicked || Dialog()->edtCurWord->Text() != "quik") return;
    clicked = true;
    Click(InText());
    EXPECT_TRUE(WaitUntil([&] { return FocusedWindow() == Editor()->Handle(); })) << "the click reaches the document";
  };
  TInputScript s = UpToQuik();
  s.Do([] {
     Key(VK_HOME, TShiftState{ssCtrl});
     screen::Type("EDITED ");
   })
      .Then([&] { return Editor()->GetLine(1) == "EDITED <p>Teh cat</p>"; }, "EDITED goes into the document")
      .Do([&] { Click(Middle(Dialog()->btnClose)); }, "click Cancel")
      .Then([&] { return !frmEditWin->LEditSpellDlg1->Checking(); }, "the check ends");
  EXPECT_TRUE(Run(s)) << s.FailedStep();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(Dialog()->edtWord->Text().find("EDITED"), std::string::npos) << "typed into the dialog";
}

}  // namespace
