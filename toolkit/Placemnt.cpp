/*
 * Saves a form's window placement and chosen properties to an INI file or the registry, and
 * restores them. TFormPlacement takes over the owning form's OnShow, OnCloseQuery and OnDestroy
 * handlers, and still calls the ones it replaced: restoring happens on show, saving on close or
 * destroy. Each save or restore opens a store in OpenStore and closes it in CloseStore. The work
 * runs through SavePlacement or RestorePlacement, then any linked TIniLink objects, then the
 * OnSavePlacement or OnRestorePlacement event. A window hook enforces non-zero TWinMinMaxInfo
 * limits or PreventResize. TFormStorage also saves and loads the properties that its StoredProps
 * lines name.
 */
#include "toolkit/Placemnt.h"

#include <algorithm>

#include "framework/core/Scoped.h"
#include "framework/core/SysUtils.h"
#include "framework/win/Forms.h"
#include "framework/win/Menus.h"
#include "toolkit/AppUtils.h"
#include "toolkit/ZXProps.h"

namespace vx {

namespace {

// Called inside a catch block: the application's handler shows the exception.
void ReportException(TObject* sender = nullptr) {
  // The sender passed in is the placement component, so the handler can tell where the exception
  // came from.
  if (Application) Application->HandleException(sender);
}

}  // namespace

const TTypeInfo* TypeInfoPlacementOptions() {
  // The static local is built only on the first call, and every later call returns the same type
  // information.
  static const TTypeInfo* t =
      SetTypeInfo("TPlacementOptions", EnumTypeInfo("TPlacementOption", {"fpState", "fpPosition", "fpActiveControl"}));
  return t;
}

// ---- TWinMinMaxInfo -----------------------------------------------------------------

LONG* TWinMinMaxInfo::Field(int index) {
  // Maps a published index to one LONG inside the MINMAXINFO copy. Index 2 is the maximised height
  // and index 3 the width; the track pairs likewise put height before width. An index outside 0 to
  // 7 gives nullptr, which the getter reads as 0 and the setter ignores.
  switch (index) {
    case 0: return &info_.ptMaxPosition.x;
    case 1: return &info_.ptMaxPosition.y;
    case 2: return &info_.ptMaxSize.y;
    case 3: return &info_.ptMaxSize.x;
    case 4: return &info_.ptMaxTrackSize.y;
    case 5: return &info_.ptMaxTrackSize.x;
    case 6: return &info_.ptMinTrackSize.y;
    case 7: return &info_.ptMinTrackSize.x;
    default: return nullptr;
  }
}

int TWinMinMaxInfo::GetMinMaxInfo(int index) const {
  LONG* f = const_cast<TWinMinMaxInfo*>(this)->Field(index);
  return f ? static_cast<int>(*f) : 0;
}

void TWinMinMaxInfo::SetMinMaxInfo(int index, int value) {
  LONG* f = Field(index);
  // An unchanged value does not notify the owner, so setting a property to its current value
  // neither re-places the window nor switches the hook.
  if (!f || *f == value) return;
  *f = value;
  if (owner_) owner_->MinMaxInfoModified();
}

void TWinMinMaxInfo::Assign(const TPersistent& source) {
  if (auto* src = dynamic_cast<const TWinMinMaxInfo*>(&source)) {
    info_ = src->info_;
    if (owner_) owner_->MinMaxInfoModified();
    return;
  }
  TPersistent::Assign(source);
}

// Zero means "keep the system's value" (see WndMessage), so all eight fields at zero need no hook.
bool TWinMinMaxInfo::DefaultMinMaxInfo() const {
  for (int i = 0; i < 8; ++i)
    if (GetMinMaxInfo(i) != 0) return false;
  return true;
}

// ---- TIniLink -----------------------------------------------------------------------

TIniLink::~TIniLink() {
  OnSave = nullptr;
  OnLoad = nullptr;
  SetStorage(nullptr);
}

void TIniLink::SetStorage(TFormPlacement* value) {
  // The value is not stored here: AddLink sets storage_ and RemoveLink clears it, so the
  // placement's list and the link's pointer change together.
  if (value == storage_) return;
  if (storage_) storage_->RemoveLink(this);
  if (value) value->AddLink(this);
}

TCustomIniFile* TIniLink::CurrentStorage() const { return storage_ ? storage_->CurrentStorage() : nullptr; }

void TIniLink::SaveToIni() {
  if (OnSave) OnSave(this);
}

void TIniLink::LoadFromIni() {
  if (OnLoad) OnLoad(this);
}

// ---- TFormPlacement -----------------------------------------------------------------

TFormPlacement::TFormPlacement(TComponent* owner) : TComponent(owner) {
  // The hook is created without an owner and is held only by winHook_, so the destructor decides
  // when it goes.
  winHook_ = MakeComponent<TZxWindowHook>(nullptr);
  winHook_->AfterMessage = [this](TObject* s, TMessage& m, bool& h) { WndMessage(s, m, h); };
  minMaxInfo_ = std::make_unique<TWinMinMaxInfo>(this);
  // Only a form owner starts with state and position saving turned on. Any other owner starts with
  // no options.
  if (dynamic_cast<TForm*>(owner)) options_ = TPlacementOptions{fpState, fpPosition};
}

TFormPlacement::~TFormPlacement() {
  while (!links_.empty()) RemoveLink(links_.back());
  // The callback is cleared before the hook is released, so that no message still on its way calls
  // WndMessage on a half-destroyed object.
  winHook_->AfterMessage = nullptr;
  winHook_->SetWinControl(nullptr);
  winHook_.reset();
  // A form being destroyed has run its handlers already and lets its components go.
  if (Form() && !Form()->Destroying()) UnchainFormEvents();
}

TForm* TFormPlacement::Form() const { return dynamic_cast<TForm*>(Owner()); }

// A form built in code is "loading" until it is complete: its window is not made early
// for the hook, and Loaded switches the hook once.
bool TFormPlacement::IsLoading() const {
  if (ComponentState().Contains(csLoading)) return true;
  TForm* form = Form();
  return form && !form->Constructed();
}

AnsiString TFormPlacement::GetIniFileName() const {
  if (!iniFileName_.empty()) return iniFileName_;
  return useRegistry_ ? DefaultRegistryKey() : DefaultIniFileName();
}

AnsiString TFormPlacement::GetIniSection() const {
  if (!iniSection_.empty()) return iniSection_;
  // Kept from while the form was whole: during its destruction it no longer knows its
  // own class name.
  TForm* form = Form();
  // defaultSection_ is refreshed on each call while the form is intact. Destroy-time calls then
  // get the last value worked out.
  if (form && !form->Destroying()) defaultSection_ = DefaultStorageSection(form);
  return defaultSection_;
}

TCustomIniFile* TFormPlacement::CurrentStorage() const { return changes_.get(); }

void TFormPlacement::AddLink(TIniLink* link) {
  if (!link) return;
  // A link already in the list is not added twice, but its back pointer is still set to this
  // placement.
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
  link->storage_ = this;
}

void TFormPlacement::RemoveLink(TIniLink* link) {
  if (!link) return;
  // Removes every copy of the link. The link's pointer is cleared only if it still points here, so
  // a link that has moved to another placement keeps its new one.
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
  if (link->storage_ == this) link->storage_ = nullptr;
}

void TFormPlacement::Loaded() {
  TComponent::Loaded();
  if (!Form()) return;
  ChainFormEvents();
  UpdateWindowHook();
}

void TFormPlacement::ChainFormEvents() {
  TForm* form = Form();
  // chained_ stops a second call from saving this object's own handlers as the "previous" ones,
  // which would make them call themselves.
  if (!form || chained_) return;
  saveFormShow_ = form->OnShow;
  saveFormCloseQuery_ = form->OnCloseQuery;
  saveFormDestroy_ = form->OnDestroy;
  form->OnShow = [this](TObject* s) { FormShow(s); };
  form->OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
  form->OnDestroy = [this](TObject* s) { FormDestroy(s); };
  chained_ = true;
  // Keeps the form's designed maximise button, so that turning PreventResize off later can give it
  // back.
  defMaximize_ = form->BorderIcons().Contains(biMaximize);
  if (preventResize_) ApplyPreventResize();
}

void TFormPlacement::UnchainFormEvents() {
  TForm* form = Form();
  if (!form || !chained_) return;
  form->OnShow = saveFormShow_;
  form->OnCloseQuery = saveFormCloseQuery_;
  form->OnDestroy = saveFormDestroy_;
  chained_ = false;
}

void TFormPlacement::FormShow(TObject* sender) {
  // Restoring comes before the form's own OnShow, so that handler sees the restored size and
  // state.
  if (active_) {
    try {
      RestoreFromStorage();
    } catch (...) {
      ReportException(this);
    }
  }
  if (saveFormShow_) saveFormShow_(sender);
}

void TFormPlacement::FormCloseQuery(TObject* sender, bool& canClose) {
  // The form's own handler has the first say. Saving happens only if it still allows the close.
  if (saveFormCloseQuery_) saveFormCloseQuery_(sender, canClose);
  if (canClose && active_) {
    try {
      SaveToStorage();
    } catch (...) {
      ReportException(this);
    }
  }
}

void TFormPlacement::FormDestroy(TObject* sender) {
  // A form that was already saved on close is not saved a second time while it is destroyed.
  if (active_ && !saved_) {
    try {
      SaveToStorage();
    } catch (...) {
      ReportException(this);
    }
  }
  if (saveFormDestroy_) saveFormDestroy_(sender);
}

void TFormPlacement::OpenStore(bool recording) {
  TCustomIniFile* store;
  // The name is a registry key or an INI path, depending on useRegistry_. Only one of the two file
  // objects is set at a time.
  if (useRegistry_)
    store = (regIniFile_ = std::make_unique<TRegIniFile>(GetIniFileName())).get();
  else
    store = (iniFile_ = std::make_unique<TIniFile>(GetIniFileName())).get();
  // Every read and write goes through changes_, which shares baseline_. The flag is true while
  // restoring and false while saving.
  changes_ = std::make_unique<TChangesIniFile>(*store, baseline_, recording);
}

void TFormPlacement::CloseStore() {
  changes_.reset();
  regIniFile_.reset();
  iniFile_.reset();
}

void TFormPlacement::SaveToStorage() {
  // A form that was never restored must not overwrite what is stored.
  if (!restored_ && active_) return;
  // The store is closed on every way out, including an exception thrown by an OnSavePlacement
  // handler.
  auto cleanup = OnScopeExit([&] { CloseStore(); });
  // A save that fails has written nothing for sure: the next one writes it all again.
  const TStoreBaseline before = baseline_;
  bool done = false;
  auto keepBaseline = OnScopeExit([&] {
    if (!done) baseline_ = before;
  });
  OpenStore(false);
  SavePlacement();
  Save();
  // Flush runs only after the placement, the links and the event have all written, so one save
  // reaches the store as a whole.
  changes_->Flush();
  // An INI file takes what was written when it is put in place: a failure is reported.
  if (iniFile_) iniFile_->UpdateFile();
  done = true;
  saved_ = true;
}

void TFormPlacement::RestoreFromStorage() {
  saved_ = false;
  // Each restore starts a new baseline. A following save compares against what this restore read.
  baseline_.Clear();
  {
    auto cleanup = OnScopeExit([&] { CloseStore(); });
    OpenStore(true);
    RestorePlacement();
    // restored_ is set before the event handler runs, so a handler that calls SaveToStorage is not
    // refused.
    restored_ = true;
    Restore();
    TForm* form = Form();
    if (form && options_.Contains(fpActiveControl)) {
      AnsiString name = StorageReadString(CurrentStorage(), GetIniSection(), "ActiveControl", AnsiString());
      auto* control = dynamic_cast<TWinControl*>(form->FindComponent(name));
      // The control must exist, be a windowed control and be able to take focus. A name left over
      // from a deleted or hidden control is ignored.
      if (!name.empty() && control && control->CanFocus()) form->SetActiveControl(control);
    }
  }
  // Called after the store is closed. It re-applies the maximised position once the restored
  // placement is in place.
  UpdatePlacement();
}

void TFormPlacement::Save() {
  if (OnSavePlacement) OnSavePlacement(this);
}

void TFormPlacement::Restore() {
  if (OnRestorePlacement) OnRestorePlacement(this);
}

void TFormPlacement::SavePlacement() {
  TForm* form = Form();
  if (!form) return;
  AnsiString section = GetIniSection();
  SaveFormWindowState(form, CurrentStorage(), section);
  if (options_.Contains(fpActiveControl) && form->ActiveControl())
    StorageWriteString(CurrentStorage(), section, "ActiveControl", form->ActiveControl()->Name());
  // Links are walked over a copy, so a handler that adds or removes a link does not upset the
  // loop.
  std::vector<TIniLink*> links = links_;
  for (TIniLink* l : links) l->SaveToIni();
}

void TFormPlacement::RestorePlacement() {
  TForm* form = Form();
  if (!form) return;
  LoadFormWindowState(form, CurrentStorage(), GetIniSection(), options_.Contains(fpPosition),
                      options_.Contains(fpState));
  std::vector<TIniLink*> links = links_;
  for (TIniLink* l : links) l->LoadFromIni();
}

void TFormPlacement::UpdatePlacement() {
  TForm* form = Form();
  // Custom min/max values or PreventResize are handled by the hook in WM_GETMINMAXINFO, so this
  // overwrite is skipped for them.
  if (!form || !form->HandleAllocated() || IsLoading() || preventResize_ || !minMaxInfo_->DefaultMinMaxInfo()) return;
  // The MDI client places a maximised child itself, with its caption beyond the client's
  // top; re-applying the record with a position that leaves the caption in view would
  // maximise it again as a window that runs past the frame.
  if (form->FormStyle() == fsMDIChild) return;
  HWND wnd = form->Handle();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(wnd, &wp);
  if (!IsWindowVisible(wnd)) wp.showCmd = SW_HIDE;
  POINT pos{0, 0};
  switch (form->BorderStyle()) {
    case bsNone: break;
    case bsSingle:
    // Puts the maximised window's top-left just outside the screen by its border width. For
    // example, with SM_CXFRAME and SM_CYFRAME at 4, a sizeable form maximises at (-4,-4), and its
    // frame falls off the edge.
    case bsToolWindow: pos = POINT{-GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER)}; break;
    case bsSizeable:
    case bsSizeToolWin: pos = POINT{-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)}; break;
    case bsDialog: pos = POINT{-GetSystemMetrics(SM_CXDLGFRAME), -GetSystemMetrics(SM_CYDLGFRAME)}; break;
  }
  wp.ptMaxPosition = pos;
  SetWindowPlacement(wnd, &wp);
}

