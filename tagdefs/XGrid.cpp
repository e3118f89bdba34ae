/*
 * A two-column property grid: column 0 shows each row's caption and column 1 its value, with the
 * rows held in a TXGridRows collection whose Update hands changes to RowsChanged. The in-place
 * editor takes its style from the current row in TakeUpRow and draws a button at its right edge. A
 * press on that button either drops a TXPopupListbox of the row's pick list or, on release, runs
 * one of the grid's button actions: the event, the colour dialog, the file dialog or the image
 * dialog. Each action that picks a value ends in SetCurrentValue, which writes the row and brings
 * the editor's text in line.
 */
#include "tagdefs/XGrid.h"

#include <windowsx.h>

#include <algorithm>
#include <map>
#include <string>

#include "framework/core/SysUtils.h"
#include "framework/win/Dialogs.h"
#include "framework/win/GdiScoped.h"
#include "tagdefs/CustomClr.h"
#include "tagdefs/ImgDlg.h"
#include "tagdefs/tePaths.h"

namespace vx {

VX_PUBLISH(TXGrid, TWinControl) {
  P.Int("ColWidth", &TXGrid::ColWidth, &TXGrid::SetColWidth).Method("OnEditButtonClick").Method("OnEditUpdateContents");
}

HBITMAP XGridBitmap(const char* name) {
  // Bitmaps are cached by name and kept for the program's life. A name that fails to load caches
  // nullptr, so it is not tried again.
  static auto* cache = new std::map<std::string, HBITMAP>;
  auto it = cache->find(name);
  if (it != cache->end()) return it->second;
  HBITMAP b =
      static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  (*cache)[name] = b;
  return b;
}

namespace {

// Copies a face bitmap with its bottom-left colour left out.
void DrawFace(HDC dc, const char* name, int x, int y) {
  HBITMAP b = XGridBitmap(name);
  if (!b) return;
  BITMAP bm;
  GetObjectA(b, sizeof bm, &bm);
  TOwnedDC mem(CreateCompatibleDC(dc));
  TSelected select(mem, b);
  // The bottom-left pixel's colour is the transparent key, so a face bitmap must have its
  // background colour in that corner.
  COLORREF key = GetPixel(mem, 0, bm.bmHeight - 1);
  TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, bm.bmWidth, bm.bmHeight, key);
}

}  // namespace

// ---- rows --------------------------------------------------------------------------

void TXGridRowItem::SetButtonStyle(TRowButtonStyle s) {
  if (s == buttonStyle_) return;
  buttonStyle_ = s;
  Changed(false);
}

void TXGridRowItem::SetCaption(const AnsiString& s) {
  caption_ = s;
  Changed(false);
}

void TXGridRowItem::SetValue(const AnsiString& s) {
  if (s == value_) return;
  value_ = s;
  Changed(false);
}

// The list is created on first use, so even reading it through here leaves an empty list behind.
TStrings* TXGridRowItem::PickList() {
  if (!pickList_) pickList_ = std::make_unique<TStringList>();
  return pickList_.get();
}

void TXGridRowItem::SetPickList(const TStrings* s) {
  // A null list drops the row's list; any other list is copied, not kept.
  if (!s)
    pickList_.reset();
  else
    PickList()->Assign(*s);
  Changed(false);
}

void TXGridRowItem::SetReadOnly(bool r) {
  readOnly_ = r;
  Changed(false);
}

void TXGridRowItem::SetColor(TColor c) {
  color_ = c;
  Changed(false);
}

void TXGridRowItem::SetState(int s) {
  state_ = s;
  Changed(false);
}

TXGridRows::TXGridRows(TXGrid* grid)
    : TCollection([](TCollection* c) { return std::make_unique<TXGridRowItem>(c); }), grid_(grid) {}

void TXGridRows::Update(TCollectionItem* item) {
  // A null item means the collection as a whole changed, and RowsChanged then recounts the rows.
  if (grid_) grid_->RowsChanged(static_cast<TXGridRowItem*>(item));
}

// ---- drop-down list ----------------------------------------------------------------

