/*
 * Wraps two common controls: a tab control and a status bar. TTabStrings routes each caption
 * operation either to the tab window's messages, while the window exists, or to TTabControl's
 * saved_ list; CreateWnd moves the saved captions and selection into the window and DestroyWnd
 * copies them back. Panel changes call TStatusBar::UpdatePanels, which recomputes the part edges
 * from each panel's width and text and resends every text; it does nothing until the window
 * exists, so CreateWnd calls it once the handle is made. Both constructors register the control
 * classes through InitCommonControlClasses.
 */
#include "framework/win/ComCtrls.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/core/SysUtils.h"
#include "framework/win/Forms.h"
#include "framework/win/GdiScoped.h"

namespace vx {

void InitCommonControlClasses() {
  // The function-local static runs the registration once, however many controls are built.
  static bool done = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    return true;
  }();
  (void)done;
}

VX_PUBLISH(TTabControl, TWinControl) {
  P.Int("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Object("Tabs", &TTabControl::Tabs);
}

// ---- TTabControl -------------------------------------------------------------------

// The tab captions: the window's items while it exists.
class TTabStrings : public TStrings {
 public:
  // Keeps a pointer to its control without owning it; the control owns this list through tabs_.
  explicit TTabStrings(TTabControl* t) : tabs_(t) {}
  const char* ClassName() const override { return "TTabStrings"; }

 protected:
  // Every member below picks its store by this test, so the same calls work before and after the
  // window exists.
  bool Live() const { return tabs_->HandleAllocated(); }
  HWND H() const { return const_cast<TTabControl*>(tabs_)->Handle(); }
  // The index is checked against GetCount, which also follows Live, so it matches whichever store
  // answers.
  AnsiString Get(int i) const override {
    if (i < 0 || i >= GetCount()) IndexError(i);
    if (!Live()) return tabs_->saved_[i].first;
    char buf[256] = {0};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    // The caption is read into this 256-byte buffer, so its length is bounded by that size.
    item.cchTextMax = sizeof buf;
    SendMessageA(H(), TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
    return buf;
  }
  TObject* GetObject(int i) const override {
    if (i < 0 || i >= GetCount()) IndexError(i);
    if (!Live()) return tabs_->saved_[i].second;
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    SendMessageA(H(), TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
    // The object rides in the tab item's lParam, as PutObject and InsertItem store it.
    return reinterpret_cast<TObject*>(item.lParam);
  }
  void PutObject(int i, TObject* o) override {
    if (i < 0 || i >= GetCount()) IndexError(i);
    if (!Live()) {
      tabs_->saved_[i].second = o;
      return;
    }
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    item.lParam = reinterpret_cast<LPARAM>(o);
    SendMessageA(H(), TCM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  void Put(int i, const AnsiString& s) override {
    if (i < 0 || i >= GetCount()) IndexError(i);
    if (!Live()) {
      tabs_->saved_[i].first = s;
      return;
    }
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(s.c_str());
    SendMessageA(H(), TCM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
    // A shorter caption narrows its tab and moves the ones after it; the control repaints
    // only the new tab, so the end of the old caption would stay drawn beside it.
    InvalidateRect(H(), nullptr, TRUE);
    // A new caption width can change the rows and the room left for the page, hence the realign.
    tabs_->TabsChanged();
  }
  int GetCount() const override {
    return Live() ? static_cast<int>(SendMessageA(H(), TCM_GETITEMCOUNT, 0, 0))
                  : static_cast<int>(tabs_->saved_.size());
  }
  void InsertItem(int i, const AnsiString& s, TObject* o) override {
    if (!Live()) {
      // Without a window only saved_ changes; there is nothing to realign or repaint.
      tabs_->saved_.insert(tabs_->saved_.begin() + i, {s, o});
      return;
    }
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(s.c_str());
    item.lParam = reinterpret_cast<LPARAM>(o);
    SendMessageA(H(), TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    tabs_->TabsChanged();
  }
  void DeleteItem(int i) override {
    if (!Live()) {
      tabs_->saved_.erase(tabs_->saved_.begin() + i);
      return;
    }
    SendMessageA(H(), TCM_DELETEITEM, i, 0);
    tabs_->TabsChanged();
  }
  void ClearItems() override {
    if (!Live()) {
      tabs_->saved_.clear();
      return;
    }
    SendMessageA(H(), TCM_DELETEALLITEMS, 0, 0);
    tabs_->TabsChanged();
  }

 private:
  TTabControl* tabs_;
};

TTabControl::TTabControl(TComponent* owner) : TWinControl(owner), tabs_(std::make_unique<TTabStrings>(this)) {
  InitCommonControlClasses();
  StoreBounds(0, 0, 289, 193);
  SetTabStop(true);
  // The control takes child controls, which AdjustClientRect places inside the page area.
  controlStyle_ = TControlStyle{csAcceptsControls, csDoubleClicks};
}

TTabControl::~TTabControl() = default;

void TTabControl::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, WC_TABCONTROLA);
  p.Style |= WS_CLIPCHILDREN | (multiLine_ ? TCS_MULTILINE : 0);
}

void TTabControl::CreateWnd() {
  // Moving the saved captions out first leaves saved_ empty; once the base class has made the
  // window, InsertObject goes to it, and two saved tabs come back at 0 and 1.
  auto items = std::move(saved_);
  saved_.clear();
  TWinControl::CreateWnd();
  for (size_t i = 0; i < items.size(); ++i) tabs_->InsertObject(static_cast<int>(i), items[i].first, items[i].second);
  // A value of -1 stands for no selection and is not sent.
  if (tabIndex_ >= 0) SendMessageA(Handle(), TCM_SETCURSEL, tabIndex_, 0);
  Realign();
}

void TTabControl::DestroyWnd() {
  // The selection and captions are read while the window still exists; after the base call Live is
  // false and reads would go to saved_.
  tabIndex_ = TabIndex();
  std::vector<std::pair<AnsiString, TObject*>> items;
  for (int i = 0; i < tabs_->Count(); ++i) items.emplace_back(tabs_->Strings(i), tabs_->Objects(i));
  TWinControl::DestroyWnd();
  saved_ = std::move(items);
}

int TTabControl::TabIndex() {
  // With a window the selection comes from it; otherwise from the value kept by SetTabIndex,
  // TCN_SELCHANGE or DestroyWnd.
  return HandleAllocated() ? static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0)) : tabIndex_;
}

void TTabControl::SetTabIndex(int i) {
  tabIndex_ = i;
  if (!HandleAllocated()) return;
  SendMessageA(Handle(), TCM_SETCURSEL, i, 0);
  RepaintScrollArrows();
}

// Moves the selection to the next or previous tab, wrapping: with 3 tabs, forward from 2 gives
// (2+1)%3 = 0 and backward from 0 gives (0+2)%3 = 2. No selection counts as tab 0.
bool TTabControl::SelectNextPage(bool forward) {
  const int n = tabs_->Count();
  if (n < 2 || !HandleAllocated()) return false;
  const int i = std::max(0, TabIndex());
  NMHDR h{Handle(), static_cast<UINT_PTR>(GetDlgCtrlID(Handle())), static_cast<UINT>(TCN_SELCHANGING)};
  // The change notices go through this control's own WndProc as the window would send them; when
  // OnChanging refuses, the selection stays and true is still returned.
  if (Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&h)) != 0) return true;
  SetTabIndex((i + (forward ? 1 : n - 1)) % n);
  h.code = static_cast<UINT>(TCN_SELCHANGE);
  // This runs the TCN_SELCHANGE branch, which keeps tabIndex_ in step and calls OnChange.
  Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&h));
  return true;
}

