/*
 * Implements the control hierarchy: windowless TControl, windowed TWinControl, and the painting
 * bases TGraphicControl and TCustomControl. Window messages enter at ControlWindowProc, which
 * finds the object by handle (or binds the control being created) and calls its WndProc.
 * TWinControl::WndProc routes mouse input to windowless children, reflects child notifications
 * back as CN_ messages, handles keys and paints windowless children over its own output; anything
 * left goes through TControl::WndProc to DefaultHandler and the saved window procedure. Windows
 * are made on demand through HandleNeeded, parent first. The handle table, the control being
 * created, and the capture, mouse-over and drag-source pointers are shared by all controls.
 */
#include "framework/win/Controls.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "framework/core/Scoped.h"
#include "framework/win/GdiScoped.h"
#include "framework/core/SysUtils.h"
#include "framework/win/Forms.h"
#include "framework/win/Menus.h"
#include "framework/win/MsgParams.h"

namespace vx {

namespace {

// Maps every bound window handle to its control. Bind adds an entry and Unbind removes it, and
// FindControl and ControlWindowProc read it.
std::unordered_map<HWND, TWinControl*>& HandleTable() {
  // Never destroyed: forms freed at program end still unbind from it.
  static auto* table = new std::unordered_map<HWND, TWinControl*>;
  return *table;
}

// Needed because the first messages of a window arrive inside CreateWindowExA, before the handle
// is returned and bound. It is cleared as soon as ControlWindowProc uses it.
TWinControl* creatingControl = nullptr;  // bound to the first message of a new window
// Can name a windowless control. The system capture is then held by that control's parent window,
// and RouteMouseToChild sends that window's mouse messages to this control.
TControl* captureControl = nullptr;
TControl* mouseControl = nullptr;  // the control the mouse is over (enter/leave)
// Non-null only while BeginDrag's loop runs. It also keeps a second drag from starting inside the
// first.
TControl* dragSource = nullptr;

}  // namespace

// Registers the named properties, each with its getter and setter, and the named events for
// TControl; the windowed class below adds its own on top of these.
VX_PUBLISH(TControl, TComponent) {
  P.Enum("Align", TypeInfoAlign(), &TControl::Align, &TControl::SetAlign)
      .Int("Color", &TControl::Color, &TControl::SetColor)
      .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled)
      .Object("Font", &TControl::Font)
      .Int("Height", &TControl::Height, &TControl::SetHeight)
      .Int("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext)
      .Str("Hint", &TControl::Hint, &TControl::SetHint)
      .Int("Left", &TControl::Left, &TControl::SetLeft)
      .Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
      .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
      .Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
      .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .Int("Top", &TControl::Top, &TControl::SetTop)
      .Bool("Visible", &TControl::Visible, &TControl::SetVisible)
      .Int("Width", &TControl::Width, &TControl::SetWidth)
      .Method("OnClick")
      .Method("OnDblClick")
      .Method("OnResize");
}
VX_PUBLISH(TWinControl, TControl) {
  P.Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
      .Bool("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D)
      .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
      .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
}
VX_PUBLISH(TGraphicControl, TControl) {}
VX_PUBLISH(TCustomControl, TWinControl) {}

const TTypeInfo* TypeInfoAlign() {
  return EnumTypeInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
}

// Builds the shift state for a mouse message from its wParam key flags. Alt is not among those
// flags, so it is read from GetKeyState, where a negative result means the key is down. For
// example, wParam MK_SHIFT|MK_LBUTTON with Alt held gives {ssShift, ssLeft, ssAlt}.
TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s << ssShift;
  if (keys & MK_CONTROL) s << ssCtrl;
  if (keys & MK_LBUTTON) s << ssLeft;
  if (keys & MK_RBUTTON) s << ssRight;
  if (keys & MK_MBUTTON) s << ssMiddle;
  if (GetKeyState(VK_MENU) < 0) s << ssAlt;
  return s;
}

// Reads the live keyboard state only; mouse buttons never appear in the result.
TShiftState KeyboardShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s << ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s << ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s << ssAlt;
  return s;
}

// Returns the text before the first bar: "Open|Opens a file" gives "Open". A hint with no bar is
// returned whole.
AnsiString GetShortHint(const AnsiString& hint) {
  size_t p = hint.find('|');
  return p == AnsiString::npos ? hint : hint.substr(0, p);
}

// Returns the text after the first bar only: "a|b|c" gives "b|c". A hint without a bar is returned
// whole, so both halves are then the same text.
AnsiString GetLongHint(const AnsiString& hint) {
  size_t p = hint.find('|');
  return p == AnsiString::npos ? hint : hint.substr(p + 1);
}

// Any exception from f goes to Application->HandleException with sender and does not leave this
// call. The drag loop relies on this so that a throwing handler cannot skip its capture release.
void GuardedCall(TObject* sender, const std::function<void()>& f) {
  try {
    f();
  } catch (...) {
    Application->HandleException(sender);
  }
}

// Returns null for a null handle and for any window never bound, such as a window that was not
// made by a control of this framework.
TWinControl* FindControl(HWND h) {
  if (!h) return nullptr;
  auto& t = HandleTable();
  auto it = t.find(h);
  return it == t.end() ? nullptr : it->second;
}

TControl* GetCaptureControl() { return captureControl; }

// Only a window can hold the system capture, so a windowless control has its parent window take
// it. If that window does not exist yet, only the variable is set; null releases the capture.
void SetCaptureControl(TControl* c) {
  captureControl = c;
  if (!c) {
    ReleaseCapture();
    return;
  }
  TWinControl* w = dynamic_cast<TWinControl*>(c);
  if (!w) w = c->Parent();
  if (w && w->HandleAllocated()) SetCapture(w->Handle());
}

// ---- TControl ----------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // A font change made outside an inheritance step (updatingFont_ false) is the control's own
  // font, so it stops following the parent. Every inheriting Assign sets updatingFont_ around the
  // call to keep this flag.
  font_.OnChange = [this](TObject*) {
    if (!updatingFont_) parentFont_ = false;
    FontChanged();
  };
}

TControl::~TControl() = default;

void TControl::BeforeDestruction() {
  // The globals let go of this control whatever path got here: a form or a popup has no
  // parent and is already marked destroying when its windowed base arrives here.
  if (captureControl == this) captureControl = nullptr;
  if (mouseControl == this) mouseControl = nullptr;
  if (dragSource == this) dragSource = nullptr;
  if (Destroying() && !parent_) {
    if (Application) Application->HintMouseLeave(this);
    return;
  }
  TComponent::BeforeDestruction();
  if (Application) Application->HintMouseLeave(this);
  // Must come last: RemoveControl works only while parent_ still points at the parent, because
  // ContainsControl tests exactly that.
  if (parent_) parent_->RemoveControl(this);
}

// The old parent lets go before the new one takes the control; InsertControl is what sets parent_.
// A null p only detaches the control.
void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (p == this) throw EInvalidOperation("A control cannot be its own parent");
  if (parent_) parent_->RemoveControl(this);
  if (p) p->InsertControl(this);
}

// Negative sizes become 0, and unchanged bounds return before any repaint or realign. The old area
// is invalidated before the move and the new one after, so both get repainted in the parent. A
// pure move realigns but fires no OnResize: moving by 10 pixels with the same size leaves sized
// false.
void TControl::SetBounds(int l, int t, int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  if (l == left_ && t == top_ && w == width_ && h == height_) return;
  bool sized = w != width_ || h != height_;
  Invalidate();
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  Invalidate();
  RequestAlign();
  if (sized) Resize();
}

RECT TControl::ClientRect() { return RECT{0, 0, width_, height_}; }