TXPopupListbox::TXPopupListbox(TComponent* owner) : TCustomListBox(owner) {
  // The list stays hidden until DropDown places and shows it.
  SetVisible(false);
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetTabStop(false);
  SetItemHeight(11);
}

void TXPopupListbox::CreateParams(TCreateParams& p) {
  TCustomListBox::CreateParams(p);
  // A list box class that saves the screen under it, for a window that comes and goes.
  static const char* kClass = "TXPopupListbox";
  WNDCLASSA wc;
  HINSTANCE inst = GetModuleHandleA(nullptr);
  // The class is registered once per module, copied from the system LISTBOX class with CS_SAVEBITS
  // added.
  if (!GetClassInfoA(inst, kClass, &wc) && GetClassInfoA(nullptr, "LISTBOX", &wc)) {
    wc.style |= CS_SAVEBITS;
    wc.hInstance = inst;
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
  }
  p.WinClassName = kClass;
  // A popup with a border instead of a child window, a tool window so it has no taskbar entry, and
  // topmost so it shows above the form.
  p.Style = (p.Style & ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE)) | WS_POPUP | WS_BORDER;
  p.ExStyle = (p.ExStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE)) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  // Owned by the editor's top-level window, not a child of it: it may pass the form's edge.
  auto* edit = dynamic_cast<TWinControl*>(Owner());
  // The owner is the editor that DropDown creates it with; before that editor has a handle, the
  // list has no owner window.
  p.WndParent = edit && edit->HandleAllocated() ? GetAncestor(edit->Handle(), GA_ROOT) : nullptr;
}

void TXPopupListbox::CreateWnd() {
  TCustomListBox::CreateWnd();
  // The list believes it has the focus, so it draws its selection as focused and never
  // takes the focus from the editor when clicked.
  CallWindowProcA(DefWndProc(), Handle(), WM_SETFOCUS, 0, 0);
}

void TXPopupListbox::KeyPress(char& key) {
  TCustomListBox::KeyPress(key);
  // Backspace (8) and Escape (27) start the search afresh, and other control characters are
  // ignored.
  if (key == 8 || key == 27) {
    searchText_.clear();
    return;
  }
  if (static_cast<unsigned char>(key) < 32) return;
  DWORD now = GetTickCount();
  if (now - searchTime_ > SearchResetMs) searchText_.clear();
  searchTime_ = now;
  if (searchText_.size() < 32) searchText_ += key;
  // LB_FINDSTRING from -1 searches the whole list for an item that begins with the text, ignoring
  // case. A miss keeps the current selection.
  LRESULT i =
      SendMessageA(Handle(), LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(searchText_.c_str()));
  if (i != LB_ERR) SetItemIndex(static_cast<int>(i));
  key = 0;
}

void TXPopupListbox::WndProc(TMessage& m) {
  switch (m.Msg) {
    // A click does not activate the list, so the form stays active and the editor keeps the focus.
    case WM_MOUSEACTIVATE: m.Result = MA_NOACTIVATE; return;
    case WM_LBUTTONUP: {
      TCustomListBox::WndProc(m);
      POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      RECT r = ClientRect();
      // DropDown wires OnRelease to CloseUp, so releasing inside the list takes the value and
      // releasing outside only closes it.
      if (OnRelease) OnRelease(PtInRect(&r, p) != 0);
      return;
    }
  }
  TCustomListBox::WndProc(m);
}

// ---- value editor ------------------------------------------------------------------

TXGridInplaceEdit::TXGridInplaceEdit(TXGrid* grid)
    : TInplaceEdit(grid), xgrid_(grid), buttonWidth_(GetSystemMetrics(SM_CXVSCROLL) + 2) {}

RECT TXGridInplaceEdit::ButtonRect() {
  RECT c = ClientRect();
  // The rectangle is computed even when the style has no button; callers test HasButton
  // themselves.
  return RECT{c.right - buttonWidth_, 0, c.right, c.bottom};
}

RECT TXGridInplaceEdit::EditRect() {
  RECT r = ClientRect();
  r.left += 2;
  r.top += 2;
  r.right -= 2;
  if (HasButton()) r.right -= buttonWidth_;
  return r;
}

