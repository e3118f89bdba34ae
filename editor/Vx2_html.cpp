/*
 * Builds the internal browser in code, as an MDI child around a frame viewer, with a popup menu
 * and a Browser main menu. FormCreate takes the viewer's default colours and fonts from the
 * frame's settings and adds six hidden history entries. HistoryChange and ProcessingHandler keep
 * those entries, the Back and Forward items and the caption in step with the viewer's history.
 * Form_HTMLView points at the open window, and closing the window frees it, which clears that
 * pointer again.
 */
#include "editor/Vx2_html.h"

#include "editor/H_submit.h"
#include "editor/Preview.h"
#include "editor/Settings.h"
#include "editor/Vx2_main.h"
#include "framework/core/SysUtils.h"
#include "framework/win/ComCtrls.h"
#include "framework/win/MakeControl.h"
#include "toolkit/Placemnt.h"

namespace vx {

// The frame compares its active MDI child against this to route Print and the File menu's enabling
// here; null when no browser window exists.
TForm_HTMLView* Form_HTMLView = nullptr;

// Wraps a one-argument member handler in a lambda that captures this; every control given one is
// created with this form as its owner.
#define VX_HANDLER(method) [this](TObject* s) { method(s); }

TForm_HTMLView::TForm_HTMLView(TComponent* owner) : TForm(owner) {
  SetName("Form_HTMLView");
  SetFormStyle(fsMDIChild);
  SetPosition(poDefaultPosOnly);
  SetCaption("Form_HTMLView");
  SetBounds(0, 0, 560, 400);

  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  // Tag 1 marks both Back items: FwdBackClick adds 1 to the history index for tag 1 and subtracts
  // 1 otherwise, because index 0 is the newest page.
  BackButton1 = MakeMenuItem(this, PopupMenu1->Items(), "BackButton1", "Back", VX_HANDLER(FwdBackClick), 0, 1);
  FwdButton1 = MakeMenuItem(this, PopupMenu1->Items(), "FwdButton1", "Forward", VX_HANDLER(FwdBackClick));
  MakeMenuItem(this, PopupMenu1->Items(), "", "-");
  EditDocument2 =
      MakeMenuItem(this, PopupMenu1->Items(), "EditDocument2", "Edit Document", VX_HANDLER(EditDocumentClick));

  Viewer = new TFrameViewer(this);
  Viewer->SetName("Viewer");
  Viewer->SetPopupMenu(PopupMenu1);
  Viewer->SetParent(this);
  Viewer->SetAlign(alClient);
  Viewer->SetNoSelect(false);
  // The viewer reports history moves, busy spells, links under the mouse and form submissions
  // through these four events.
  Viewer->OnHistoryChange = VX_HANDLER(HistoryChange);
  Viewer->OnProcessing = [this](TObject* s, bool on) { ProcessingHandler(s, on); };
  Viewer->OnHotSpotTargetCovered = [this](TObject* s, const std::string& t, const std::string& u) {
    ViewerHotSpotTargetCovered(s, t, u);
  };
  Viewer->SetOnFormSubmit([this](TObject* s, const std::string& a, const std::string& m,
                                 std::unique_ptr<TStringList> r) { SubmitEvent(s, a, m, std::move(r)); });

  MainMenu = new TMainMenu(this);
  MainMenu->SetName("MainMenu");
  HistoryMenuItem = MakeMenuItem(this, MainMenu->Items(), "HistoryMenuItem", "&Browser");
  // Group 3 places this menu between the frame's File menu and its Window menu (group 9) when the
  // child's menu is merged into the frame's.
  HistoryMenuItem->SetGroupIndex(3);
  Open1 = MakeMenuItem(this, HistoryMenuItem, "Open1", "Open...", VX_HANDLER(Open1Click));
  MakeMenuItem(this, HistoryMenuItem, "", "-");
  ShowImages = MakeMenuItem(this, HistoryMenuItem, "ShowImages", "&Show images", VX_HANDLER(ShowImagesClick));
  ShowImages->SetChecked(true);
  // Ctrl+R is also the frame's Refresh Int Viewer key; both end in the frame's ReloadSBClick.
  EditDocument1 = MakeMenuItem(this, HistoryMenuItem, "EditDocument1", "&Edit Document", VX_HANDLER(EditDocumentClick),
                               scCtrl | 'R');
  MakeMenuItem(this, HistoryMenuItem, "", "-");
  BackButton = MakeMenuItem(this, HistoryMenuItem, "BackButton", "Back", VX_HANDLER(FwdBackClick), VK_F11, 1);
  FwdButton = MakeMenuItem(this, HistoryMenuItem, "FwdButton", "Forward", VX_HANDLER(FwdBackClick), VK_F12);
  MakeMenuItem(this, HistoryMenuItem, "", "-");
  SetMenu(MainMenu);

  PrintDialog = new TPrintDialog(this);
  PrintDialog->SetName("PrintDialog");
  // With poPageNums the user can give a range; 1 to 9999 covers any document, the same range
  // Print1Click uses when no range is given.
  PrintDialog->SetOptions(TPrintDialogOptions{poPageNums});
  PrintDialog->SetMinPage(1);
  PrintDialog->SetMaxPage(9999);
  PrintDialog->SetFromPage(1);
  PrintDialog->SetToPage(9999);
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetName("OpenDialog1");
  OpenDialog1->SetTitle("Open HTML document");
  // Saves and restores whether images are shown, under the Browser section; the registry key is
  // only set in FormCreate.
  FormStorage1 = new TFormStorage(this);
  FormStorage1->SetName("FormStorage1");
  FormStorage1->SetUseRegistry(true);
  FormStorage1->SetIniSection("Browser");
  FormStorage1->StoredProps()->Add("Viewer.ViewImages");

  OnCreate = VX_HANDLER(FormCreate);
  OnActivate = VX_HANDLER(FormActivate);
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnDestroy = VX_HANDLER(FormDestroy);
}

TForm_HTMLView::~TForm_HTMLView() {
  // Clears the global only when it still names this window, so another window's pointer is never
  // wiped.
  if (Form_HTMLView == this) Form_HTMLView = nullptr;
}

void TForm_HTMLView::FormCreate(TObject*) {
  // The storage's key must be set before it reads anything, which is why this is the first step.
  FormStorage1->SetIniFileName(VornixRegKey);
  SetHelpContext(95);
  // Without a frame or its settings the viewer keeps its own defaults.
  if (TSettings* s = FrameForm ? FrameForm->Settings() : nullptr) {
    Viewer->SetDefBackground(s->BrowserBG());
    Viewer->SetDefFontName(s->BrowserFont());
    Viewer->SetDefFontColor(s->BrowserFontColor());
    Viewer->SetDefFontSize(s->BrowserFontSize());
    Viewer->SetDefHotSpotColor(s->HotSpot());
    Viewer->SetDefPreFontName(s->PreFont());
  }
  // Six entries kept, matching the six menu items; each item's Tag is its history index, which
  // HistoryClick hands back to SetHistoryIndex.
  Viewer->SetHistoryMaxCount(6);
  for (int i = 0; i < 6; ++i) {
    HistoryItems[i] = MakeMenuItem(this, HistoryMenuItem, "", "", VX_HANDLER(HistoryClick), 0, i);
    HistoryItems[i]->SetVisible(false);
  }
  // The menu comes with the first page.
  HistoryMenuItem->SetVisible(false);
}

void TForm_HTMLView::ShowFile(const AnsiString& FileName) {
  // An empty name opens the file dialog instead, which calls back here with the chosen name; a
  // cancelled dialog shows nothing.
  if (FileName.empty()) {
    Open1Click(this);
    return;
  }
  Viewer->LoadFromFile(FileName);
  // The preview copy is written anew for every preview, of whichever document: an earlier
  // entry of it would lead to this page under another page's place in the history.
  if (SameText(ExtractFileName(FileName), PreviewFileName)) Viewer->DropOlderEntriesOf(FileName);
  // Caption as "file [title]"; a later history change replaces it with the title alone.
  SetCaption(ExtractFileName(FileName) + " [" + Viewer->GetTitle() + "]");
  // The check follows the viewer, whose setting the form storage may have restored.
  ShowImages->SetChecked(Viewer->ViewImages());
  Show();
}

void TForm_HTMLView::Open1Click(TObject*) {
  if (TSettings* s = FrameForm ? FrameForm->Settings() : nullptr) {
    OpenDialog1->SetFilter(s->DocFilter());
    OpenDialog1->SetDefaultExt(s->DocExt());
  }
  if (OpenDialog1->Execute()) ShowFile(OpenDialog1->FileName());
}

void TForm_HTMLView::ShowImagesClick(TObject*) {
  Viewer->SetViewImages(!Viewer->ViewImages());
  // Turning images on is refused while a page loads: the check follows the viewer.
  ShowImages->SetChecked(Viewer->ViewImages());
}

void TForm_HTMLView::FwdBackClick(TObject* Sender) {
  auto* c = dynamic_cast<TComponent*>(Sender);
  // A sender that is not a component, or has no tag 1, moves forward.
  Viewer->SetHistoryIndex(Viewer->HistoryIndex() + (c && c->Tag() == 1 ? 1 : -1));
}

void TForm_HTMLView::EnableFwdBack() {
  // Example: 3 pages at index 0 give Forward off and Back on; at index 2, Forward on and Back off.
  bool fwd = Viewer->HistoryIndex() > 0, back = Viewer->HistoryIndex() < Viewer->HistoryCount() - 1;
  FwdButton->SetEnabled(fwd);
  FwdButton1->SetEnabled(fwd);
  BackButton->SetEnabled(back);
  BackButton1->SetEnabled(back);
}

void TForm_HTMLView::HistoryChange(TObject*) {
  // Another page: the link that was under the mouse is gone with the one it was on.
  ViewerHotSpotTargetCovered(this, "", "");
  EnableFwdBack();
  // Hides the whole menu while the history is empty and shows it once the first page is in it.
  HistoryMenuItem->SetVisible(Viewer->HistoryCount() > 0);
  for (int i = 0; i < 6; ++i) {
    if (!HistoryItems[i]) continue;
    if (i < Viewer->HistoryCount()) {
      HistoryItems[i]->SetCaption(Viewer->History(i));
      HistoryItems[i]->SetVisible(true);
      // Checks the entry of the page now shown.
      HistoryItems[i]->SetChecked(i == Viewer->HistoryIndex());
    } else {
      HistoryItems[i]->SetVisible(false);
    }
  }
  SetCaption(Viewer->GetTitle());
}

void TForm_HTMLView::HistoryClick(TObject* Sender) {
  if (auto* c = dynamic_cast<TComponent*>(Sender)) Viewer->SetHistoryIndex(c->Tag());
}

void TForm_HTMLView::ProcessingHandler(TObject*, bool ProcessingOn) {
  if (ProcessingOn) {
    // Only the main-menu items are switched off while the viewer is busy; EnableFwdBack afterwards
    // sets all four again.
    FwdButton->SetEnabled(false);
    BackButton->SetEnabled(false);
  } else {
    EnableFwdBack();
  }
}

void TForm_HTMLView::ViewerHotSpotTargetCovered(TObject*, const std::string&, const std::string& URL) {
  // Panel 3 is the last of the four panels the frame makes; an empty URL clears it.
  if (FrameForm && FrameForm->StatusBar->Panels()->Count() > 3) FrameForm->StatusBar->Panels()->Items(3)->SetText(URL);
}

void TForm_HTMLView::SubmitEvent(TObject*, const std::string& Action, const std::string& Method,
                                 std::unique_ptr<TStringList> Results) {
  // Owned by the application, yet freed when this returns; the submitted values are copied into
  // the result box.
  TComponentPtr<TSubmitForm> f(CreateForm<TSubmitForm>(Application));
  f->ActionText->SetText(Action);
  f->MethodText->SetText(Method);
  if (Results) f->ResultBox->Items()->Assign(*Results);
  f->ShowModal();
}

void TForm_HTMLView::Print1Click(TObject*) {
  if (!PrintDialog->Execute()) return;
  // The printer DC the dialog returns is deleted at once, unused.
  if (HDC dc = PrintDialog->PrinterDC()) DeleteDC(dc);  // the viewer makes its own
  if (PrintDialog->PrintRange() == prPageNums)
    Viewer->Print(PrintDialog->FromPage(), PrintDialog->ToPage());
  else
    Viewer->Print(1, 9999);
}

void TForm_HTMLView::EditDocumentClick(TObject* Sender) {
  if (FrameForm) FrameForm->ReloadSBClick(Sender);
}

AnsiString TForm_HTMLView::CurrentFileName() {
  // In a frameset the current frame's file is the one wanted; the frameset's own file is the
  // fallback when that frame has none.
  if (THTMLViewer* v = Viewer->GetCurrentViewer())
    if (!v->GetFileName().empty()) return v->GetFileName();
  return Viewer->GetFileName();
}

void TForm_HTMLView::FormActivate(TObject*) {
  // While the browser is active, the document-only toolbar items are disabled.
  if (FrameForm) FrameForm->EnableEditTools(false);
}

// caFree destroys the form on closing, which runs FormDestroy.
void TForm_HTMLView::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TForm_HTMLView::FormDestroy(TObject*) { Form_HTMLView = nullptr; }

}  // namespace vx
