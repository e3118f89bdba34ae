/*
 * Edits with a button at their right edge. TCustomComboEdit hosts the button in its own child
 * window, lays it out from the edit's size, style and Ctl3D, and keeps the text clear of it with a
 * formatting rectangle; a click or the click key runs ButtonClick unless the edit is read-only.
 * GlyphKind picks the button's picture, rebuilt by RecreateGlyph whenever the button's width
 * changes. The file and directory edits open a file dialog or a folder selection with before and
 * after events that may change the name or cancel it, and they take names dropped from the shell
 * through AcceptFileName.
 */
#include "toolkit/ToolEdit.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "framework/core/Scoped.h"
#include "framework/core/SysUtils.h"
#include "framework/win/Forms.h"
#include "toolkit/VCLUtils.h"

namespace vx {

// Gives the property system the value names that the GlyphKind entry below publishes.
const TTypeInfo* TypeInfoGlyphKind() {
  return EnumTypeInfo("TGlyphKind", {"gkCustom", "gkDefault", "gkDropDown", "gkEllipsis"});
}

// Each entry pairs a stored name with a getter and a setter.
VX_PUBLISH(TCustomComboEdit, TCustomEdit) {
  P.Str("ButtonHint", &TCustomComboEdit::ButtonHint, &TCustomComboEdit::SetButtonHint)
      .Int("ClickKey", &TCustomComboEdit::ClickKey, &TCustomComboEdit::SetClickKey)
      .Bool("DirectInput", &TCustomComboEdit::DirectInput, &TCustomComboEdit::SetDirectInput)
      .Enum("GlyphKind", TypeInfoGlyphKind(), &TCustomComboEdit::GlyphKind, &TCustomComboEdit::SetGlyphKind)
      .Int("ButtonWidth", &TCustomComboEdit::ButtonWidth, &TCustomComboEdit::SetButtonWidth)
      .Int("NumGlyphs", &TCustomComboEdit::NumGlyphs, &TCustomComboEdit::SetNumGlyphs)
      .Bool("ReadOnly", &TCustomComboEdit::ReadOnly, &TCustomComboEdit::SetReadOnly);
}
// Events are published by name alone, with no getter or setter.
VX_PUBLISH(TComboEdit, TCustomComboEdit) {
  P.Enum("Alignment", TypeInfoAlignment(), &TComboEdit::Alignment, &TComboEdit::SetAlignment).Method("OnButtonClick");
}
VX_PUBLISH(TFileDirEdit, TCustomComboEdit) {
  P.Bool("AcceptFiles", &TFileDirEdit::AcceptFiles, &TFileDirEdit::SetAcceptFiles)
      .Method("OnBeforeDialog")
      .Method("OnAfterDialog")
      .Method("OnDropFiles");
}
VX_PUBLISH(TFilenameEdit, TFileDirEdit) {
  P.Str("DefaultExt", &TFilenameEdit::DefaultExt, &TFilenameEdit::SetDefaultExt)
      .Str("Filter", &TFilenameEdit::Filter, &TFilenameEdit::SetFilter)
      .Int("FilterIndex", &TFilenameEdit::FilterIndex, &TFilenameEdit::SetFilterIndex)
      .Str("InitialDir", &TFilenameEdit::InitialDir, &TFilenameEdit::SetInitialDir)
      .Str("DialogTitle", &TFilenameEdit::DialogTitle, &TFilenameEdit::SetDialogTitle);
}
VX_PUBLISH(TDirectoryEdit, TFileDirEdit) {
  P.Set("DialogOptions", TypeInfoSelectDirOpts(), &TDirectoryEdit::DialogOptions, &TDirectoryEdit::SetDialogOptions)
      .Str("InitialDir", &TDirectoryEdit::InitialDir, &TDirectoryEdit::SetInitialDir);
}

// ---- geometry ----------------------------------------------------------------------

RECT ComboButtonRect(int editWidth, int editHeight, int buttonWidth, bool newStyle, bool ctl3D) {
  // For an edit 121 wide and 21 high with a 21-wide button: new style with Ctl3D gives
  // {96,0,117,17}, new style alone {98,2,119,19}, the old style {100,1,121,21}.
  int w = buttonWidth;
  if (newStyle && ctl3D) return RECT{editWidth - w - 4, 0, editWidth - 4, editHeight - 4};
  if (newStyle) return RECT{editWidth - w - 2, 2, editWidth - 2, editHeight - 2};
  return RECT{editWidth - w, 1, editWidth, editHeight};
}

// The smaller of the two font heights counts: system 16, edit font 13 and border 1 give 13 + 4 + 1
// = 18.
int ComboEditMinHeight(int systemFontHeight, int editFontHeight, int borderHeight) {
  return std::min(systemFontHeight, editFontHeight) + 4 * borderHeight + 1;
}

// Three 2-pixel dots, centred. For width 16: gap (16-6)/2 = 5 is capped at 3, x0 = (16-6-6)/2 = 2,
// so the dots start at 2, 7 and 12, with 3 clear pixels between them.
std::array<int, 3> EllipsisDotLefts(int width) {
  int gap = (width - 6) / 2;
  if (gap == 0) gap = 1;
  if (gap > 3) gap = 3;
  int x0 = (width - 6 - 2 * gap) / 2;
  return {x0, x0 + gap + 2, x0 + 2 * gap + 4};
}

// The new-style look needs a Windows major version of 4 or later, read from the low byte of
// GetVersion's low word.
bool NewStyleControls() { return LOBYTE(LOWORD(GetVersion())) >= 4; }

// ---- TEditButton -------------------------------------------------------------------

TEditButton::TEditButton(TComponent* owner) : TZxSpeedButton(owner) {}

void TEditButton::Paint() {
  TZxSpeedButton::Paint();
  // A pressed button keeps the base class's sunken look untouched.
  if (State() == bsDown || State() == bsExclusive || Down()) return;
  // The left edge joins the button to the edit's text area instead of a raised border.
  TCanvas* c = Canvas();
  // In the new style the outer line takes the face colour, so the button blends into the edit's
  // frame.
  c->Pen()->SetColor(NewStyleControls() ? clBtnFace : clBtnShadow);
  c->MoveTo(0, 0);
  c->LineTo(0, Height() - 1);
  c->Pen()->SetColor(clBtnHighlight);
  c->MoveTo(1, 1);
  c->LineTo(1, Height() - 2);
}

// ---- TCustomComboEdit --------------------------------------------------------------

TCustomComboEdit::TCustomComboEdit(TComponent* owner) : TCustomEdit(owner) {
  controlStyle_ << csCaptureMouse;
  // The button sits in its own child window; WS_CLIPCHILDREN in CreateParams keeps the edit from
  // painting over it.
  btnControl_ = new TWinControl(this);
  // A provisional size: UpdateButtonPlace sets the real bounds once the edit has a window or is
  // resized.
  btnControl_->SetBounds(0, 0, 21, 17);
  btnControl_->SetVisible(true);
  btnControl_->SetParent(this);
  button_ = new TEditButton(this);
  button_->SetBounds(0, 0, btnControl_->Width(), btnControl_->Height());
  button_->SetVisible(true);
  button_->SetParent(btnControl_);
  button_->OnClick = [this](TObject*) { EditButtonClick(); };
  StoreBounds(Left(), Top(), Width(), 21);
}

TCustomComboEdit::~TCustomComboEdit() = default;

void TCustomComboEdit::SetAlignment(TAlignment a) {
  // The alignment is a window style, read only by CreateParams, so a change takes effect only when
  // the window is recreated.
  if (a == alignment_) return;
  alignment_ = a;
  RecreateWnd();
}

void TCustomComboEdit::SetDirectInput(bool v) {
  directInput_ = v;
  ApplyReadOnly();
}

void TCustomComboEdit::SetReadOnly(bool r) {
  readOnly_ = r;
  ApplyReadOnly();
}

// readOnly_ keeps the user's setting apart from DirectInput: with ReadOnly false and DirectInput
// false the edit is read-only, and turning DirectInput on makes it writable again.
void TCustomComboEdit::ApplyReadOnly() { TCustomEdit::SetReadOnly(readOnly_ || !directInput_); }

void TCustomComboEdit::SetGlyphKind(TGlyphKind k) {
  if (k == glyphKind_) return;
  glyphKind_ = k;
  // Only while reading: at run time, switching to gkCustom keeps whatever glyph the button has.
  if (k == gkCustom && ComponentState().Contains(csReading)) button_->SetGlyph(nullptr);
  RecreateGlyph();
}

void TCustomComboEdit::SetGlyph(TBitmap* b) {
  button_->SetGlyph(b);
  // A glyph set by hand makes the kind custom, so RecreateGlyph leaves it alone afterwards.
  glyphKind_ = gkCustom;
}

void TCustomComboEdit::SetNumGlyphs(int n) {
  // Drop-down and ellipsis glyphs are single images, whatever count is asked for.
  button_->SetNumGlyphs(glyphKind_ == gkDropDown || glyphKind_ == gkEllipsis ? 1 : n);
}

void TCustomComboEdit::SetButtonWidth(int w) {
  // Ignored when unchanged, or when the button would be as wide as the client area or wider.
  if (w == button_->Width() || w >= ClientWidth()) return;
  // A default glyph is never cut off: with a 16-pixel glyph the width is at least 20.
  if (glyphKind_ == gkDefault && !button_->Glyph()->Empty()) w = std::max(w, button_->Glyph()->Width() + 4);
  button_->SetWidth(w);
  btnControl_->SetWidth(w);
  // Recreating the window lays the button out again through CreateWnd; without a window it is
  // placed straight away.
  if (HandleAllocated())
    RecreateWnd();
  else
    UpdateButtonPlace();
  // The ellipsis glyph is drawn to the button's width, so it must follow the new width.
  RecreateGlyph();
}

// The base class has no default glyph; destroyNeeded tells RecreateGlyph whether it owns the
// bitmap it gets back.
TBitmap* TCustomComboEdit::DefaultGlyph(bool& destroyNeeded) {
  destroyNeeded = false;
  return nullptr;
}

void TCustomComboEdit::RecreateGlyph() {
  switch (glyphKind_) {
    case gkCustom: return;
    case gkDefault: {
      bool destroyNeeded = false;
      TBitmap* b = DefaultGlyph(destroyNeeded);
      // Frees an owned bitmap at the end of this case, after SetGlyph has had it.
      std::unique_ptr<TBitmap> owned(destroyNeeded ? b : nullptr);
      button_->SetGlyph(b);
      return;
    }
    case gkDropDown: {
      TBitmap arrow;
      arrow.SetHandle(LoadBitmapA(nullptr, MAKEINTRESOURCEA(32738)));  // the combo box arrow
      // A white row below it: some systems draw a bar along the arrow's bottom row, and
      // the bottom-left pixel is the colour a glyph leaves out.
      TBitmap b;
      b.SetMonochrome(true);
      b.SetSize(arrow.Width(), arrow.Height() + 1);
      BitBlt(b.Canvas()->Handle(), 0, 0, arrow.Width(), arrow.Height(), arrow.Canvas()->Handle(), 0, 0, SRCCOPY);
      button_->SetGlyph(&b);
      button_->SetNumGlyphs(1);
      return;
    }
    case gkEllipsis: {
      TBitmap b;
      b.SetMonochrome(true);
      // Two pixels of margin on each side, never narrower than 1.
      int w = std::max(1, button_->Width() - 4);
      b.SetSize(w, 4);
      b.Canvas()->Brush()->SetColor(clWhite);
      b.Canvas()->FillRect(RECT{0, 0, w, 4});
      b.Canvas()->Brush()->SetColor(clBlack);
      // The dots fill rows 1 and 2 of the four-row bitmap; the rest stays white.
      for (int x : EllipsisDotLefts(w)) b.Canvas()->FillRect(RECT{x, 1, x + 2, 3});
      button_->SetGlyph(&b);
      button_->SetNumGlyphs(1);  // after the glyph, which guesses a count from its shape
      return;
    }
  }
}

void TCustomComboEdit::CreateParams(TCreateParams& p) {
  TCustomEdit::CreateParams(p);
  // Multi-line, so that a formatting rectangle can keep the text clear of the button;
  // auto-scrolling still keeps it on one line.
  p.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
  // The inherited alignment bits are cleared first, so exactly one alignment style remains.
  p.Style &= ~(ES_LEFT | ES_RIGHT | ES_CENTER);
  p.Style |= alignment_ == taRightJustify ? ES_RIGHT : alignment_ == taCenter ? ES_CENTER : ES_LEFT;
}

void TCustomComboEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  UpdateButtonPlace();
}

