/*
 * Lays out a grid of cells from per-column widths and per-row heights. Leading fixed rows and
 * columns always show, and the scrollable ones start at topRow_ and leftCol_; CellRect,
 * MouseToCell, painting and the sizing hit tests all walk the same shown sequence, adding one grid
 * line after each cell. Keyboard, mouse, scroll-bar and wheel input move the current cell through
 * FocusCell, resize tracks, or drag-move columns and rows. UpdateEdit places a TInplaceEdit over
 * the current cell, reading its text through GetEditText and writing each change back through
 * SetEditText. TDrawGrid forwards drawing, selection and edit text to event handlers, and
 * TStringGrid keeps a string table whose shape follows SizeChanged, ColumnMoved and RowMoved.
 */
#include "framework/win/Grids.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/Scoped.h"
#include "framework/core/SysUtils.h"
#include "framework/win/GdiScoped.h"

namespace vx {

// ---- in-place editor ---------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : TCustomEdit(grid), grid_(grid) {
  // Starts hidden and out of the tab order; the grid shows it through Move and hides it through
  // HideEdit.
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetTabStop(false);
  SetVisible(false);
  SetAutoSelect(true);
}

void TInplaceEdit::CreateParams(TCreateParams& p) {
  TCustomEdit::CreateParams(p);
  // Without a border the edit fits exactly inside the cell rectangle it is moved to.
  p.Style &= ~static_cast<DWORD>(WS_BORDER);
  p.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

void TInplaceEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  // Margins can only be set once the window exists, so they are applied again here.
  BoundsChanged();
}

RECT TInplaceEdit::EditRect() { return ClientRect(); }

void TInplaceEdit::BoundsChanged() {
  if (!HandleAllocated()) return;
  // The margins are the insets of EditRect within the client area, clamped at 0; with the base
  // EditRect both are 0.
  RECT client = ClientRect(), r = EditRect();
  int left = std::max(0, static_cast<int>(r.left - client.left));
  int right = std::max(0, static_cast<int>(client.right - r.right));
  SendMessageA(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
  Invalidate();
}

// Margins are recomputed only when the size changes or the editor is first shown; the first call
// also makes it visible.
void TInplaceEdit::Move(const RECT& r) {
  bool sized = r.right - r.left != Width() || r.bottom - r.top != Height();
  SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (sized || !shown_) BoundsChanged();
  if (!shown_) {
    shown_ = true;
    SetVisible(true);
  }
  Invalidate();
}

void TInplaceEdit::HideEdit() {
  if (!shown_) return;
  bool hadFocus = HandleAllocated() && Focused();
  shown_ = false;
  SetVisible(false);
  // Focus goes back to the grid if the editor had it, so hiding the editor does not leave keyboard
  // focus on a hidden window.
  if (hadFocus && grid_->HandleAllocated()) ::SetFocus(grid_->Handle());
}

// Loads the current cell's text. loading_ keeps Change from writing that same text back, and the
// scope guard clears it even if GetEditText throws.
void TInplaceEdit::UpdateContents() {
  loading_ = true;
  {
    auto cleanup = OnScopeExit([&] { loading_ = false; });
    SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
  }
  // The freshly loaded text does not count as a user edit.
  SetModified(false);
}

void TInplaceEdit::Change() {
  // Each keystroke writes through to the grid's cell at once; there is no separate commit step.
  if (!loading_) grid_->SetEditText(grid_->Col(), grid_->Row(), Text());
  TCustomEdit::Change();
}

void TInplaceEdit::KeyDown(WORD& key, TShiftState shift) {
  TCustomEdit::KeyDown(key, shift);
  // Vertical movement and Tab go on to the grid, while Left, Right, Home and End stay with the
  // edit for caret movement.
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: grid_->KeyDown(key, shift); break;
    case VK_TAB: grid_->KeyDown(key, shift); break;
    case VK_F2:
      // F2 puts the caret at the end instead of selecting all.
      SetSelStart(static_cast<int>(Text().size()));
      key = 0;
      break;
  }
}

void TInplaceEdit::KeyPress(char& key) {
  TCustomEdit::KeyPress(key);
  // Enter, Ctrl+Enter, Esc and Tab are keys of the grid or its form, never text.
  if (key == '\r' || key == '\n' || key == 27 || key == '\t') key = 0;
}

// Same dialog-code logic as the grid, so Tab reaches the editor only while the grid would use it;
// at the last cell it moves to the next control.
void TInplaceEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
      if (grid_->TakesTab(GetKeyState(VK_SHIFT) < 0)) m.Result |= DLGC_WANTTAB;
      return;
    // The base handler runs first so ClientRect is already the new size when margins are computed.
    case WM_SIZE:
      TCustomEdit::WndProc(m);
      BoundsChanged();
      return;
  }
  TCustomEdit::WndProc(m);
}

// ---- the grid ----------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
  // Column and row sizes start at their defaults for the initial counts.
  StoreBounds(0, 0, 320, 120);
  SetTabStop(true);
  SetColor(clWindow);
  controlStyle_ = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
  colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
  rowHeights_.assign(static_cast<size_t>(rowCount_), defaultRowHeight_);
}