// Adds the difference between the wanted and the current client size to the outer size. For a
// windowless control the two sizes are equal. For a window with a border, width 100 and client
// width 96, asking for 200 gives width 204.
void TControl::SetClientSize(int w, int h) {
  RECT r = ClientRect();
  SetBounds(left_, top_, width_ + w - (r.right - r.left), height_ + h - (r.bottom - r.top));
}

// Adds up positions toward the root. A windowed ancestor with a window answers in screen
// coordinates through its override, so the sum becomes screen coordinates at that point.
POINT TControl::ClientOrigin() {
  POINT p{left_, top_};
  if (parent_) {
    POINT o = parent_->ClientOrigin();
    p.x += o.x;
    p.y += o.y;
  }
  return p;
}

POINT TControl::ClientToScreen(POINT p) {
  POINT o = ClientOrigin();
  return POINT{p.x + o.x, p.y + o.y};
}

POINT TControl::ScreenToClient(POINT p) {
  POINT o = ClientOrigin();
  return POINT{p.x - o.x, p.y - o.y};
}

// Only an aligned control makes its parent lay out its children again.
void TControl::RequestAlign() {
  if (align_ != alNone && parent_) parent_->Realign();
}

void TControl::SetAlign(TAlign a) {
  if (a == align_) return;
  TAlign old = align_;
  align_ = a;
  if (old != alNone || a != alNone) {
    if (parent_) parent_->Realign();
  }
}

// Walks up the parents: any hidden control in the chain gives false. At the root, only a windowed
// control that has a parent window or is a form counts as shown, so a windowless root never does.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
    if (!c->parent_) {
      auto* w = dynamic_cast<const TWinControl*>(c);
      return w && (w->ParentWindow() || dynamic_cast<const TForm*>(c));
    }
  }
  return true;
}

// The area is invalidated before hiding and after showing, because Invalidate does nothing while
// the control is hidden.
void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  if (!v) Invalidate();
  visible_ = v;
  VisibleChanged();
  Perform(CM_VISIBLECHANGED, v);
  if (v) Invalidate();
  RequestAlign();
}

void TControl::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  EnabledChanged();
  Perform(CM_ENABLEDCHANGED);
}

AnsiString TControl::GetText() { return text_; }

// Equal text sends no notice and causes no repaint.
void TControl::SetText(const AnsiString& s) {
  if (s == text_) return;
  text_ = s;
  TextChanged();
  Perform(CM_TEXTCHANGED);
}

// Setting a color, even the current one, ends inheritance from the parent; an equal color just
// skips the repaint and the notice.
void TControl::SetColor(TColor c) {
  if (c == color_) {
    parentColor_ = false;
    return;
  }
  color_ = c;
  parentColor_ = false;
  ColorChanged();
  Perform(CM_COLORCHANGED);
}

// Turning inheritance on copies the parent's color at once. Turning it off keeps whatever color
// the control has now.
void TControl::SetParentColor(bool v) {
  parentColor_ = v;
  if (v && parent_) {
    color_ = parent_->Color();
    ColorChanged();
  }
}

// updatingFont_ keeps the font's change handler from switching parentFont_ back off while the
// parent's font is copied in.
void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v && parent_) {
    updatingFont_ = true;
    font_.Assign(*parent_->Font());
    updatingFont_ = false;
  }
}

void TControl::SetShowHint(bool v) {
  showHint_ = v;
  parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool v) {
  parentShowHint_ = v;
  if (v && parent_) showHint_ = parent_->ShowHint();
}

void TControl::SetCursor(TCursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* m) {
  popupMenu_ = m;
  if (m) m->FreeNotification(this);
}

bool TControl::MouseCapture() const { return captureControl == this; }

void TControl::SetMouseCapture(bool v) {
  if (v == MouseCapture()) return;
  SetCaptureControl(v ? this : nullptr);
}

void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
void TControl::VisibleChanged() {}
void TControl::EnabledChanged() { Invalidate(); }
void TControl::TextChanged() { Invalidate(); }

// Calls WndProc directly instead of going through a window, so it also works for windowless
// controls and for controls whose window does not exist yet. Result starts at 0.
LRESULT TControl::Perform(UINT msg, WPARAM w, LPARAM l) {
  TMessage m{msg, w, l, 0};
  WndProc(m);
  return m.Result;
}

// A windowless control has no window of its own, so its bounds are marked in the parent's window.
// The background is erased unless the control is opaque. Nothing happens without a parent window
// or while the control is hidden.
void TControl::Invalidate() {
  if (!parent_ || !parent_->HandleAllocated() || !visible_) return;
  RECT r = BoundsRect();
  InvalidateRect(parent_->Handle(), &r, !controlStyle_.Contains(csOpaque));
}

// Flushes the pending paint of the parent window, since the parent is where a windowless control
// is drawn.
void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  // A window's place among its siblings is its z-order: the list alone orders only the
  // windowless controls, and a window left below a sibling stays hidden behind it.
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The list order is the stacking order: PaintControls paints from the front of the list, so the
  // last control is on top, and ControlAtPos searches from the back.
  if (!parent_) return;
  auto& v = parent_->controls_;
  v.erase(std::find(v.begin(), v.end(), this));
  v.push_back(this);
  Invalidate();
}

// The mirror of BringToFront: the control goes to the bottom of the window z-order and to the
// front of the list, so it is painted first and hit-tested last.
void TControl::SendToBack() {
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!parent_) return;
  auto& v = parent_->controls_;
  v.erase(std::find(v.begin(), v.end(), this));
  v.insert(v.begin(), this);
  Invalidate();
}

// No resize, click or double-click event is fired to handlers once destruction has begun.
void TControl::Resize() {
  if (OnResize && !Destroying()) OnResize(this);
}

void TControl::Click() {
  if (OnClick && !Destroying()) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick && !Destroying()) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}

void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}

void TControl::MouseMove(TShiftState s, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, s, x, y);
}

// x and y are in this control's client coordinates; RouteMouseToChild shifts them before a message
// reaches a windowless child. Any message other than a move cancels the hint.
void TControl::HandleMouse(TMessage& m) {
  int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
  TShiftState s = KeysToShiftState(m.WParam);
  if (m.Msg != WM_MOUSEMOVE) Application->CancelHint();
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (m.Msg == WM_LBUTTONDBLCLK) s << ssDouble;
      // Capture on press makes the button-up message arrive even when released outside the
      // control. csClicked marks a press that may become a Click.
      if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
      if (controlStyle_.Contains(csClickEvents)) controlState_ << csClicked;
      controlState_ << csLButtonDown;
      // On a double click, DblClick fires before MouseDown and before any drag.
      if (m.Msg == WM_LBUTTONDBLCLK && controlStyle_.Contains(csDoubleClicks)) DblClick();
      MouseDown(mbLeft, s, x, y);
      // The press point is kept in screen coordinates so that BeginDrag measures its 5-pixel
      // threshold from the press, not from where the cursor is when the loop starts.
      if (dragMode_ == dmAutomatic && m.Msg == WM_LBUTTONDOWN) {
        dragStart_ = ClientToScreen(POINT{x, y});
        dragStartSet_ = true;
        BeginDrag(false);
      }
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      if (m.Msg == WM_RBUTTONDBLCLK) s << ssDouble;
      MouseDown(mbRight, s, x, y);
      break;
    case WM_MBUTTONDOWN:
    // Middle-button double clicks reach MouseDown like single presses, without ssDouble.
    case WM_MBUTTONDBLCLK: MouseDown(mbMiddle, s, x, y); break;
    case WM_LBUTTONUP: {
      // Click needs both a press that began here (csClicked) and a release inside the bounds.
      // Pressing, moving outside and releasing gives MouseUp only.
      bool clicked = controlState_.Contains(csClicked);
      controlState_ = controlState_ - TControlState{csClicked, csLButtonDown};
      if (MouseCapture()) SetMouseCapture(false);
      if (clicked && ContainsPoint(x, y)) Click();
      MouseUp(mbLeft, s, x, y);
      break;
    }
    case WM_RBUTTONUP:
      MouseUp(mbRight, s, x, y);
      // A nonzero Result keeps WndProc from passing this message on to the default handler once
      // the menu has been shown.
      if (popupMenu_ && popupMenu_->AutoPopup()) {
        POINT p = ClientToScreen(POINT{x, y});
        popupMenu_->SetPopupComponent(this);
        popupMenu_->Popup(p.x, p.y);
        m.Result = 1;
      }
      break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, s, x, y); break;
    case WM_MOUSEMOVE: MouseMove(s, x, y); break;
  }
}