void TCustomComboEdit::SetEditRect() {
  if (!HandleAllocated()) return;
  // The text stops 2 pixels short of the button's window: with a client width of 117 and a 21-wide
  // button, at 94.
  RECT r{0, 0, ClientWidth() - btnControl_->Width() - 2, ClientHeight() + 1};
  SendMessageA(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TCustomComboEdit::UpdateButtonPlace() {
  RECT r = ComboButtonRect(Width(), Height(), button_->Width(), NewStyleControls(), Ctl3D());
  btnControl_->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  button_->SetHeight(btnControl_->Height());
  SetEditRect();
}

void TCustomComboEdit::Resize() {
  TCustomEdit::Resize();
  // Nothing is laid out while the component is loading or being destroyed.
  if (ComponentState().Contains(csLoading) || Destroying()) return;
  int minHeight = ComboEditMinHeight(ScreenFontHeight(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))),
                                     ScreenFontHeight(Font()->Handle()), GetSystemMetrics(SM_CYBORDER));
  if (Height() < minHeight)
    SetHeight(minHeight);  // resizes again, and that lays the button out
  else
    UpdateButtonPlace();
}

void TCustomComboEdit::FontChanged() {
  TCustomEdit::FontChanged();
  // With a window, recreating it lets CreateWnd lay out the button and the text rectangle again
  // for the new font.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomComboEdit::EnabledChanged() {
  TCustomEdit::EnabledChanged();
  button_->SetEnabled(Enabled());
}