void TTabControl::TabsChanged() {
  Realign();
  RepaintScrollArrows();
}

// Tabs that do not fit in one row get the control's scroll arrows, made and placed as the
// row changes but left unpainted: the screen kept showing the end of a tab caption there.
void TTabControl::RepaintScrollArrows() {
  if (!HandleAllocated()) return;
  // The arrows are the tab window's up-down child, found by class.
  if (HWND arrows = FindWindowExA(Handle(), nullptr, UPDOWN_CLASSA, nullptr))
    if (IsWindowVisible(arrows)) RedrawWindow(arrows, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

RECT TTabControl::DisplayRect() {
  RECT r = ClientRect();
  // FALSE asks for the page area inside the tabs; without a window the whole client rectangle is
  // returned.
  if (HandleAllocated()) SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

void TTabControl::AdjustClientRect(RECT& r) { r = DisplayRect(); }

void TTabControl::WndProc(TMessage& m) {
  if (m.Msg == CN_NOTIFY) {
    auto* n = reinterpret_cast<NMHDR*>(m.LParam);
    if (n->code == TCN_SELCHANGING) {
      bool allow = true;
      if (OnChanging) OnChanging(this, allow);
      // TRUE as the result stops the window from changing its selection.
      m.Result = allow ? FALSE : TRUE;
      return;
    }
    if (n->code == TCN_SELCHANGE) {
      tabIndex_ = TabIndex();
      RepaintScrollArrows();
      if (OnChange) OnChange(this);
      return;
    }
  }
  TWinControl::WndProc(m);
  // Both run after the base handling, so the window has already resized or scrolled its tabs.
  if (m.Msg == WM_SIZE) TabsChanged();
  if (m.Msg == WM_HSCROLL) RepaintScrollArrows();
}

// ---- TStatusBar --------------------------------------------------------------------

// The status window centres text after one tab and right-aligns it after two.
static AnsiString PanelText(const TStatusPanel* p) {
  // A right-justified "Ready" becomes "\t\tReady".
  return (p->Alignment() == taCenter ? "\t" : p->Alignment() == taRightJustify ? "\t\t" : "") + p->Text();
}

void TStatusPanel::SetText(const AnsiString& t) {
  if (t == text_) return;
  // The width is taken with the old text so a change in width can be detected below.
  int before = bar_->PanelWidth(Index());
  text_ = t;
  if (!bar_->HandleAllocated() || bar_->SimplePanel()) return;
  // A text wider than its panel widens it, so it is never cut off.
  if (bar_->PanelWidth(Index()) != before)
    bar_->UpdatePanels();
  else
    SendMessageA(bar_->Handle(), SB_SETTEXTA, Index(), reinterpret_cast<LPARAM>(PanelText(this).c_str()));
}

void TStatusPanel::SetWidth(int w) {
  width_ = w;
  bar_->UpdatePanels();
}

void TStatusPanel::SetAlignment(TAlignment a) {
  alignment_ = a;
  bar_->UpdatePanels();
}

int TStatusPanel::Index() const {
  // Finds the panel by a linear search of its bar's list; -1 if it is not there.
  auto& v = bar_->Panels()->items_;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<int>(i);
  return -1;
}

TStatusPanel* TStatusPanels::Items(int i) const {
  if (i < 0 || i >= Count()) throw EStringListError(Format("List index out of bounds (%d)", i));
  return items_[i].get();
}

TStatusPanel* TStatusPanels::Add() {
  items_.push_back(std::make_unique<TStatusPanel>(bar_));
  bar_->UpdatePanels();
  return items_.back().get();
}

void TStatusPanels::Delete(int i) {
  // Called only to check the index, so a bad index throws before anything is erased.
  Items(i);
  items_.erase(items_.begin() + i);
  bar_->UpdatePanels();
}

void TStatusPanels::Clear() {
  items_.clear();
  bar_->UpdatePanels();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner), panels_(this) {
  InitCommonControlClasses();
  StoreBounds(0, 0, 200, 19);
  SetAlign(alBottom);
  controlStyle_ = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, STATUSCLASSNAMEA);
  // The window neither sizes nor places itself; the framework's alignment (alBottom) does.
  p.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY | (sizeGrip_ ? SBARS_SIZEGRIP : 0);
}

void TStatusBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdatePanels();
}

void TStatusBar::SetSimplePanel(bool s) {
  simplePanel_ = s;
  UpdatePanels();
}

void TStatusBar::SetSimpleText(const AnsiString& t) {
  simpleText_ = t;
  // 255 is the part the status window shows in simple mode.
  if (HandleAllocated() && simplePanel_) SendMessageA(Handle(), SB_SETTEXTA, 255, reinterpret_cast<LPARAM>(t.c_str()));
}

void TStatusBar::UpdatePanels() {
  if (!HandleAllocated()) return;
  HWND h = Handle();
  SendMessageA(h, SB_SIMPLE, simplePanel_, 0);
  if (simplePanel_) {
    SendMessageA(h, SB_SETTEXTA, 255, reinterpret_cast<LPARAM>(simpleText_.c_str()));
    return;
  }
  // Each edge is the running right edge of its panel; the last is -1, which stretches to the bar's
  // right end. Panels of 50, 80 and 40 with no text give {50, 130, -1}.
  std::vector<int> edges;
  int x = 0;
  for (int i = 0; i < panels_.Count(); ++i) {
    x += std::max(panels_[i]->Width(), TextWidth(panels_[i]->Text()));
    edges.push_back(i == panels_.Count() - 1 ? -1 : x);
  }
  // With no panels the bar still gets one part covering its width.
  if (edges.empty()) edges.push_back(-1);
  SendMessageA(h, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  for (int i = 0; i < panels_.Count(); ++i)
    SendMessageA(h, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(PanelText(panels_[i]).c_str()));
}

int TStatusBar::PanelWidth(int i) {
  // An out-of-range index, such as -1 from Index, gives 0.
  return i >= 0 && i < panels_.Count() ? std::max(panels_[i]->Width(), TextWidth(panels_[i]->Text())) : 0;
}

// The room a panel needs for the text: the text in the bar's font, the borders and the
// margins the status window keeps around it.
int TStatusBar::TextWidth(const AnsiString& text) {
  // Without a window no text is measured, so panels use only their Width until UpdatePanels runs
  // after creation.
  if (text.empty() || !HandleAllocated()) return 0;
  TWindowDC dc(Handle());
  auto font = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
  // The bar's own font is used when it has one, the stock GUI font otherwise.
  TSelected sel(dc, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  int borders[3] = {0, 0, 0};
  SendMessageA(Handle(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  // borders[2] is the width between parts; text 60 pixels wide with a border of 2 needs 60 + 4 + 8
  // = 72.
  return size.cx + 2 * borders[2] + 8;
}

void TStatusBar::WndProc(TMessage& m) {
  TWinControl::WndProc(m);
  if (m.Msg == WM_SIZE) {
    // The last part stretches to the right end, so its edge and the texts are sent again for the
    // new width.
    UpdatePanels();
    // The size grip is drawn at the right edge: where the edge was, the control would
    // leave its marks standing in the last panel.
    InvalidateRect(Handle(), nullptr, TRUE);
  }
}

}  // namespace vx
