/*
 * Shows HTML pages and frame documents. TFrameViewer owns a current TFrameSet: a tree of
 * TSubFrameSet panels whose leaves are TFrame panels, each holding either a THTMLViewer or a
 * nested set. All members of one tree reach shared state through MasterSet: nesting depth, named
 * frames, the list of viewers, the set being dragged and the hover cursor. A load builds a new set
 * beside the old one, swaps it in, and moves the old one into a history of sets that history
 * navigation can show again. Link clicks and set disposal are deferred: they are queued, then
 * handled from messages posted to the viewer's own window.
 */
#include "viewer/FramView.h"

#include <algorithm>

#include "framework/core/Scoped.h"
#include "framework/core/SysUtils.h"
#include "framework/win/Forms.h"
#include "framework/win/GdiScoped.h"

namespace vx {

// Registers the published properties by name, each with its reader and writer members, followed by
// the names of the event properties.
VX_PUBLISH(TFrameViewer, TWinControl) {
  P.Bool("ViewImages", &TFrameViewer::ViewImages, &TFrameViewer::SetViewImages)
      .Bool("NoSelect", &TFrameViewer::NoSelect, &TFrameViewer::SetNoSelect)
      .Int("HistoryMaxCount", &TFrameViewer::HistoryMaxCount, &TFrameViewer::SetHistoryMaxCount)
      .Int("DefBackground", &TFrameViewer::DefBackground, &TFrameViewer::SetDefBackground)
      .Str("DefFontName", &TFrameViewer::DefFontName, &TFrameViewer::SetDefFontName)
      .Str("DefPreFontName", &TFrameViewer::DefPreFontName, &TFrameViewer::SetDefPreFontName)
      .Int("DefFontSize", &TFrameViewer::DefFontSize, &TFrameViewer::SetDefFontSize)
      .Int("DefFontColor", &TFrameViewer::DefFontColor, &TFrameViewer::SetDefFontColor)
      .Int("DefHotSpotColor", &TFrameViewer::DefHotSpotColor, &TFrameViewer::SetDefHotSpotColor)
      .Method("OnHotSpotTargetCovered")
      .Method("OnHotSpotTargetClick")
      .Method("OnBlankWindowRequest")
      .Method("OnHistoryChange")
      .Method("OnFormSubmit")
      .Method("OnBitmapRequest")
      .Method("OnProcessing");
}

// The frame viewer's own processing for a scope, reported on the way in and out.
class TFrameViewer::TProcessingScope {
 public:
  // The previous flag is kept so scopes can nest: an inner scope restores true rather than false,
  // and ChangeProcessingState reports only real changes, so a nested load reports start and end
  // once.
  explicit TProcessingScope(TFrameViewer* v) : v_(v), old_(v->processing_) {
    v_->processing_ = true;
    v_->ChangeProcessingState();
  }
  ~TProcessingScope() {
    v_->processing_ = old_;
    v_->ChangeProcessingState();
  }
  TProcessingScope(const TProcessingScope&) = delete;
  TProcessingScope& operator=(const TProcessingScope&) = delete;

 private:
  TFrameViewer* v_;
  bool old_;
};

namespace {

// Private message the viewer posts to itself so that sets waiting in dead_ are freed after the
// current handler has returned.
constexpr UINT WM_FRAMEVIEWER_FREE = WM_USER + 111;

// The anchor keeps its '#': "a.htm#top" gives file "a.htm" and dest "#top", while a name without
// '#' gives the whole name and an empty dest.
void SplitAnchor(const std::string& name, std::string& file, std::string& dest) {
  size_t hash = name.find('#');
  file = hash == std::string::npos ? name : name.substr(0, hash);
  dest = hash == std::string::npos ? std::string() : name.substr(hash);
}

std::string LowerExt(const std::string& file) { return HtLowerCase(ExtractFileExt(file)); }

// The extension is lower-cased first, so ".GIF" and ".gif" both count.
bool IsPictureFile(const std::string& file) {
  std::string e = LowerExt(file);
  return e == ".gif" || e == ".jpg" || e == ".jpeg" || e == ".bmp" || e == ".png";
}

bool IsTextFile(const std::string& file) { return LowerExt(file) == ".txt"; }

bool IsHtmlFile(const std::string& file) {
  // The extension is upper-cased before comparing, so the test ignores case just as the other
  // kinds do.
  std::string e = HtUpperCase(ExtractFileExt(file)).substr(0, 5);
  return e == ".HTM" || e == ".HTML";
}

// The kinds of file a link may open, as a single viewer follows them: pages and pictures.
bool IsFollowedFile(const std::string& file) { return IsHtmlFile(file) || IsPictureFile(file); }

// Every "missing file" failure in this file goes through here, so loaders can catch one error type
// and show the error page.
void RaiseMissing(const std::string& file) { throw EInOutError("Can't locate file: " + file); }

}  // namespace

// ---------------------------------------------------------------- TFrameBase
TFrameBase::TFrameBase(TComponent* owner, TFrameSet* master) : TCustomPanel(owner), MasterSet(master) {
  // The base panel starts without caption or bevel; frames and sets add their own look.
  SetCaption("");
  SetBevelOuter(bvNone);
  SetFullRepaint(false);
}

// ---------------------------------------------------------------- TFrame
TFrame::TFrame(TSubFrameSet* parent, TFrameSet* master, const TFramePiece& piece)
    : TFrameBase(parent, master),
      ParentSet(parent),
      FrameName(piece.Name),
      Source(piece.Source),
      NoResize(piece.NoResize),
      NoScroll(piece.NoScroll) {
  // A frame drawn from a piece that carries a note shows, as its caption, the text about the
  // omitted frames.
  SetBevelOuter(bvLowered);
  SetBevelInner(bvLowered);
  if (piece.Note()) SetCaption(OmittedFramesNote(piece.Omitted));
}

// A frame's own NoResize fixes both of its sides. With a nested set, that set's outer edges also
// count. The result is true if either side is fixed.
bool TFrame::GetNoResize(bool& before, bool& after) {
  before = after = NoResize;
  if (FrameSet) {
    bool b = false, e = false;
    FrameSet->GetNoResize(b, e);
    before = before || b;
    after = after || e;
  }
  return before || after;
}

// The point is mapped through screen coordinates into the parent set's client area, because border
// hit tests work in the set's coordinates and borders lie between frames.
void TFrame::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TFrameBase::MouseDown(b, s, x, y);
  POINT p = ParentSet->ScreenToClient(ClientToScreen(POINT{x, y}));
  ParentSet->MouseDownOnBorder(b, s, p.x, p.y);
}

void TFrame::MouseMove(TShiftState s, int x, int y) {
  TFrameBase::MouseMove(s, x, y);
  // A NoResize frame stays silent on hover, but once a drag is running every move must reach the
  // dragged set. The cursor is taken after MouseMoveOnBorder, which is what updates HoverCursor.
  if (NoResize && !MasterSet->DraggedSet) return;
  POINT p = ParentSet->ScreenToClient(ClientToScreen(POINT{x, y}));
  ParentSet->MouseMoveOnBorder(s, p.x, p.y);
  SetCursor(MasterSet->HoverCursor);
}

void TFrame::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  TFrameBase::MouseUp(b, s, x, y);
  POINT p = ParentSet->ScreenToClient(ClientToScreen(POINT{x, y}));
  ParentSet->MouseUpOnBorder(b, s, p.x, p.y);
}