void TCustomComboEdit::EditButtonClick() {
  // A read-only edit ignores its button, whether clicked or reached through the click key.
  if (!GetReadOnly()) ButtonClick();
}

void TCustomComboEdit::ButtonClick() {
  if (OnButtonClick) OnButtonClick(this);
}

void TCustomComboEdit::KeyDown(WORD& key, TShiftState shift) {
  TCustomEdit::KeyDown(key, shift);
  // A key the base handler cleared, or a zero-width button, never counts; a match is cleared so
  // the edit does not act on it as well.
  if (key != 0 && button_->Width() > 0 &&
      ShortCut(key, shift.Contains(ssShift), shift.Contains(ssCtrl), shift.Contains(ssAlt)) == clickKey_) {
    EditButtonClick();
    key = 0;
  }
}

void TCustomComboEdit::KeyPress(char& key) {
  if (key == '\r' || key == 27) {
    // The edit keeps Enter and Esc from the form's own key handling; the form's default
    // and cancel buttons still act through the same notice.
    if (TForm* f = GetParentForm(this)) f->Perform(CM_DIALOGKEY, static_cast<unsigned char>(key), 0);
  }
  TCustomEdit::KeyPress(key);
  // One line of text: no line breaks, and no tab characters (Tab moves the focus).
  if (key == '\r' || key == '\n' || key == '\t') key = 0;
}