void TFormPlacement::UpdateWindowHook() {
  TForm* form = Form();
  if (!form) return;
  // The hook runs only when there is something to enforce. Otherwise it is turned off but keeps
  // its control.
  if (!minMaxInfo_->DefaultMinMaxInfo() || preventResize_) {
    winHook_->SetWinControl(form);
    winHook_->SetActive(true);
  } else {
    winHook_->SetActive(false);
  }
}

void TFormPlacement::MinMaxInfoModified() {
  UpdatePlacement();
  // While loading, switching the hook waits for Loaded, which does it once.
  if (!IsLoading()) UpdateWindowHook();
}

void TFormPlacement::SetPreventResize(bool value) {
  if (!Form() || value == preventResize_) return;
  preventResize_ = value;
  UpdatePlacement();
  ApplyPreventResize();
}

void TFormPlacement::ApplyPreventResize() {
  TForm* form = Form();
  if (!form) return;
  // Only records the maximise button when resizing is turned on. Turning it off then restores the
  // button from defMaximize_.
  if (preventResize_) defMaximize_ = form->BorderIcons().Contains(biMaximize);
  bool wasActive = active_;
  active_ = false;  // re-creating the window must not restore or save meanwhile
  {
    auto cleanup = OnScopeExit([&] { active_ = wasActive; });
    TBorderIcons icons = form->BorderIcons();
    // Dialog-style borders never get a maximise button back.
    if (!preventResize_ && defMaximize_ && form->BorderStyle() != bsDialog)
      icons.Include(biMaximize);
    else
      icons.Exclude(biMaximize);
    form->SetBorderIcons(icons);
  }
  // While the form is loading, the hook is switched by Loaded instead.
  if (!IsLoading()) UpdateWindowHook();
}