// A pick-list row gets the list style only when it actually has a list. With no current row the
// style is plain, and the hint and read-only state stay as they were.
void TXGridInplaceEdit::TakeUpRow() {
  TXGridRowItem* row = xgrid_->CurrentItem();
  TXEditStyle style = esSimple;
  if (row) {
    SetHint(row->Hint());
    switch (row->ButtonStyle()) {
      case rbsEllipsis: style = esEllipsis; break;
      case rbsFile: style = esFile; break;
      case rbsFont: style = esFont; break;
      case rbsImage: style = esImage; break;
      case rbsColor: style = esColor; break;
      case rbsPickList: style = row->HasPickList() ? esPickList : esSimple; break;
      default: break;
    }
    SetReadOnly(row->ReadOnly());
  }
  // A change of style first closes a list opened for the old style, then lays the text area out
  // again for the new button.
  if (style != editStyle_) {
    if (listVisible_) CloseUp(false);
    editStyle_ = style;
    BoundsChanged();
  }
  Invalidate();
}

void TXGridInplaceEdit::UpdateContents() {
  // A list or a press begun on the previous row must not carry over to the new one.
  if (listVisible_) CloseUp(false);
  StopTracking();
  TakeUpRow();
  TInplaceEdit::UpdateContents();
}

void TXGridInplaceEdit::PaintButton(HDC dc) {
  if (!HasButton()) return;
  RECT b = ButtonRect();
  // The pick list and the font use the combo box arrow; the font's arrow is drawn inactive.
  if (editStyle_ == esPickList || editStyle_ == esFont) {
    UINT flags = DFCS_SCROLLCOMBOBOX;
    if (editStyle_ == esFont) flags |= DFCS_INACTIVE;
    if (pressed_) flags |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(dc, &b, DFC_SCROLL, flags);
    return;
  }
  FillRect(dc, &b, GetSysColorBrush(COLOR_BTNFACE));
  RECT e = b;
  DrawEdge(dc, &e, pressed_ ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | (pressed_ ? BF_FLAT : 0));
  // c is the button's centre offset, moved by one pixel while the button is pressed, so the face
  // seems to sink.
  int c = buttonWidth_ / 2 - 1 + (pressed_ ? 1 : 0);
  int x = b.left + c, y = b.top + c;
  if (editStyle_ == esEllipsis) {
    // Three squares, each of side Height()/8 (at least 1), spaced two sides apart. At a height of
    // 18, that gives squares of side 2 at x-4, x and x+4.
    int side = std::max(1, Height() / 8);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (int dx : {-2 * side, 0, 2 * side}) {
      RECT sq{x + dx, y, x + dx + side, y + side};
      FillRect(dc, &sq, black);
    }
    return;
  }
  char name[8];
  // The remaining styles draw a bitmap resource named BM followed by the style's number.
  wsprintfA(name, "BM%d", static_cast<int>(editStyle_));
  DrawFace(dc, name, x - 6, y - 5);
}

void TXGridInplaceEdit::TrackButton(int x, int y) {
  RECT b = ButtonRect();
  bool over = PtInRect(&b, POINT{x, y}) != 0;
  // pressed_ follows whether the captured pointer is over the button, and the button repaints only
  // when that changes.
  if (over != pressed_) {
    pressed_ = over;
    InvalidateRect(Handle(), &b, FALSE);
  }
}

void TXGridInplaceEdit::StopTracking() {
  if (!tracking_) return;
  tracking_ = false;
  // Capture is released only if this editor holds it.
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  if (pressed_) {
    pressed_ = false;
    if (HandleAllocated()) {
      RECT b = ButtonRect();
      InvalidateRect(Handle(), &b, FALSE);
    }
  }
}

void TXGridInplaceEdit::DoButtonAction() {
  // The pick-list and font styles have no action here; the pick list drops on the press instead.
  switch (editStyle_) {
    case esEllipsis: xgrid_->EditButtonClick(); break;
    case esColor: xgrid_->ColorButtonClick(); break;
    case esFile: xgrid_->FileButtonClick(); break;
    case esImage: xgrid_->ImageButtonClick(); break;
    default: break;
  }
}