// The lambdas capture the frame viewer and master pointers, not the frame. SetupViewer copies the
// frame viewer's settings and mouse and key handlers onto the new viewer. OnEnter records the
// focused viewer that GetCurrentViewer returns when the set has more than one.
void TFrame::CreateViewer() {
  TFrameViewer* fv = MasterSet->FrameViewer;
  auto* v = new THTMLViewer(this);
  Viewer = v;
  v->SetParent(this);
  v->SetAlign(alClient);
  v->OnHotSpotClick = [fv](TObject* s, const std::string& url, bool& handled) { fv->ChildLinkClick(s, url, handled); };
  v->OnHotSpotCovered = [fv](TObject* s, const std::string& url) { fv->ChildLinkCovered(s, url); };
  if (NoScroll) v->SetScrollBars(ssNone);
  MasterSet->AddViewer(v);
  fv->SetupViewer(v);
  v->OnProcessing = [fv, v](TObject*, bool on) { fv->ViewerBusyChanged(v, on); };
  TFrameSet* master = MasterSet;
  v->OnEnter = [master, v](TObject*) { master->ViewerEntered(v); };
  SetBevelOuter(bvLowered);
  SetBevelInner(bvLowered);
}

// Each field is cleared before its object is freed, so the frame never points at an object that is
// being destroyed. Afterwards the frame is empty: no viewer, no nested set.
void TFrame::FreeContent() {
  if (Viewer) {
    THTMLViewer* v = Viewer;
    Viewer = nullptr;
    v->Free();
  }
  if (FrameSet) {
    TSubFrameSet* s = FrameSet;
    FrameSet = nullptr;
    s->Free();
  }
}

// Pictures and plain text are loaded by file name only; HTML gets the anchor appended so the
// viewer can scroll to it.
void TFrame::LoadViewer(const std::string& file, const std::string& dest) {
  if (IsPictureFile(file))
    Viewer->LoadPictureFile(file);
  else if (IsTextFile(file))
    Viewer->LoadPlainTextFile(file);
  else
    Viewer->LoadFromFile(file + dest);
}

// Used whenever loading a frame fails. Any nested set goes, a viewer is made if needed, and a
// short page naming at most 255 characters of Source is shown in it.
void TFrame::ShowErrorPage() {
  if (FrameSet) {
    TSubFrameSet* s = FrameSet;
    FrameSet = nullptr;
    s->Free();
  }
  if (!Viewer) CreateViewer();
  std::string page = "<p><img src=\"qw%&.bmp\" alt=\"Error\"> Can't load " + Source.substr(0, 255);
  Viewer->LoadFromString(page);
}

// A failed read throws EParseError, which LoadContent catches and turns into the error page.
// Children load from a copy of List, so a change to the list during loading cannot upset the loop.
// Fixed borders are collected only afterwards, because they depend on the children's nested sets.
void TFrame::LoadNestedSet(const std::string& file) {
  FreeContent();
  auto* set = new TSubFrameSet(this, MasterSet);
  FrameSet = set;
  set->SetParent(this);
  set->SetAlign(alClient);
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  THtmlDocInfo info;
  if (!set->ReadFrameDocument(file, info)) throw EParseError("Not a frame document: " + file);
  for (TFrameBase* c : std::vector<TFrameBase*>(set->List)) c->LoadContent();
  set->CollectFixedBorders();
}

// A blank source, or reaching the nesting limit, leaves the frame empty and hands it the frame
// viewer's mouse handlers. TSaved raises NestLevel for this call only, so a frame document that
// names itself as a source stops at the limit instead of recursing.
void TFrame::LoadContent() {
  std::string file, dest;
  SplitAnchor(Source, file, dest);
  TFrameViewer* fv = MasterSet->FrameViewer;
  if (Trim(file).empty() || MasterSet->NestLevel >= kMaxFrameLoadNesting) {
    OnMouseDown = fv->OnMouseDown;
    OnMouseMove = fv->OnMouseMove;
    OnMouseUp = fv->OnMouseUp;
    return;
  }
  TSaved<int> level(MasterSet->NestLevel, MasterSet->NestLevel + 1);
  try {
    // A relative SRC belongs to the frame document, not to the current folder.
    std::string path = ParentSet->ExpandFrameSource(file);
    if (!FileExists(path)) RaiseMissing(path);
    // A frame gets a viewer for pictures, text and anything that is not a frameset document, and a
    // nested set otherwise. Source then becomes the expanded path plus anchor, so later reloads do
    // not depend on the folder that was current.
    if (IsPictureFile(path) || IsTextFile(path) || !IsFramesetDocument(path)) {
      if (FrameSet) FreeContent();
      if (!Viewer) CreateViewer();
      LoadViewer(path, dest);
      Viewer->SetBaseHrefDefault(MasterSet->BaseHref);
    } else {
      LoadNestedSet(path);
    }
    Source = path + dest;
  } catch (const std::exception&) {
    ShowErrorPage();
  }
}

// Nested sets reload every child at its remembered place (-1). A leaf reloads without its anchor,
// so the view position, given or saved by UnloadContent, decides where it scrolls.
void TFrame::ReloadContent(int position) {
  if (FrameSet) {
    for (TFrameBase* c : std::vector<TFrameBase*>(FrameSet->List)) c->ReloadContent(-1);
    FrameSet->CollectFixedBorders();
    return;
  }
  std::string file, dest;
  SplitAnchor(Source, file, dest);
  if (!Viewer || file.empty()) return;
  try {
    if (!FileExists(file)) RaiseMissing(file);
    LoadViewer(file, "");
    Viewer->SetViewPosition(position >= 0 ? position : SavedPosition);
    Viewer->SetBaseHrefDefault(MasterSet->BaseHref);
  } catch (const std::exception&) {
    ShowErrorPage();
  }
}

// The file the viewer really shows, which may differ after links were followed inside it, replaces
// Source. Its scroll position is saved and its content cleared, but the viewer itself is kept for
// ReloadContent.
void TFrame::UnloadContent() {
  if (FrameSet) {
    for (TFrameBase* c : FrameSet->List) c->UnloadContent();
    return;
  }
  if (!Viewer) return;
  if (!Viewer->GetFileName().empty()) Source = Viewer->GetFileName();
  SavedPosition = Viewer->GetViewPosition();
  Viewer->Clear();
}

// Arguments come as (left, top, height, width), while SetBounds takes width before height. A
// nested set is laid out over the frame's whole client area.
void TFrame::ComputeSizes(int left, int top, int height, int width) {
  SetBounds(left, top, width, height);
  if (FrameSet) FrameSet->ComputeSizes(0, 0, ClientHeight(), ClientWidth());
}

// An empty file means the frame's own document, so an anchor-only link scrolls within the current
// page. Files that are not HTML are ignored. A frameset on either side rebuilds the frame's
// content from scratch. The same file only jumps to the anchor, and records the old place only if
// the jump succeeded.
void TFrame::OpenLink(const std::string& file0, const std::string& dest) {
  std::string file = file0;
  if (file.empty()) {
    std::string own;
    SplitAnchor(Source, file, own);
    if (Viewer && !Viewer->GetFileName().empty()) file = Viewer->GetFileName();
  }
  if (!IsHtmlFile(file)) return;
  if (!FileExists(file)) RaiseMissing(file);
  if (FrameSet || IsFramesetDocument(file)) {
    FreeContent();
    Source = file + dest;
    LoadContent();
    if (FrameSet) FrameSet->ComputeSizes(0, 0, ClientHeight(), ClientWidth());
    if (Viewer) {
      SetBevelOuter(bvLowered);
      SetBevelInner(bvLowered);
      if (!dest.empty()) Viewer->GoToAnchor(dest);
    }
    return;
  }
  if (!Viewer) CreateViewer();
  THTMLViewer* v = Viewer;
  std::string oldFile = v->GetFileName(), oldTitle = v->GetTitle();
  int oldPos = v->GetViewPosition();
  if (!SameText(file, oldFile)) {
    v->LoadFromFile(file + dest);
    v->SetBaseHrefDefault(MasterSet->BaseHref);
  } else if (v->GoToAnchor(dest)) {
    v->AddHistoryEntry(oldFile, oldTitle, 0, oldPos);
  }
  // A set with a single viewer also takes that viewer's name, title, base and target, and the
  // frame viewer records the page that was left.
  if (MasterSet->SingleViewer() == v) {
    // A set of one page follows its page: name, title, base and history.
    MasterSet->FileName = v->GetFileName();
    MasterSet->Title = v->GetTitle();
    MasterSet->BaseHref = v->GetBaseHref();
    MasterSet->BaseTarget = v->GetDefaultTarget();
    MasterSet->FrameViewer->AddHistoryEntry(oldFile, oldTitle, oldPos);
  }
  Source = file;
}