void TFormPlacement::WndMessage(TObject*, TMessage& msg, bool&) {
  TForm* form = Form();
  if (!form) return;
  if (preventResize_) {
    switch (msg.Msg) {
      case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(msg.LParam);
        // Equal minimum and maximum track sizes fix the window at its current size.
        mmi->ptMinTrackSize = POINT{form->Width(), form->Height()};
        mmi->ptMaxTrackSize = POINT{form->Width(), form->Height()};
        msg.Result = 1;
        break;
      }
      case WM_NCHITTEST:
        // The hook runs after default processing, so Result already holds the hit-test answer.
        // Sizing borders turn into "nowhere", which gives no resize cursor and no drag.
        if (msg.Result >= HTLEFT && msg.Result <= HTBOTTOMRIGHT) msg.Result = HTNOWHERE;
        break;
      case WM_INITMENUPOPUP:
        // A non-zero high word of LParam marks the window's system menu. Its Size and Maximise
        // items are greyed after the form's own menu has handled the popup.
        if (HIWORD(msg.LParam)) {
          HMENU menu = reinterpret_cast<HMENU>(msg.WParam);
          if (form->Menu()) form->Menu()->DispatchPopup(menu);
          EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
          EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
          msg.Result = 1;
        }
        break;
      default: break;
    }
    return;
  }
  if (msg.Msg != WM_GETMINMAXINFO) return;
  auto* mmi = reinterpret_cast<MINMAXINFO*>(msg.LParam);
  const TWinMinMaxInfo& mm = *minMaxInfo_;
  // Only the non-zero fields replace the system's values. A limit of 0 leaves that value alone.
  if (!mm.DefaultMinMaxInfo()) {
    if (mm.MinTrackWidth()) mmi->ptMinTrackSize.x = mm.MinTrackWidth();
    if (mm.MinTrackHeight()) mmi->ptMinTrackSize.y = mm.MinTrackHeight();
    if (mm.MaxTrackWidth()) mmi->ptMaxTrackSize.x = mm.MaxTrackWidth();
    if (mm.MaxTrackHeight()) mmi->ptMaxTrackSize.y = mm.MaxTrackHeight();
    if (mm.MaxSizeWidth()) mmi->ptMaxSize.x = mm.MaxSizeWidth();
    if (mm.MaxSizeHeight()) mmi->ptMaxSize.y = mm.MaxSizeHeight();
    if (mm.MaxPosLeft()) mmi->ptMaxPosition.x = mm.MaxPosLeft();
    if (mm.MaxPosTop()) mmi->ptMaxPosition.y = mm.MaxPosTop();
  } else {
    mmi->ptMaxPosition = POINT{0, 0};
  }
  msg.Result = 1;
}

