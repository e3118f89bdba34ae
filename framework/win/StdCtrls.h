// The standard Windows controls as objects: label, buttons, check and radio boxes, edits,
// memo, list and combo boxes (their items as string lists backed by the window), group
// box and scroll bar.
#pragma once

#include <memory>

#include "framework/win/Controls.h"

namespace vx {

// Wraps the standard Windows controls as framework components, each keeping its settings in fields
// that its getters read straight back. Setters take one of three paths. Some repaint through
// Invalidate, some re-measure through AdjustBounds, and the rest rebuild the window with
// RecreateWnd, which goes back through the class's CreateParams and CreateWnd overrides. List and
// combo boxes keep their items in a TWindowStrings. It talks to the window through a table of
// message numbers while the window exists, and it holds the items in a plain string list while the
// window does not. Owner-drawn list and combo boxes paint their items through the virtual DrawItem
// and the OnDrawItem event.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
// Type information for TAlignment is returned by a free function, because an enum can carry no
// members of its own.
const TTypeInfo* TypeInfoAlignment();

// A label: windowless, with an "&" accelerator that focuses FocusControl.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  const char* ClassName() const override { return "TLabel"; }
  TAlignment Alignment() const { return alignment_; }
  // Alignment and layout only change where the text is drawn inside the label, so a repaint is
  // enough and the bounds stay as they are.
  void SetAlignment(TAlignment a) {
    alignment_ = a;
    Invalidate();
  }
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l) {
    layout_ = l;
    Invalidate();
  }
  bool AutoSize() const { return autoSize_; }
  // AutoSize and WordWrap change how much room the text needs, so these two setters re-measure
  // through AdjustBounds instead of only repainting.
  void SetAutoSize(bool a) {
    autoSize_ = a;
    AdjustBounds();
  }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w) {
    wordWrap_ = w;
    AdjustBounds();
  }
  bool Transparent() const { return transparent_; }
  // Transparent and ShowAccelChar only affect what Paint draws, so they repaint without touching
  // the size.
  void SetTransparent(bool t) {
    transparent_ = t;
    Invalidate();
  }
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool s) {
    showAccelChar_ = s;
    Invalidate();
  }
  TWinControl* FocusControl() const { return focusControl_; }
  // FocusControl is the control that the label's accelerator focuses. NamedControl reports the
  // same pointer, so a label names the control it leads to.
  void SetFocusControl(TWinControl* c);
  TWinControl* NamedControl() const override { return focusControl_; }
  // Returns the control that a dialog character goes to for this label. The key walk expects this
  // to be FocusControl whenever the character is the label's accelerator.
  TWinControl* DialogCharTarget(char ch) override;

 protected:
  void Paint() override;
  // Text and font changes are overridden because both can change the size an auto-sized label
  // needs.
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* c, TOperation op) override;
  void AdjustBounds();
  UINT DrawFlags() const;

 private:
  // With these defaults a label sizes itself to its text, does not wrap, paints its own background
  // and shows its accelerator.
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool autoSize_ = true, wordWrap_ = false, transparent_ = false, showAccelChar_ = true;
  // This pointer is not owned: the default destructor leaves it alone, and the label hears about
  // component operations through its Notification override.
  TWinControl* focusControl_ = nullptr;

 protected:
  // The destructor is protected, so code outside the class hierarchy cannot delete a label through
  // a pointer of this type. The same holds for every class in this header.
  ~TLabel() override = default;
};

// This is the common base of push buttons, check boxes and radio buttons, and its DialogCharTarget
// override is the one the three of them share for their captions' accelerators.
class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* owner);
  const char* ClassName() const override { return "TButtonControl"; }
  TWinControl* DialogCharTarget(char ch) override;

 protected:
  ~TButtonControl() override = default;
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* owner);
  const char* ClassName() const override { return "TButton"; }
  // Enter clicks the default button (unless another button has the focus); Esc the cancel one.
  bool Default() const { return default_; }
  void SetDefault(bool d);
  bool Cancel() const { return cancel_; }
  // Only the field changes here, while SetDefault is defined out of line.
  void SetCancel(bool c) { cancel_ = c; }
  // Clicking sets the form's ModalResult to this value (when not mrNone).
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  void Click() override;
  // The button's WndProc can hand messages to PaintDisabledFace, whose bool result reports whether
  // it dealt with the message.
  void WndProc(TMessage& m) override;

 protected:
  // CreateParams builds the button's window style from its settings.
  void CreateParams(TCreateParams& p) override;

 private:
  bool PaintDisabledFace(TMessage& m);
  bool default_ = false, cancel_ = false;
  int modalResult_ = 0;

 protected:
  ~TButton() override = default;
};

