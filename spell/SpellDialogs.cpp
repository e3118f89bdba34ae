/*
 * Provides the shared behaviour of the spell-check dialogs: a base form with a word edit box, a
 * suggestion list, skip buttons and an optional panel of accented letters, which records the
 * button pressed as a result code. Builder methods create each control on a given parent and route
 * its events back to the form's handlers. The edit box and the list keep each other in step:
 * typing refills the list, and choosing an item fills the box. Dictionary lookups convert the
 * box's ANSI text to OEM and cap it at 255 characters. Button glyphs are drawn at run time on
 * 16x16 bitmaps.
 */
#include "spell/SpellDialogs.h"

#include "framework/core/Scoped.h"
#include "framework/core/SysUtils.h"
#include "framework/win/MakeControl.h"
#include "spell/Dictionary.h"
#include "spell/SpellPlatform.h"
#include "spell/SpellWords.h"

namespace vx {

namespace {

// An aggregate initializer, so the strings fill the fields of TSpellLanguageTexts in declaration
// order; entries holding %s take the word.
const TSpellLanguageTexts englishTexts = {
    "English", "Word found:", "Not found:", "\"%s\" already in dictionary.", "Add \"%s\" to dictionary?",
    "\"%s\" was not changed: it was edited in the document while the check waited.",
    // TWPSpellDlg
    "Found", "Replace &With", "Sugg&estions", "&Replace", "&Add", "Skip &Once", "Skip &Always", "&Suggest", "Close",
    // TMSSpellDlg
    "In Dictionary:", "Change &To:", "Suggestio&ns:", "&Ignore", "I&gnore All", "&Change", "C&hange All", "&Add",
    "&Suggest", "Cancel", "Help", "AutoCorrect", "&Options", "&Undo Last",
    // TW96SpellDlg
    "Spell Check", "Word Found:", "Word in Question:", "Replace All", "&Replace", "Skip &Always", "Skip &Once", "&Add",
    "&Done"};

// The accented letters of the panel, as ANSI bytes: á é í ó ú ñ Ñ.
const char* const accentCaptions[7] = {"\xE1", "\xE9", "\xED", "\xF3", "\xFA", "\xF1", "\xD1"};
// Same order as accentCaptions; AddAccentPanel pairs the two tables by index with the btnA to
// btnN2 fields.
const char* const accentNames[7] = {"btnA", "btnE", "btnI", "btnO", "btnU", "btnN", "btnN2"};

}  // namespace

// Every language gets the English table; the argument is ignored.
const TSpellLanguageTexts& LanguageTexts(TLanguages) { return englishTexts; }

// ---- TEnterEdit ------------------------------------------------------------------------

void TEnterEdit::KeyDown(WORD& key, TShiftState shift) {
  // The base handler sees the key first; each handled case then sets key to 0 so nothing later
  // acts on it.
  TEdit::KeyDown(key, shift);
  if (key == VK_RETURN) {
    // Enter moves the focus on, as Tab would. With both parameters 0, TAbsSpellDialog::WndProc
    // takes this as "next control, forward".
    if (TForm* f = GetParentForm(this)) f->Perform(WM_NEXTDLGCTL, 0, 0);
    key = 0;
  } else if (key == VK_UP && shift.Contains(ssCtrl)) {
    // Ctrl+Up upper-cases the whole word.
    SetText(AnsiUpperCase(Text()));
    key = 0;
  } else if (key == VK_DOWN && shift.Contains(ssCtrl)) {
    // Ctrl+Down lower-cases the word and capitalises its first letter, so "hELLO" becomes "Hello".
    AnsiString t = AnsiLowerCase(Text());
    if (!t.empty()) t[0] = AnsiUpperChar(t[0]);
    SetText(t);
    key = 0;
  }
}

// ---- TNewListBox --------------------------------------------------------------------------

void TNewListBox::Click() {
  TListBox::Click();
  // Change fires only when an item is selected; index -1 reports nothing.
  if (ItemIndex() != -1) Change();
}

void TNewListBox::Change() {
  if (OnChange) OnChange(this);
}

void TNewListBox::WndProc(TMessage& m) {
  // Only a left-button press needs the same-item check below.
  if (m.Msg != WM_LBUTTONDOWN) {
    TListBox::WndProc(m);
    return;
  }
  int before = ItemIndex();
  TListBox::WndProc(m);
  // A click on the item already selected changes no selection, so the list reports
  // nothing; the item is still chosen again (the edit box may have changed meanwhile).
  if (!Destroying() && before != -1 && ItemIndex() == before) Click();
}

// ---- TAbsSpellDialog ----------------------------------------------------------------------

TAbsSpellDialog::TAbsSpellDialog(TComponent* owner) : TForm(owner) {
  // The dialog stays hidden until its caller shows it.
  SetVisible(false);
  SetBorderStyle(bsDialog);
  SetPosition(poDesigned);
  Font()->SetName("MS Sans Serif");
  Font()->SetSize(8);
  Font()->SetStyle(TFontStyles{fsBold});
}

// Suggest holds its own copy of the shared pointer, so clearing the flag here lets a Suggest still
// inside ProcessMessages see that the dialog is going, while the flag itself stays valid.
void TAbsSpellDialog::BeforeDestruction() {
  *alive_ = false;
  TForm::BeforeDestruction();
}

void TAbsSpellDialog::CreateParams(TCreateParams& p) {
  TForm::CreateParams(p);
  // A dialog given a parent control belongs to that control's window.
  if (Parent()) p.WndParent = Parent()->Handle();
}

void TAbsSpellDialog::WndProc(TMessage& m) {
  if (m.Msg == WM_NEXTDLGCTL) {
    // A nonzero LOWORD(lParam) means wParam is the handle of the control to focus. Otherwise
    // wParam 0 selects the next control and nonzero the previous one, wrapping round. The message
    // never reaches TForm.
    if (LOWORD(m.LParam)) {
      if (TWinControl* c = FindControl(reinterpret_cast<HWND>(m.WParam))) FocusControl(c);
    } else {
      SelectNext(ActiveControl(), m.WParam == 0, true);
    }
    m.Result = 0;
    return;
  }
  TForm::WndProc(m);
}

void TAbsSpellDialog::SetLabelLanguage(TLanguages language) {
  language_ = language;
  SetLanguage();
}

void TAbsSpellDialog::RemoveGlyphs() {
  // Only buttons that actually carry a glyph are cleared.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TBitBtn*>(Components(i)))
      if (!b->Glyph()->Empty()) b->SetGlyph(nullptr);
}

void TAbsSpellDialog::SetStatus(const AnsiString& text) {
  // Dialogs without an lblFound label ignore the status.
  if (lblFound) lblFound->SetCaption(text);
}

// Does nothing here; any display of the word is left to derived dialogs.
void TAbsSpellDialog::SetBadWord(const AnsiString&) {}

void TAbsSpellDialog::SetReplacement(const AnsiString& text) { edtWord->SetText(text); }

AnsiString TAbsSpellDialog::GetReplacement() { return edtWord->Text(); }

void TAbsSpellDialog::FocusReplacement() {
  // Through the replace button, so the focus ends in the edit box with the dialog active.
  if (btnReplace->CanFocus()) btnReplace->SetFocus();
  if (edtWord->CanFocus()) edtWord->SetFocus();
}

void TAbsSpellDialog::SetLanguage() {}

void TAbsSpellDialog::EnableSkip() {
  btnSkip->SetEnabled(true);
  btnSkipAll->SetEnabled(true);
}

void TAbsSpellDialog::DisableSkip() {
  btnSkip->SetEnabled(false);
  btnSkipAll->SetEnabled(false);
}

void TAbsSpellDialog::ClearSuggestions() { lstSuggest->Items()->Clear(); }

void TAbsSpellDialog::Suggest() {
  // This copy keeps the flag readable even if the form is destroyed during ProcessMessages.
  std::shared_ptr<bool> alive = alive_;
  // The saved cursor is put back on every exit, including the early return.
  auto restore = OnScopeExit([saved = Screen->Cursor()] { Screen->SetCursor(saved); });
  Screen->SetCursor(crHourGlass);
  // Pending messages are handled here, so the dialog can be closed before the search runs.
  Application->ProcessMessages();
  if (!*alive) return;  // closed with its owner meanwhile
  if (TDictionary* d = CurrentDictionary) {
    // The edit box holds ANSI text; the dictionary works in the OEM code page.
    auto list = d->Suggest(AnsiToOemWord(edtWord->Text().substr(0, 255)), n_);
    // The suggestions replace the list's items, and the first one, if any, goes into the edit box.
    lstSuggest->Items()->Assign(*list);
    if (list->Count() > 0) edtWord->SetText(list->Strings(0));
  }
  // Within the dialog only: the person may have gone on into the document meanwhile.
  if (HoldsFocus() && btnReplace->CanFocus()) btnReplace->SetFocus();
}

bool TAbsSpellDialog::HoldsFocus() {
  // True only when the focused window is the form itself or one of its descendants; a form with no
  // handle never holds focus.
  HWND focus = GetFocus();
  return HandleAllocated() && focus && (focus == Handle() || IsChild(Handle(), focus));
}

// Each button click only records its result code and does nothing more.
void TAbsSpellDialog::btnReplaceClick(TObject*) { resultCode_ = srReplace; }
void TAbsSpellDialog::btnReplaceAllClick(TObject*) { resultCode_ = srReplaceAll; }
void TAbsSpellDialog::btnAddClick(TObject*) { resultCode_ = srAdd; }
void TAbsSpellDialog::btnSkipClick(TObject*) { resultCode_ = srSkip; }
void TAbsSpellDialog::btnSkipAllClick(TObject*) { resultCode_ = srSkipAll; }
void TAbsSpellDialog::btnCloseClick(TObject*) { resultCode_ = srClose; }
void TAbsSpellDialog::btnSuggestClick(TObject*) { Suggest(); }

void TAbsSpellDialog::lstSuggestChange(TObject*) {
  int i = lstSuggest->ItemIndex();
  if (i >= 0) edtWord->SetText(lstSuggest->Items()->Strings(i));
}

void TAbsSpellDialog::lstSuggestDblClick(TObject* Sender) {
  // A double-click copies the item into the edit box, then counts as Replace.
  lstSuggestChange(Sender);
  btnReplaceClick(Sender);
}

void TAbsSpellDialog::AccentClick(TObject* Sender) {
  if (auto* b = dynamic_cast<TSpeedButton*>(Sender)) {
    // Only the first character of the caption is inserted, replacing the box's selection or going
    // in at the caret.
    AnsiString c = b->Caption().substr(0, 1);
    edtWord->SetSelText(c);
  }
}

void TAbsSpellDialog::QuickSuggest(TObject*, WORD& Key, TShiftState Shift) {
  // Keys pressed with a modifier, or while a mouse button is held, leave the list alone.
  if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
  if (GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0) return;
  // The keys that can change a word: those of the word characters, and the two that
  // delete, so that emptying the box empties the list.
  if (!(Key < 256 && IsWordChar(static_cast<uint8_t>(Key))) && Key != VK_BACK && Key != VK_DELETE) return;
  // The handler runs on key-up, so this text already includes the key just typed.
  AnsiString text = edtWord->Text();
  if (text.empty()) {
    lstSuggest->Items()->Clear();
    return;
  }
  if (TDictionary* d = CurrentDictionary) {
    // Unlike Suggest, this lists words that begin with the typed text and leaves the edit box as
    // it is.
    auto list = d->WordsWithPrefix(AnsiToOemWord(text.substr(0, 255)), n_);
    lstSuggest->Items()->Assign(*list);
  }
}

// ---- builders ------------------------------------------------------------------------------

TLabel* TAbsSpellDialog::AddLabel(TWinControl* parent, const char* name, const char* caption, int x, int y, int w) {
  TLabel* l = PlaceLabel(this, parent, name, caption, x, y);
  // A positive w fixes the label at w by 16 pixels; otherwise the label keeps its automatic size.
  if (w > 0) {
    l->SetAutoSize(false);
    l->SetBounds(x, y, w, 16);
  }
  return l;
}

TBitBtn* TAbsSpellDialog::AddButton(TWinControl* parent, const char* name, const char* caption, int glyph, int x, int y,
                                    int w, int h, int tab, void (TAbsSpellDialog::*click)(TObject*)) {
  auto* b = MakeControl<TBitBtn>(this, parent, name, x, y, w, h);
  b->SetCaption(caption);
  b->SetTabOrder(tab);
  // sgNone leaves the bitmap empty, which RemoveGlyphs also skips.
  if (glyph != sgNone) DrawSpellGlyph(b->Glyph(), glyph);
  // A null member pointer leaves OnClick unset; otherwise the handler is called on this form.
  if (click) b->OnClick = [this, click](TObject* s) { (this->*click)(s); };
  return b;
}

void TAbsSpellDialog::AddWordEdit(TWinControl* parent, int x, int y, int w, int tab) {
  edtWord = MakeControl<TEnterEdit>(this, parent, "edtWord", x, y, w, 21);
  edtWord->SetTabOrder(tab);
  edtWord->SetText("");
  // Bound to key-up rather than key-down so the box already holds the edited text when
  // QuickSuggest reads it.
  edtWord->OnKeyUp = [this](TObject* s, WORD& k, TShiftState sh) { QuickSuggest(s, k, sh); };
}

void TAbsSpellDialog::AddSuggestionList(TWinControl* parent, int x, int y, int w, int h, int tab) {
  lstSuggest = MakeControl<TNewListBox>(this, parent, "lstSuggest", x, y, w, h);
  lstSuggest->SetTabOrder(tab);
  lstSuggest->OnChange = [this](TObject* s) { lstSuggestChange(s); };
  lstSuggest->OnDblClick = [this](TObject* s) { lstSuggestDblClick(s); };
}

void TAbsSpellDialog::AddAccentPanel(TWinControl* parent, int x, int y, int w, int tab) {
  pnlIcons = MakeControl<TPanel>(this, parent, "pnlIcons", x, y, w, 25);
  pnlIcons->SetCaption("");
  pnlIcons->SetBevelOuter(bvLowered);
  pnlIcons->SetTabOrder(tab);
  pnlIcons->SetVisible(false);
  // Pointers to the fields, so the loop can store each new button into its named member.
  TSpeedButton** buttons[7] = {&btnA, &btnE, &btnI, &btnO, &btnU, &btnN, &btnN2};
  for (int i = 0; i < 7; ++i) {
    // Buttons are 21 pixels wide at a 22-pixel step: button i sits at x = 2 + 22*i, so the seventh
    // starts at 134 and ends at 155.
    auto* b = MakeControl<TSpeedButton>(this, pnlIcons, accentNames[i], 2 + 22 * i, 2, 21, 21);
    b->SetCaption(accentCaptions[i]);
    b->OnClick = [this](TObject* s) { AccentClick(s); };
    *buttons[i] = b;
  }
}

void TAbsSpellDialog::PlaceAccentPanel(TAccentSet accents, TLabel* listLabel, int listHeight) {
  // The list and label are first placed as if the panel were hidden, so repeated calls do not
  // shift them twice. With Spanish accents and a 25-pixel panel, the list then moves down 25 and
  // loses 25 of its height.
  lstSuggest->SetTop(pnlIcons->Top() + 1);
  lstSuggest->SetHeight(listHeight);
  listLabel->SetTop(pnlIcons->Top() + 4);
  pnlIcons->SetVisible(false);
  if (!accents.Contains(acSpanish)) return;
  pnlIcons->SetVisible(true);
  int h = pnlIcons->Height();
  lstSuggest->SetBounds(lstSuggest->Left(), lstSuggest->Top() + h, lstSuggest->Width(), lstSuggest->Height() - h);
  listLabel->SetTop(listLabel->Top() + h);
}

// ---- glyphs ------------------------------------------------------------------------------

void DrawSpellGlyph(TBitmap* bitmap, int glyph) {
  // The bottom-left pixel's colour marks the transparent colour, and the last step repaints that
  // pixel after drawing.
  constexpr TColor background = 0xFF00FF;  // the bottom-left pixel: transparent
  bitmap->SetSize(16, 16);
  TCanvas* c = bitmap->Canvas();
  c->Brush()->SetColor(background);
  c->FillRect(RECT{0, 0, 16, 16});
  c->Pen()->SetWidth(2);
  auto check = [&](int dx, TColor colour) {
    c->Pen()->SetColor(colour);
    POINT p[3] = {{2 + dx, 8}, {5 + dx, 12}, {12 + dx, 3}};
    c->Polyline(p, 3);
  };
  auto arrow = [&](int x, TColor colour) {
    c->Brush()->SetColor(colour);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(colour);
    POINT p[3] = {{x, 3}, {x + 6, 8}, {x, 13}};
    c->Polygon(p, 3);
  };
  // Any other glyph value leaves only the background.
  switch (glyph) {
    case sgReplace: check(1, 0x008000); break;
    case sgReplaceAll:
      check(-1, 0x008000);
      check(3, 0x00A000);
      break;
    case sgAdd:
      c->Brush()->SetColor(0x800000);
      c->FillRect(RECT{7, 2, 10, 14});
      c->FillRect(RECT{2, 7, 15, 10});
      break;
    case sgSkip: arrow(5, 0x808000); break;
    case sgSkipAll:
      arrow(2, 0x808000);
      arrow(8, 0x808000);
      break;
    case sgSuggest:
      c->Pen()->SetWidth(1);
      c->Pen()->SetColor(0x000000);
      c->Brush()->SetColor(0x00FFFF);
      c->Ellipse(3, 1, 13, 11);
      c->Brush()->SetColor(0x808080);
      c->FillRect(RECT{6, 11, 10, 14});
      break;
    case sgClose:
      c->Pen()->SetColor(0x0000C0);
      c->MoveTo(3, 3), c->LineTo(13, 13);
      c->MoveTo(12, 3), c->LineTo(3, 12);
      break;
    case sgHelp: {
      c->Brush()->SetStyle(bsClear);
      c->Font()->SetName("Arial");
      c->Font()->SetHeight(-14);
      c->Font()->SetStyle(TFontStyles{fsBold});
      c->Font()->SetColor(0x800000);
      RECT r{0, 0, 16, 16};
      c->DrawText("?", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      break;
    }
    default: break;
  }
  // Resets the clear brush that the help glyph sets, before the corner pixel is written.
  c->Brush()->SetStyle(bsSolid);
  c->SetPixels(0, 15, background);
}

}  // namespace vx