TCustomGrid::~TCustomGrid() = default;

// Scroll bars are requested up front; UpdateScrollBar hides them when everything fits.
void TCustomGrid::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  p.Style |= WS_VSCROLL | WS_HSCROLL;
  if (borderStyle_ == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
  p.WindowClass.style = CS_DBLCLKS;
}

// Central resize. Counts are kept at least 1 and fixed counts at most count-1, so there is always
// a scrollable column and row; new entries get the default size. The current cell and scroll
// origin are then clamped into range. For example, with 5 columns, 2 fixed and column 4 current,
// shrinking to 2 leaves 1 fixed column and column 1 current.
void TCustomGrid::ChangeSize(int cols, int rows) {
  int oldCols = colCount_, oldRows = rowCount_;
  colCount_ = std::max(cols, 1);
  rowCount_ = std::max(rows, 1);
  colWidths_.resize(static_cast<size_t>(colCount_), defaultColWidth_);
  rowHeights_.resize(static_cast<size_t>(rowCount_), defaultRowHeight_);
  fixedCols_ = std::min(fixedCols_, colCount_ - 1 < 0 ? 0 : colCount_ - 1);
  fixedRows_ = std::min(fixedRows_, rowCount_ - 1 < 0 ? 0 : rowCount_ - 1);
  // Subclasses reshape their data only when a count really changed.
  if (oldCols != colCount_ || oldRows != rowCount_) SizeChanged(oldCols, oldRows);
  col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
  row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
  topRow_ = std::clamp(topRow_, fixedRows_, rowCount_ - 1);
  leftCol_ = std::clamp(leftCol_, fixedCols_, colCount_ - 1);
  UpdateScrollBar();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetColCount(int n) { ChangeSize(n, rowCount_); }
void TCustomGrid::SetRowCount(int n) { ChangeSize(colCount_, n); }

// The column count must exceed the fixed count. The closing ChangeSize reclamps col_ and leftCol_
// against the new fixed count.
void TCustomGrid::SetFixedCols(int n) {
  if (n < 0 || n >= colCount_) throw EInvalidOperation("Fixed column count must be less than column count");
  // A grid at the first scrollable column stays there when fewer columns are fixed, or the
  // columns set free would open scrolled out of view.
  if (leftCol_ == fixedCols_) leftCol_ = n;
  if (col_ == fixedCols_) col_ = n;
  fixedCols_ = n;
  ChangeSize(colCount_, rowCount_);
}

// Same as SetFixedCols for rows: topRow_ and row_ follow the first scrollable row, and ChangeSize
// reclamps them.
void TCustomGrid::SetFixedRows(int n) {
  if (n < 0 || n >= rowCount_) throw EInvalidOperation("Fixed row count must be less than row count");
  if (topRow_ == fixedRows_) topRow_ = n;
  if (row_ == fixedRows_) row_ = n;
  fixedRows_ = n;
  ChangeSize(colCount_, rowCount_);
}

// Overwrites every column's width, discarding individual sizes set before.
void TCustomGrid::SetDefaultColWidth(int w) {
  defaultColWidth_ = w;
  std::fill(colWidths_.begin(), colWidths_.end(), w);
  UpdateScrollBar();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetDefaultRowHeight(int h) {
  defaultRowHeight_ = h;
  std::fill(rowHeights_.begin(), rowHeights_.end(), h);
  UpdateScrollBar();
  Invalidate();
  UpdateEdit();
}

// An index outside the grid reads as the default width instead of failing.
int TCustomGrid::ColWidths(int c) const {
  return c >= 0 && c < colCount_ ? colWidths_[static_cast<size_t>(c)] : defaultColWidth_;
}

void TCustomGrid::SetColWidths(int c, int w) {
  if (c < 0 || c >= colCount_) return;
  colWidths_[static_cast<size_t>(c)] = std::max(w, 0);
  UpdateScrollBar();
  Invalidate();
  UpdateEdit();
}

int TCustomGrid::RowHeights(int r) const {
  return r >= 0 && r < rowCount_ ? rowHeights_[static_cast<size_t>(r)] : defaultRowHeight_;
}

void TCustomGrid::SetRowHeights(int r, int h) {
  if (r < 0 || r >= rowCount_) return;
  rowHeights_[static_cast<size_t>(r)] = std::max(h, 0);
  UpdateScrollBar();
  Invalidate();
  UpdateEdit();
}

// Negative widths count as 0; layout adds this width after every cell.
void TCustomGrid::SetGridLineWidth(int w) {
  gridLineWidth_ = std::max(w, 0);
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetOptions(TGridOptions o) {
  options_ = o;
  // Turning editing off also leaves editor mode, so the editor is hidden.
  if (!o.Contains(goEditing)) editorMode_ = false;
  Invalidate();
  UpdateEdit();
}

// The client-edge border is a creation style, so the window is rebuilt.
void TCustomGrid::SetBorderStyle(TFormBorderStyle b) {
  borderStyle_ = b;
  RecreateWnd();
}

// Each fixed column counts with its grid line; two fixed columns of 64 with a line width of 1 give
// 130.
int TCustomGrid::FixedWidth() const {
  int w = 0;
  for (int c = 0; c < fixedCols_; ++c) w += ColWidths(c) + gridLineWidth_;
  return w;
}

int TCustomGrid::FixedHeight() const {
  int h = 0;
  for (int r = 0; r < fixedRows_; ++r) h += RowHeights(r) + gridLineWidth_;
  return h;
}

// Fixed columns, then the scrollable ones from leftCol_ to the end, including columns past the
// client edge; callers stop by measuring. Columns between the fixed ones and leftCol_ are skipped
// because they are scrolled out.
std::vector<int> TCustomGrid::ShownCols() const {
  std::vector<int> v;
  for (int c = 0; c < fixedCols_; ++c) v.push_back(c);
  for (int c = leftCol_; c < colCount_; ++c) v.push_back(c);
  return v;
}

std::vector<int> TCustomGrid::ShownRows() const {
  std::vector<int> v;
  for (int r = 0; r < fixedRows_; ++r) v.push_back(r);
  for (int r = topRow_; r < rowCount_; ++r) v.push_back(r);
  return v;
}

// Counts only rows that fit whole, grid line included, and never returns less than 1. For example,
// 100 client pixels, 25 fixed and rows of 24 plus 1 line give 3.
int TCustomGrid::VisibleRowCount() {
  int h = ClientHeight() - FixedHeight();
  int n = 0;
  for (int r = topRow_; r < rowCount_; ++r) {
    h -= RowHeights(r) + gridLineWidth_;
    if (h < 0) break;
    ++n;
  }
  return std::max(n, 1);
}

int TCustomGrid::VisibleColCount() {
  int w = ClientWidth() - FixedWidth();
  int n = 0;
  for (int c = leftCol_; c < colCount_; ++c) {
    w -= ColWidths(c) + gridLineWidth_;
    if (w < 0) break;
    ++n;
  }
  return std::max(n, 1);
}

// A scrolled-out cell gets an empty rectangle; a cell past the client edge still gets its true
// coordinates.
RECT TCustomGrid::CellRect(int c, int r) {
  RECT empty{0, 0, 0, 0};
  if (c < 0 || c >= colCount_ || r < 0 || r >= rowCount_) return empty;
  if (r >= fixedRows_ && r < topRow_) return empty;
  if (c >= fixedCols_ && c < leftCol_) return empty;
  // Offsets add up the cells shown before this one, each with its grid line.
  int x = 0;
  for (int i : ShownCols()) {
    if (i == c) break;
    x += ColWidths(i) + gridLineWidth_;
  }
  int y = 0;
  for (int i : ShownRows()) {
    if (i == r) break;
    y += RowHeights(i) + gridLineWidth_;
  }
  return RECT{x, y, x + ColWidths(c), y + RowHeights(r)};
}

// A hit on a grid line belongs to the cell to its left or above it. Either index stays -1 when the
// point lies past the last shown cell.
bool TCustomGrid::MouseToCell(int x, int y, int& c, int& r) {
  c = r = -1;
  int cx = 0;
  for (int i : ShownCols()) {
    int w = ColWidths(i) + gridLineWidth_;
    if (x >= cx && x < cx + w) {
      c = i;
      break;
    }
    cx += w;
  }
  int cy = 0;
  for (int i : ShownRows()) {
    int h = RowHeights(i) + gridLineWidth_;
    if (y >= cy && y < cy + h) {
      r = i;
      break;
    }
    cy += h;
  }
  return c >= 0 && r >= 0;
}

void TCustomGrid::InvalidateCell(int c, int r) {
  if (!HandleAllocated()) return;
  RECT rc = CellRect(c, r);
  // Grown by the line width so the lines around the cell are repainted too; the background is not
  // erased, since Paint fills every pixel itself.
  InflateRect(&rc, gridLineWidth_, gridLineWidth_);
  InvalidateRect(Handle(), &rc, FALSE);
}

// Returns the leftmost column from which columns up to last all fit beside the fixed ones. For
// example, with 300 pixels, 65 fixed and columns of 64 plus 1, room starts at 170, takes two more
// columns and stops at 40, so the run starts two columns before last.
int TCustomGrid::FirstColShowing(int last) {
  int room = ClientWidth() - FixedWidth() - (ColWidths(last) + gridLineWidth_);
  int c = last;
  while (c > fixedCols_ && room - (ColWidths(c - 1) + gridLineWidth_) >= 0) {
    --c;
    room -= ColWidths(c) + gridLineWidth_;
  }
  return std::max(c, fixedCols_);
}

// The largest useful leftCol_: any further right and the last column would no longer be fully
// visible.
int TCustomGrid::LastLeftCol() { return FirstColShowing(colCount_ - 1); }

// Positions count from the first scrollable row or column. When everything fits, the range stays
// all zero, which removes the bar.
void TCustomGrid::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  int scrollable = rowCount_ - fixedRows_;
  int visible = VisibleRowCount();
  if (scrollable > visible) {
    si.nMax = scrollable - 1;
    si.nPage = static_cast<UINT>(visible);
    si.nPos = topRow_ - fixedRows_;
  }
  SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
  SCROLLINFO hi{sizeof hi, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  // The horizontal bar also stays while the grid is scrolled, so the user can scroll back even
  // after columns have grown to fit.
  if (LastLeftCol() > fixedCols_ || leftCol_ > fixedCols_) {
    hi.nMax = colCount_ - fixedCols_ - 1;
    hi.nPage = static_cast<UINT>(VisibleColCount());
    hi.nPos = leftCol_ - fixedCols_;
  }
  SetScrollInfo(Handle(), SB_HORZ, &hi, TRUE);
}

// The top row is clamped so the last row cannot scroll above the bottom of the view.
void TCustomGrid::SetTopRow(int r) {
  int last = std::max(fixedRows_, rowCount_ - VisibleRowCount());
  r = std::clamp(r, fixedRows_, last);
  if (r == topRow_) return;
  topRow_ = r;
  UpdateScrollBar();
  Invalidate();
  TopLeftChanged();
  UpdateEdit();
}

void TCustomGrid::SetLeftCol(int c) {
  c = std::clamp(c, fixedCols_, std::max(fixedCols_, LastLeftCol()));
  if (c == leftCol_) return;
  leftCol_ = c;
  UpdateScrollBar();
  Invalidate();
  TopLeftChanged();
  UpdateEdit();
}

// Fixed cells never scroll. A row below the view becomes the last visible one, and a column right
// of the view becomes the rightmost one that fits.
void TCustomGrid::ScrollInView(int c, int r) {
  if (r >= fixedRows_) {
    if (r < topRow_) {
      SetTopRow(r);
    } else {
      int visible = VisibleRowCount();
      if (r >= topRow_ + visible) SetTopRow(r - visible + 1);
    }
  }
  if (c >= fixedCols_) {
    if (c < leftCol_) {
      SetLeftCol(c);
    } else if (c >= leftCol_ + VisibleColCount()) {
      SetLeftCol(FirstColShowing(c));
    }
  }
}

void TCustomGrid::FocusCell(int c, int r) {
  // Clamping into the scrollable area means a fixed cell can never become current.
  c = std::clamp(c, fixedCols_, colCount_ - 1);
  r = std::clamp(r, fixedRows_, rowCount_ - 1);
  // Re-focusing the current cell still scrolls it into view and repositions the editor.
  if (c == col_ && r == row_) {
    ScrollInView(c, r);
    UpdateEdit();
    return;
  }
  // SelectCell can veto the move, in which case nothing changes.
  if (!SelectCell(c, r)) return;
  InvalidateCell(col_, row_);
  col_ = c;
  row_ = r;
  ScrollInView(c, r);
  InvalidateCell(col_, row_);
  UpdateEdit();
}

// Drag-move of a scrollable column: the width travels with it, and ColumnMoved lets subclasses
// move their data the same way.
void TCustomGrid::MoveColumn(int from, int to) {
  if (from < fixedCols_ || to < fixedCols_ || from >= colCount_ || to >= colCount_ || from == to) return;
  int w = colWidths_[static_cast<size_t>(from)];
  colWidths_.erase(colWidths_.begin() + from);
  colWidths_.insert(colWidths_.begin() + to, w);
  ColumnMoved(from, to);
  // col_ follows the same content. For example, moving 2 to 5 with col_ 4 shifts the current
  // column left to 3.
  if (col_ == from)
    col_ = to;
  else if (from < col_ && to >= col_)
    --col_;
  else if (from > col_ && to <= col_)
    ++col_;
  // Forces the editor to reload, since different data now sits under it.
  placedCol_ = -1;
  Invalidate();
  UpdateEdit();
}

// Mirror of MoveColumn for rows, including how row_ follows its content.
void TCustomGrid::MoveRow(int from, int to) {
  if (from < fixedRows_ || to < fixedRows_ || from >= rowCount_ || to >= rowCount_ || from == to) return;
  int h = rowHeights_[static_cast<size_t>(from)];
  rowHeights_.erase(rowHeights_.begin() + from);
  rowHeights_.insert(rowHeights_.begin() + to, h);
  RowMoved(from, to);
  if (row_ == from)
    row_ = to;
  else if (from < row_ && to >= row_)
    --row_;
  else if (from > row_ && to <= row_)
    ++row_;
  placedRow_ = -1;
  Invalidate();
  UpdateEdit();
}

// The editor shows only when editing is allowed, requested or always on, the current cell is
// scrollable, and the control is not being torn down.
bool TCustomGrid::CanEditShow() {
  return options_.Contains(goEditing) && (editorMode_ || options_.Contains(goAlwaysShowEditor)) && row_ >= fixedRows_ &&
         col_ >= fixedCols_ && !ComponentState().Contains(csDestroying);
}

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

// Requests are ignored while editing is off; this is the single switch the keys, typing and clicks
// use.
void TCustomGrid::SetEditorMode(bool on) {
  if (on && !options_.Contains(goEditing)) return;
  editorMode_ = on;
  UpdateEdit();
}

// Keeps the editor's visibility, position and text in line with the current cell. Almost every
// change of layout or position ends by calling this.
void TCustomGrid::UpdateEdit() {
  if (Destroying()) return;
  if (!CanEditShow()) {
    if (editor_) editor_->HideEdit();
    placedCol_ = placedRow_ = -1;
    return;
  }
  // Created on first need and parented to the grid.
  if (!editor_) {
    editor_ = CreateEditor();
    editor_->SetParent(this);
  }
  RECT r = CellRect(col_, row_);
  // A scrolled-out cell has an empty rectangle, so the editor hides instead of sitting at a wrong
  // place.
  if (r.right <= r.left || r.bottom <= r.top || !HandleAllocated()) {
    editor_->HideEdit();
    placedCol_ = placedRow_ = -1;
    return;
  }
  // Text is reloaded only when the editor appears or the cell changes, so resizing or scrolling
  // keeps any text being typed.
  bool moved = !editor_->EditVisible() || placedCol_ != col_ || placedRow_ != row_;
  bool hadFocus = editor_->HandleAllocated() && editor_->Focused();
  if (moved) editor_->UpdateContents();
  editor_->Move(r);
  placedCol_ = col_;
  placedRow_ = row_;
  // Moving to another cell hands the focus to the editor anew, as a click would.
  if (moved && (hadFocus || Focused())) {
    if (hadFocus)
      ::SetFocus(Handle());
    else
      editor_->SetFocus();
  }
}

// Scroll bars first, because their appearance changes the client area that the editor placement
// depends on.
void TCustomGrid::Resize() {
  UpdateScrollBar();
  TCustomControl::Resize();
  UpdateEdit();
}

// Walks the shown rows and columns, drawing each cell with its lines on the right and below, and
// stops at the client edge. The strips right of the last column and below the last row are filled
// with the grid colour.
void TCustomGrid::Paint() {
  TCanvas* cv = Canvas();
  RECT client = ClientRect();
  HDC dc = cv->Handle();
  bool focused = Focused();
  bool editing = editor_ && editor_->EditVisible();
  std::vector<int> cols = ShownCols();
  int y = 0;
  for (int r : ShownRows()) {
    if (y >= client.bottom) break;
    int h = RowHeights(r);
    int x = 0;
    for (int c : cols) {
      if (x >= client.right) break;
      int w = ColWidths(c);
      RECT cell{x, y, x + w, y + h};
      // A cell is fixed if either its row or its column is fixed, so captions cross at the corner.
      bool fixed = c < fixedCols_ || r < fixedRows_;
      TGridDrawState st;
      if (fixed) st << gdFixed;
      bool current = c == col_ && r == row_;
      // The current cell shows as focused while the grid or its editor has focus, and as selected
      // unless the editor covers it.
      if (current && !fixed) {
        if (focused || editing) st << gdFocused;
        if (!editing || options_.Contains(goDrawFocusSelected)) st << gdSelected;
      }
      RECT clip;
      if (RectVisible(dc, &cell) && IntersectRect(&clip, &cell, &client)) {
        // The highlight colour is used only while the grid itself has focus; otherwise a selected
        // cell keeps the normal colour.
        cv->Brush()->SetColor(fixed ? fixedColor_ : st.Contains(gdSelected) && focused ? clHighlight : Color());
        // Copied on every cell because DrawCell handlers may change the canvas's font; Assign
        // skips the work when nothing differs.
        cv->Font()->Assign(*Font());
        if (st.Contains(gdSelected) && focused && !fixed) cv->Font()->SetColor(clHighlightText);
        if (defaultDrawing_) cv->FillRect(cell);
        // The cell draws with the canvas's own objects, clipped to itself.
        cv->Refresh();
        {
          // RestoreDC puts back whatever was selected when the DC was saved, so the canvas's
          // record of selected objects is cleared before the save and again after the restore.
          TSavedDC saved(dc);
          IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
          auto refresh = OnScopeExit([cv] { cv->Refresh(); });
          DrawCell(c, r, cell, st);
        }
        if (defaultDrawing_ && fixed && Ctl3D()) {
          RECT e = cell;
          DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
        }
        if (defaultDrawing_ && st.Contains(gdFocused) && !editing && focused) {
          RECT f = cell;
          DrawFocusRect(dc, &f);
        }
      }
      // The grid lines right of and below the cell.
      bool vert = fixed ? options_.Contains(goFixedVertLine) : options_.Contains(goVertLine);
      bool horz = fixed ? options_.Contains(goFixedHorzLine) : options_.Contains(goHorzLine);
      cv->Brush()->SetColor(fixed ? clBtnShadow : clSilver);
      // The vertical line runs one line width past the bottom so the corner square where the lines
      // cross is covered.
      RECT vl{cell.right, cell.top, cell.right + gridLineWidth_, cell.bottom + gridLineWidth_};
      RECT hl{cell.left, cell.bottom, cell.right + gridLineWidth_, cell.bottom + gridLineWidth_};
      if (!vert) cv->Brush()->SetColor(Color());
      cv->FillRect(vl);
      cv->Brush()->SetColor(horz ? (fixed ? clBtnShadow : clSilver) : Color());
      cv->FillRect(hl);
      x += w + gridLineWidth_;
    }
    if (x < client.right) {
      cv->Brush()->SetColor(Color());
      cv->FillRect(RECT{x, y, client.right, y + h + gridLineWidth_});
    }
    y += h + gridLineWidth_;
  }
  if (y < client.bottom) {
    cv->Brush()->SetColor(Color());
    cv->FillRect(RECT{0, y, client.right, client.bottom});
  }
}

// Tab is consumed except at the very last cell (the very first for Shift+Tab), so at the ends it
// moves to the next control.
bool TCustomGrid::TakesTab(bool backwards) const {
  if (!options_.Contains(goTabs)) return false;
  if (backwards) return col_ > fixedCols_ || row_ > fixedRows_;
  return col_ < colCount_ - 1 || row_ < rowCount_ - 1;
}

// Keys this grid uses are zeroed at the end; those it does not use return early and stay live for
// other handlers.
void TCustomGrid::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  if (key == 0) return;
  bool editing = editor_ && editor_->EditVisible();
  // One page is the number of whole rows currently visible.
  int page = VisibleRowCount();
  switch (key) {
    case VK_UP: FocusCell(col_, row_ - 1); break;
    case VK_DOWN: FocusCell(col_, row_ + 1); break;
    case VK_PRIOR: FocusCell(col_, row_ - page); break;
    case VK_NEXT: FocusCell(col_, row_ + page); break;
    // While the editor is shown, horizontal keys are left to it for caret movement.
    case VK_LEFT:
      if (editing) return;
      FocusCell(col_ - 1, row_);
      break;
    case VK_RIGHT:
      if (editing) return;
      FocusCell(col_ + 1, row_);
      break;
    case VK_HOME:
      if (shift.Contains(ssCtrl))
        FocusCell(col_, fixedRows_);
      else if (!editing)
        FocusCell(fixedCols_, row_);
      else
        return;
      break;
    case VK_END:
      if (shift.Contains(ssCtrl))
        FocusCell(col_, rowCount_ - 1);
      else if (!editing)
        FocusCell(colCount_ - 1, row_);
      else
        return;
      break;
    case VK_TAB:
      // At the last cell (the first, backwards) Tab goes on to the form's next control.
      if (!TakesTab(shift.Contains(ssShift))) return;
      if (shift.Contains(ssShift)) {
        if (col_ > fixedCols_)
          FocusCell(col_ - 1, row_);
        else if (row_ > fixedRows_)
          FocusCell(colCount_ - 1, row_ - 1);
      } else {
        if (col_ < colCount_ - 1)
          FocusCell(col_ + 1, row_);
        else if (row_ < rowCount_ - 1)
          FocusCell(fixedCols_, row_ + 1);
      }
      break;
    case VK_F2: SetEditorMode(true); break;
    // Any other key is not handled here.
    default: return;
  }
  key = 0;
}

// Printable characters, including those at 128 and above because of the unsigned cast, open the
// editor with that character as its whole text and the caret after it.
void TCustomGrid::KeyPress(char& key) {
  TCustomControl::KeyPress(key);
  if (static_cast<unsigned char>(key) < 32 || !options_.Contains(goEditing)) return;
  // Typing on the grid starts editing the current cell with that character.
  SetEditorMode(true);
  if (editor_ && editor_->EditVisible()) {
    editor_->SetFocus();
    editor_->SetText(AnsiString(1, key));
    editor_->SetSelStart(1);
    key = 0;
  }
}

// Sizing starts within a few pixels of a grid line, on the fixed captions only, so
// that a click in the cells always means the cell.
constexpr int kSizingZone = 3;

// Hit test for column resizing: it works only inside the fixed rows, and matches when x is within
// 2 pixels of a column's right edge. For example, with widths of 64 and 1-pixel lines the first
// edges are 64 and 129, so x = 65 picks column 0. The walk stops once it is past x.
int TCustomGrid::SizingColAt(int x, int y) {
  if (!options_.Contains(goColSizing) || y < 0 || y >= FixedHeight()) return -1;
  int cx = 0;
  for (int c : ShownCols()) {
    cx += ColWidths(c);
    if (std::abs(x - cx) < kSizingZone) return c;
    cx += gridLineWidth_;
    if (cx > x + kSizingZone) break;
  }
  return -1;
}

// Same hit test for rows, working only inside the fixed columns.
int TCustomGrid::SizingRowAt(int x, int y) {
  if (!options_.Contains(goRowSizing) || x < 0 || x >= FixedWidth()) return -1;
  int cy = 0;
  for (int r : ShownRows()) {
    cy += RowHeights(r);
    if (std::abs(y - cy) < kSizingZone) return r;
    cy += gridLineWidth_;
    if (cy > y + kSizingZone) break;
  }
  return -1;
}

// Column sizing is tested first, then row sizing, then cells. A click on the current cell starts
// editing, a click on another scrollable cell moves there, and a click on a fixed caption starts a
// drag-move.
void TCustomGrid::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft) {
    int c, r;
    int sizeCol = SizingColAt(x, y), sizeRow = sizeCol < 0 ? SizingRowAt(x, y) : -1;
    if (sizeCol >= 0) {
      state_ = gsColSizing;
      stateIndex_ = sizeCol;
      stateOrigin_ = x;
      stateStartSize_ = ColWidths(sizeCol);
    } else if (sizeRow >= 0) {
      state_ = gsRowSizing;
      stateIndex_ = sizeRow;
      stateOrigin_ = y;
      stateStartSize_ = RowHeights(sizeRow);
    } else if (MouseToCell(x, y, c, r)) {
      if (c >= fixedCols_ && r >= fixedRows_) {
        if (c == col_ && r == row_ && options_.Contains(goEditing))
          SetEditorMode(true);
        else
          FocusCell(c, r);
        // Takes focus straight away so a single click is enough to start typing.
        if (editor_ && editor_->EditVisible() && CanFocus()) editor_->SetFocus();
      } else if (r < fixedRows_ && c >= fixedCols_ && options_.Contains(goColMoving)) {
        state_ = gsColMoving;
        stateIndex_ = c;
      } else if (c < fixedCols_ && r >= fixedRows_ && options_.Contains(goRowMoving)) {
        state_ = gsRowMoving;
        stateIndex_ = r;
      }
    }
  }
  TCustomControl::MouseDown(b, s, x, y);
}

