/*
 * Builds the Frame Wizard dialog and writes a frameset into an editor. Five layout buttons choose
 * the layout, and a grid of three rows holds each frame's source, name, width, height, margins,
 * scrolling and no-resize. The constructor makes every control but fills only row 1's item lists
 * and hints; FormCreate copies them to rows 2 and 3, selects "(none)" for scrolling and shows
 * layout 1. layout_ (1 to 5) is the shared state: the layout buttons' Tag sets it, ShowLayout
 * reads it to hide unused fields, and InsertFrames passes it with all three rows to FramesetLines.
 */
#include "editor/wizards/Framwiz.h"

#include "editctl/LEDlp32.h"
#include "editor/wizards/FormBuild.h"
#include "editor/wizards/WizardText.h"
#include "framework/core/SysUtils.h"
#include "tagdefs/tePaths.h"
#include "toolkit/ZXCtrls.h"

namespace vx {

namespace {
const char* const SrcHint =
    "The SRC attribute takes as its value the \rURL of the document to be displayed in \rthis particular "
    "frame.|URL filename for window";
// Component names of the three row file buttons, indexed by row.
const char* const FileButtonNames[3] = {"OPenFile1", "OpenFile2", "Openfile3"};
// Which width and height fields each layout uses, by row; row 3 only in layouts 3 to 5.
const bool WidthShown[5][3] = {{1, 1, 0}, {0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {0, 0, 0}};
// Indexed [layout_ - 1][row]: layout 4, for example, shows width in rows 1 and 2 and height only
// in row 3.
const bool HeightShown[5][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}};
// The Frame Type group takes the keyboard for its layout buttons, which have no windows of
// their own: Tab stops at it, the arrow keys choose the next or the previous layout, and a
// focus frame marks the chosen one while it has the focus.
class TLayoutGroup : public TGroupBox {
 public:
  explicit TLayoutGroup(TComponent* owner) : TGroupBox(owner) { SetTabStop(true); }
  // Returning DLGC_WANTARROWS keeps the dialog's own navigation from taking the arrow keys, so
  // they reach KeyDown.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_GETDLGCODE) {
      m.Result = DLGC_WANTARROWS;
      return;
    }
    // Repaints on focus changes so Paint draws or removes the focus frame.
    if (m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS) Invalidate();
    TGroupBox::WndProc(m);
  }

 protected:
  void KeyDown(WORD& key, TShiftState shift) override {
    TGroupBox::KeyDown(key, shift);
    // Right and Down step +1, Left and Up step -1; any other key gives 0 and is left untouched.
    const int step = key == VK_RIGHT || key == VK_DOWN ? 1 : key == VK_LEFT || key == VK_UP ? -1 : 0;
    std::vector<TZxSpeedButton*> buttons = Buttons();
    if (!step || buttons.empty()) return;
    // Zeroing the key marks it as handled.
    key = 0;
    const int n = static_cast<int>(buttons.size());
    // With no button down the search starts from index 0; n counts only visible, enabled buttons.
    int down = 0;
    for (int i = 0; i < n; ++i)
      if (buttons[i]->Down()) down = i;
    // Wraps round: with 5 buttons and index 4 down, Right gives (4+1+5)%5 = 0; with index 0 down,
    // Left gives (0-1+5)%5 = 4.
    TZxSpeedButton* next = buttons[(down + step + n) % n];
    next->SetDown(true);
    // Click runs the button's OnClick, which copies its Tag into layout_ and updates the visible
    // fields.
    next->Click();
    Invalidate();
  }
  void Paint() override {
    TGroupBox::Paint();
    if (!Focused()) return;
    for (TZxSpeedButton* b : Buttons())
      if (b->Down()) {
        // Inflated by 2 pixels on each side so the frame sits just outside the button.
        RECT r = b->BoundsRect();
        InflateRect(&r, 2, 2);
        DrawFocusRect(Canvas()->Handle(), &r);
      }
  }

 private:
  // Buttons in control order, skipping hidden or disabled ones so the arrow keys never land on
  // them.
  std::vector<TZxSpeedButton*> Buttons() {
    std::vector<TZxSpeedButton*> v;
    for (int i = 0; i < ControlCount(); ++i)
      if (auto* b = dynamic_cast<TZxSpeedButton*>(Controls(i)); b && b->Visible() && b->Enabled()) v.push_back(b);
    return v;
  }
};

}  // namespace