// The states are unchecked, checked, and grayed for a mixed value.
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* owner);
  const char* ClassName() const override { return "TCheckBox"; }
  // Only cbChecked counts as checked, so a grayed box answers false. SetChecked(false) on a grayed
  // box moves it to cbUnchecked.
  bool Checked() const { return state_ == cbChecked; }
  // Changing the state fires OnClick, as a click by the user does.
  void SetChecked(bool c) { SetState(c ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  // Every state change, including those made through SetChecked, goes through this one setter.
  void SetState(TCheckBoxState s);
  bool AllowGrayed() const { return allowGrayed_; }
  // Only the flag is stored here.
  void SetAllowGrayed(bool a) { allowGrayed_ = a; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a) {
    alignment_ = a;
    // Which side the caption sits on is set when the window is built, so a change rebuilds the
    // window.
    RecreateWnd();
  }
  void WndProc(TMessage& m) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  void CreateWnd() override;

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;

 protected:
  ~TCheckBox() override = default;
};

class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* owner);
  const char* ClassName() const override { return "TRadioButton"; }
  bool Checked() const { return checked_; }
  // Checking one unchecks the other radio buttons of the same parent; fires OnClick.
  void SetChecked(bool c);
  void WndProc(TMessage& m) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  void CreateWnd() override;

 private:
  // A radio button has two states, kept in this field, unlike the three-state check box.
  bool checked_ = false;

 protected:
  ~TRadioButton() override = default;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// This is the base of the single-line edit and the memo. Settings that the edit window takes at
// creation, such as case, selection hiding and OEM conversion, rebuild the window, while ReadOnly,
// MaxLength and PasswordChar have out-of-line setters.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);
  const char* ClassName() const override { return "TCustomEdit"; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase c) {
    charCase_ = c;
    RecreateWnd();
  }
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char c);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool a) { autoSelect_ = a; }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool h) {
    hideSelection_ = h;
    RecreateWnd();
  }
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool o) {
    oemConvert_ = o;
    RecreateWnd();
  }
  const AnsiString& EditMask() const { return editMask_; }  // kept, not applied
  void SetEditMask(const AnsiString& m) { editMask_ = m; }
  // Unlike the const getters above, these selection and modified-flag accessors are non-const and
  // defined out of line.
  bool Modified();
  void SetModified(bool m);
  int SelStart();
  void SetSelStart(int s);
  int SelLength();
  void SetSelLength(int n);
  AnsiString SelText();
  void SetSelText(const AnsiString& s);
  void SelectAll();
  // Replacing the selection with an empty string deletes it. Clear does the same for the whole
  // text through SetText.
  void ClearSelection() { SetSelText(""); }
  void Clear() { SetText(""); }
  // Clipboard work is left to the edit window's own handling of WM_COPY, WM_CUT and WM_PASTE, sent
  // to it through Perform.
  void CopyToClipboard() { Perform(WM_COPY); }
  void CutToClipboard() { Perform(WM_CUT); }
  void PasteFromClipboard() { Perform(WM_PASTE); }
  // Subclasses can react to changes through the virtual Change as well as through this event.
  TNotifyEvent OnChange;
  void WndProc(TMessage& m) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();
  // DoEnter is overridden next to the AutoSelect setting, which is on by default.
  void DoEnter() override;

 private:
  // A new edit is writable, auto-selects, hides its selection, does no OEM conversion and starts
  // unmodified.
  bool readOnly_ = false, autoSelect_ = true, hideSelection_ = true, oemConvert_ = false, modified_ = false;
  int maxLength_ = 0;
  TEditCharCase charCase_ = ecNormal;
  char passwordChar_ = 0;
  AnsiString editMask_;
  int selStart_ = 0, selLength_ = 0;

 protected:
  ~TCustomEdit() override = default;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner);
  const char* ClassName() const override { return "TEdit"; }

 protected:
  ~TEdit() override = default;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit whose text is also exposed as Lines, a string list that the memo owns.