void TCustomComboEdit::DoEnter() {
  // Entering by mouse click leaves the caret where the click put it; everything is selected only
  // when the text can be typed.
  if (AutoSelect() && directInput_ && !(GetKeyState(VK_LBUTTON) < 0)) SelectAll();
  TWinControl::DoEnter();
}

void TCustomComboEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE: {
      // Tab and arrows between controls belong to the form; Enter and Esc come to the
      // edit, whose key press hands them on.
      TCustomEdit::WndProc(m);
      m.Result &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
      if (m.WParam == VK_RETURN || m.WParam == VK_ESCAPE) m.Result |= DLGC_WANTALLKEYS;
      return;
    }
    case WM_PASTE:
    case WM_CUT:
      // Without direct input, or when read-only, pasting and cutting are dropped without reaching
      // the edit.
      if (!directInput_ || readOnly_) {
        m.Result = 0;
        return;
      }
      break;
    // focused_ follows the focus; both messages still go on to the edit.
    case WM_SETFOCUS: focused_ = true; break;
    case WM_KILLFOCUS: focused_ = false; break;
    case CM_CTL3DCHANGED:
      // ComboButtonRect depends on Ctl3D, so the button is placed again once the new window
      // exists.
      RecreateWnd();
      UpdateButtonPlace();
      return;
  }
  TCustomEdit::WndProc(m);
}