// Mouse messages go to the default handler only if HandleMouse left Result at 0. The remaining
// cases keep parent-inherited settings in step and track mouse enter and leave for hints.
void TControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      HandleMouse(m);
      if (!m.Result) DefaultHandler(m);
      return;
    case CM_MOUSEENTER:
      controlState_ << csMouseInside;
      // Only the long part of the hint goes to the application hint, which takes the text after
      // the bar.
      if (!hint_.empty()) Application->SetHint(GetLongHint(hint_));
      Application->HintMouseEnter(this);
      if (OnMouseEnter) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      controlState_ >> csMouseInside;
      if (!hint_.empty()) Application->SetHint("");
      Application->HintMouseLeave(this);
      if (OnMouseLeave) OnMouseLeave(this);
      return;
    // By default any point inside the bounds hits. A control that answers 0 lets ControlAtPos look
    // at controls beneath it.
    case CM_HITTEST: m.Result = 1; return;
    case CM_DIALOGCHAR:
      // The control an Alt+letter names takes the focus (a label's field, a group's first one).
      if (TWinControl* target = DialogCharTarget(static_cast<char>(m.WParam))) {
        target->SetFocus();
        m.Result = 1;
      }
      return;
    // Assign fires the font's change handler, which calls FontChanged. For a windowed control,
    // this passes the change on down to its own children.
    case CM_PARENTFONTCHANGED:
      if (parentFont_ && parent_) {
        updatingFont_ = true;
        font_.Assign(*parent_->Font());
        updatingFont_ = false;
      }
      return;
    // Acts only when the color actually differs, so an unchanged parent color repaints nothing.
    case CM_PARENTCOLORCHANGED:
      if (parentColor_ && parent_ && color_ != parent_->Color()) {
        color_ = parent_->Color();
        ColorChanged();
        Perform(CM_COLORCHANGED);
      }
      return;
    case CM_PARENTSHOWHINTCHANGED:
      if (parentShowHint_ && parent_) showHint_ = parent_->ShowHint();
      return;
  }
  DefaultHandler(m);
}

// ---- drag and drop -----------------------------------------------------------------

bool TControl::Dragging() const { return dragSource == this; }

// With no handler nothing is accepted. With a handler, accept starts true and the handler may
// refuse.
void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  accept = false;
  if (OnDragOver) {
    accept = true;
    OnDragOver(this, source, x, y, state, accept);
  }
}

void TControl::DragDrop(TObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

// Walks up from the window under the point to the nearest window bound to a control, so a foreign
// child window counts as part of its framework ancestor. Within that window, the windowless child
// at the point wins; if there is none, the window itself is the target.
TControl* FindDragTarget(POINT screen, bool allowDisabled) {
  HWND h = WindowFromPoint(screen);
  TWinControl* w = nullptr;
  while (h && !(w = FindControl(h))) h = GetParent(h);
  if (!w) return nullptr;
  POINT p = w->ScreenToClient(screen);
  TControl* c = w->ControlAtPos(p, allowDisabled);
  return c ? c : w;
}

// A local loop: the source keeps the mouse until the button comes up or Esc is pressed.
void TControl::BeginDrag(bool immediate) {
  // Only one drag at a time: a call during a drag returns at once.
  if (dragSource) return;
  TWinControl* win = dynamic_cast<TWinControl*>(this);
  // A windowless source drags through its parent window, which takes the capture.
  if (!win) win = parent_;
  if (!win || !win->HandleAllocated()) return;
  POINT start;
  GetCursorPos(&start);
  if (dragStartSet_) start = dragStart_;
  dragStartSet_ = false;
  // An immediate drag starts at once. Otherwise it starts after a 5-pixel move on either axis from
  // the press: from (100,100), a move to (103,104) does not start it, but (105,100) does.
  bool started = immediate;
  dragSource = this;
  HWND capWnd = win->Handle();
  SetCapture(capWnd);
  // The loop now reads the mouse messages itself and does not dispatch them. No control is left
  // named as the capture holder, so the framework's capture routing has nothing to act on.
  captureControl = nullptr;
  TControl* target = nullptr;
  bool accepted = false;
  bool dropped = false;
  MSG msg;
  auto targetPoint = [](TControl* t, POINT s) { return t->ScreenToClient(s); };
  bool quit = false;
  // Runs until the button comes up, a cancel key or message arrives, the queue ends in an
  // unattended run, or the application quits.
  while (dragSource == this) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A test has no hand on the mouse: the drag ends with what is queued.
      if (Application->Unattended()) break;
      WaitMessage();
      continue;
    }
    // The quit message was taken off the queue, so it is posted again after cleanup to keep the
    // application's own loop ending.
    if (msg.message == WM_QUIT) {
      quit = true;
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      // The coordinates are relative to the window the message came to, so they are converted to
      // screen coordinates before searching for a target.
      POINT s{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      ::ClientToScreen(msg.hwnd, &s);
      if (!started && (std::abs(s.x - start.x) >= 5 || std::abs(s.y - start.y) >= 5)) started = true;
      if (started) {
        TControl* t = FindDragTarget(s, false);
        // On a change of target, the old target gets a leave with a throwaway flag, and the new
        // one gets an enter whose answer sets accepted. Having no target means not accepted, so
        // the no-drop cursor shows.
        if (t != target) {
          if (target) {
            bool dummy = false;
            POINT p = targetPoint(target, s);
            GuardedCall(target, [&] { target->DragOver(this, p.x, p.y, dsDragLeave, dummy); });
          }
          target = t;
          if (target) {
            target->FreeNotification(this);
            POINT p = targetPoint(target, s);
            GuardedCall(target, [&] { target->DragOver(this, p.x, p.y, dsDragEnter, accepted); });
          } else {
            accepted = false;
          }
        } else if (target) {
          POINT p = targetPoint(target, s);
          GuardedCall(target, [&] { target->DragOver(this, p.x, p.y, dsDragMove, accepted); });
        }
        ::SetCursor(Screen->Cursors(accepted ? dragCursor_ : crNoDrop));
      }
      // A drop happens only for a started drag over a target that accepted. A button-up ends the
      // loop in every case.
      if (msg.message == WM_LBUTTONUP) {
        if (started && target && accepted) {
          POINT p = targetPoint(target, s);
          GuardedCall(target, [&] { target->DragDrop(this, p.x, p.y); });
          dropped = true;
        }
        break;
      }
      continue;
    }
    // Escape, cancel mode or lost capture end the drag with no drop.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    if (msg.message == WM_CANCELMODE || msg.message == WM_CAPTURECHANGED) break;
    // Other messages are dispatched normally, so painting and timers go on during the drag.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  // Releases the capture only if this drag's window still holds it.
  if (GetCapture() == capWnd) ReleaseCapture();
  dragSource = nullptr;
  controlState_ = controlState_ - TControlState{csClicked, csLButtonDown};
  // The end event fires only for a started drag. The target is passed only after a drop, and the
  // point is in the target's coordinates if there is one, otherwise in the source's.
  if (started) {
    POINT s;
    GetCursorPos(&s);
    TControl* t = dropped ? target : nullptr;
    POINT p = t ? targetPoint(t, s) : ScreenToClient(s);
    GuardedCall(this, [&] { DoEndDrag(t, p.x, p.y); });
  }
}

// ---- TControlCanvas ----------------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

// The canvas lets go of the DC before the DC is released, so it never draws on a released DC.
void TControlCanvas::FreeHandle() {
  HDC dc = ownDC_;
  SetHandle(nullptr);
  if (dc) ::ReleaseDC(window_, dc);
  ownDC_ = nullptr;
  window_ = nullptr;
}

// A windowless control borrows its parent's window DC. With no window to draw on, no handle is
// made.
void TControlCanvas::CreateHandle() {
  auto* w = dynamic_cast<TWinControl*>(control_);
  TWinControl* host = w ? w : control_->Parent();
  if (!host) return;
  window_ = host->Handle();
  ownDC_ = GetDCEx(window_, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!w) {
    // A windowless control draws at its place in the parent, clipped to its bounds.
    SetViewportOrgEx(ownDC_, control_->Left(), control_->Top(), nullptr);
    IntersectClipRect(ownDC_, 0, 0, control_->Width(), control_->Height());
  }
  SetHandle(ownDC_);
}

// ---- TWinControl -------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() = default;

// A repeat arrival, with no window, no children and no parent left, does nothing.
void TWinControl::BeforeDestruction() {
  if (Destroying() && !HandleAllocated() && controls_.empty() && !Parent()) return;
  // Owned components (a form's controls) go first, while this window still exists.
  TComponent::BeforeDestruction();
  // Focus leaves this control before its children are detached and its window goes.
  if (TForm* f = GetParentForm(this))
    if (f != this) f->DefocusControl(this, true);
  // Children owned elsewhere are orphaned, not destroyed.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
  // By now only this window is left, since the children were detached and their windows destroyed;
  // TControl's step then clears the globals and detaches from the parent.
  if (HandleAllocated()) DestroyHandle();
  TControl::BeforeDestruction();
}

// A control already here is ignored, because ContainsControl checks parent_. Windowed children
// also join tabList_, so the default tab order is the insertion order. Inherited font, color and
// hint flag are copied in without change notices.
void TWinControl::InsertControl(TControl* c) {
  if (!c || ContainsControl(c)) return;
  controls_.push_back(c);
  c->parent_ = this;
  if (auto* w = dynamic_cast<TWinControl*>(c)) tabList_.push_back(w);
  if (c->parentFont_) {
    c->updatingFont_ = true;
    c->font_.Assign(font_);
    c->updatingFont_ = false;
  }
  if (c->parentColor_) c->color_ = Color();
  if (c->parentShowHint_) c->showHint_ = ShowHint();
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    // The child's window is made now only if this parent already has one; otherwise this parent's
    // CreateWnd makes it later.
    if (HandleAllocated() && !Destroying() && !w->Destroying()) w->HandleNeeded();
  } else {
    c->Invalidate();
  }
  if (c->Align() != alNone) Realign();
  // The last argument is 1 for an insert here and 0 for a removal in RemoveControl.
  Perform(CM_CONTROLLISTCHANGE, AsWParam(c), 1);
}