class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* owner);
  const char* ClassName() const override { return "TMemo"; }
  // The pointer stays owned by the memo and is valid for as long as the memo exists.
  TStrings* Lines() { return lines_.get(); }
  // The given list is copied in through Assign, so the caller keeps its own list and the memo
  // keeps its own object.
  void SetLines(const TStrings& s) { lines_->Assign(s); }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    RecreateWnd();
  }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w) {
    wordWrap_ = w;
    RecreateWnd();
  }
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool w) {
    wantReturns_ = w;
    RecreateWnd();
  }
  bool WantTabs() const { return wantTabs_; }
  // Only the field changes for WantTabs, whereas WantReturns rebuilds the window.
  void SetWantTabs(bool w) { wantTabs_ = w; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a) {
    alignment_ = a;
    RecreateWnd();
  }
  void WndProc(TMessage& m) override;
  void DefaultHandler(TMessage& m) override;

 protected:
  void CreateParams(TCreateParams& p) override;

 private:
  std::unique_ptr<TStrings> lines_;
  TScrollStyle scrollBars_ = ssNone;
  // A new memo wraps words and takes Enter, but not Tab.
  bool wordWrap_ = true, wantReturns_ = true, wantTabs_ = false;
  TAlignment alignment_ = taLeftJustify;

 protected:
  ~TMemo() override;
};

// Message numbers of a list-like window (list box or combo box).
struct TListMessages {
  // These fields hold one window kind's message numbers, so that the same TWindowStrings code
  // serves both kinds. For example, getCount would be LB_GETCOUNT for a list box and CB_GETCOUNT
  // for a combo box.
  UINT getCount, getTextLen, getText, addString, insertString, deleteString, resetContent, getData, setData;
};

// Items of a list or combo box: the window's own list while it exists, a plain list
// otherwise (before creation and across re-creation).
class TWindowStrings : public TStrings {
 public:
  // The message table is copied into m_ and used for every call to the window.
  TWindowStrings(TWinControl* owner, const TListMessages& msgs);
  const char* ClassName() const override { return "TWindowStrings"; }
  // Moves the items into the new window / out of the old one.
  void WindowCreated();
  // WindowDestroying must run while the old window still exists, so that its items can be read
  // back into saved_.
  void WindowDestroying();
  bool Sorted() const { return sorted_; }
  // Only the flag is stored here, and the current items are not re-sorted.
  void SetSorted(bool s) { sorted_ = s; }
  int IndexOf(const AnsiString& s) const override;

 protected:
  AnsiString Get(int index) const override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* o) override;
  int GetCount() const override;
  void InsertItem(int index, const AnsiString& s, TObject* o) override;
  void DeleteItem(int index) override;
  void ClearItems() override;
  void SetUpdateState(bool updating) override;

 private:
  // Chooses between the two stores. inWindow_ records whether the items currently sit in the
  // window rather than in saved_.
  bool Live() const;
  TWinControl* owner_;
  TListMessages m_;
  // Holds the strings and their objects while the items are not in a window.
  TStringList saved_;
  bool sorted_ = false, inWindow_ = false;
};

// Owner-drawn styles hand item painting to DrawItem and OnDrawItem. OnMeasureItem's Height is
// passed by reference so the handler can set each item's height.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
// These flags are combined in a TOwnerDrawState set that is passed to DrawItem.
enum TOwnerDrawStateFlag { odSelected, odGrayed, odDisabled, odChecked, odFocused };
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, RECT Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

class TCustomListBox : public TWinControl {
 public:
  explicit TCustomListBox(TComponent* owner);
  const char* ClassName() const override { return "TCustomListBox"; }
  // The items are owned by the box. Going through them works whether or not the window exists,
  // because TWindowStrings moves its storage.
  TStrings* Items() { return items_.get(); }
  void SetItems(const TStrings& s) { items_->Assign(s); }
  int ItemIndex();
  // SetItemIndex is virtual so subclasses can react to a changed selection.
  virtual void SetItemIndex(int i);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool m) {
    // Both selection modes rebuild the window when they change.
    multiSelect_ = m;
    RecreateWnd();
  }
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool e) {
    extendedSelect_ = e;
    RecreateWnd();
  }
  int SelCount();
  bool Selected(int i);
  void SetSelected(int i, bool s);
  int TopIndex();
  void SetTopIndex(int i);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool s);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle s) {
    style_ = s;
    RecreateWnd();
  }
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int h);
  int ItemAtPos(POINT p, bool existing);
  RECT ItemRect(int index);
  // Clearing goes through the item list, so it also works before the window is created.
  void Clear() { items_->Clear(); }
  TCanvas* Canvas() { return canvas_.get(); }
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  void WndProc(TMessage& m) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void DrawItem(int index, RECT r, TOwnerDrawState state);

 private:
  // The items are held as TWindowStrings rather than TStrings, so the box can reach WindowCreated
  // and WindowDestroying. Items() hands out the TStrings view.
  std::unique_ptr<TWindowStrings> items_;
  std::unique_ptr<TControlCanvas> canvas_;
  bool multiSelect_ = false, extendedSelect_ = true, sorted_ = false;
  TListBoxStyle style_ = lbStandard;
  // Owner-drawn items default to 16 pixels high, and no item is selected at first (-1).
  int itemHeight_ = 16, itemIndex_ = -1, topIndex_ = 0;
  int autoDragSelChanges_ = -1;  // counting selection notices during an automatic drag's press
  std::vector<int> savedSelection_;

 protected:
  ~TCustomListBox() override;
};