// ---- TFileDirEdit ------------------------------------------------------------------

TFileDirEdit::TFileDirEdit(TComponent* owner) : TCustomComboEdit(owner) {
  SetOEMConvert(true);
  // Runs TFileDirEdit's DefaultGlyph, as this class's constructor is the one running.
  SetGlyphKind(gkDefault);
}

TBitmap* TFileDirEdit::DefaultGlyph(bool& destroyNeeded) {
  // One bitmap for every file and directory edit, loaded on first use, gone at exit.
  static std::unique_ptr<TBitmap> shared = LoadResBitmap(GetModuleHandleA(nullptr), "FEDITBMP");
  destroyNeeded = false;
  return shared.get();
}

void TFileDirEdit::SetAcceptFiles(bool v) {
  if (v == acceptFiles_) return;
  acceptFiles_ = v;
  // The designer never takes drops; with no window yet, CreateWnd registers later.
  if (HandleAllocated() && !ComponentState().Contains(csDesigning)) DragAcceptFiles(Handle(), v);
}

void TFileDirEdit::CreateWnd() {
  TCustomComboEdit::CreateWnd();
  if (acceptFiles_ && !ComponentState().Contains(csDesigning)) DragAcceptFiles(Handle(), TRUE);
}

void TFileDirEdit::DestroyWnd() {
  // Drops are turned off while the window still exists.
  if (acceptFiles_ && HandleAllocated()) DragAcceptFiles(Handle(), FALSE);
  TCustomComboEdit::DestroyWnd();
}

void TFileDirEdit::DoBeforeDialog(AnsiString& name, bool& action) {
  if (OnBeforeDialog) OnBeforeDialog(this, name, action);
}

void TFileDirEdit::DoAfterDialog(AnsiString& name, bool& action) {
  if (OnAfterDialog) OnAfterDialog(this, name, action);
}

void TFileDirEdit::DropFiles(HDROP drop) {
  // The drop belongs to the shell until released, whatever happens to the name.
  auto release = OnScopeExit([drop] { DragFinish(drop); });
  try {
    // 0xFFFFFFFF asks for the number of files; with none there is nothing to take.
    if (DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) == 0) return;
    // The whole first name: a name cut short would name another file.
    UINT length = DragQueryFileA(drop, 0, nullptr, 0);
    if (length == 0) return;  // an empty list still counts one empty name
    // Room for the terminating zero, then cut to the length actually copied.
    std::string name(length + 1, '\0');
    length = DragQueryFileA(drop, 0, name.data(), length + 1);
    name.resize(length);
    // The filename edit checks the name through SetFileName, which may throw; the directory edit
    // keeps a dropped file's folder.
    AcceptFileName(name);
    if (OnDropFiles) OnDropFiles(this);
  } catch (...) {
    // Exceptions are reported here and never leave the message handler, while DragFinish still
    // runs.
    Application->HandleException(this);
  }
}