// ---------------------------------------------------------------- TSubFrameSet
TSubFrameSet::TSubFrameSet(TComponent* owner, TFrameSet* master) : TFrameBase(owner, master) {}

// Recurses on nested pieces, so the whole tree of one frame document is built in one call;
// FinishFrames then sizes the arrays for this level.
void TSubFrameSet::Build(const TFrameSetSpec& spec) {
  OnRows = spec.OnRows;
  Entries = spec.Entries;
  for (const TFramePiece& p : spec.Pieces) {
    if (p.Set) {
      auto* s = new TSubFrameSet(this, MasterSet);
      s->SetParent(this);
      List.push_back(s);
      s->Build(*p.Set);
    } else {
      AddFrame(p);
    }
  }
  FinishFrames();
}

// Named frames are registered with the master so that link targets anywhere in the tree can find
// them.
TFrame* TSubFrameSet::AddFrame(const TFramePiece& piece) {
  auto* f = new TFrame(this, MasterSet, piece);
  f->SetParent(this);
  List.push_back(f);
  if (!f->FrameName.empty()) MasterSet->AddFrameName(f->FrameName, f);
  return f;
}

// Counts every panel below this set. A frame holding a nested set adds one more plus that set's
// panels: two frames, the second holding a set of three, give 1 + (1 + 1 + 3) = 6.
int TSubFrameSet::PieceCount() const {
  int n = 0;
  for (TFrameBase* c : List) {
    ++n;
    if (auto* s = dynamic_cast<TSubFrameSet*>(c))
      n += s->PieceCount();
    else if (auto* f = dynamic_cast<TFrame*>(c); f && f->FrameSet)
      n += 1 + f->FrameSet->PieceCount();
  }
  return n;
}

// List is swapped out first, so it is already empty while the children are freed, in reverse
// order. Every array and the set's base, target and drag border are then reset.
void TSubFrameSet::ClearFrames() {
  std::vector<TFrameBase*> kids;
  kids.swap(List);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->Free();
  Entries.clear();
  Sizes.clear();
  TotalSize = 0;
  OnRows = false;
  Fixed.clear();
  Borders.clear();
  BaseHref.clear();
  BaseTarget.clear();
  BorderIndex = -1;
}

void TSubFrameSet::FinishFrames() {
  // The frame document made a piece for every size it kept; children beyond the written
  // sizes take one share each.
  Entries.resize(List.size(), -1);
  // Borders and fixed flags have one slot per edge, which is one more than the number of children:
  // slots 0 and size are the outer edges.
  Fixed.assign(List.size() + 1, false);
  Borders.assign(List.size() + 1, 0);
  Sizes.assign(List.size(), 0);
}

// The scope guard copies the document info and the "frameset started" flag even when reading
// throws, so LoadFromFile's catch can tell a broken frame document from an ordinary page. The
// limit given is what remains of kMaxFramesInAll after the panels the master already holds.
bool TSubFrameSet::ReadFrameDocument(const std::string& file, THtmlDocInfo& info) {
  TFrameDocument doc;
  {
    auto read = OnScopeExit([&] {
      info = doc.Info;
      if (doc.Started) MasterSet->FrameSetStarted = true;
    });
    // What the frame viewer shows already leaves that much less for this document.
    ReadFrameDocumentFile(file, doc, kMaxFramesInAll - MasterSet->PieceCount());
  }
  // No frameset in the file: whatever the reader built is cleared and the caller shows the file as
  // a page.
  if (!doc.Found) {
    ClearFrames();
    return false;
  }
  Build(doc.Root);
  // Every set read from this document shares its base and its file.
  std::string docFile = ExpandFileName(file);
  std::function<void(TSubFrameSet*)> assign = [&](TSubFrameSet* s) {
    s->BaseHref = info.BaseHref;
    s->BaseTarget = info.BaseTarget;
    s->DocumentFile = docFile;
    for (TFrameBase* c : s->List)
      if (auto* sub = dynamic_cast<TSubFrameSet*>(c)) assign(sub);
  };
  assign(this);
  return true;
}

// If SourcePath returns false, the path it produced is used as it is. Otherwise it is joined to
// the folder of the base or the document.
std::string TSubFrameSet::ExpandFrameSource(const std::string& src) const {
  std::string path;
  if (!SourcePath(src, BaseHref, path)) return path;
  std::string folder = SourceFolder(BaseHref, DocumentFile);
  // Without a base or a document, against the current folder: a frame keeps a whole name.
  return folder.empty() ? ExpandFileName(path) : folder + path;
}

// Only the outer sides count: the first child's leading side and the last child's trailing side
// are the edges this set shares with its neighbours.
bool TSubFrameSet::GetNoResize(bool& before, bool& after) {
  before = after = false;
  if (!List.empty()) {
    bool b = false, a = false;
    List.front()->GetNoResize(b, a);
    before = b;
    List.back()->GetNoResize(b, a);
    after = a;
  }
  return before || after;
}

// Border i lies between child i-1 and child i. With three children where the middle one is
// NoResize, Fixed[1] and Fixed[2] are set and neither border can be dragged.
void TSubFrameSet::CollectFixedBorders() {
  Fixed.assign(List.size() + 1, false);
  for (size_t i = 0; i < List.size(); ++i) {
    bool b = false, a = false;
    List[i]->GetNoResize(b, a);
    if (b) Fixed[i] = true;
    if (a) Fixed[i + 1] = true;
  }
}

void TSubFrameSet::LoadContent() {
  for (TFrameBase* c : std::vector<TFrameBase*>(List)) c->LoadContent();
  CollectFixedBorders();
}

void TSubFrameSet::ReloadContent(int) {
  for (TFrameBase* c : std::vector<TFrameBase*>(List)) c->ReloadContent(-1);
  CollectFixedBorders();
}

void TSubFrameSet::UnloadContent() {
  for (TFrameBase* c : List) c->UnloadContent();
}

// The master is aligned to fill its viewer, so only inner sets take the bounds passed in. Sizes
// are padded or cut to the number of children. Borders accumulate them: sizes 100 and 200 give
// Borders 0, 100, 300 and TotalSize 300.
void TSubFrameSet::ComputeSizes(int left, int top, int height, int width) {
  if (MasterSet != this) SetBounds(left, top, width, height);
  Sizes = ComputeFrameSizes(Entries, OnRows ? height : width);
  Sizes.resize(List.size(), 0);
  TotalSize = 0;
  Borders.assign(List.size() + 1, 0);
  for (size_t k = 0; k < List.size(); ++k) {
    if (OnRows)
      List[k]->ComputeSizes(0, TotalSize, Sizes[k], width);
    else
      List[k]->ComputeSizes(TotalSize, 0, height, Sizes[k]);
    TotalSize += Sizes[k];
    Borders[k + 1] = TotalSize;
  }
}

int TSubFrameSet::Extent() { return OnRows ? ClientHeight() : ClientWidth(); }