// While resizing, size follows the pointer from where the drag began, at least 1 pixel. For
// example, a 64-pixel column dragged 10 pixels left becomes 54.
void TCustomGrid::MouseMove(TShiftState s, int x, int y) {
  if (state_ == gsColSizing)
    SetColWidths(stateIndex_, std::max(1, stateStartSize_ + x - stateOrigin_));
  else if (state_ == gsRowSizing)
    SetRowHeights(stateIndex_, std::max(1, stateStartSize_ + y - stateOrigin_));
  TCustomControl::MouseMove(s, x, y);
}

// Ends any sizing or moving. A move drops the column or row onto the cell under the pointer;
// releasing outside every cell cancels it.
void TCustomGrid::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft && state_ != gsNormal) {
    TGridState st = state_;
    state_ = gsNormal;
    int c, r;
    if (MouseToCell(x, y, c, r)) {
      if (st == gsColMoving)
        MoveColumn(stateIndex_, c);
      else if (st == gsRowMoving)
        MoveRow(stateIndex_, r);
    }
    stateIndex_ = -1;
  }
  TCustomControl::MouseUp(b, s, x, y);
}

void TCustomGrid::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (TakesTab(GetKeyState(VK_SHIFT) < 0)) m.Result |= DLGC_WANTTAB;
      return;
    case WM_SETCURSOR:
      // Only for the grid's own client area: the split cursor shows while sizing, or while
      // hovering over a sizing zone when nothing else is in progress.
      if (reinterpret_cast<HWND>(m.WParam) == Handle() && LOWORD(m.LParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        bool cols = state_ == gsColSizing || (state_ == gsNormal && SizingColAt(p.x, p.y) >= 0);
        bool rows = state_ == gsRowSizing || (state_ == gsNormal && !cols && SizingRowAt(p.x, p.y) >= 0);
        if (cols || rows) {
          ::SetCursor(Screen->Cursors(cols ? crHSplit : crVSplit));
          m.Result = TRUE;
          return;
        }
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      bool vert = m.Msg == WM_VSCROLL;
      SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
      GetScrollInfo(Handle(), vert ? SB_VERT : SB_HORZ, &si);
      // The same code serves both bars, working on the first shown scrollable index; SetTopRow and
      // SetLeftCol clamp whatever results.
      int first = vert ? topRow_ : leftCol_, fixed = vert ? fixedRows_ : fixedCols_;
      int page = vert ? VisibleRowCount() : VisibleColCount(), count = vert ? rowCount_ : colCount_;
      switch (LOWORD(m.WParam)) {
        case SB_LINEUP: --first; break;
        case SB_LINEDOWN: ++first; break;
        case SB_PAGEUP: first -= page; break;
        case SB_PAGEDOWN: first += page; break;
        case SB_THUMBTRACK:
        // Thumb positions count from the first scrollable item. For example, position 5 with 1
        // fixed row gives row 6.
        case SB_THUMBPOSITION: first = fixed + si.nTrackPos; break;
        case SB_TOP: first = fixed; break;
        // Deliberately too large; the clamp in the setter turns it into the last valid position.
        case SB_BOTTOM: first = count; break;
      }
      if (vert)
        SetTopRow(first);
      else
        SetLeftCol(first);
      m.Result = 0;
      return;
    }
    case WM_MOUSEWHEEL:
      // Three rows per wheel notch: a delta of -240 is two notches down, so the top row moves 6
      // rows down.
      SetTopRow(topRow_ - GET_WHEEL_DELTA_WPARAM(m.WParam) / WHEEL_DELTA * 3);
      m.Result = 0;
      return;
    // Drops any sizing or moving in progress, then lets the base class handle the message.
    case WM_CANCELMODE: state_ = gsNormal; break;
    case WM_SETFOCUS:
      TCustomControl::WndProc(m);
      // Focus passes straight on to a visible editor; otherwise the current cell is repainted to
      // show the focus.
      if (editor_ && editor_->EditVisible() && editor_->CanFocus())
        editor_->SetFocus();
      else
        InvalidateCell(col_, row_);
      return;
    case WM_KILLFOCUS:
      TCustomControl::WndProc(m);
      InvalidateCell(col_, row_);
      return;
    case WM_SIZE:
      // The client area also changes when a scroll bar comes or goes.
      TCustomControl::WndProc(m);
      if (!Destroying()) Resize();
      return;
  }
  TCustomControl::WndProc(m);
}