// Looked for from the end: a parent of thousands of children frees them last-made first,
// and each is then found and taken out at once; the first one is not searched for either.
template <class T, class U>
static void EraseFromBack(std::vector<T*>& v, U* x) {
  if (!v.empty() && v.front() == x) {
    v.erase(v.begin());
    return;
  }
  // Turns the reverse iterator into a forward one at the same element. With v = {a,b,c} and x = b,
  // it lands on b at offset 1 from rbegin, next moves it to offset 2, and base() gives begin()+1,
  // which is b.
  auto it = std::find(v.rbegin(), v.rend(), x);
  if (it != v.rend()) v.erase(std::next(it).base());
}

// The capture and the mouse-over pointer are dropped first. The control is invalidated while it
// still has a parent, because Invalidate needs parent_.
void TWinControl::RemoveControl(TControl* c) {
  if (!ContainsControl(c)) return;
  if (captureControl == c) SetCaptureControl(nullptr);
  if (mouseControl == c) mouseControl = nullptr;
  c->Invalidate();
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    // The window cannot outlive its parent window: it goes now and comes back on demand.
    if (w->HandleAllocated()) w->DestroyHandle();
    EraseFromBack(tabList_, w);
  }
  EraseFromBack(controls_, c);
  c->parent_ = nullptr;
  // While this parent is itself being destroyed, it neither realigns nor sends the list notice.
  if (c->Align() != alNone && !Destroying()) Realign();
  if (!Destroying()) Perform(CM_CONTROLLISTCHANGE, AsWParam(c), 0);
}

bool TWinControl::ContainsControl(const TControl* c) const {
  // A child is in the list exactly while it points here: no search.
  return c && c->parent_ == this;
}

// A child window belongs to its old parent window, so it is destroyed before the move and made
// again on demand. A window hosted in a parent window keeps its handle.
void TWinControl::SetParent(TWinControl* p) {
  if (p == Parent()) return;
  if (HandleAllocated() && !parentWindow_) DestroyHandle();
  TControl::SetParent(p);
}

// Only a control without a parent control acts here: its live window is moved into the new parent
// window, or destroyed when the parent window is cleared. With a parent control, CreateParams
// prefers that control's handle anyway.
void TWinControl::SetParentWindow(HWND w) {
  if (w == parentWindow_) return;
  parentWindow_ = w;
  if (HandleAllocated() && !Parent()) {
    if (w)
      ::SetParent(handle_, w);
    else
      DestroyHandle();
  }
}

// Searches from the back of the list, so the topmost child wins. p is in this control's client
// coordinates, and each child is asked with coordinates relative to itself.
TControl* TWinControl::ControlAtPos(POINT p, bool allowDisabled, bool allowWinControls) {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!allowWinControls && dynamic_cast<TWinControl*>(c)) continue;
    if (!c->Visible() || (!allowDisabled && !c->Enabled())) continue;
    int x = p.x - c->Left(), y = p.y - c->Top();
    if (!c->ContainsPoint(x, y)) continue;
    if (c->Perform(CM_HITTEST, 0, MAKELPARAM(x, y)) == 0) continue;
    return c;
  }
  return nullptr;
}

// Stops at the first child that sets a nonzero Result.
void TWinControl::Broadcast(TMessage& m) {
  for (size_t i = 0; i < controls_.size(); ++i) {
    controls_[i]->WndProc(m);
    if (m.Result != 0) return;
  }
}

// Walks a copy of the list, so a handler that adds or removes children cannot break the loop.
void TWinControl::NotifyControls(UINT msg) {
  TMessage m{msg, 0, 0, 0};
  std::vector<TControl*> copy = controls_;
  for (TControl* c : copy) c->WndProc(m);
}

// -- window creation --

void TWinControl::CreateParams(TCreateParams& p) {
  p.Caption = text_;
  p.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (controlStyle_.Contains(csAcceptsControls)) p.Style |= WS_CLIPCHILDREN;
  if (Visible()) p.Style |= WS_VISIBLE;
  if (!Enabled()) p.Style |= WS_DISABLED;
  if (tabStop_) p.Style |= WS_TABSTOP;
  p.X = Left();
  p.Y = Top();
  p.Width = Width();
  p.Height = Height();
  p.WndParent = Parent() ? Parent()->Handle() : parentWindow_;
  p.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  p.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  p.WindowClass.hInstance = GetModuleHandleA(nullptr);
  p.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& p, const char* className) { p.WinClassName = className; }