// Runs on every resize. It does nothing until ComputeSizes has filled Sizes, then scales the
// stored sizes to the current extent and rebuilds Borders from the pixel sizes placed.
void TSubFrameSet::ArrangeChildren() {
  if (List.empty() || Sizes.size() != List.size()) return;
  int w = ClientWidth(), h = ClientHeight();
  std::vector<int> placed = ScaleFrameSizes(Sizes, OnRows ? h : w);
  Borders.assign(List.size() + 1, 0);
  int at = 0;
  for (size_t k = 0; k < List.size(); ++k) {
    if (OnRows)
      List[k]->SetBounds(0, at, w, placed[k]);
    else
      List[k]->SetBounds(at, 0, placed[k], h);
    at += placed[k];
    Borders[k + 1] = at;
  }
}

void TSubFrameSet::Resize() {
  TFrameBase::Resize();
  ArrangeChildren();
}

// A set nested inside a frame belongs to that frame's parent set. The master's parent is the
// viewer, so it gets nullptr.
TSubFrameSet* TSubFrameSet::ParentSubSet() const {
  if (auto* f = dynamic_cast<TFrame*>(Parent())) return f->ParentSet;
  return dynamic_cast<TSubFrameSet*>(Parent());
}

// Points within 3 pixels of the edge belong to the border the set shares with its parent, not to
// any of its own borders.
bool TSubFrameSet::NearOutside(int x, int y) const { return x < 3 || y < 3 || x >= Width() - 3 || y >= Height() - 3; }

void TSubFrameSet::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TFrameBase::MouseDown(b, s, x, y);
  MouseDownOnBorder(b, s, x, y);
}

void TSubFrameSet::MouseMove(TShiftState s, int x, int y) {
  TFrameBase::MouseMove(s, x, y);
  MouseMoveOnBorder(s, x, y);
  SetCursor(MasterSet->HoverCursor);
}

void TSubFrameSet::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  TFrameBase::MouseUp(b, s, x, y);
  MouseUpOnBorder(b, s, x, y);
}

// The two-pixel line across the set at the drag position, drawn and erased alike.
void TSubFrameSet::DrawDragLine() {
  // A screen device context lets the line cross the child windows of the frames. The rectangle is
  // in screen coordinates.
  TWindowDC dc(nullptr);
  ::DrawFocusRect(dc, &DragRect);
}

// The line is two pixels thick, from pos-1 to pos+1. Redrawing the same rectangle would erase it,
// so an unchanged position does nothing.
void TSubFrameSet::MoveDragLine(int pos) {
  POINT a = ClientToScreen(POINT{0, 0});
  RECT r = OnRows ? RECT{a.x, a.y + pos - 1, a.x + Width(), a.y + pos + 1}
                  : RECT{a.x + pos - 1, a.y, a.x + pos + 1, a.y + Height()};
  if (EqualRect(&r, &DragRect)) return;
  if (!IsRectEmpty(&DragRect)) DrawDragLine();  // the old line away
  DragRect = r;
  DrawDragLine();
}

// During a drag every set forwards moves to the dragged set. The dragged set clamps the line one
// pixel inside the neighbouring borders. Near the outside edge the parent set decides; at the
// master's edge no border is hovered.
void TSubFrameSet::MouseMoveOnBorder(TShiftState s, int x, int y) {
  TSubFrameSet* dragged = MasterSet->DraggedSet;
  if (dragged && dragged != this) {
    POINT p = dragged->ScreenToClient(ClientToScreen(POINT{x, y}));
    dragged->MouseMoveOnBorder(s, p.x, p.y);
    return;
  }
  int count = static_cast<int>(List.size());
  if (dragged) {
    int pos = std::clamp(OnRows ? y : x, Borders[BorderIndex - 1] + 1, Borders[BorderIndex + 1] - 1);
    MoveDragLine(pos);
    return;
  }
  TCursor viewerCursor = MasterSet->FrameViewer->Cursor();
  if (NearOutside(x, y)) {
    if (TSubFrameSet* parent = ParentSubSet()) {
      POINT p = parent->ScreenToClient(ClientToScreen(POINT{x, y}));
      parent->MouseMoveOnBorder(s, p.x, p.y);
      return;
    }
    if (MasterSet == this) {
      BorderIndex = -1;
      MasterSet->HoverCursor = viewerCursor;
      return;
    }
  }
  // Finds the nearest inner border. With Borders 0, 100, 300, 400 and pos 104, border 1 is 4
  // pixels away, so the split cursor shows unless Fixed[1] is set; at 105 it would not.
  int pos = OnRows ? y : x;
  int best = -1, dist = 0;
  for (int i = 1; i < count && i < static_cast<int>(Borders.size()); ++i) {
    int d = std::abs(pos - Borders[i]);
    if (best < 0 || d < dist || (d == dist && pos >= Borders[i])) {
      best = i;
      dist = d;
    }
  }
  BorderIndex = best;
  bool split = best > 0 && dist <= 4 && !(best < static_cast<int>(Fixed.size()) && Fixed[best]);
  MasterSet->HoverCursor = split ? (OnRows ? crVSplit : crHSplit) : viewerCursor;
}

// Left button only, and never while another drag runs. The hover test is run again to set
// BorderIndex and the cursor; only a split cursor starts a drag. The index check keeps both
// neighbouring borders inside the array.
void TSubFrameSet::MouseDownOnBorder(TMouseButton b, TShiftState s, int x, int y) {
  if (b != mbLeft || MasterSet->DraggedSet) return;
  if (NearOutside(x, y) && ParentSubSet()) {
    TSubFrameSet* parent = ParentSubSet();
    POINT p = parent->ScreenToClient(ClientToScreen(POINT{x, y}));
    parent->MouseDownOnBorder(b, s, p.x, p.y);
    return;
  }
  MouseMoveOnBorder(s, x, y);
  if (MasterSet->HoverCursor != crVSplit && MasterSet->HoverCursor != crHSplit) return;
  if (MasterSet->DraggedSet || BorderIndex < 1 || BorderIndex + 1 >= static_cast<int>(Borders.size())) return;
  MasterSet->DraggedSet = this;
  // The pointer stays one pixel inside the neighbouring borders.
  int lo = Borders[BorderIndex - 1] + 1, hi = Borders[BorderIndex + 1] - 1;
  POINT a = ClientToScreen(POINT{0, 0});
  RECT band =
      OnRows ? RECT{a.x, a.y + lo, a.x + Width(), a.y + hi + 1} : RECT{a.x + lo, a.y, a.x + hi + 1, a.y + Height()};
  // Confines the pointer to the band between the neighbouring borders until MouseUpOnBorder
  // releases it. DragRect is emptied so MoveDragLine does not erase a line that is not there.
  ClipCursor(&band);
  DragRect = RECT{0, 0, 0, 0};
  MoveDragLine(std::clamp(OnRows ? y : x, lo, hi));
}

// The release may arrive at any set, so it is forwarded to the one dragging. The line is erased
// and the pointer freed before any layout changes.
void TSubFrameSet::MouseUpOnBorder(TMouseButton b, TShiftState s, int x, int y) {
  TSubFrameSet* dragged = MasterSet->DraggedSet;
  if (!dragged || b != mbLeft) return;
  if (dragged != this) {
    POINT p = dragged->ScreenToClient(ClientToScreen(POINT{x, y}));
    dragged->MouseUpOnBorder(b, s, p.x, p.y);
    return;
  }
  MasterSet->DraggedSet = nullptr;
  if (!IsRectEmpty(&DragRect)) DrawDragLine();
  DragRect = RECT{0, 0, 0, 0};
  ClipCursor(nullptr);
  int pos = std::clamp(OnRows ? y : x, Borders[BorderIndex - 1] + 1, Borders[BorderIndex + 1] - 1);
  Borders[BorderIndex] = pos;
  // Sizes stay in the units of TotalSize, not in pixels: with TotalSize 300 and an extent of 600,
  // a child spanning 200 pixels gets 100. ArrangeChildren then scales them back to pixels.
  int full = Extent();
  for (size_t k = 0; k < List.size(); ++k)
    Sizes[k] = std::max(0, MulDivOr(Borders[k + 1] - Borders[k], TotalSize, full, 0));
  ArrangeChildren();
  Invalidate();
}