// Scroll bars and editor placement need a window handle, so both are redone once it exists.
void TCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollBar();
  UpdateEdit();
}

// ---- draw grid ---------------------------------------------------------------------

void TDrawGrid::DrawCell(int c, int r, const RECT& rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(this, c, r, rect, state);
}

// Selection is allowed unless a handler clears can.
bool TDrawGrid::SelectCell(int c, int r) {
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, c, r, can);
  return can;
}

// Empty text when no handler supplies any.
AnsiString TDrawGrid::GetEditText(int c, int r) {
  AnsiString v;
  if (OnGetEditText) OnGetEditText(this, c, r, v);
  return v;
}

void TDrawGrid::SetEditText(int c, int r, const AnsiString& text) {
  if (OnSetEditText) OnSetEditText(this, c, r, text);
}

// ---- string grid -------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) { SizeChanged(0, 0); }

// Resizing keeps the strings of surviving cells; new cells are empty. The constructor calls this
// itself because the base constructor sets the counts without calling SizeChanged.
void TStringGrid::SizeChanged(int, int) {
  cells_.resize(static_cast<size_t>(RowCount()));
  for (auto& row : cells_) row.resize(static_cast<size_t>(ColCount()));
}

AnsiString TStringGrid::Cells(int c, int r) const {
  // An out-of-range cell reads as an empty string.
  if (r < 0 || r >= static_cast<int>(cells_.size()) || c < 0 || c >= static_cast<int>(cells_[r].size())) return {};
  return cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

void TStringGrid::SetCells(int c, int r, const AnsiString& s) {
  if (r < 0 || r >= RowCount() || c < 0 || c >= ColCount()) return;
  cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] = s;
  InvalidateCell(c, r);
  // The editor is reloaded only when it shows this cell and holds different text, so writing back
  // the text it already has does not reset it.
  if (c == Col() && r == Row() && InplaceEditor() && InplaceEditor()->EditVisible() && InplaceEditor()->Text() != s)
    InplaceEditor()->UpdateContents();
}