void TWinControl::CreateWindowHandle(const TCreateParams& p) {
  handle_ = CreateWindowExA(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y, p.Width, p.Height,
                            p.WndParent, nullptr, GetModuleHandleA(nullptr), p.Param);
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  // A child style needs a parent window. The control's name goes in the error message.
  if ((p.Style & WS_CHILD) && !p.WndParent)
    throw EInvalidOperation(Format("Control '%s' has no parent window", Name().c_str()));
  HINSTANCE inst = GetModuleHandleA(nullptr);
  WNDCLASSA wc;
  // Looks for the class in this module and then among the system classes. A class found with
  // another window procedure is a system or library class, which is then subclassed.
  bool found = GetClassInfoA(inst, p.WinClassName.c_str(), &wc) || GetClassInfoA(nullptr, p.WinClassName.c_str(), &wc);
  if (found) {
    ownClass_ = wc.lpfnWndProc == ControlWindowProc;
  } else {
    WNDCLASSA nc = p.WindowClass;
    nc.lpfnWndProc = ControlWindowProc;
    nc.lpszClassName = p.WinClassName.c_str();
    if (!nc.hInstance) nc.hInstance = inst;
    if (!RegisterClassA(&nc)) throw EOutOfResources(Format("Cannot register window class %s", p.WinClassName.c_str()));
    ownClass_ = true;
  }
  defWndProc_ = DefWindowProcA;
  handle_ = nullptr;
  {
    controlState_ << csCreating;
    auto created = OnScopeExit([&] { controlState_ >> csCreating; });
    // creatingControl names this control only during CreateWindowHandle, and only for our own
    // class. A foreign class does not call ControlWindowProc until it is subclassed below.
    TSaved<TWinControl*> creating(creatingControl, ownClass_ ? this : nullptr);
    CreateWindowHandle(p);
  }
  if (!handle_) throw EOutOfResources(Format("Error creating window of class %s", p.WinClassName.c_str()));
  if (!ownClass_) {
    // A system or library class: its procedure becomes the default, ours goes in front.
    HWND h = handle_;
    handle_ = nullptr;
    // Binding comes before installing our procedure, so the first message through
    // ControlWindowProc finds this control. SetWindowLongPtrA returns the old procedure, which
    // becomes the default handler.
    Bind(h);
    defWndProc_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlWindowProc)));
  } else if (FindControl(handle_) != this) {
    Bind(handle_);
  }
  SendMessageA(handle_, WM_SETFONT, AsWParam(font_.Handle()), 0);
  // The window may have changed the requested bounds, so they are read back.
  UpdateBoundsFromWindow();
  for (size_t i = 0; i < controls_.size(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(controls_[i])) w->HandleNeeded();
  // Children were made in creation order; put their windows in tab order.
  HWND after = HWND_TOP;
  for (TWinControl* w : tabList_) {
    if (!w->HandleAllocated()) continue;
    SetWindowPos(w->handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = w->handle_;
  }
  // Realigns once the children's windows exist and are in order.
  Realign();
}

void TWinControl::Bind(HWND h) {
  handle_ = h;
  HandleTable()[h] = this;
}

// Erases the entry only while it still points here, so a handle value the system has reused for
// another control's window keeps that control's entry.
void TWinControl::Unbind() {
  if (!handle_) return;
  auto& t = HandleTable();
  auto it = t.find(handle_);
  if (it != t.end() && it->second == this) t.erase(it);
  handle_ = nullptr;
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
}

// The parent's window must exist first. Making it runs the parent's CreateWnd, which also makes
// this child's window, so the handle is checked again.
void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (Parent()) Parent()->HandleNeeded();
  if (!handle_) CreateHandle();
}

// Makes the window on demand, so it can throw whatever CreateWnd throws.
HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::DestroyWnd() {
  // Keep what only the window held.
  if (handle_ && controlStyle_.Contains(csSetCaption)) {
    int n = GetWindowTextLengthA(handle_);
    // The buffer holds the text plus its terminator; for a text of 5 characters it has 6, and is
    // then cut back to 5.
    std::string s(n + 1, '\0');
    GetWindowTextA(handle_, s.data(), n + 1);
    s.resize(n);
    text_ = s;
  }
}

// WM_NCDESTROY normally unbinds the handle inside DestroyWindow.
void TWinControl::DestroyWindowHandle() {
  HWND h = handle_;
  if (!h) return;
  DestroyWindow(h);
  // A window that would not go is forgotten anyway: the object must not keep a dead handle.
  if (handle_ == h) Unbind();
}

// Children go first, depth-first, so each child saves its text in DestroyWnd before its window
// disappears with its parent.
void TWinControl::DestroyHandle() {
  if (!handle_) return;
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c))
      if (w->HandleAllocated()) w->DestroyHandle();
  DestroyWnd();
  DestroyWindowHandle();
}

// Does nothing without a window. Style setters such as SetMultiLine and SetSizeGrip rely on it to
// rebuild the window with new parameters.
void TWinControl::RecreateWnd() {
  if (!handle_) return;
  DestroyHandle();
  HandleNeeded();
}

// -- bounds and alignment --

void TWinControl::SetBounds(int l, int t, int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  if (l == Left() && t == Top() && w == Width() && h == Height()) return;
  bool sized = w != Width() || h != Height();
  StoreBounds(l, t, w, h);
  if (handle_) {
    settingBounds_ = true;
    SetWindowPos(handle_, nullptr, l, t, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    settingBounds_ = false;
    UpdateBoundsFromWindow();
  }
  RequestAlign();
  if (sized) {
    Realign();
    Resize();
  }
}

// For a child window, the screen rectangle is mapped into the parent's client coordinates, both
// corners at once; a top-level window keeps screen coordinates.
void TWinControl::UpdateBoundsFromWindow() {
  if (!handle_) return;
  RECT r;
  GetWindowRect(handle_, &r);
  HWND parent = GetParent(handle_);
  if ((GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) && parent)
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT TWinControl::ClientRect() {
  if (handle_) {
    RECT r;
    GetClientRect(handle_, &r);
    return r;
  }
  return TControl::ClientRect();
}

POINT TWinControl::ClientOrigin() {
  if (handle_) {
    POINT p{0, 0};
    ::ClientToScreen(handle_, &p);
    return p;
  }
  return TControl::ClientOrigin();
}

// Calls nest: after two Disable calls and three Realign calls, the first Enable does nothing and
// the second runs one Realign.
void TWinControl::DisableAlign() { ++alignDisabled_; }

void TWinControl::EnableAlign() {
  if (alignDisabled_ > 0 && --alignDisabled_ == 0 && alignPending_) Realign();
}

// aligning_ stops the re-entry that would otherwise come from each child's SetBounds calling
// RequestAlign on this parent. AdjustClientRect lets a subclass shrink the area, as the tab
// control does to the area inside its tabs.
void TWinControl::Realign() {
  if (aligning_ || Destroying()) return;
  if (alignDisabled_ > 0) {
    alignPending_ = true;
    return;
  }
  alignPending_ = false;
  RECT r = ClientRect();
  AdjustClientRect(r);
  aligning_ = true;
  auto cleanup = OnScopeExit([&] { aligning_ = false; });
  AlignControls(nullptr, r);
}

// Each pass takes its controls from the edges of rect and shrinks it. With client (0,0,400,300), a
// top control of height 30 gets (0,0,400,30), a bottom one of height 20 gets y 280, a left one of
// width 100 gets (0,30,100,250), and a client control fills the rest, 300 by 250. Sizes are read
// again after SetBounds in case a control adjusts them.
void TWinControl::AlignControls(TControl*, RECT& rect) {
  static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign a : order) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->Align() == a && c->Visible()) list.push_back(c);
    // Placed in the order of their positions, so a splitter stays beside its neighbour.
    std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
      switch (a) {
        case alTop: return x->Top() < y->Top();
        // The control with the lowest bottom edge comes first, so it is placed nearest the bottom.
        case alBottom: return x->Top() + x->Height() > y->Top() + y->Height();
        case alLeft: return x->Left() < y->Left();
        case alRight: return x->Left() + x->Width() > y->Left() + y->Width();
        default: return false;
      }
    });
    for (TControl* c : list) {
      int w = c->Width(), h = c->Height();
      // An area that has shrunk to nothing gives size 0, not a negative size.
      int rw = std::max(0, int(rect.right - rect.left)), rh = std::max(0, int(rect.bottom - rect.top));
      switch (a) {
        case alTop:
          c->SetBounds(rect.left, rect.top, rw, h);
          rect.top += c->Height();
          break;
        case alBottom:
          c->SetBounds(rect.left, rect.bottom - h, rw, h);
          rect.bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(rect.left, rect.top, w, rh);
          rect.left += c->Width();
          break;
        case alRight:
          c->SetBounds(rect.right - w, rect.top, w, rh);
          rect.right -= c->Width();
          break;
        default: c->SetBounds(rect.left, rect.top, rw, rh); break;
      }
    }
  }
}