void TFileDirEdit::WndProc(TMessage& m) {
  if (m.Msg == WM_DROPFILES) {
    DropFiles(reinterpret_cast<HDROP>(m.WParam));
    m.Result = 0;
    return;
  }
  TCustomComboEdit::WndProc(m);
}

// ---- TFilenameEdit -----------------------------------------------------------------

TFilenameEdit::TFilenameEdit(TComponent* owner) : TFileDirEdit(owner) {
  dialog_ = new TOpenDialog(this);
  // Title and filter come from string resources.
  dialog_->SetTitle(LoadStr(SBrowse));
  dialog_->SetFilter(LoadStr(SDefaultFilter));
}

// The text read as a command line: parameter 0 is the name, without the quotes that
// QuoteFileNameIfBlank adds.
AnsiString TFilenameEdit::FileName() { return CommandLineParam(Text(), 0); }

void TFilenameEdit::SetFileName(const AnsiString& name) {
  // A blank name is always accepted; any other name must be legal, or the error message shows it
  // in place of %s.
  if (!Trim(name).empty() && !IsLegalFileName(CommandLineParam(name, 0)))
    throw EComboEditError(StringReplace(LoadStr(SInvalidFilename), "%s", name, 0));
  SetText(QuoteFileNameIfBlank(name));
}

void TFilenameEdit::AcceptFileName(const AnsiString& name) { SetFileName(name); }

void TFilenameEdit::ButtonClick() {
  AnsiString name = FileName();
  bool action = true;
  DoBeforeDialog(name, action);
  if (!action) return;
  // The dialog starts in the name's folder only if that folder exists.
  if (IsLegalFileName(name)) {
    AnsiString dir = ExtractFilePath(name);
    if (DirExists(dir)) dialog_->SetInitialDir(dir);
    dialog_->SetFileName(name);
  }
  dialog_->SetHelpContext(HelpContext());
  action = dialog_->Execute();
  // The chosen name replaces the old one only on OK; DoAfterDialog may still change it or cancel.
  if (action) name = dialog_->FileName();
  if (CanFocus()) SetFocus();
  DoAfterDialog(name, action);
  if (!action) return;
  // Straight into the text: a name the dialog chose is never refused.
  SetText(QuoteFileNameIfBlank(name));
  // The next dialog opens in the folder just chosen.
  dialog_->SetInitialDir(ExtractFilePath(FileName()));
}

// ---- TDirectoryEdit ----------------------------------------------------------------

TDirectoryEdit::TDirectoryEdit(TComponent* owner) : TFileDirEdit(owner) {}

void TDirectoryEdit::ButtonClick() {
  AnsiString name = Text();
  bool action = true;
  DoBeforeDialog(name, action);
  if (!action) return;
  // The starting folder is the text, then InitialDir, then the root of the current drive.
  if (name.empty()) name = initialDir_;
  if (name.empty() || !DirExists(name)) name.assign(1, '\\');  // the root of the current drive
  action = SelectDirectory(name, dialogOptions_, HelpContext());
  if (CanFocus()) SetFocus();
  DoAfterDialog(name, action);
  if (!action) return;
  SetText(name);
  // Only a folder that exists is remembered for next time.
  if (DirExists(name)) initialDir_ = name;
}

void TDirectoryEdit::AcceptFileName(const AnsiString& name) {
  // A dropped file gives its folder; anything else is taken as it stands.
  SetText(FileExists(name) ? ExtractFilePath(name) : name);
}

}  // namespace vx