// ---- TFormStorage -------------------------------------------------------------------

TFormStorage::TFormStorage(TComponent* owner) : TFormPlacement(owner), storedProps_(std::make_unique<TStringList>()) {}

TFormStorage::~TFormStorage() = default;

void TFormStorage::SetStoredProps(const TStrings& value) {
  storedProps_->Assign(value);
  WatchStoredComponents();
}

void TFormStorage::Loaded() {
  TFormPlacement::Loaded();
  // Once loading has finished, the lines are resolved to components on the form, and each found
  // component is watched.
  UpdateStoredList(Form(), storedProps_.get(), suResolve);
  WatchStoredComponents();
}

// Removal notices for every component a line names, so its lines go with it.
void TFormStorage::WatchStoredComponents() {
  // Lines without an object, or whose object is not a component, are skipped.
  for (int i = 0; i < storedProps_->Count(); ++i)
    if (auto* c = dynamic_cast<TComponent*>(storedProps_->Objects(i))) c->FreeNotification(this);
}

void TFormStorage::Notification(TComponent* component, TOperation operation) {
  TFormPlacement::Notification(component, operation);
  if (operation != opRemove || !component || ComponentState().Contains(csDestroying) || !storedProps_) return;
  // Walks backwards, so deleting a line does not skip the one after it. All lines naming the
  // removed component go.
  for (int i = storedProps_->Count() - 1; i >= 0; --i)
    if (storedProps_->Objects(i) == component) storedProps_->Delete(i);
}