// -- focus and tab order --

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& v = Parent()->tabList_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// The new place is clamped: with 3 other entries, an order of 10 puts the control last. From then
// on the parent uses its list as given, not reading order.
void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  Parent()->tabOrderSet_ = true;
  auto& v = Parent()->tabList_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  order = std::clamp(order, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + order, this);
}

void TWinControl::SetTabStop(bool t) {
  if (t == tabStop_) return;
  tabStop_ = t;
  if (handle_) {
    LONG s = GetWindowLongA(handle_, GWL_STYLE);
    SetWindowLongA(handle_, GWL_STYLE, t ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
  }
  Perform(CM_TABSTOPCHANGED);
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

// Every control up the chain must be visible and enabled. Whether a window exists is not checked.
bool TWinControl::CanFocus() {
  for (TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// Going through the form lets it record its active control.
void TWinControl::SetFocus() {
  if (TForm* f = GetParentForm(this)) {
    f->FocusControl(this);
    return;
  }
  ::SetFocus(Handle());
}

namespace {

// Reads the items [from, to) of order, indexes into rects, as ReadingOrder says.
void ReadPart(const std::vector<RECT>& rects, std::vector<size_t>& order, size_t from, size_t to) {
  // The range is first cut into rows: sorted by top, a rectangle whose top is at or below the
  // lowest bottom so far starts a new part, and each part is read on its own. If no row gap
  // exists, columns are tried in the same way. Rectangles that cannot be split are sorted by top
  // and then left. For A(0,0,100,20), B(120,0,200,20) and C(0,30,100,50), C splits off as a row,
  // and A and B then split as columns, giving A, B, C.
  if (to - from < 2) return;
  const auto first = order.begin() + static_cast<std::ptrdiff_t>(from);
  const auto last = order.begin() + static_cast<std::ptrdiff_t>(to);
  for (bool across : {true, false}) {
    std::stable_sort(first, last, [&](size_t a, size_t b) {
      return across ? rects[a].top < rects[b].top : rects[a].left < rects[b].left;
    });
    LONG edge = across ? rects[order[from]].bottom : rects[order[from]].right;
    for (size_t i = from + 1; i < to; ++i) {
      const RECT& r = rects[order[i]];
      if ((across ? r.top : r.left) >= edge) {
        ReadPart(rects, order, from, i);
        ReadPart(rects, order, i, to);
        return;
      }
      edge = std::max(edge, across ? r.bottom : r.right);
    }
  }
  std::stable_sort(first, last, [&](size_t a, size_t b) {
    return rects[a].top != rects[b].top ? rects[a].top < rects[b].top : rects[a].left < rects[b].left;
  });
}

}  // namespace

// Returns indexes into rects, read top to bottom and left to right.
std::vector<size_t> ReadingOrder(const std::vector<RECT>& rects) {
  std::vector<size_t> order(rects.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  ReadPart(rects, order, 0, order.size());
  return order;
}

// An explicit tab order is used as set. Otherwise visible children follow reading order, each with
// its naming label merged into its bounds, and hidden children come last in list order.
std::vector<TWinControl*> TWinControl::TabChildren() {
  if (tabOrderSet_) return tabList_;
  std::vector<TWinControl*> shown, hidden;
  std::vector<RECT> seen;
  for (TWinControl* w : tabList_) {
    if (!w->Visible()) {
      hidden.push_back(w);
      continue;
    }
    RECT r = w->BoundsRect();
    // A control is seen with the label that names it.
    for (TControl* c : controls_)
      if (c->NamedControl() == w && c->Visible()) {
        RECT label = c->BoundsRect();
        UnionRect(&r, &r, &label);
      }
    shown.push_back(w);
    seen.push_back(r);
  }
  std::vector<TWinControl*> order;
  for (size_t i : ReadingOrder(seen)) order.push_back(shown[i]);
  order.insert(order.end(), hidden.begin(), hidden.end());
  return order;
}

// Depth-first: each child comes just before its own children.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  for (TWinControl* w : TabChildren()) {
    list.push_back(w);
    w->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool checkParent) {
  // A part Tab does not stop at inside a control it does stop at (a grid's cell editor):
  // Tab goes on from that control.
  if (current && checkTabStop && !current->TabStop() && current->Parent() && current->Parent() != this &&
      current->Parent()->TabStop())
    current = current->Parent();
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  // A control not in the list starts from an end: forward from n-1, so the first step wraps to 0;
  // backward from 0, so the first step goes to n-1.
  int start = static_cast<int>(std::find(list.begin(), list.end(), current) - list.begin());
  if (start >= n) start = forward ? n - 1 : 0;
  int i = start;
  // At most one full round, stopping when it comes back to the current control.
  for (int step = 0; step < n; ++step) {
    i = forward ? (i + 1) % n : (i - 1 + n) % n;
    TWinControl* w = list[i];
    if (w == current) break;
    if ((!checkTabStop || w->TabStop()) && (!checkParent || w->Parent() == this) && w->CanFocus()) return w;
  }
  return nullptr;
}

// A search that ignores tab stops keeps to direct children, and a search that honours them goes
// through all levels.
void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* w = FindNextControl(current, forward, checkTabStop, !checkTabStop)) w->SetFocus();
}

void TWinControl::SetCtl3D(bool v) {
  ctl3D_ = v;
  parentCtl3D_ = false;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool v) {
  parentCtl3D_ = v;
  if (v && Parent()) ctl3D_ = Parent()->Ctl3D();
}

void TWinControl::DoEnter() {
  if (OnEnter && !Destroying()) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit && !Destroying()) OnExit(this);
}

// -- painting --

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

// Fills the client area with the control's color using the shared brush, which is also what the
// colour replies hand back.
bool TWinControl::EraseBackground(HDC dc) {
  RECT r;
  GetClientRect(handle_, &r);
  brush_.SetColor(Color());
  ::FillRect(dc, &r, brush_.Handle());
  return true;
}

// By default, the original window procedure paints into the given DC. TCustomControl overrides
// this to call Paint.
void TWinControl::PaintWindow(HDC dc) {
  TMessage m{WM_PAINT, AsWParam(dc), 0, 0};
  DefaultHandler(m);
}

// Paints windowless children in list order, so later ones paint over earlier ones. Children
// outside the clip are skipped. Each child paints at its own origin, clipped to its size, and the
// DC is restored afterwards.
void TWinControl::PaintControls(HDC dc, TControl* first) {
  auto it = controls_.begin();
  if (first) it = std::find(controls_.begin(), controls_.end(), first);
  for (; it != controls_.end(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) || !c->Visible()) continue;
    RECT b = c->BoundsRect();
    if (!RectVisible(dc, &b)) continue;
    int saved = SaveDC(dc);
    POINT org;
    GetViewportOrgEx(dc, &org);
    SetViewportOrgEx(dc, org.x + c->Left(), org.y + c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, AsWParam(dc), 0);
    RestoreDC(dc, saved);
  }
}