// Replaces every child with one unnamed frame showing the file. Used for _PARENT and _TOP targets
// that do not reload the whole viewer.
void TSubFrameSet::OpenLink(const std::string& file, const std::string& dest) {
  ClearFrames();
  auto* f = new TFrame(this, MasterSet, TFramePiece());
  f->SetParent(this);
  f->Source = file + dest;
  List.push_back(f);
  FinishFrames();
  f->LoadContent();
  CollectFixedBorders();
  ComputeSizes(Left(), Top(), Height(), Width());
  if (f->Viewer && !dest.empty()) f->Viewer->GoToAnchor(dest);
}

// ---------------------------------------------------------------- TFrameSet
TFrameSet::TFrameSet(TFrameViewer* viewer) : TSubFrameSet(viewer, this), FrameViewer(viewer) {
  // Names are kept sorted so Find can be used, and duplicates are ignored, so the first frame
  // registered under a name keeps it.
  FrameNames.SetSorted(true);
  FrameNames.SetDuplicates(dupIgnore);
  HoverCursor = viewer->Cursor();
}

// LastWidth and LastHeight at -1 make the next CheckSize lay everything out again.
void TFrameSet::ClearFrames() {
  TSubFrameSet::ClearFrames();
  FrameNames.Clear();
  Viewers.clear();
  DraggedSet = nullptr;
  Title.clear();
  FileName.clear();
  LastWidth = LastHeight = -1;
  FocusedViewer = nullptr;
}

void TFrameSet::AddFrameName(const std::string& name, TFrame* f) {
  // Names are stored upper-cased, and FindFrame upper-cases too, so target names match without
  // regard to case. The free notification lets Notification drop the name when the frame goes.
  FrameNames.AddObject(HtUpperCase(name), f);
  f->FreeNotification(this);
}

TFrame* TFrameSet::FindFrame(const std::string& name) const {
  int i = 0;
  if (name.empty() || !FrameNames.Find(HtUpperCase(name), i)) return nullptr;
  return static_cast<TFrame*>(FrameNames.Objects(i));
}

void TFrameSet::AddViewer(THTMLViewer* v) {
  Viewers.push_back(v);
  v->FreeNotification(this);
}

void TFrameSet::ViewerEntered(THTMLViewer* v) { FocusedViewer = v; }

// A set of one page answers with that page's viewer; otherwise the viewer that last took focus,
// which may be nullptr.
THTMLViewer* TFrameSet::GetCurrentViewer() {
  if (THTMLViewer* v = SingleViewer()) return v;
  return FocusedViewer;
}

// Frames and viewers freed anywhere in the tree leave the master's lists with them.
void TFrameSet::Notification(TComponent* c, TOperation op) {
  TSubFrameSet::Notification(c, op);
  if (op != opRemove) return;
  Viewers.erase(std::remove(Viewers.begin(), Viewers.end(), c), Viewers.end());
  if (FocusedViewer == c) FocusedViewer = nullptr;
  if (DraggedSet == c) DraggedSet = nullptr;
  // Walks backwards so Delete does not shift entries that are still to be checked.
  for (int i = FrameNames.Count() - 1; i >= 0; --i)
    if (FrameNames.Objects(i) == c) FrameNames.Delete(i);
}

// Pictures and text never go through the frame parser. A frame document loads each of its frames.
// Anything else becomes one unnamed frame showing the file, and the set takes that page's title,
// base and target.
void TFrameSet::LoadFromFile(const std::string& file, const std::string& dest) {
  if (!FileExists(file)) RaiseMissing(file);
  ClearFrames();
  NestLevel = 0;
  FrameSetStarted = false;
  THtmlDocInfo info;
  bool frames = false;
  if (!IsPictureFile(file) && !IsTextFile(file)) {
    try {
      frames = ReadFrameDocument(file, info);
    } catch (const EParseError&) {
      // A frame document that cannot be read fails the load; a page whose head cannot be
      // read is still shown as well as its viewer can.
      if (FrameSetStarted) throw;
      ClearFrames();
    }
  }
  FileName = ExpandFileName(file);
  if (frames) {
    Title = info.Title;
    for (TFrameBase* c : std::vector<TFrameBase*>(List)) c->LoadContent();
    CollectFixedBorders();
  } else {
    auto* f = new TFrame(this, this, TFramePiece());
    f->SetParent(this);
    f->Source = file + dest;
    List.push_back(f);
    FinishFrames();
    f->LoadContent();
    if (THTMLViewer* v = SingleViewer()) {
      Title = v->GetTitle();
      BaseHref = v->GetBaseHref();
      BaseTarget = v->GetDefaultTarget();
    }
  }
  // The size is recorded before laying out, so the next CheckSize sees no change unless the window
  // really resized.
  LastWidth = ClientWidth();
  LastHeight = ClientHeight();
  ComputeSizes(0, 0, LastHeight, LastWidth);
}

void TFrameSet::CheckSize() {
  int w = ClientWidth(), h = ClientHeight();
  // Layout runs only when the client size really changed, and never for an empty set.
  if (w == LastWidth && h == LastHeight) return;
  LastWidth = w;
  LastHeight = h;
  if (!List.empty()) ComputeSizes(0, 0, h, w);
}

void TFrameSet::Resize() {
  TFrameBase::Resize();
  CheckSize();
}

// ---------------------------------------------------------------- TFrameViewer
TFrameViewer::TFrameViewer(TComponent* owner) : TWinControl(owner) {
  SetBounds(Left(), Top(), 150, 150);
  SetCursor(crIBeam);
  SetTabStop(false);
  popup_ = new TPopupMenu(this);
  fwdItem_ = new TMenuItem(this);
  fwdItem_->SetCaption("Forward in Frame");
  // History index 0 is the newest entry, because RecordLeft inserts at the front: going forward
  // lowers the index and going back raises it.
  fwdItem_->OnClick = [this](TObject*) { FwdBackInFrame(-1); };
  popup_->Items()->Add(fwdItem_);
  backItem_ = new TMenuItem(this);
  backItem_->SetCaption("Back in Frame");
  backItem_->OnClick = [this](TObject*) { FwdBackInFrame(1); };
  popup_->Items()->Add(backItem_);
  popup_->OnPopup = [this](TObject* s) { FramePopupPopup(s); };
  // An empty set to start with: the first page loaded replaces it like any other.
  current_ = new TFrameSet(this);
  current_->SetAlign(alClient);
  current_->SetParent(this);
}

TFrameViewer::~TFrameViewer() = default;

void TFrameViewer::BeforeDestruction() {
  // The sets go first, while the lists that watch them are whole.
  history_.clear();
  current_ = nullptr;
  dead_.clear();
  TWinControl::BeforeDestruction();
}

