// Keys, menus and dialogs: short-cuts act, menus show their columns and take their letters,
// Esc cancels, a release alone does nothing, and the focus comes back to the document.
#include "editor/tests/screen_fixture.h"

#include "editor/VX2_Cust.h"
#include "editor/VX2_CustE.h"
#include "editor/wizards/VX2_ListW.h"
#include "toolkit/ToolEdit.h"

using namespace vx;
using namespace vx::screen;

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

// A selection dragged below the editor and held there scrolls on, a line at each tick of
// the editor's timer, to the document's end; there the editor stops working and the
// program rests with the button still down. The few hundred ticks of that scroll are the
// editor's own animation, which the wait for rest sits through.
TEST_F(ScreenTest, ASelectionHeldBelowTheEditorScrollsToTheEndAndRests) {
  std::string text = "line 1";
  for (int i = 2; i <= 320; ++i) text += "\r\nline " + std::to_string(i);
  Doc(text);
  EXPECT_TRUE(Settle()) << SpinReport();
  RECT client = ClientScreenRect(EditorWnd());
  POINT below{client.right - 30, client.bottom + 8};
  Press(TextPoint(1, 0));
  MoveMouse(below);
  EXPECT_TRUE(Settle()) << SpinReport();
  // The editor scrolls on until its last line is its first.
  EXPECT_EQ(Editor()->FirstVisibleLine(), 320);
  // Shown selected: the text stands on the selection's colour, which begins where the
  // editor's own ends along the row's lowest pixels.
  const int lh = LineHeight();
  const COLORREF paper = ColorToRGB(Editor()->Color());
  TShot row = Capture(RECT{client.left, client.top, client.right, client.top + lh});
  int from = 0, to = 0;
  while (from < row.width && row.At(from, lh - 1) == paper) ++from;
  for (to = from; to < row.width && row.At(to, lh - 1) != paper;) ++to;
  ASSERT_LT(from, row.width) << "nothing shown selected " << Shot("held_below_the_editor");
  TShot selected = Capture(RECT{client.left + from, client.top, client.left + to, client.top + lh});
  EXPECT_TRUE(ShowsText(selected, 0, lh, selected.At(0, lh - 1), "line 320", EditorFont()))
      << Shot("held_below_the_editor");
  Release(below);
  EXPECT_TRUE(Settle()) << SpinReport();
  std::string chosen = Editor()->GetSelText();
  EXPECT_TRUE(chosen == text) << "selected " << chosen.size() << " of the " << text.size() << " characters";
  Editor()->MarkUnchanged();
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