TForm_FrameWiz::TForm_FrameWiz(TComponent* owner) : TForm(owner) {
  MakeDialog(this, "Form_FrameWiz", "Frame Wizard", 587, 215);
  SetHelpContext(98);
  SetShowHint(true);

  // A TLayoutGroup rather than a plain group box, so the layout buttons can be chosen from the
  // keyboard.
  GroupBox1 = MakeControl<TLayoutGroup>(this, this, "GroupBox1", 8, 4, 248, 62);
  GroupBox1->SetCaption("&Frame Type");
  for (int i = 0; i < 5; ++i) {
    const char digit[2] = {static_cast<char>('1' + i), 0};
    auto* b =
        MakeControl<TZxSpeedButton>(this, GroupBox1, Format("SpeedButton%d", i + 1).c_str(), 10 + i * 46, 16, 40, 38);
    // The Tag is the layout number 1 to 5 that SpeedButton1Click copies into layout_.
    b->SetTag(i + 1);
    b->SetGroupIndex(1);
    SetButtonPicture(b, Format("FrameWiz%d", i + 1).c_str(), digit);
    b->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButtons[i] = b;
  }
  // Matches layout_ = 1, which FormCreate sets.
  SpeedButtons[0]->SetDown(true);

  GroupBox2 = MakeControl<TGroupBox>(this, this, "GroupBox2", 8, 70, 571, 138);
  GroupBox2->SetCaption("Frame &1");
  const char* heads[8] = {"Src", "Name", "Width", "Height", "Margin Width", "Margin Height", "Scrolling", "No Resize"};
  const int headX[8] = {28, 186, 268, 312, 356, 410, 464, 528};
  for (int i = 0; i < 8; ++i) {
    TLabel* l = PlaceLabel(this, GroupBox2, Format("Label%d", i + 4).c_str(), heads[i], headX[i], 14);
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    l->SetBounds(headX[i], 12, i == 7 ? 40 : 52, 28);
    ColumnLabels[i] = l;
  }
  for (int n = 0; n < 3; ++n) {
    // Rows sit 30 pixels apart: rows 1, 2 and 3 at y = 44, 74 and 104.
    int y = 44 + n * 30;
    AnsiString k = IntToStr(n + 1);
    SrcE[n] = MakeControl<TEdit>(this, GroupBox2, ("SrcE" + k).c_str(), 28, y, 130, 21);
    RowLabels[n] = PlaceLabel(this, GroupBox2, ("Label" + k).c_str(), ("&" + k).c_str(), 12, y + 3, SrcE[n]);
    OpenFile[n] = MakeControl<TZxSpeedButton>(this, GroupBox2, FileButtonNames[n], 160, y - 1, 23, 23);
    // All three buttons share OPenFile1Click; the Tag 1 to 3 tells it which row to fill.
    OpenFile[n]->SetTag(n + 1);
    SetButtonPicture(OpenFile[n], "siOpen", "...");
    OpenFile[n]->OnClick = [this](TObject* s) { OPenFile1Click(s); };
    NameLB[n] = MakeControl<TComboBox>(this, GroupBox2, ("NameLB" + k).c_str(), 186, y, 78, 22);
    WidthE[n] = MakeControl<TEdit>(this, GroupBox2, ("WidthE" + k).c_str(), 268, y, 40, 21);
    HeightE[n] = MakeControl<TEdit>(this, GroupBox2, ("HeightE" + k).c_str(), 312, y, 40, 21);
    // Size fields start as "*", and WidthE1Exit puts "*" back whenever one is left empty.
    for (TEdit* e : {WidthE[n], HeightE[n]}) {
      e->SetText("*");
      e->OnExit = [this](TObject* s) { WidthE1Exit(s); };
    }
    MarginWidthSE[n] = MakeControl<TSpinEdit>(this, GroupBox2, ("MarginWidthSE" + k).c_str(), 356, y, 50, 21);
    MarginHeight[n] = MakeControl<TSpinEdit>(this, GroupBox2, ("MarginHeight" + k).c_str(), 410, y, 50, 21);
    ScrollingLB[n] = MakeControl<TComboBox>(this, GroupBox2, ("ScrollingLB" + k).c_str(), 464, y, 60, 22);
    ScrollingLB[n]->SetStyle(csDropDownList);
    NoResizeCB[n] = MakeControl<TCheckBox>(this, GroupBox2, ("NoResizeCB" + k).c_str(), 536, y + 2, 17, 17);
  }
  // Only row 1 gets hints and item lists here; FormCreate copies them to rows 2 and 3, so it must
  // run after these lines.
  SrcE[0]->SetHint(SrcHint);
  OpenFile[0]->SetHint("|Select URL");
  for (const char* t : {"_blank", "_self", "_parent", "_top"}) NameLB[0]->Items()->Add(t);
  for (const char* t : {"(none)", "yes", "no", "auto"}) ScrollingLB[0]->Items()->Add(t);

  OkBtn = PlaceDialogButton(this, this, "OkBtn", "&Ok", 416, 24, mrOk, true);
  CancelBtn = PlaceDialogButton(this, this, "CancelBtn", "&Cancel", 500, 24, mrCancel, false, true);
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetName("OpenDialog1");
  OpenDialog1->SetTitle("Select HTML File");
  // ofNoChangeDir keeps the current folder unchanged when the user picks a file.
  OpenDialog1->SetOptions(TOpenOptions{ofHideReadOnly, ofNoChangeDir});
  // Public fields read on each file button click, so callers can change the filter and extension
  // before showing the dialog.
  DocFilter = "HTML files (*.html)|*.html|HTM Files (*.htm)|*.htm|All Files|*.*";
  DocExt = "html";
  SetActiveControl(SrcE[0]);
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TForm_FrameWiz::FormCreate(TObject*) {
  for (int n = 1; n < 3; ++n) {
    // Copies row 1's item lists and hints set in the constructor onto rows 2 and 3.
    NameLB[n]->Items()->Assign(*NameLB[0]->Items());
    ScrollingLB[n]->Items()->Assign(*ScrollingLB[0]->Items());
    SrcE[n]->SetHint(SrcE[0]->Hint());
    OpenFile[n]->SetHint(OpenFile[0]->Hint());
    NameLB[n]->SetHint(NameLB[0]->Hint());
    WidthE[n]->SetHint(WidthE[0]->Hint());
    HeightE[n]->SetHint(HeightE[0]->Hint());
    MarginWidthSE[n]->SetHint(MarginWidthSE[0]->Hint());
    MarginHeight[n]->SetHint(MarginHeight[0]->Hint());
    ScrollingLB[n]->SetHint(ScrollingLB[0]->Hint());
    NoResizeCB[n]->SetHint(NoResizeCB[0]->Hint());
  }
  // Index 0 is "(none)", which Row turns into an empty Scrolling value.
  for (TComboBox* c : ScrollingLB) c->SetItemIndex(0);
  layout_ = 1;
  ShowLayout();
}

void TForm_FrameWiz::SpeedButton1Click(TObject* Sender) {
  // A sender that is not a component leaves layout_ as it was, but the fields are still refreshed.
  if (auto* c = dynamic_cast<TComponent*>(Sender)) layout_ = c->Tag();
  ShowLayout();
}

void TForm_FrameWiz::ShowLayout() {
  // Row 3 exists only in layouts 3 to 5; layout 3, for example, shows width in rows 2 and 3,
  // height in row 1, and the whole third row.
  bool third = layout_ >= 3;
  for (TControl* c : std::initializer_list<TControl*>{RowLabels[2], SrcE[2], OpenFile[2], NameLB[2], MarginWidthSE[2],
                                                      MarginHeight[2], ScrollingLB[2], NoResizeCB[2]})
    c->SetVisible(third);
  for (int n = 0; n < 3; ++n) {
    WidthE[n]->SetVisible(WidthShown[layout_ - 1][n] && (n < 2 || third));
    HeightE[n]->SetVisible(HeightShown[layout_ - 1][n] && (n < 2 || third));
  }
}

void TForm_FrameWiz::OPenFile1Click(TObject* Sender) {
  auto* b = dynamic_cast<TComponent*>(Sender);
  int n = b ? b->Tag() : 0;
  // Ignores any sender whose Tag is not a row number from 1 to 3.
  if (n < 1 || n > 3) return;
  OpenDialog1->SetFilter(DocFilter);
  OpenDialog1->SetDefaultExt(DocExt);
  // A cancelled dialog leaves the row's source as it was.
  if (!OpenDialog1->Execute()) return;
  // Writes the chosen file as a relative URL, then moves the focus to that row's source field if
  // it can take it.
  SrcE[n - 1]->SetText(RelativeURL(OpenDialog1->FileName()));
  if (SrcE[n - 1]->CanFocus()) SrcE[n - 1]->SetFocus();
}

// Shared OnExit of every width and height field.
void TForm_FrameWiz::WidthE1Exit(TObject* Sender) {
  if (auto* e = dynamic_cast<TEdit*>(Sender))
    if (e->Text().empty()) e->SetText("*");
}

// Reads the row whatever the layout; FramesetLines decides which fields the layout uses, so a
// hidden field's text is ignored.
TFrameRow TForm_FrameWiz::Row(int n) {
  TFrameRow r;
  r.Src = SrcE[n]->Text();
  r.Name = NameLB[n]->Text();
  r.Width = WidthE[n]->Text();
  r.Height = HeightE[n]->Text();
  r.MarginWidth = MarginWidthSE[n]->Value();
  r.MarginHeight = MarginHeight[n]->Value();
  int s = ScrollingLB[n]->ItemIndex();
  // Only real choices set Scrolling: "(none)" at index 0, or no selection (-1), leaves it empty.
  if (s > 0) r.Scrolling = ScrollingLB[n]->Items()->Strings(s);
  r.NoResize = NoResizeCB[n]->Checked();
  return r;
}

// Does nothing without an editor.
void TForm_FrameWiz::InsertFrames(TCustomLEdit* editor) {
  if (!editor) return;
  TFrameRow rows[3] = {Row(0), Row(1), Row(2)};
  // One insertion for the whole frameset: one Undo takes it away.
  editor->InsertText(Joined(FramesetLines(layout_, rows)));
}

}  // namespace vx