// Clears every reference to a freed component: busy viewers, queued links, the popup's viewer, the
// current set, history entries and the set awaiting disposal. Processing is not reported while the
// viewer itself is being destroyed.
void TFrameViewer::Notification(TComponent* c, TOperation op) {
  TWinControl::Notification(c, op);
  if (op != opRemove) return;
  if (std::find(busy_.begin(), busy_.end(), c) != busy_.end()) {
    busy_.erase(std::remove(busy_.begin(), busy_.end(), c), busy_.end());
    if (!Destroying()) ChangeProcessingState();
  }
  for (auto& p : pending_)
    if (p.Viewer == c) p.Viewer = nullptr;
  if (popupViewer_ == c) popupViewer_ = nullptr;
  if (current_ == c) current_ = nullptr;
  for (auto& e : history_)
    if (e.Set == c) e.Set = nullptr;
  dead_.erase(std::remove(dead_.begin(), dead_.end(), c), dead_.end());
}

// The two private messages are consumed here. dead_ is swapped out before freeing, so sets queued
// during freeing wait for the next message. A cursor change is passed on to every viewer and then
// handled as usual.
void TFrameViewer::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_FRAMEVIEWER_FOLLOW: FollowPendingLinks(); return;
    case WM_FRAMEVIEWER_FREE: {
      std::vector<TFrameSet*> dead;
      dead.swap(dead_);
      for (TFrameSet* s : dead) s->Free();
      return;
    }
    case CM_CURSORCHANGED: ForEachViewer([this](THTMLViewer* v) { v->SetCursor(Cursor()); }); break;
    default: break;
  }
  TWinControl::WndProc(m);
}

const std::string& TFrameViewer::GetTitle() const {
  // The static empty string keeps the returned reference valid when there is no current set.
  static const std::string none;
  return current_ ? current_->Title : none;
}

const std::string& TFrameViewer::GetFileName() const {
  static const std::string none;
  return current_ ? current_->FileName : none;
}

THTMLViewer* TFrameViewer::GetCurrentViewer() { return current_ ? current_->GetCurrentViewer() : nullptr; }

void TFrameViewer::Print(int FromPage, int ToPage) {
  if (THTMLViewer* v = GetCurrentViewer()) v->Print(FromPage, ToPage);
}

int TFrameViewer::SelLength() {
  THTMLViewer* v = GetCurrentViewer();
  return v ? v->GetSelLength() : 0;
}

// at() throws std::out_of_range for an index outside the history.
const std::string& TFrameViewer::History(int i) const { return history_.at(static_cast<size_t>(i)).File; }
const std::string& TFrameViewer::HistoryTitle(int i) const { return history_.at(static_cast<size_t>(i)).Title; }

// OnProcessing fires only on a change of state, so nested scopes and repeated viewer reports do
// not repeat it.
void TFrameViewer::ChangeProcessingState() {
  bool now = Processing();
  if (now == reported_) return;
  reported_ = now;
  if (OnProcessing) OnProcessing(this, now);
}

// Keeps one entry per viewer that reports work in progress; the free notification removes a viewer
// that is freed while busy.
void TFrameViewer::ViewerBusyChanged(THTMLViewer* v, bool on) {
  auto it = std::find(busy_.begin(), busy_.end(), v);
  if (on && it == busy_.end()) {
    busy_.push_back(v);
    v->FreeNotification(this);
  } else if (!on && it != busy_.end()) {
    busy_.erase(it);
  }
  ChangeProcessingState();
}

void TFrameViewer::LoadFromFile(const std::string& name) {
  // A load asked for while another runs is ignored.
  if (Processing()) return;
  DoLoadFromFile(name);
}

// The new set is built while the old one stays on screen. If the build throws, the guard queues
// the new set for freeing and the exception goes on, leaving current_ unchanged. On success the
// sets are swapped and the old one is unloaded, hidden and handed to the history with its scroll
// position.
void TFrameViewer::DoLoadFromFile(const std::string& name) {
  std::string file, dest;
  SplitAnchor(name, file, dest);
  if (!FileExists(file)) RaiseMissing(file);
  TProcessingScope busy(this);
  busy_.clear();
  auto* set = new TFrameSet(this);
  set->SetAlign(alClient);
  set->SetParent(this);
  {
    // The old content stays; a set that fails goes, once nothing runs inside it.
    auto failed = OnScopeExit([&] { FreeSetLater(set); });
    set->LoadFromFile(file, dest);
    failed.Dismiss();
  }
  TFrameSet* old = current_;
  current_ = set;
  set->BringToFront();
  if (old) {
    int pos = 0;
    if (THTMLViewer* v = old->SingleViewer()) pos = v->GetViewPosition();
    old->UnloadContent();
    old->SetVisible(false);
    AddHistoryEntry(old, pos);
  }
}

// Sets leave the screen at once and are freed from a posted message: the load that
// drops a set may run inside one of its viewers' own handlers.
void TFrameViewer::FreeSetLater(TFrameSet* s) {
  // Without a window handle nothing is posted, and the set waits in dead_. The duplicate check
  // keeps a set in the list only once.
  if (!s) return;
  s->SetVisible(false);
  if (std::find(dead_.begin(), dead_.end(), s) == dead_.end()) dead_.push_back(s);
  if (HandleAllocated()) PostMessageA(Handle(), WM_FRAMEVIEWER_FREE, 0, 0);
}

bool TFrameViewer::HeldByHistory(const TFrameSet* s) const {
  for (auto& e : history_)
    if (e.Set == s) return true;
  return false;
}

// A set is freed only when neither the display nor any history entry still uses it.
void TFrameViewer::FreeSetUnlessHeld(TFrameSet* s) {
  if (s && s != current_ && !HeldByHistory(s)) FreeSetLater(s);
}

// With history off, or a current set without a file, the old set is simply dropped. With an empty
// history the old page is not recorded either; only the current set becomes the first entry.
void TFrameViewer::AddHistoryEntry(TFrameSet* oldSet, int position) {
  if (historyMax_ <= 0 || !current_ || current_->FileName.empty()) {
    FreeSetUnlessHeld(oldSet);
    return;
  }
  THistoryEntry left{oldSet->FileName, oldSet, oldSet->Title, position};
  if (history_.empty()) FreeSetUnlessHeld(oldSet);
  RecordLeft(history_.empty() ? nullptr : &left);
}

// A page left inside a set of one viewer: the set stays, the entry records the page.
void TFrameViewer::AddHistoryEntry(const std::string& file, const std::string& title, int position) {
  if (historyMax_ <= 0 || !current_ || current_->FileName.empty() || file.empty()) return;
  THistoryEntry left{file, current_, title, position};
  RecordLeft(&left);
}

// The entry at the index becomes what was left (when given), newer entries go, and the
// current set is inserted as the newest; sets no entry holds any more are freed.
void TFrameViewer::RecordLeft(const THistoryEntry* left) {
  std::vector<TFrameSet*> dropped;
  if (left && !history_.empty()) {
    // Example: history [C, B, A] with index 1. B's entry becomes the page that was left, C goes,
    // and the current set is put in front, giving [new, left, A] at index 0. Oldest entries beyond
    // historyMax_ are then dropped.
    THistoryEntry& e = history_[std::min<size_t>(historyIndex_, history_.size() - 1)];
    dropped.push_back(e.Set);
    e = *left;
  }
  size_t newer = std::min<size_t>(historyIndex_, history_.size());
  for (size_t k = 0; k < newer; ++k) dropped.push_back(history_[k].Set);
  history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(newer));
  historyIndex_ = 0;
  history_.insert(history_.begin(), THistoryEntry{current_->FileName, current_, current_->Title, 0});
  while (static_cast<int>(history_.size()) > historyMax_) {
    dropped.push_back(history_.back().Set);
    history_.pop_back();
  }
  for (TFrameSet* s : dropped) FreeSetUnlessHeld(s);
  if (OnHistoryChange) OnHistoryChange(this);
}