// A foreign window with no windowless children paints entirely through its original procedure.
// When a DC comes in wParam, as from PaintTo, no BeginPaint or EndPaint is done.
void TWinControl::PaintHandler(TMessage& m) {
  bool hasGraphic =
      std::any_of(controls_.begin(), controls_.end(), [](TControl* c) { return !dynamic_cast<TWinControl*>(c); });
  if (!ownClass_ && !hasGraphic) {
    DefaultHandler(m);
    return;
  }
  HDC dc = ParamAs<HDC>(m.WParam);
  PAINTSTRUCT ps;
  if (!dc) dc = BeginPaint(handle_, &ps);
  auto endPaint = OnScopeExit([&] {
    if (!m.WParam) EndPaint(handle_, &ps);
  });
  {
    TSavedDC keep(dc);
    PaintWindow(dc);
  }
  PaintControls(dc, nullptr);
}

// Paints through messages, not through the screen, so it also works for windows that are covered.
// Windowed children are drawn at their offsets, and windowless ones through the WM_PAINT handler.
void TWinControl::PaintTo(HDC dc, int x, int y) {
  int saved = SaveDC(dc);
  SetViewportOrgEx(dc, x, y, nullptr);
  IntersectClipRect(dc, 0, 0, Width(), Height());
  Perform(WM_ERASEBKGND, AsWParam(dc), 0);
  Perform(WM_PAINT, AsWParam(dc), 0);
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c))
      if (w->Visible()) w->PaintTo(dc, x + w->Left(), y + w->Top());
  RestoreDC(dc, saved);
}

// -- property changes reach the window --

void TWinControl::FontChanged() {
  if (handle_) {
    SendMessageA(handle_, WM_SETFONT, AsWParam(font_.Handle()), TRUE);
    Invalidate();
  }
  NotifyControls(CM_PARENTFONTCHANGED);
  Perform(CM_FONTCHANGED);
}

void TWinControl::ColorChanged() {
  brush_.SetColor(Color());
  Invalidate();
  NotifyControls(CM_PARENTCOLORCHANGED);
}

// Without a window, becoming visible makes one only if the parent already has a window. Hiding the
// focused control first lets the form move the focus away.
void TWinControl::VisibleChanged() {
  if (!handle_) {
    if (Visible() && Parent() && Parent()->HandleAllocated()) HandleNeeded();
    return;
  }
  if (!Visible() && Focused()) {
    if (TForm* f = GetParentForm(this)) f->DefocusControl(this, false);
  }
  ShowWindow(handle_, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void TWinControl::EnabledChanged() {
  if (handle_) EnableWindow(handle_, Enabled());
}

// While a window exists, its text is the current one, since the user may have edited it. The
// copied length is what the text is cut back to.
AnsiString TWinControl::GetText() {
  if (!handle_) return text_;
  int n = GetWindowTextLengthA(handle_);
  std::string s(n + 1, '\0');
  n = GetWindowTextA(handle_, s.data(), n + 1);
  s.resize(n);
  return s;
}

void TWinControl::SetText(const AnsiString& s) {
  if (handle_) {
    if (GetText() == s) return;
    SetWindowTextA(handle_, s.c_str());
    text_ = s;
    TextChanged();
    Perform(CM_TEXTCHANGED);
  } else {
    TControl::SetText(s);
  }
}

// -- keys --

bool TWinControl::DoKeyDown(WORD& key, TShiftState shift) {
  TForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview() && f->OnKeyDown) {
    f->OnKeyDown(f, key, shift);
    if (key == 0) return true;
  }
  KeyDown(key, shift);
  return key == 0;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::HandleKey(TMessage& m) {
  switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      WORD key = static_cast<WORD>(m.WParam);
      if (DoKeyDown(key, KeyboardShiftState())) {
        m.Result = 0;
        return;
      }
      // A handler may have replaced the key, so the replacement is what goes on.
      m.WParam = key;
      if (m.Msg == WM_KEYDOWN && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_LEFT ||
                                  key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_CANCEL)) {
        // A key the control does not want goes to its form (Tab, Enter, Esc, arrows).
        MSG msg{handle_, m.Msg, m.WParam, m.LParam, 0, {0, 0}};
        LRESULT code = Perform(WM_GETDLGCODE, key, AsLParam(&msg));
        bool wanted =
            (code & DLGC_WANTALLKEYS) || (code & DLGC_WANTMESSAGE) || (key == VK_TAB && (code & DLGC_WANTTAB)) ||
            ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && (code & DLGC_WANTARROWS));
        if (!wanted) {
          TForm* f = GetParentForm(this);
          TControl* target = f ? static_cast<TControl*>(f) : this;
          // A nonzero answer means the form used the key, for example to move the focus, so the
          // control's window never sees it.
          if (target->Perform(CM_DIALOGKEY, key, m.LParam) != 0) {
            m.Result = 0;
            return;
          }
        }
      }
      DefaultHandler(m);
      return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(m.WParam);
      KeyUp(key, KeyboardShiftState());
      // A key set to 0 by the handler is swallowed.
      if (key == 0) return;
      m.WParam = key;
      DefaultHandler(m);
      return;
    }
    case WM_CHAR: {
      char key = static_cast<char>(m.WParam);
      TForm* f = GetParentForm(this);
      if (f && f != this && f->KeyPreview() && f->OnKeyPress) f->OnKeyPress(f, key);
      if (key) KeyPress(key);
      if (key == 0) return;
      // Keys the form used as dialog keys make no character (no beep for Enter/Esc).
      if ((key == '\r' || key == 27 || key == '\t')) {
        MSG msg{handle_, m.Msg, m.WParam, m.LParam, 0, {0, 0}};
        LRESULT code = Perform(WM_GETDLGCODE, static_cast<WPARAM>(key), AsLParam(&msg));
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTMESSAGE)) && !(key == '\t' && (code & DLGC_WANTTAB)))
          return;
      }
      // The cast to unsigned keeps a character above 127 from being sign-extended: a char holding
      // -23 becomes 233.
      m.WParam = static_cast<unsigned char>(key);
      DefaultHandler(m);
      return;
    }
  }
}

// Acts only for this window's client area. A screen-wide cursor wins; otherwise the cursor of the
// windowless child under the mouse is used, or the control's own. crDefault falls through to the
// default handler.
void TWinControl::HandleSetCursor(TMessage& m) {
  if (ParamAs<HWND>(m.WParam) == handle_ && LOWORD(m.LParam) == HTCLIENT) {
    TCursor c = Screen->Cursor();
    if (c == crDefault) {
      POINT p;
      GetCursorPos(&p);
      p = ScreenToClient(p);
      TControl* ctl = ControlAtPos(p, false);
      c = ctl ? ctl->Cursor() : Cursor();
    }
    if (c != crDefault) {
      ::SetCursor(Screen->Cursors(c));
      m.Result = TRUE;
      return;
    }
  }
  DefaultHandler(m);
}

// -- messages --