void TXGridInplaceEdit::DropDown() {
  TXGridRowItem* row = xgrid_->CurrentItem();
  if (listVisible_ || editStyle_ != esPickList || !row || !row->HasPickList()) return;
  // The list is made once, owned by this editor, and reused for every drop.
  if (!pickList_) {
    pickList_ = new TXPopupListbox(this);
    pickList_->OnRelease = [this](bool inside) { CloseUp(inside); };
  }
  pickList_->ClearSearch();  // each drop starts a new search
  pickList_->SetColor(Color());
  pickList_->SetFont(*Font());
  // Items are copied from the row on each drop, so later edits to the row's list show up.
  pickList_->Items()->Assign(*row->PickList());
  HWND lh = pickList_->Handle();
  int itemH = static_cast<int>(SendMessageA(lh, LB_GETITEMHEIGHT, 0, 0));
  int n = pickList_->Items()->Count();
  // At most seven items are shown, plus 4 pixels of border. Four items of 13 pixels give a height
  // of 56.
  int h = std::min(n, 7) * itemH + 4;
  // The row's current value is selected; a value not in the list leaves no selection.
  pickList_->SetItemIndex(pickList_->Items()->IndexOf(row->Value()));
  POINT p = ClientToScreen(POINT{0, 0});
  int y = p.y + Height();
  // The list opens below the editor, or above it when it would pass the screen's bottom.
  if (y + h > GetSystemMetrics(SM_CYSCREEN)) y = p.y - h;
  SetWindowPos(lh, HWND_TOPMOST, p.x, y, Width(), h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  listVisible_ = true;
  RECT b = ButtonRect();
  InvalidateRect(Handle(), &b, FALSE);
}

void TXGridInplaceEdit::CloseUp(bool accept) {
  if (!listVisible_) return;
  if (GetCapture()) ReleaseCapture();
  tracking_ = false;
  pressed_ = false;
  // The selection is read before the list hides.
  int index = pickList_->ItemIndex();
  SetWindowPos(pickList_->Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  listVisible_ = false;
  if (HandleAllocated()) Invalidate();
  // The value is taken only when accepted, when an item is selected and when the grid allows
  // editing.
  if (accept && index >= 0 && index < pickList_->Items()->Count() && xgrid_->Options().Contains(goEditing)) {
    AnsiString v = pickList_->Items()->Strings(index);
    xgrid_->SetCurrentValue(v);
    SetText(v);
    SelectAll();
  }
}

void TXGridInplaceEdit::KeyDown(WORD& key, TShiftState shift) {
  if (editStyle_ == esPickList) {
    // While the list is open, Enter closes it and takes the value, and Escape closes it without
    // the value.
    if ((key == VK_RETURN || key == VK_ESCAPE) && !shift.Contains(ssAlt) && listVisible_) {
      CloseUp(key == VK_RETURN);
      key = 0;
      return;
    }
    // Alt+Up and Alt+Down open the list, or close it and take the value.
    if ((key == VK_UP || key == VK_DOWN) && shift.Contains(ssAlt)) {
      if (listVisible_)
        CloseUp(true);
      else
        DropDown();
      key = 0;
      return;
    }
    // While the list is open, the other keys go to it, so the arrows move its selection.
    if (listVisible_) {
      SendMessageA(pickList_->Handle(), WM_KEYDOWN, key, 0);
      key = 0;
      return;
    }
  }
  if (editStyle_ == esEllipsis && key == VK_RETURN && shift.Contains(ssCtrl)) {
    key = 0;
    xgrid_->EditButtonClick();
    return;
  }
  // Ctrl+A selects the cell's text, so that what is typed next replaces it; the edit
  // control itself does not take the key.
  if (key == 'A' && shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    SelectAll();
    key = 0;
    return;
  }
  TInplaceEdit::KeyDown(key, shift);
}

void TXGridInplaceEdit::KeyPress(char& key) {
  if (listVisible_) {
    // While the list is open, typed characters feed its incremental search instead of the text.
    SendMessageA(pickList_->Handle(), WM_CHAR, static_cast<unsigned char>(key), 0);
    key = 0;
    return;
  }
  if (key == 1) {  // the character of Ctrl+A, which selected the text: not text itself
    key = 0;
    return;
  }
  TInplaceEdit::KeyPress(key);
}

void TXGridInplaceEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT: {
      if (!HasButton()) break;
      // The edit paints around the button, then the button goes on top.
      PAINTSTRUCT ps;
      // A paint into a DC given in WParam uses that DC, and no BeginPaint or EndPaint happens.
      HDC dc = m.WParam ? reinterpret_cast<HDC>(m.WParam) : BeginPaint(Handle(), &ps);
      RECT b = ButtonRect();
      // The exclusion keeps the edit's own painting off the button, and RestoreDC lifts it again
      // before the button is drawn.
      int saved = SaveDC(dc);
      ExcludeClipRect(dc, b.left, b.top, b.right, b.bottom);
      CallWindowProcA(DefWndProc(), Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
      RestoreDC(dc, saved);
      PaintButton(dc);
      if (!m.WParam) EndPaint(Handle(), &ps);
      m.Result = 0;
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      RECT b = ButtonRect();
      // Presses outside the button are left to the edit.
      if (!HasButton() || !PtInRect(&b, p)) break;
      m.Result = 0;
      if (m.Msg == WM_LBUTTONDBLCLK) return;  // a double click on the button does nothing
      // A press while the list is open only closes it, without the value. Otherwise the pointer is
      // captured and tracked: the pick list drops at once, while the other actions wait for the
      // release.
      if (!Focused() && CanFocus()) SetFocus();
      if (listVisible_) {
        CloseUp(false);
        return;
      }
      SetCapture(Handle());
      tracking_ = true;
      TrackButton(p.x, p.y);
      if (editStyle_ == esPickList) DropDown();
      return;
    }
    case WM_MOUSEMOVE:
      if (!tracking_) break;
      TrackButton(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
      if (listVisible_) {
        // Press on the arrow, drag into the list: the list takes over the press.
        POINT s = ClientToScreen(POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
        RECT lr;
        GetWindowRect(pickList_->Handle(), &lr);
        if (PtInRect(&lr, s)) {
          StopTracking();
          POINT lp = s;
          ::ScreenToClient(pickList_->Handle(), &lp);
          SendMessageA(pickList_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(lp.x, lp.y));
        }
      }
      m.Result = 0;
      return;
    case WM_LBUTTONUP:
      if (!tracking_) break;
      {
        bool run = pressed_;
        StopTracking();
        m.Result = 0;
        // The action runs only if the pointer was still over the button when released, so sliding
        // off the button cancels it.
        if (run && editStyle_ != esPickList) DoButtonAction();
      }
      return;
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      p = ScreenToClient(p);
      RECT b = ButtonRect();
      // The arrow cursor shows over the button instead of the edit's text cursor.
      if (HasButton() && PtInRect(&b, p)) {
        ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        m.Result = TRUE;
        return;
      }
      break;
    }
    // Losing the focus closes the list without taking its value.
    case WM_KILLFOCUS: CloseUp(false); break;
    case WM_SETFOCUS:
      TInplaceEdit::WndProc(m);
      if (xgrid_->OnEditUpdateContents) xgrid_->OnEditUpdateContents(xgrid_);
      return;
    case WM_CANCELMODE:
    case CM_CANCELMODE:
      // A cancelled mode, for instance when another window takes the capture, ends the press and
      // closes the list without the value.
      StopTracking();
      CloseUp(false);
      break;
  }
  TInplaceEdit::WndProc(m);
}

// ---- the grid ----------------------------------------------------------------------

TXGrid::TXGrid(TComponent* owner) : TCustomGrid(owner), rows_(std::make_unique<TXGridRows>(this)) {
  SetDefaultRowHeight(18);
  SetDefaultColWidth(100);
  // One fixed caption column and one value column. The grid always keeps at least one row, even
  // with no items.
  SetColCount(2);
  SetFixedCols(1);
  SetRowCount(1);
  SetFixedRows(0);
  SetColor(clBtnFace);
  SetBorderStyle(bsNone);
  SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing, goAlwaysShowEditor});
}

