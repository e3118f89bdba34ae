// The main frame's preview commands: the preview copy, the internal preview window and the
// two external browsers, started by command line or driven by DDE.
#include "editor/Preview.h"

#include "editor/DocFiles.h"
#include "editor/Settings.h"
#include "editor/Vx2_html.h"
#include "editor/Vx2_main.h"
#include "editor/vx2_EdWin.h"
#include "framework/core/Streams.h"
#include "framework/core/SysUtils.h"
#include "framework/win/DdeMan.h"
#include "framework/win/Programs.h"
#include "tagdefs/tePaths.h"

namespace vx {

// The preview copy's name; ReloadSBClick compares a viewed file's name with it to tell the copy
// from a document.
const char* const PreviewFileName = "vornixtmp.htm";

// The copy lies in the document's folder, or in currentDir when the name has none:
// "C:\site\a.html" gives "C:\site\vornixtmp.htm", and "Untitled" gives currentDir plus
// "\vornixtmp.htm".
AnsiString PreviewFilePath(const AnsiString& documentName, const AnsiString& currentDir) {
  AnsiString folder = ExtractFilePath(documentName);
  if (folder.empty()) folder = currentDir;
  return IncludeTrailingBackslash(folder) + PreviewFileName;
}

// The DDE service is the browser's file name up to its first dot: "C:\Apps\browse.exe" gives
// "browse"; a name without a dot gives an empty service.
AnsiString ServiceNameOf(const AnsiString& browserPath) {
  AnsiString name = ExtractFileName(browserPath);
  size_t dot = name.find('.');
  return dot == AnsiString::npos ? AnsiString() : name.substr(0, dot);
}

AnsiString BrowserCommandLine(const AnsiString& browserPath, const AnsiString& file) {
  return QuotedIfBlank(browserPath) + " " + QuotedIfBlank(file);
}

// The item that PreviewByDde requests on the WWW_OpenURL topic: the file's URL followed by the
// fixed fields written here.
AnsiString OpenUrlItem(const AnsiString& file) { return FileToURL(file) + ",,-1,1,,,"; }

// ---- the main frame's commands ---------------------------------------------------------

void TFrameForm::ReloadSBClick(TObject*) {
  TForm* active = ActiveChild();
  if (!active) return;
  if (active == frmEditWin) {
    if (!frmEditWin->CurrentEditor()) return;
    // The internal preview shows the editor's current text, saved or not, through a fresh copy.
    UpdateIntBrowser(WritePreviewFile());
  } else if (active == Form_HTMLView) {
    // A page reached by a link opens as a document; the preview copy, a picture or any
    // other file leads back to the document window.
    AnsiString name = Form_HTMLView->CurrentFileName();
    if (FileExists(name) && ExtractFileName(name) != PreviewFileName && settings_ &&
        IsDocumentFile(name, settings_->DocFilter()))
      OpenInEditor(name);
    else if (frmEditWin)
      frmEditWin->BringForward();
  }
}

void TFrameForm::UpdateIntBrowser(const AnsiString& Path) {
  if (!Form_HTMLView) Form_HTMLView = CreateForm<TForm_HTMLView>(Application);
  Form_HTMLView->ShowFile(Path);
}

void TFrameForm::BrowserBtnClick(TObject* Sender) {
  auto* c = dynamic_cast<TComponent*>(Sender);
  if (c && ActiveChild() && frmEditWin) UpdateBrowser(c->Tag());
}

void TFrameForm::UpdateBrowser(int n) {
  // n is the browser's number, 1 or 2, taken from the button's Tag; any other number, or no
  // settings, does nothing.
  if ((n != 1 && n != 2) || !settings_) return;
  if (n == 1 ? settings_->UseDDE() : settings_->UseDDE2())
    PreviewByDde(n);
  else
    PreviewByExec(n);
}

AnsiString TFrameForm::GetBrowserPath(int n) {
  if ((n != 1 && n != 2) || !settings_) return AnsiString();
  AnsiString path = n == 1 ? settings_->Browser() : settings_->Browser2();
  // A browser chosen here is stored in the settings, so the dialog comes up only while none is
  // set; a cancelled dialog returns empty.
  if (path.empty() && OpenDialog1->Execute()) {
    path = OpenDialog1->FileName();
    if (n == 1)
      settings_->SetBrowser(path);
    else
      settings_->SetBrowser2(path);
  }
  return path;
}

AnsiString TFrameForm::BrowserServiceName(int n) { return ServiceNameOf(GetBrowserPath(n)); }

// Writes the current editor's text to the preview copy beside its document and enters the
// document's folder; returns the copy's path, or empty when no editor is open.
AnsiString TFrameForm::WritePreviewFile() {
  TxEdit* ed = frmEditWin ? frmEditWin->CurrentEditor() : nullptr;
  if (!ed) return AnsiString();
  AnsiString path = PreviewFilePath(ed->FileName(), GetCurrentDir());
  TMemoryStream text;
  ed->SaveToStream(text);
  text.SaveToFile(path);
  EnterDocumentFolder(ed);
  return path;
}

// Throws EInOutError when the folder cannot be entered, which ends the preview command.
static void EnterFolderOf(const AnsiString& path) {
  AnsiString dir = ExtractFileDir(path);
  if (!SetCurrentDir(dir)) throw EInOutError(Format("Cannot change to folder %s", dir.c_str()));
}

void TFrameForm::PreviewByExec(int n) {
  AnsiString path = WritePreviewFile();
  if (path.empty()) return;
  EnterFolderOf(path);
  // Asked for once; without a browser nothing is started.
  AnsiString browser = GetBrowserPath(n);
  if (browser.empty()) return;
  // A browser that does not start is passed over, as the user chose it.
  StartProgram(BrowserCommandLine(browser, path), SW_SHOW);
}

void TFrameForm::PreviewByDde(int n) {
  AnsiString browser = GetBrowserPath(n);
  AnsiString service = ServiceNameOf(browser);
  DdeClientConv1->SetServiceApplication(browser);
  // The copy is written only once the OpenURL link is open; the activation below is tried on its
  // own, whether or not the open succeeded.
  if (DdeClientConv1->SetLink(service, "WWW_OpenURL") && DdeClientConv1->OpenLink()) {
    AnsiString path = WritePreviewFile();
    EnterFolderOf(path);
    DdeClientConv1->RequestData(OpenUrlItem(path));
    DdeClientConv1->CloseLink();
  }
  if (DdeClientConv1->SetLink(service, "WWW_Activate") && DdeClientConv1->OpenLink()) {
    DdeClientConv1->RequestData("0xFFFFFFFF");
    DdeClientConv1->CloseLink();
  }
}

}  // namespace vx