bool TWinControl::ReflectNotification(TMessage& m) {
  HWND child = nullptr;
  switch (m.Msg) {
    case WM_COMMAND: child = ParamAs<HWND>(m.LParam); break;
    case WM_NOTIFY: child = ParamAs<NMHDR*>(m.LParam)->hwndFrom; break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG: child = ParamAs<HWND>(m.LParam); break;
    case WM_DRAWITEM: {
      // By the item's kind, not by wParam: our controls' windows all have the id 0.
      auto* di = ParamAs<DRAWITEMSTRUCT*>(m.LParam);
      if (di->CtlType != ODT_MENU) child = di->hwndItem;
      break;
    }
    case WM_MEASUREITEM:
      // Only a nonzero id is looked up: wParam 0 comes from a menu, and this framework's windows
      // carry id 0.
      if (m.WParam) child = GetDlgItem(handle_, static_cast<int>(m.WParam));
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: child = ParamAs<HWND>(m.LParam); break;
    default: return false;
  }
  // Not reflected when there is no child, when the message is about this window itself, or when
  // the control is unknown or being destroyed.
  if (!child || child == handle_) return false;
  TWinControl* c = FindControl(child);
  if (!c || c->Destroying()) return false;
  m.Result = c->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
  return true;
}

bool TWinControl::RouteMouseToChild(TMessage& m) {
  POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  TControl* target = nullptr;
  // A windowless child holding the capture gets every mouse message. A capture held by another
  // control sends the message to no child.
  if (captureControl && captureControl->Parent() == this && !dynamic_cast<TWinControl*>(captureControl))
    target = captureControl;
  else if (!captureControl || captureControl == this)
    target = ControlAtPos(p, false);
  if (m.Msg == WM_MOUSEMOVE) {
    TControl* over = target ? target : this;
    // Leave goes to the old control before enter goes to the new one. mouseControl is checked
    // again because a leave handler may change it. TrackMouseEvent asks for WM_MOUSELEAVE when the
    // mouse leaves this window.
    if (over != mouseControl) {
      TControl* old = mouseControl;
      mouseControl = over;
      if (old) old->Perform(CM_MOUSELEAVE);
      if (mouseControl == over) over->Perform(CM_MOUSEENTER);
      TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, handle_, 0};
      TrackMouseEvent(&t);
    }
  }
  if (!target) return false;
  // The point is made relative to the child: a child at (10,20) gets (15,25) as (5,5).
  m.Result = target->Perform(m.Msg, m.WParam, MAKELPARAM(p.x - target->Left(), p.y - target->Top()));
  return true;
}

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT: PaintHandler(m); return;
    case WM_ERASEBKGND:
      if (ownClass_) {
        // An opaque control reports the background as erased without painting it.
        m.Result = controlStyle_.Contains(csOpaque) ? 1 : EraseBackground(ParamAs<HDC>(m.WParam));
        return;
      }
      break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
      if (ReflectNotification(m)) return;
      break;
    // Colors a reflected child with its own font color and background, and returns the brush the
    // system uses to fill it.
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORSCROLLBAR: {
      HDC dc = ParamAs<HDC>(m.WParam);
      SetTextColor(dc, ColorToRGB(font_.Color()));
      SetBkColor(dc, ColorToRGB(Color()));
      brush_.SetColor(Color());
      m.Result = reinterpret_cast<LRESULT>(brush_.Handle());
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      if (RouteMouseToChild(m)) return;
      if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) {
        // A click on a focusable window of ours takes the focus.
        if (ownClass_ && tabStop_ && CanFocus() && !Focused() && !dynamic_cast<TForm*>(this)) SetFocus();
      }
      break;
    // Clears the mouse-over pointer when it names this window or one of its children, then sends
    // that control its leave notice.
    case WM_MOUSELEAVE:
      if (mouseControl && (mouseControl == this || mouseControl->Parent() == this)) {
        TControl* old = mouseControl;
        mouseControl = nullptr;
        old->Perform(CM_MOUSELEAVE);
      }
      DefaultHandler(m);
      return;
    // lParam names the window gaining the capture. When that is another window, the framework's
    // capture holder here is dropped.
    case WM_CAPTURECHANGED:
      if (captureControl && (captureControl == this || captureControl->Parent() == this) &&
          ParamAs<HWND>(m.LParam) != handle_)
        captureControl = nullptr;
      DefaultHandler(m);
      return;
    case WM_SETCURSOR: HandleSetCursor(m); return;
    case WM_CLOSE:
      // A close request destroys a top-level window only: the platform's default would
      // take a child control and all it holds out of its form.
      if (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) return;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: HandleKey(m); return;
    case WM_SYSCHAR:
      if (TForm* f = GetParentForm(this))
        if (f->DialogChar(static_cast<char>(m.WParam))) return;
      DefaultHandler(m);
      return;
    case WM_SETFOCUS:
      DefaultHandler(m);
      if (TForm* f = GetParentForm(this)) f->FocusChanged(this);
      return;
    // Reads back moves and sizes made from outside, such as the user sizing a form. Our own
    // SetBounds has already done this work, and changes of z-order alone carry both NOSIZE and
    // NOMOVE.
    case WM_WINDOWPOSCHANGED: {
      DefaultHandler(m);
      if (settingBounds_) return;
      auto* wp = ParamAs<WINDOWPOS*>(m.LParam);
      if (wp->flags & SWP_NOSIZE && wp->flags & SWP_NOMOVE) return;
      int ow = Width(), oh = Height();
      UpdateBoundsFromWindow();
      if (ow != Width() || oh != Height()) {
        Realign();
        Resize();
      }
      return;
    }
    // The window's last message: it is unbound after the default handling.
    case WM_NCDESTROY:
      DefaultHandler(m);
      Unbind();
      return;
    // These notices end here, with nothing further done by this class.
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_CURSORCHANGED:
    case CM_CTL3DCHANGED:
    case CM_TABSTOPCHANGED:
    case CM_CONTROLLISTCHANGE:
    case CM_SHOWHINTCHANGED: return;
    case CM_RECREATEWND: RecreateWnd(); return;
  }
  TControl::WndProc(m);
}

// Without a window there is nothing to call. defWndProc_ is DefWindowProcA for our own classes and
// the original procedure for subclassed ones.
void TWinControl::DefaultHandler(TMessage& m) {
  // Framework notices and reflected notifications never reach a system window procedure.
  if ((m.Msg >= CM_BASE && m.Msg < CM_LAST_FRAMEWORK) || (m.Msg >= CN_BASE && m.Msg < CN_BASE + 0x400)) return;
  if (!handle_) return;
  m.Result = CallWindowProcA(defWndProc_, handle_, m.Msg, m.WParam, m.LParam);
}

// A window that is still unbound takes the control being created at its first message. Exceptions
// are handled here, so none passes through the system callback.
LRESULT CALLBACK ControlWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  TWinControl* c = FindControl(h);
  if (!c && creatingControl) {
    c = creatingControl;
    creatingControl = nullptr;
    c->Bind(h);
  }
  if (!c) return DefWindowProcA(h, msg, w, l);
  TMessage m{msg, w, l, 0};
  try {
    c->WndProc(m);
  } catch (...) {
    Application->HandleException(c);
  }
  return m.Result;
}

// ---- TGraphicControl, TCustomControl -------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

// The DC comes from the parent's PaintControls, already moved to this control's origin and
// clipped. The canvas holds it only during Paint and lets it go even if Paint throws.
void TGraphicControl::WndProc(TMessage& m) {
  if (m.Msg == WM_PAINT) {
    canvas_->Lock();
    canvas_->SetHandle(ParamAs<HDC>(m.WParam));
    auto release = OnScopeExit([&] {
      canvas_->SetHandle(nullptr);
      canvas_->Unlock();
    });
    Paint();
    return;
  }
  TControl::WndProc(m);
}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

// Same borrowing as the windowless case, but the DC is this control's own window DC from
// PaintHandler.
void TCustomControl::PaintWindow(HDC dc) {
  canvas_->Lock();
  canvas_->SetHandle(dc);
  auto release = OnScopeExit([&] {
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
  });
  Paint();
}

}  // namespace vx