// The rows go first, while the grid is still whole; RowsChanged ignores calls that come while the
// grid is being destroyed.
TXGrid::~TXGrid() { rows_.reset(); }

void TXGrid::SetColWidth(int w) {
  colWidth_ = w;
  SetColWidths(0, w);
  // The value column takes what is left after two grid lines. A width of 300 with 1-pixel lines
  // and w = 100 leaves 198.
  SetColWidths(1, Width() - 2 * GridLineWidth() - w);
}

void TXGrid::Resize() {
  SetColWidths(1, ClientWidth() - 2 * GridLineWidth() - colWidth_);
  TCustomGrid::Resize();
}

TXGridRowItem* TXGrid::CurrentItem() const {
  int r = Row();
  // This is null when Row has no item, as on the placeholder row of an empty collection.
  return rows_ && r >= 0 && r < rows_->Count() ? rows_->Items(r) : nullptr;
}

void TXGrid::RowsChanged(TXGridRowItem* item) {
  if (Destroying()) return;
  if (!item) {
    // The row count follows the collection but never drops below 1; CanEditShow then keeps the
    // editor hidden.
    SetRowCount(std::max(1, rows_->Count()));
    Invalidate();
    if (auto* e = Editor()) e->UpdateContents();
    UpdateEdit();
    return;
  }
  int r = item->Index();
  InvalidateCell(0, r);
  InvalidateCell(1, r);
  // For the current row, the editor takes up the row's new style. It reloads its text only when
  // the text differs, so an editor already showing the value is left untouched.
  if (r == Row())
    if (auto* e = Editor()) {
      e->TakeUpRow();
      if (e->Text() != item->Value()) e->TInplaceEdit::UpdateContents();
    }
}