// Lines added after the form was loaded have no component yet: find it by name.
void TFormStorage::AttachStoredComponents() {
  TForm* form = Form();
  if (!form) return;
  for (int i = storedProps_->Count() - 1; i >= 0; --i) {
    if (storedProps_->Objects(i)) continue;
    AnsiString comp, prop;
    // Lines that do not parse into a component and a property stay unattached and are skipped when
    // saving and loading.
    if (!ParseStoredItem(storedProps_->Strings(i), comp, prop)) continue;
    for (int c = 0; c < form->ComponentCount(); ++c) {
      TComponent* k = form->Components(c);
      // Names are compared without regard to case, and the first matching component wins.
      if (AnsiCompareText(k->Name(), comp) == 0) {
        storedProps_->SetObjects(i, k);
        k->FreeNotification(this);
        break;
      }
    }
  }
}

void TFormStorage::SavePlacement() {
  // The window placement is written before the properties, into the same section.
  TFormPlacement::SavePlacement();
  AttachStoredComponents();
  TPropsStorage storage;
  storage.Section = GetIniSection();
  TCustomIniFile* store = CurrentStorage();
  // The lambdas capture the store pointer by value. They are used only inside this call, while the
  // store is still open.
  storage.OnWriteString = [store](const AnsiString& s, const AnsiString& k, const AnsiString& v) {
    StorageWriteString(store, s, k, v);
  };
  storage.OnEraseSection = [store](const AnsiString& s) { StorageEraseSection(store, s); };
  storage.StoreProperties(Form(), storedProps_.get());
}