// Out-of-range or current indexes are ignored, and so is a request during a load. Before moving,
// the current entry gets the current title and the first viewer's scroll position, so coming back
// returns to the same place.
void TFrameViewer::GoToHistoryEntry(int i) {
  if (i == historyIndex_ || i < 0 || i >= HistoryCount() || Processing() || !current_) return;
  TProcessingScope busy(this);
  if (!current_->FileName.empty() && historyIndex_ < HistoryCount()) {
    THistoryEntry& e = history_[historyIndex_];
    e.Title = current_->Title;
    if (!current_->Viewers.empty()) e.Position = current_->Viewers[0]->GetViewPosition();
  }
  THistoryEntry& target = history_[i];
  TFrameSet* set = target.Set;
  if (!set) return;
  // Within one set of one page, only the page is loaded and scrolled, and the set keeps its name
  // and title in step.
  if (set == current_) {
    // The same set of one page: the page of the entry, at its place.
    if (THTMLViewer* v = current_->SingleViewer()) {
      if (!SameText(v->GetFileName(), target.File)) {
        if (!FileExists(target.File)) RaiseMissing(target.File);
        v->LoadFromFile(target.File);
        current_->FileName = v->GetFileName();
        current_->Title = v->GetTitle();
      }
      v->SetViewPosition(target.Position);
    } else if (!current_->Viewers.empty()) {
      current_->Viewers[0]->SetViewPosition(target.Position);
    }
  } else {
    TFrameSet* old = current_;
    set->SetVisible(true);
    set->BringToFront();
    current_ = set;
    // Clearing the recorded size makes CheckSize lay the set out for the present window, which may
    // have resized since it was hidden. Its children are reloaded because UnloadContent emptied
    // them.
    set->LastWidth = set->LastHeight = -1;
    set->CheckSize();
    for (TFrameBase* c : std::vector<TFrameBase*>(set->List)) c->ReloadContent(-1);
    set->CollectFixedBorders();
    if (THTMLViewer* v = set->SingleViewer()) v->SetViewPosition(target.Position);
    old->UnloadContent();
    old->SetVisible(false);
    FreeSetUnlessHeld(old);
  }
  historyIndex_ = i;
  if (OnHistoryChange) OnHistoryChange(this);
}

// Removes every entry whose file, once expanded, equals the given file, except the current entry.
// Walking backwards keeps the remaining indexes valid, and historyIndex_ moves down for each entry
// erased before it.
void TFrameViewer::DropOlderEntriesOf(const std::string& file) {
  std::vector<TFrameSet*> dropped;
  for (int i = HistoryCount() - 1; i >= 0; --i) {
    if (i == historyIndex_ || !SameText(ExpandFileName(history_[i].File), ExpandFileName(file))) continue;
    dropped.push_back(history_[i].Set);
    history_.erase(history_.begin() + i);
    if (i < historyIndex_) --historyIndex_;
  }
  for (TFrameSet* s : dropped) FreeSetUnlessHeld(s);
  if (!dropped.empty() && OnHistoryChange) OnHistoryChange(this);
}

// Drops every entry and frees their sets unless the display still shows one. Listeners hear of it
// only if something was removed.
void TFrameViewer::ResetHistory() {
  bool had = !history_.empty();
  std::vector<TFrameSet*> sets;
  for (auto& e : history_) sets.push_back(e.Set);
  history_.clear();
  historyIndex_ = 0;
  for (TFrameSet* s : sets) FreeSetUnlessHeld(s);
  if (had && OnHistoryChange) OnHistoryChange(this);
}

void TFrameViewer::SetHistoryMaxCount(int n) {
  // Negative counts are ignored. Any change clears the frame viewer's history and each child
  // viewer's, and gives the child viewers the new limit.
  if (n < 0 || n == historyMax_) return;
  historyMax_ = n;
  ResetHistory();
  ForEachViewer([n](THTMLViewer* v) {
    v->ResetHistory();
    v->SetHistoryMaxCount(n);
  });
}

// Covers the current set and each distinct set in the history, including hidden ones, so settings
// stay consistent when a set is shown again. Viewers are copied because the callback may change
// the list.
void TFrameViewer::ForEachViewer(const std::function<void(THTMLViewer*)>& f) {
  std::vector<TFrameSet*> sets;
  if (current_) sets.push_back(current_);
  for (auto& e : history_)
    if (e.Set && std::find(sets.begin(), sets.end(), e.Set) == sets.end()) sets.push_back(e.Set);
  for (TFrameSet* s : sets)
    for (THTMLViewer* v : std::vector<THTMLViewer*>(s->Viewers)) f(v);
}

void TFrameViewer::SetupViewer(THTMLViewer* v) {
  v->SetViewImages(viewImages_);
  v->SetNoSelect(noSelect_);
  v->SetDefBackground(defBackground_);
  v->SetDefFontColor(defFontColor_);
  v->SetDefHotSpotColor(defHotSpotColor_);
  v->SetDefFontSize(defFontSize_);
  v->SetDefFontName(defFontName_);
  v->SetDefPreFontName(defPreFontName_);
  v->SetOnFormSubmit(onFormSubmit_);
  v->SetOnBitmapRequest(onBitmapRequest_);
  v->OnMouseDown = OnMouseDown;
  v->OnMouseMove = OnMouseMove;
  v->OnMouseUp = OnMouseUp;
  v->OnKeyDown = OnKeyDown;
  v->OnKeyUp = OnKeyUp;
  v->OnKeyPress = OnKeyPress;
  v->SetCursor(Cursor());
  v->SetHistoryMaxCount(historyMax_);
  // A popup menu assigned to the frame viewer wins over its own forward/back menu.
  v->SetPopupMenu(PopupMenu() ? PopupMenu() : popup_);
}

// ---------------------------------------------------------------- links
TFrame* TFrameViewer::FrameOfViewer(THTMLViewer* v) const { return v ? dynamic_cast<TFrame*>(v->Parent()) : nullptr; }

// The first value that the sets around a viewer's frame give, the innermost first.
static std::string FromEnclosingSets(TFrame* f, std::string TSubFrameSet::*value) {
  // Walks outward from the frame's set through ParentSubSet and returns the first set that has a
  // non-empty value.
  for (TSubFrameSet* s = f ? f->ParentSet : nullptr; s; s = s->ParentSubSet())
    if (!(s->*value).empty()) return s->*value;
  return std::string();
}

// Order of precedence: the link's own target, then the viewer's default target, then the nearest
// enclosing set's base target.
std::string TFrameViewer::EffectiveTarget(THTMLViewer* v, const std::string& linkTarget) {
  if (!linkTarget.empty()) return linkTarget;
  if (v && !v->GetDefaultTarget().empty()) return v->GetDefaultTarget();
  return FromEnclosingSets(FrameOfViewer(v), &TSubFrameSet::BaseTarget);
}

std::string TFrameViewer::EffectiveBase(THTMLViewer* v) {
  if (v && !v->GetBaseHref().empty()) return v->GetBaseHref();
  return FromEnclosingSets(FrameOfViewer(v), &TSubFrameSet::BaseHref);
}

std::string TFrameViewer::ExpandSourceName(const std::string& name) {
  return ExpandSourceAgainst(name, EffectiveBase(GetCurrentViewer()), GetFileName());
}

void TFrameViewer::ChildLinkCovered(TObject* Sender, const std::string& URL) {
  auto* v = dynamic_cast<THTMLViewer*>(Sender);
  if (OnHotSpotTargetCovered) OnHotSpotTargetCovered(Sender, v ? v->GetLinkTarget() : std::string(), URL);
}