bool TXGrid::CanEditShow() { return rows_ && rows_->Count() > 0 && TCustomGrid::CanEditShow(); }

TInplaceEdit* TXGrid::CreateEditor() { return new TXGridInplaceEdit(this); }

AnsiString TXGrid::GetEditText(int c, int r) {
  // The column is ignored: the editor always works on the row's value.
  return r >= 0 && r < rows_->Count() ? rows_->Items(r)->Value() : AnsiString();
}

void TXGrid::SetEditText(int c, int r, const AnsiString& text) {
  if (r >= 0 && r < rows_->Count()) rows_->Items(r)->SetValue(text);
}

void TXGrid::SetCurrentValue(const AnsiString& v) {
  if (TXGridRowItem* row = CurrentItem()) row->SetValue(v);
  // The row is written first, and a visible editor reloads its text only when it shows something
  // else.
  if (auto* e = Editor())
    if (e->EditVisible() && e->Text() != v) e->TInplaceEdit::UpdateContents();
}

void TXGrid::DrawCell(int c, int r, const RECT& rect, TGridDrawState state) {
  RECT cell{rect.left + 2, rect.top + 1, rect.right - 2, rect.bottom - 1};
  if (r < 0 || r >= rows_->Count()) return;
  TXGridRowItem* row = rows_->Items(r);
  TCanvas* cv = Canvas();
  // Text is drawn without filling the background, and the solid brush is restored at the end.
  cv->Brush()->SetStyle(bsClear);
  if (c == 1) {
    cv->Font()->SetColor(clNavy);
    cv->TextRect(cell, cell.left, cell.top + 1, row->Value());
  } else {
    RECT cap{cell.left + 4, cell.top + 1, cell.right - 4, cell.bottom - 1};
    cv->Font()->SetColor(row->Color());
    cv->TextRect(cap, cap.left, cap.top, row->Caption());
    // A row whose state is 1 shows the BMREQ bitmap at the right edge of its caption.
    if (row->State() == 1)
      if (HBITMAP b = XGridBitmap("BMREQ")) {
        BITMAP bm;
        GetObjectA(b, sizeof bm, &bm);
        DrawFace(cv->Handle(), "BMREQ", cap.right - bm.bmWidth, cap.top);
      }
  }
  cv->Brush()->SetStyle(bsSolid);
}

// ---- button actions ----------------------------------------------------------------