void TFormStorage::RestorePlacement() {
  TFormPlacement::RestorePlacement();
  // Set here as well, before the properties are read, so the state is marked as restored even if
  // reading them fails.
  restored_ = true;
  try {
    AttachStoredComponents();
    TPropsStorage storage;
    storage.Section = GetIniSection();
    TCustomIniFile* store = CurrentStorage();
    storage.OnReadString = [store](const AnsiString& s, const AnsiString& k, const AnsiString& d) {
      return StorageReadString(store, s, k, d);
    };
    storage.LoadProperties(Form(), storedProps_.get());
  } catch (...) {
    // Stored properties that cannot be read leave the form as it is.
  }
}

// Published properties, as the type information lists them.
VX_PUBLISH(TWinMinMaxInfo, TObject) {
  // Each name is bound to the getter and setter of one TWinMinMaxInfo field.
  P.Int("MaxPosLeft", &TWinMinMaxInfo::MaxPosLeft, &TWinMinMaxInfo::SetMaxPosLeft)
      .Int("MaxPosTop", &TWinMinMaxInfo::MaxPosTop, &TWinMinMaxInfo::SetMaxPosTop)
      .Int("MaxSizeHeight", &TWinMinMaxInfo::MaxSizeHeight, &TWinMinMaxInfo::SetMaxSizeHeight)
      .Int("MaxSizeWidth", &TWinMinMaxInfo::MaxSizeWidth, &TWinMinMaxInfo::SetMaxSizeWidth)
      .Int("MaxTrackHeight", &TWinMinMaxInfo::MaxTrackHeight, &TWinMinMaxInfo::SetMaxTrackHeight)
      .Int("MaxTrackWidth", &TWinMinMaxInfo::MaxTrackWidth, &TWinMinMaxInfo::SetMaxTrackWidth)
      .Int("MinTrackHeight", &TWinMinMaxInfo::MinTrackHeight, &TWinMinMaxInfo::SetMinTrackHeight)
      .Int("MinTrackWidth", &TWinMinMaxInfo::MinTrackWidth, &TWinMinMaxInfo::SetMinTrackWidth);
}

VX_PUBLISH(TFormPlacement, TComponent) {
  // Options is published as a set over fpState, fpPosition and fpActiveControl.
  P.Bool("Active", &TFormPlacement::Active, &TFormPlacement::SetActive)
      .Str("IniFileName", &TFormPlacement::IniFileName, &TFormPlacement::SetIniFileName)
      .Str("IniSection", &TFormPlacement::IniSection, &TFormPlacement::SetIniSection)
      .Object("MinMaxInfo", &TFormPlacement::MinMaxInfo)
      .Set("Options", TypeInfoPlacementOptions(), &TFormPlacement::Options, &TFormPlacement::SetOptions)
      .Bool("PreventResize", &TFormPlacement::PreventResize, &TFormPlacement::SetPreventResize)
      .Bool("UseRegistry", &TFormPlacement::UseRegistry, &TFormPlacement::SetUseRegistry)
      .Method("OnSavePlacement")
      .Method("OnRestorePlacement");
}

// StoredProps has only a getter: changes go through the list object, or through SetStoredProps in
// code.
VX_PUBLISH(TFormStorage, TFormPlacement) { P.Object("StoredProps", &TFormStorage::StoredProps); }

}  // namespace vx