// A click is reported as handled in every case, so following it is left to the frame viewer. The
// link is queued and followed from a posted message, after the viewer's click handler has
// returned.
void TFrameViewer::ChildLinkClick(TObject* Sender, const std::string& URL, bool& Handled) {
  auto* v = dynamic_cast<THTMLViewer*>(Sender);
  linkURL_ = URL;
  linkTarget_ = EffectiveTarget(v, v ? v->GetLinkTarget() : std::string());
  if (OnHotSpotTargetClick) {
    bool handled = false;
    OnHotSpotTargetClick(this, linkTarget_, URL, handled);
    if (handled) {
      Handled = true;
      return;
    }
  }
  Handled = true;
  // Nothing is followed while a load runs: the set being built must not change under it.
  if (Processing() || !v) return;
  pending_.push_back(TPendingLink{v, URL, linkTarget_});
  if (HandleAllocated()) PostMessageA(Handle(), WM_FRAMEVIEWER_FOLLOW, 0, 0);
}

// Links whose viewer was freed, or whose viewer is no longer in the current set (for example
// because an earlier link replaced it), are dropped. So are links queued while a load runs.
void TFrameViewer::FollowPendingLinks() {
  while (!pending_.empty()) {
    TPendingLink p = pending_.front();
    pending_.erase(pending_.begin());
    if (!p.Viewer || !current_ || Processing()) continue;
    if (std::find(current_->Viewers.begin(), current_->Viewers.end(), p.Viewer) == current_->Viewers.end()) continue;
    FollowLink(p.Viewer, p.URL, p.Target);
  }
}

// Targets resolve as: empty or _SELF to the clicked frame, then a named frame, then _TOP to the
// whole set and _PARENT to the enclosing set; any other name is passed to OnBlankWindowRequest. A
// link "b.htm#s" expands "b.htm" against the clicked viewer's base and keeps "#s" as the anchor.
void TFrameViewer::FollowLink(THTMLViewer* v, const std::string& url, const std::string& target) {
  TFrame* frame = FrameOfViewer(v);
  if (!frame) return;
  TFrame* destFrame = nullptr;
  TSubFrameSet* destSet = nullptr;
  std::string t = HtUpperCase(target);
  if (t.empty() || t == "_SELF") {
    destFrame = frame;
  } else if (TFrame* named = current_->FindFrame(target)) {
    destFrame = named;
  } else if (t == "_TOP") {
    destSet = current_;
  } else if (t == "_PARENT") {
    destSet = frame->ParentSet;
  } else {
    if (OnBlankWindowRequest) OnBlankWindowRequest(this, target, url);
    return;
  }
  std::string part, dest;
  SplitAnchor(url, part, dest);
  std::string file = Trim(part).empty() ? std::string() : v->ExpandSourceName(part);
  // The same kinds of file as a single viewer follows: never an archive or a program.
  if (!file.empty() && !IsFollowedFile(file)) return;
  TProcessingScope busy(this);
  // In a set of one page, a link to a different file reloads the whole viewer, so the history
  // records a set change.
  if (destFrame && current_->SingleViewer() && !file.empty() && !SameText(ExpandFileName(file), current_->FileName))
    destSet = current_;
  // An enclosing set other than the current one replaces its children. The current set is loaded
  // anew through DoLoadFromFile, which records history. Otherwise the frame itself opens the link.
  if (destSet && destSet != current_) {
    destSet->OpenLink(file.empty() ? std::string(current_->FileName) : file, dest);
  } else if (destSet) {
    DoLoadFromFile((file.empty() ? current_->FileName : file) + dest);
  } else {
    destFrame->OpenLink(file, dest);
  }
}

// ---------------------------------------------------------------- popup
void TFrameViewer::FramePopupPopup(TObject*) {
  // The popup may be opened over a child control of a viewer, so the control's parent is also
  // tried.
  popupViewer_ = dynamic_cast<THTMLViewer*>(popup_->PopupComponent());
  if (!popupViewer_)
    if (auto* c = dynamic_cast<TControl*>(popup_->PopupComponent()))
      popupViewer_ = dynamic_cast<THTMLViewer*>(c->Parent());
  // A set of one page uses the frame viewer's history; framed pages use the history of the viewer
  // under the pointer.
  if (current_ && current_->SingleViewer()) {
    fwdItem_->SetEnabled(historyIndex_ > 0);
    backItem_->SetEnabled(historyIndex_ < HistoryCount() - 1);
  } else if (popupViewer_) {
    fwdItem_->SetEnabled(popupViewer_->HistoryIndex() > 0);
    backItem_->SetEnabled(popupViewer_->HistoryIndex() < popupViewer_->HistoryCount() - 1);
  } else {
    fwdItem_->SetEnabled(false);
    backItem_->SetEnabled(false);
  }
}

// A frame's own history is used only while that viewer is still part of the current set.
void TFrameViewer::FwdBackInFrame(int delta) {
  if (current_ && current_->SingleViewer()) {
    GoToHistoryEntry(historyIndex_ + delta);
  } else if (popupViewer_ && current_ &&
             std::find(current_->Viewers.begin(), current_->Viewers.end(), popupViewer_) != current_->Viewers.end()) {
    popupViewer_->GoToHistoryEntry(popupViewer_->HistoryIndex() + delta);
  }
}

// ---------------------------------------------------------------- property writers
void TFrameViewer::SetViewImages(bool v) {
  // While a load runs, a request to turn images on is stored and passed on as off.
  bool wish = v && !Processing();
  if (wish == viewImages_) return;
  viewImages_ = wish;
  ForEachViewer([wish](THTMLViewer* x) { x->SetViewImages(wish); });
}

void TFrameViewer::SetNoSelect(bool v) {
  if (v == noSelect_) return;
  noSelect_ = v;
  ForEachViewer([v](THTMLViewer* x) { x->SetNoSelect(v); });
}

void TFrameViewer::SetDefBackground(TColor c) {
  if (c == defBackground_) return;
  defBackground_ = c;
  ForEachViewer([c](THTMLViewer* x) { x->SetDefBackground(c); });
}

// Each property writer follows the same rule: no work when the value is unchanged; otherwise store
// it and pass it to every viewer in the current set and the history.
void TFrameViewer::SetDefFontName(const std::string& n) {
  if (n == defFontName_) return;
  defFontName_ = n;
  ForEachViewer([&n](THTMLViewer* x) { x->SetDefFontName(n); });
}

void TFrameViewer::SetDefPreFontName(const std::string& n) {
  if (n == defPreFontName_) return;
  defPreFontName_ = n;
  ForEachViewer([&n](THTMLViewer* x) { x->SetDefPreFontName(n); });
}

void TFrameViewer::SetDefFontSize(int s) {
  if (s == defFontSize_) return;
  defFontSize_ = s;
  ForEachViewer([s](THTMLViewer* x) { x->SetDefFontSize(s); });
}

void TFrameViewer::SetDefFontColor(TColor c) {
  if (c == defFontColor_) return;
  defFontColor_ = c;
  ForEachViewer([c](THTMLViewer* x) { x->SetDefFontColor(c); });
}

void TFrameViewer::SetDefHotSpotColor(TColor c) {
  if (c == defHotSpotColor_) return;
  defHotSpotColor_ = c;
  ForEachViewer([c](THTMLViewer* x) { x->SetDefHotSpotColor(c); });
}

void TFrameViewer::SetOnFormSubmit(TFormSubmitEvent e) {
  // Event handlers are stored even when unchanged, and pushed to every existing viewer;
  // SetupViewer gives them to viewers created later.
  onFormSubmit_ = std::move(e);
  ForEachViewer([this](THTMLViewer* x) { x->SetOnFormSubmit(onFormSubmit_); });
}

void TFrameViewer::SetOnBitmapRequest(TGetBitmapEvent e) {
  onBitmapRequest_ = std::move(e);
  ForEachViewer([this](THTMLViewer* x) { x->SetOnBitmapRequest(onBitmapRequest_); });
}

}  // namespace vx