class TListBox : public TCustomListBox {
 public:
  explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
  const char* ClassName() const override { return "TListBox"; }

 protected:
  ~TListBox() override = default;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A combo box keeps its items the same way as the list box, with its own window style, drop-down
// size and edit limit.
class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);
  const char* ClassName() const override { return "TComboBox"; }
  TStrings* Items() { return items_.get(); }
  void SetItems(const TStrings& s) { items_->Assign(s); }
  int ItemIndex();
  void SetItemIndex(int i);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s) {
    style_ = s;
    RecreateWnd();
  }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool s);
  int DropDownCount() const { return dropDownCount_; }
  // Only the field changes for DropDownCount, whereas ItemHeight and Style rebuild the window.
  void SetDropDownCount(int n) { dropDownCount_ = n; }
  // The width of the dropped-down list; 0 for the combo box's own width.
  int DropDownWidth() const { return dropDownWidth_; }
  void SetDropDownWidth(int w);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int h) {
    itemHeight_ = h;
    RecreateWnd();
  }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  bool DroppedDown();
  void SetDroppedDown(bool d);
  // Items and text are cleared separately, because a combo box's edit text is not one of its
  // items.
  void Clear() {
    items_->Clear();
    SetText("");
  }
  TCanvas* Canvas() { return canvas_.get(); }
  TNotifyEvent OnChange, OnDropDown;
  TDrawItemEvent OnDrawItem;
  void WndProc(TMessage& m) override;
  // SetBounds is overridden, so the combo box has its own say over the size it is given.
  void SetBounds(int l, int t, int w, int h) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();
  virtual void DrawItem(int index, RECT r, TOwnerDrawState state);

 private:
  std::unique_ptr<TWindowStrings> items_;
  std::unique_ptr<TControlCanvas> canvas_;
  TComboBoxStyle style_ = csDropDown;
  bool sorted_ = false;
  // By default eight items show when dropped down, no item is selected, and a DropDownWidth of 0
  // follows the box's own width.
  int dropDownCount_ = 8, itemHeight_ = 16, maxLength_ = 0, itemIndex_ = -1, dropDownWidth_ = 0;

 protected:
  ~TComboBox() override;
};

// A group box paints its own frame and title and narrows the client area in which it places its
// controls.
class TGroupBox : public TCustomControl {
 public:
  explicit TGroupBox(TComponent* owner);
  const char* ClassName() const override { return "TGroupBox"; }
  // The title's "&" letter reaches the group: the group itself when it is a tab stop, else
  // its first control in tab order.
  TWinControl* DialogCharTarget(char ch) override;

 protected:
  void Paint() override;
  void AdjustClientRect(RECT& r) override;
  // The title is drawn by Paint, so a new caption only needs a repaint.
  void TextChanged() override { Invalidate(); }

 protected:
  ~TGroupBox() override = default;
};

enum TScrollBarKind { sbHorizontal, sbVertical };
// OnScroll receives the scroll position by reference, so a handler can change where the bar ends
// up.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode Code, int& ScrollPos)>;

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* owner);
  const char* ClassName() const override { return "TScrollBar"; }
  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind k);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  int PageSize() const { return pageSize_; }
  // All three setters pass through SetParams with the other two values unchanged, so range and
  // position are handled in one place. For example, SetMax(50) on a bar at position 0 with min 0
  // calls SetParams(0, 0, 50).
  void SetMin(int v) { SetParams(position_, v, max_); }
  void SetMax(int v) { SetParams(position_, min_, v); }
  void SetPosition(int v) { SetParams(v, min_, max_); }
  void SetPageSize(int p);
  void SetParams(int position, int min, int max);
  int SmallChange() const { return smallChange_; }
  void SetSmallChange(int v) { smallChange_ = v; }
  int LargeChange() const { return largeChange_; }
  void SetLargeChange(int v) { largeChange_ = v; }
  TScrollEvent OnScroll;
  TNotifyEvent OnChange;
  void WndProc(TMessage& m) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  void CreateWnd() override;

 private:
  // Apply is private and is called only from inside the class.
  void Apply();
  TScrollBarKind kind_ = sbHorizontal;
  // A new bar is horizontal, runs from 0 to 100 at position 0, has no page size, and moves by 1
  // for both small and large steps.
  int min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0, smallChange_ = 1, largeChange_ = 1;

 protected:
  ~TScrollBar() override = default;
};

}  // namespace vx