// A handler replaces the default drawing completely; otherwise the text is inset 2 pixels and
// clipped to the cell.
void TStringGrid::DrawCell(int c, int r, const RECT& rect, TGridDrawState state) {
  if (OnDrawCell) {
    TDrawGrid::DrawCell(c, r, rect, state);
    return;
  }
  GridCanvas()->TextRect(rect, rect.left + 2, rect.top + 2, Cells(c, r));
}

// Moves the strings the same way MoveColumn moved the widths, so text stays with its column.
void TStringGrid::ColumnMoved(int from, int to) {
  for (auto& row : cells_) {
    AnsiString moved = std::move(row[static_cast<size_t>(from)]);
    row.erase(row.begin() + from);
    row.insert(row.begin() + to, std::move(moved));
  }
}

void TStringGrid::RowMoved(int from, int to) {
  auto moved = std::move(cells_[static_cast<size_t>(from)]);
  cells_.erase(cells_.begin() + from);
  cells_.insert(cells_.begin() + to, std::move(moved));
}

// Starts from the stored text, which a handler may then change.
AnsiString TStringGrid::GetEditText(int c, int r) {
  AnsiString v = Cells(c, r);
  if (OnGetEditText) OnGetEditText(this, c, r, v);
  return v;
}

// Stores the text and repaints the cell before the handler is told of it.
void TStringGrid::SetEditText(int c, int r, const AnsiString& text) {
  if (r >= 0 && r < RowCount() && c >= 0 && c < ColCount()) {
    cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] = text;
    InvalidateCell(c, r);
  }
  TDrawGrid::SetEditText(c, r, text);
}

}  // namespace vx