void TXGrid::EditButtonClick() {
  if (OnEditButtonClick) OnEditButtonClick(this);
}

AnsiString TXGrid::ColorToHtml(TColor c) {
  COLORREF rgb = ColorToRGB(c);
  // Each channel becomes two hex digits, so RGB(16, 32, 0) gives #102000.
  return "#" + IntToHex(GetRValue(rgb), 2) + IntToHex(GetGValue(rgb), 2) + IntToHex(GetBValue(rgb), 2);
}

TColor TXGrid::HtmlToColor(const AnsiString& text) {
  AnsiString digits;
  // Any character that is not a hex digit is dropped, and zeros pad the rest, so any text yields
  // six digits. #F0 becomes F00000000 and reads as red F0 with green and blue 0; empty text gives
  // black.
  for (char ch : text)
    if (std::isxdigit(static_cast<unsigned char>(ch))) digits += ch;
  digits += "0000000";
  auto pair = [&](int i) {
    return static_cast<BYTE>(std::stoi(digits.substr(static_cast<size_t>(i), 2), nullptr, 16));
  };
  return static_cast<TColor>(RGB(pair(0), pair(2), pair(4)));
}

void TXGrid::ColorButtonClick() {
  TXGridRowItem* row = CurrentItem();
  if (!row) return;
  TComponentPtr<TColorDialog> dlg(new TColorDialog(nullptr));
  static const char* kFile = "custom.clr";
  // custom.clr is a relative name, so it is read from and saved to the current directory.
  if (FileExists(kFile)) {
    try {
      // Only well-formed colours reach the dialog, whatever the file holds.
      TStringList file;
      file.LoadFromFile(kFile);
      dlg->CustomColors()->SetText(CustomColorsText(ReadCustomColors(file.Text())));
    } catch (const std::exception&) {
      dlg->CustomColors()->Clear();  // an unreadable file: the dialog starts without
    }
  }
  // The dialog starts from the editor's text, which may hold typing not yet stored, and otherwise
  // from the row's value.
  dlg->SetColor(HtmlToColor(Editor() ? Editor()->Text() : row->Value()));
  if (!dlg->Execute()) return;  // a cancelled dialog changes nothing, the file included
  SetCurrentValue(ColorToHtml(dlg->Color()));
  try {
    dlg->CustomColors()->SaveToFile(kFile);
  } catch (const std::exception&) {
    // A folder that cannot be written keeps no custom colours; the value is set all the same.
  }
}

void TXGrid::FileButtonClick() {
  TXGridRowItem* row = CurrentItem();
  if (!row) return;
  TComponentPtr<TOpenDialog> dlg(new TOpenDialog(nullptr));
  dlg->SetOptions(TOpenOptions{ofHideReadOnly, ofNoChangeDir, ofPathMustExist, ofFileMustExist});
  AnsiString current = Editor() ? Editor()->Text() : row->Value();
  // The current text preselects a file only if that file exists.
  if (!current.empty() && FileExists(current)) dlg->SetFileName(current);
  dlg->SetFilter(row->Filter());
  // A file chosen is written as the file system names it: a lower-cased link breaks on a
  // server that tells case apart.
  if (dlg->Execute()) SetCurrentValue(RelativeURL(dlg->FileName(), true));
}

void TXGrid::ImageButtonClick() {
  TXGridRowItem* row = CurrentItem();
  if (!row) return;
  TComponentPtr<TImgDlg> dlg(new TImgDlg(nullptr));
  dlg->SetFilter(row->Filter());
  if (!dlg->Execute()) return;
  SetCurrentValue(RelativeURL(dlg->ChosenFile(), true));
  // An image whose size could not be read leaves the size rows as they were.
  if (dlg->IWidth() <= 0 || dlg->IHeight() <= 0) return;
  for (int i = 0; i < rows_->Count(); ++i) {
    TXGridRowItem* it = rows_->Items(i);
    if (it->Caption() == "WIDTH")
      it->SetValue(IntToStr(dlg->IWidth()));
    else if (it->Caption() == "HEIGHT")
      it->SetValue(IntToStr(dlg->IHeight()));
  }
}

}  // namespace vx
