/*
 * Wraps GDI fonts, brushes, pens, bitmaps and device contexts in objects that build their Windows
 * handles lazily and drop them when a property changes. Each TGraphicsObject reports edits through
 * OnChange, and a TCanvas uses those notices to clear bits in its state mask, so the next drawing
 * call reselects only the objects that changed. Fonts with identical LOGFONTA bytes share one
 * reference-counted HFONT from a process-wide cache. A TBitmap owns its HBITMAP and optional
 * palette and draws through its own TBitmapCanvas, whose memory DC must be freed (Dormant) before
 * the image is replaced, resized, copied or saved. TPicture holds one TGraphic and passes its
 * change notices on.
 */
#include "framework/win/Graphics.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "framework/win/GdiScoped.h"

namespace vx {

// Negative values name a system colour: the low byte is the GetSysColor index, so a negative value
// whose low byte is 5 yields GetSysColor(5). Other values are already RGB.
COLORREF ColorToRGB(TColor c) {
  if (c < 0) return GetSysColor(c & 0xFF);
  return static_cast<COLORREF>(c);
}

int ScreenPixelsPerInch() {
  // Measured once per process from the screen DC; a result of 0 or less falls back to 96.
  static int ppi = [] {
    HDC dc = GetDC(nullptr);
    int v = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return v > 0 ? v : 96;
  }();
  return ppi;
}

// Returns tmHeight, which includes internal leading, with the font selected into a temporary
// screen DC for the measurement.
int ScreenFontHeight(HFONT font) {
  TWindowDC dc(nullptr);
  TSelected selectFont(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return tm.tmHeight;
}

// Subclasses call this for every visible change; a TCanvas hooks it to learn that its selected
// handle is stale.
void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// Built and registered once, then cached; the pitch type below is rebuilt through EnumTypeInfo on
// each call.
const TTypeInfo* TypeInfoFontStyles() {
  static const TTypeInfo* t =
      SetTypeInfo("TFontStyles", EnumTypeInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
  return t;
}
const TTypeInfo* TypeInfoFontPitch() { return EnumTypeInfo("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}); }

// ---- shared font handles ----------------------------------------------------------

namespace {

// The key compares raw LOGFONTA bytes, so two requests share a handle only if every field, padding
// included, is byte-equal; KeyOf normalises the face-name tail so this holds.
struct FontKey {
  LOGFONTA lf;
  bool operator<(const FontKey& o) const { return std::memcmp(&lf, &o.lf, sizeof lf) < 0; }
};
// refs counts the live TFont handles that share this HFONT.
struct FontEntry {
  HFONT font;
  int refs;
};

std::map<FontKey, FontEntry>& FontCache() {
  static auto* cache = new std::map<FontKey, FontEntry>;  // outlives fonts freed at program end
  return *cache;
}

FontKey KeyOf(const LOGFONTA& lf) {
  FontKey k;
  // The whole struct is zeroed before the copy so no indeterminate bytes reach the memcmp
  // ordering.
  std::memset(&k.lf, 0, sizeof k.lf);
  k.lf = lf;
  // Bytes after the name's terminator must not make equal fonts differ.
  size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  std::memset(k.lf.lfFaceName + n, 0, LF_FACESIZE - n);
  return k;
}

// Either bumps the count of an existing entry or creates the font and inserts it with one
// reference. Each call must be matched by one ReleaseFont.
HFONT AcquireFont(const LOGFONTA& lf) {
  FontKey k = KeyOf(lf);
  auto& cache = FontCache();
  auto it = cache.find(k);
  if (it != cache.end()) {
    ++it->second.refs;
    return it->second.font;
  }
  // The normalised key, not the caller's struct, is what the font is built from, so the cached
  // HFONT matches its key exactly.
  HFONT f = CreateFontIndirectA(&k.lf);
  if (!f) throw EOutOfResources("Out of Resources");
  // Inserted only after a successful create, so a failure leaves the cache unchanged.
  cache[k] = FontEntry{f, 1};
  return f;
}

// Finds the entry by handle with a linear scan, because the map is ordered by LOGFONTA rather than
// by HFONT. A handle that is not in the cache is ignored.
void ReleaseFont(HFONT f) {
  auto& cache = FontCache();
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->second.font != f) continue;
    // The HFONT is deleted only when the last sharer lets go, and the entry is erased with it.
    if (--it->second.refs == 0) {
      DeleteObject(f);
      cache.erase(it);
    }
    return;
  }
}

}  // namespace

// ---- TFont --------------------------------------------------------------------------

TFont::TFont() : ppi_(ScreenPixelsPerInch()) { height_ = -MulDiv(8, ppi_, 72); }

// Gives back this font's share of the cached HFONT.
TFont::~TFont() { ReleaseHandle(); }

// Const because Handle() is const and the handle is a cache; after this the next Handle() acquires
// again from the current fields.
void TFont::ReleaseHandle() const {
  if (handle_) {
    ReleaseFont(handle_);
    handle_ = nullptr;
  }
}

// Used for every change that alters the LOGFONTA, so the stale shared handle is released before
// listeners run.
void TFont::Modified() {
  ReleaseHandle();
  Changed();
}

// Copies from another TFont; any other source goes to the base class. When both fonts are already
// equal, nothing is changed and no notice is sent.
void TFont::Assign(const TPersistent& source) {
  auto* from = dynamic_cast<const TFont*>(&source);
  if (!from) return TPersistent::Assign(source);
  const TFont& src = *from;
  if (&src == this) return;
  if (*this == src && color_ == src.color_) return;
  name_ = src.name_;
  // Height is pixels at a given resolution, so a source with a different ppi_ is converted through
  // its point size. For example, height -20 at 120 ppi is 12 points, which becomes -16 at 96 ppi.
  // This font keeps its own ppi_.
  height_ = ppi_ == src.ppi_ ? src.height_ : -MulDiv(src.Size(), ppi_, 72);
  color_ = src.color_;
  style_ = src.style_;
  pitch_ = src.pitch_;
  charset_ = src.charset_;
  Modified();
}

// Compares every visible property but not ppi_, so fonts of equal height at different resolutions
// can still compare equal.
bool TFont::operator==(const TFont& o) const {
  return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && pitch_ == o.pitch_ &&
         charset_ == o.charset_ && color_ == o.color_;
}

void TFont::SetName(const AnsiString& n) {
  if (n.empty() || n == name_) return;
  // An empty name is ignored. A longer name is cut to LF_FACESIZE-1 characters so it fits
  // lfFaceName with its terminator; the equality test above runs on the untruncated string.
  name_ = n.substr(0, LF_FACESIZE - 1);
  Modified();
}
void TFont::SetHeight(int h) {
  if (h == height_) return;
  height_ = h;
  Modified();
}
// Height is negative, meaning character height without leading. At 96 ppi the default 8 points
// gives MulDiv(8,96,72) = 11, so height -11, and Size() turns -11 back into MulDiv(-11,72,96) =
// -8, negated to 8.
int TFont::Size() const { return -MulDiv(height_, 72, ppi_); }
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ppi_, 72)); }
void TFont::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Changed();  // the colour is no part of the HFONT
}
void TFont::SetStyle(TFontStyles s) {
  if (s == style_) return;
  style_ = s;
  Modified();
}
void TFont::SetPitch(TFontPitch p) {
  if (p == pitch_) return;
  pitch_ = p;
  Modified();
}
void TFont::SetCharset(TFontCharset c) {
  if (c == charset_) return;
  charset_ = c;
  Modified();
}

// Builds the request that both the cache key and CreateFontIndirectA use, from the current fields
// only, with every other field zero.
LOGFONTA TFont::LogFont() const {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = height_;
  lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style_.Contains(fsItalic);
  lf.lfUnderline = style_.Contains(fsUnderline);
  lf.lfStrikeOut = style_.Contains(fsStrikeOut);
  lf.lfCharSet = charset_;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  // A fixed-pitch request names the family of fixed faces too: where the named face is
  // missing the mapper then falls back to a fixed face, not to its default one.
  lf.lfPitchAndFamily = pitch_ == fpFixed      ? FIXED_PITCH | FF_MODERN
                        : pitch_ == fpVariable ? VARIABLE_PITCH
                                               : DEFAULT_PITCH;
  // The struct was zeroed and at most LF_FACESIZE-1 bytes are copied, so the name always ends in a
  // terminator.
  std::strncpy(lf.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
  return lf;
}

HFONT TFont::Handle() const {
  // The handle is shared with any other TFont of identical LOGFONTA, so callers must not delete
  // it.
  if (!handle_) handle_ = AcquireFont(LogFont());
  return handle_;
}

// Copies the attributes of an existing HFONT into this font's fields. A null handle or a failed
// GetObjectA leaves the font unchanged. The given handle itself is not kept: the next Handle()
// acquires a cached font built from the copied fields.
void TFont::SetHandle(HFONT f) {
  LOGFONTA lf;
  if (!f || GetObjectA(f, sizeof lf, &lf) == 0) return;
  name_ = lf.lfFaceName;
  height_ = lf.lfHeight;
  TFontStyles s;
  // Any weight from FW_BOLD upward reads as bold; lighter weights such as FW_SEMIBOLD read as
  // normal.
  if (lf.lfWeight >= FW_BOLD) s << fsBold;
  if (lf.lfItalic) s << fsItalic;
  if (lf.lfUnderline) s << fsUnderline;
  if (lf.lfStrikeOut) s << fsStrikeOut;
  style_ = s;
  charset_ = lf.lfCharSet;
  // The low two bits of lfPitchAndFamily hold the pitch; the family bits are dropped.
  int pitch = lf.lfPitchAndFamily & 3;
  pitch_ = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
  Modified();
}

VX_PUBLISH(TGraphicsObject, TObject) {}

// Maps each named property to its getter and setter. Size and Height both write the same height_
// field, so the two are different views of one value.
VX_PUBLISH(TFont, TGraphicsObject) {
  P.Int("Charset", &TFont::Charset, &TFont::SetCharset)
      .Int("Color", &TFont::Color, &TFont::SetColor)
      .Int("Height", &TFont::Height, &TFont::SetHeight)
      .Str("Name", &TFont::Name, &TFont::SetName)
      .Enum("Pitch", TypeInfoFontPitch(), &TFont::Pitch, &TFont::SetPitch)
      .Int("Size", &TFont::Size, &TFont::SetSize)
      .Set("Style", TypeInfoFontStyles(), &TFont::Style, &TFont::SetStyle);
}

// ---- TBrush, TPen ------------------------------------------------------------------

TBrush::~TBrush() {
  if (handle_) DeleteObject(handle_);
}
// Deletes the cached brush so the next Handle() rebuilds it from the current fields.
void TBrush::Modified() {
  if (handle_) {
    DeleteObject(handle_);
    handle_ = nullptr;
  }
  Changed();
}
void TBrush::Assign(const TPersistent& source) {
  auto* from = dynamic_cast<const TBrush*>(&source);
  if (!from) return TPersistent::Assign(source);
  const TBrush& src = *from;
  if (&src == this) return;
  color_ = src.color_;
  style_ = src.style_;
  // The pattern bitmap pointer is shared rather than copied, so both brushes depend on the same
  // TBitmap staying alive.
  bitmap_ = src.bitmap_;
  Modified();
}
void TBrush::SetColor(TColor c) {
  // Setting a colour on a clear brush makes it solid, even when the colour is the same; only a
  // repeat on a non-clear brush is ignored.
  if (c == color_ && style_ != bsClear) return;
  color_ = c;
  if (style_ == bsClear) style_ = bsSolid;
  Modified();
}
void TBrush::SetStyle(TBrushStyle s) {
  if (s == style_) return;
  style_ = s;
  Modified();
}
void TBrush::SetBitmap(TBitmap* b) {
  bitmap_ = b;
  Modified();
}
// Picks the brush type in priority order: a non-empty pattern bitmap wins over the style, then
// solid, hollow, and finally hatched.
HBRUSH TBrush::Handle() const {
  if (handle_) return handle_;
  LOGBRUSH lb{};
  lb.lbColor = ColorToRGB(color_);
  if (bitmap_ && !bitmap_->Empty()) {
    lb.lbStyle = BS_PATTERN;
    lb.lbHatch = reinterpret_cast<ULONG_PTR>(bitmap_->Handle());
  } else if (style_ == bsSolid) {
    lb.lbStyle = BS_SOLID;
  } else if (style_ == bsClear) {
    lb.lbStyle = BS_HOLLOW;
  } else {
    // Indexed by the style's ordinal value; the first two slots are never used for hatching
    // because the styles before it are handled in the branches above.
    static const int hatch[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    lb.lbStyle = BS_HATCHED;
    lb.lbHatch = hatch[style_];
  }
  handle_ = CreateBrushIndirect(&lb);
  if (!handle_) throw EOutOfResources("Out of Resources");
  return handle_;
}

TPen::~TPen() {
  if (handle_) DeleteObject(handle_);
}
// Same pattern as TBrush: deleting the handle here makes Handle() recreate it with the new colour,
// width or style.
void TPen::Modified() {
  if (handle_) {
    DeleteObject(handle_);
    handle_ = nullptr;
  }
  Changed();
}
void TPen::Assign(const TPersistent& source) {
  auto* from = dynamic_cast<const TPen*>(&source);
  if (!from) return TPersistent::Assign(source);
  const TPen& src = *from;
  if (&src == this) return;
  color_ = src.color_;
  width_ = src.width_;
  style_ = src.style_;
  mode_ = src.mode_;
  Modified();
}
void TPen::SetColor(TColor c) {
  if (c != color_) {
    color_ = c;
    Modified();
  }
}
void TPen::SetWidth(int w) {
  if (w != width_) {
    width_ = w;
    Modified();
  }
}
void TPen::SetStyle(TPenStyle s) {
  if (s != style_) {
    style_ = s;
    Modified();
  }
}
void TPen::SetMode(TPenMode m) {
  if (m != mode_) {
    mode_ = m;
    // The mix mode is applied to the DC through SetROP2, not stored in the HPEN, so the handle
    // stays valid and only listeners are told.
    Changed();
  }
}
HPEN TPen::Handle() const {
  if (handle_) return handle_;
  // Indexed by the style's ordinal, so this table's order must match the TPenStyle enumeration.
  static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  handle_ = CreatePen(styles[style_], width_, ColorToRGB(color_));
  if (!handle_) throw EOutOfResources("Out of Resources");
  return handle_;
}

// ---- TCanvas -----------------------------------------------------------------------

TCanvas::TCanvas() {
  // Each object's change clears only its own bit, so RequireState reselects just that object into
  // the DC on the next drawing call.
  font_.OnChange = [this](TObject*) { state_ &= ~csFont; };
  brush_.OnChange = [this](TObject*) { state_ &= ~csBrush; };
  pen_.OnChange = [this](TObject*) { state_ &= ~csPen; };
}

// Releasing the DC restores the objects that were selected before this canvas used it.
TCanvas::~TCanvas() { SetHandle(nullptr); }

// Puts back the objects the DC held before this canvas selected its own, then clears every state
// bit except csHandle, so the next drawing call reselects everything.
void TCanvas::DeselectAll() {
  if (!dc_) return;
  // Each old handle is recorded only on the first selection, so these are the DC's original
  // objects and not intermediate ones of this canvas.
  if (oldFont_) SelectObject(dc_, oldFont_);
  if (oldPen_) SelectObject(dc_, oldPen_);
  if (oldBrush_) SelectObject(dc_, oldBrush_);
  oldFont_ = oldPen_ = oldBrush_ = nullptr;
  state_ &= csHandle;
}

// Restores the previous DC's objects before switching. A null DC leaves the canvas with no handle
// and a state of 0.
void TCanvas::SetHandle(HDC dc) {
  if (dc == dc_) return;
  DeselectAll();
  dc_ = dc;
  state_ = dc ? csHandle : 0;
}

void TCanvas::ReleaseDC() { SetHandle(nullptr); }

// May create a DC through CreateHandle, which can throw; the DC's contents reflect whatever has
// been selected so far.
HDC TCanvas::Handle() {
  RequireState(csHandle);
  return dc_;
}

// Forces every object to be reselected before the next drawing; used when other code may have
// changed the DC's selection behind the canvas.
void TCanvas::Refresh() { DeselectAll(); }

// The gate every drawing call passes through. It obtains a DC if none exists, then for each
// requested bit not yet in state_ selects the object and sets its DC attributes. Finally it marks
// the requested bits as current.
void TCanvas::RequireState(int need) {
  if (!dc_) {
    // CreateHandle is overridden by canvases that can make their own DC; a canvas that cannot
    // leaves dc_ null and the throw below follows.
    CreateHandle();
    if (!dc_) throw EInvalidOperation("Canvas does not allow drawing");
  }
  int missing = need & ~state_;
  if (missing & csFont) {
    HGDIOBJ old = SelectObject(dc_, font_.Handle());
    if (!oldFont_) oldFont_ = old;
    // Text colour comes from the font, which is why a font colour change alone must clear csFont.
    SetTextColor(dc_, ColorToRGB(font_.Color()));
  }
  if (missing & csPen) {
    HGDIOBJ old = SelectObject(dc_, pen_.Handle());
    if (!oldPen_) oldPen_ = old;
    static const int rop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                               R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                               R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                               R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    SetROP2(dc_, rop2[pen_.Mode()]);
  }
  if (missing & csBrush) {
    HGDIOBJ old = SelectObject(dc_, brush_.Handle());
    if (!oldBrush_) oldBrush_ = old;
    SetBkColor(dc_, ColorToRGB(brush_.Color()));
    // Only a solid brush makes text and hatch backgrounds opaque; any other style leaves them
    // transparent.
    SetBkMode(dc_, brush_.Style() == bsSolid ? OPAQUE : TRANSPARENT);
  }
  state_ |= need | csHandle;
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  RequireState(csFont | csBrush);
  ::TextOutA(dc_, x, y, text.data(), static_cast<int>(text.size()));
  // Advances the current position to the end of the text, so consecutive TextOut and LineTo calls
  // continue from there.
  MoveToEx(dc_, x + TextExtent(text).cx, y, nullptr);
}

void TCanvas::TextRect(const RECT& r, int x, int y, const AnsiString& text) {
  RequireState(csFont | csBrush);
  UINT opts = ETO_CLIPPED;
  // ETO_OPAQUE fills the rectangle with the brush colour set as background; a clear brush leaves
  // what is underneath.
  if (brush_.Style() != bsClear) opts |= ETO_OPAQUE;
  ExtTextOutA(dc_, x, y, opts, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
}

// Returns DrawTextA's result and may change r, for example when flags ask for the rectangle to be
// calculated.
int TCanvas::DrawText(const AnsiString& text, RECT& r, UINT flags) {
  RequireState(csFont | csBrush);
  return ::DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r, flags);
}

// Returns 0 by 0 if the measurement fails.
SIZE TCanvas::TextExtent(const AnsiString& text) {
  RequireState(csFont);
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &s);
  return s;
}

void TCanvas::FillRect(const RECT& r) {
  RequireState(csBrush);
  ::FillRect(dc_, &r, brush_.Handle());
}

void TCanvas::FrameRect(const RECT& r) {
  RequireState(csBrush);
  ::FrameRect(dc_, &r, brush_.Handle());
}

void TCanvas::DrawFocusRect(const RECT& r) {
  RequireState(csBrush);
  ::DrawFocusRect(dc_, &r);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  RequireState(csPen | csBrush);
  ::Rectangle(dc_, x1, y1, x2, y2);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  RequireState(csPen | csBrush);
  ::RoundRect(dc_, x1, y1, x2, y2, x3, y3);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  RequireState(csPen | csBrush);
  ::Ellipse(dc_, x1, y1, x2, y2);
}

void TCanvas::Polygon(const POINT* pts, int count) {
  RequireState(csPen | csBrush);
  ::Polygon(dc_, pts, count);
}

void TCanvas::Polyline(const POINT* pts, int count) {
  RequireState(csPen);
  ::Polyline(dc_, pts, count);
}

void TCanvas::MoveTo(int x, int y) {
  RequireState(csHandle);
  MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  // Requires the brush as well as the pen, so a brush change is applied here too.
  RequireState(csPen | csBrush);
  ::LineTo(dc_, x, y);
}

POINT TCanvas::PenPos() {
  RequireState(csHandle);
  POINT p{0, 0};
  GetCurrentPositionEx(dc_, &p);
  return p;
}

void TCanvas::Draw(int x, int y, TGraphic* g) {
  if (!g || g->Empty()) return;
  // The graphic's own size gives the target rectangle, so no scaling takes place; an empty or null
  // graphic draws nothing.
  RECT r{x, y, x + g->Width(), y + g->Height()};
  g->Draw(this, r);
}

void TCanvas::StretchDraw(const RECT& r, TGraphic* g) {
  if (!g || g->Empty()) return;
  g->Draw(this, r);
}

// Uses copyMode_ as the raster operation, and stretches when the two rectangles differ in size.
// Asking src for its handle may create that canvas's DC.
void TCanvas::CopyRect(const RECT& dest, TCanvas* src, const RECT& source) {
  RequireState(csBrush);
  HDC s = src->Handle();
  // COLORONCOLOR drops pixels when shrinking instead of blending them.
  SetStretchBltMode(dc_, COLORONCOLOR);
  StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, s, source.left, source.top,
             source.right - source.left, source.bottom - source.top, copyMode_);
}

TColor TCanvas::Pixels(int x, int y) {
  RequireState(csHandle);
  // The raw GetPixel result is returned as a TColor, without the system-colour translation used
  // for writes.
  return static_cast<TColor>(GetPixel(dc_, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor c) {
  RequireState(csHandle);
  SetPixel(dc_, x, y, ColorToRGB(c));
}

RECT TCanvas::ClipRect() {
  RequireState(csHandle);
  RECT r{0, 0, 0, 0};
  GetClipBox(dc_, &r);
  return r;
}

// Draws width nested bevels: top and left in topColor, bottom and right in bottomColor. It leaves
// r shrunk by width on each side, and it leaves the pen solid, one pixel wide and in bottomColor.
void Frame3D(TCanvas* canvas, RECT& r, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  // Rectangles exclude their right and bottom edges, so the lines run one pixel inside them. For
  // example, {0,0,10,10} with width 1 draws on columns and rows 0 to 9 and returns r as {1,1,9,9}.
  --r.bottom;
  --r.right;
  for (int i = 0; i < width; ++i) {
    canvas->Pen()->SetColor(topColor);
    POINT tl[3] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}};
    canvas->Polyline(tl, 3);
    canvas->Pen()->SetColor(bottomColor);
    // Ends at left-1 because a polyline omits its last point, so the bottom edge reaches the left
    // corner.
    POINT br[3] = {{r.right, r.top}, {r.right, r.bottom}, {r.left - 1, r.bottom}};
    canvas->Polyline(br, 3);
    InflateRect(&r, -1, -1);
  }
  ++r.bottom;
  ++r.right;
}

// Deselects first, while the DC still exists, and only then hands it back to the system.
TScreenCanvas::~TScreenCanvas() {
  HDC dc = screenDC_;
  SetHandle(nullptr);
  if (dc) ::ReleaseDC(nullptr, dc);
}

// One screen DC is kept for the canvas's lifetime and reused after each release.
void TScreenCanvas::CreateHandle() {
  if (!screenDC_) screenDC_ = GetDC(nullptr);
  SetHandle(screenDC_);
}

// ---- TBitmap -----------------------------------------------------------------------

TBitmapCanvas::~TBitmapCanvas() { FreeContext(); }

// Undoes CreateHandle in reverse: the canvas's objects first, then the bitmap and palette, then
// the DC. The bitmap is freed from the DC this way so it can be deleted, replaced or selected
// elsewhere.
void TBitmapCanvas::FreeContext() {
  if (!memDC_) return;
  SetHandle(nullptr);
  if (oldBitmap_) SelectObject(memDC_, oldBitmap_);
  if (oldPalette_) SelectPalette(memDC_, static_cast<HPALETTE>(oldPalette_), TRUE);
  DeleteDC(memDC_);
  memDC_ = nullptr;
  oldBitmap_ = oldPalette_ = nullptr;
}

// A memory DC that already exists is simply reattached.
void TBitmapCanvas::CreateHandle() {
  if (memDC_) {
    SetHandle(memDC_);
    return;
  }
  // A canvas of an empty bitmap still draws: it gets a 1x1 image of its own.
  if (!bitmap_->handle_)
    bitmap_->SetSize(bitmap_->width_ > 0 ? bitmap_->width_ : 1, bitmap_->height_ > 0 ? bitmap_->height_ : 1);
  // Selecting the image into the DC is what makes drawing on the canvas write into the bitmap.
  memDC_ = CreateCompatibleDC(nullptr);
  if (!memDC_) throw EOutOfResources("Out of Resources");
  oldBitmap_ = SelectObject(memDC_, bitmap_->handle_);
  // The palette is selected in the background and realised so colour indices in the image resolve
  // through it.
  if (bitmap_->palette_) {
    oldPalette_ = SelectPalette(memDC_, bitmap_->palette_, TRUE);
    RealizePalette(memDC_);
  }
  SetHandle(memDC_);
}

TBitmap::TBitmap() = default;

// The canvas goes first so its DC lets go of the bitmap before the bitmap is deleted.
TBitmap::~TBitmap() {
  canvas_.reset();
  if (handle_) DeleteObject(handle_);
  if (palette_) DeleteObject(palette_);
}

void TBitmap::Changed() { TGraphic::Changed(); }

// Created on first use and owned by the bitmap; it holds a pointer back to this bitmap.
TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(this);
  return canvas_.get();
}

// Frees the memory DC so the HBITMAP is no longer selected anywhere. Every operation that
// replaces, deletes or reads the image calls this first.
void TBitmap::Dormant() {
  if (canvas_) canvas_->FreeContext();
}

HBITMAP TBitmap::Handle() { return handle_; }

// Takes ownership of b without raising a change notice. The previous handle is deleted unless it
// is the same one. Size and depth come from the GDI object; a null handle or a failed query leaves
// 0 by 0 and colour.
void TBitmap::TakeBitmap(HBITMAP b) {
  Dormant();
  if (handle_ && handle_ != b) DeleteObject(handle_);
  handle_ = b;
  width_ = height_ = 0;
  monochrome_ = false;
  if (b) {
    BITMAP bm;
    if (GetObjectA(b, sizeof bm, &bm)) {
      width_ = bm.bmWidth;
      height_ = bm.bmHeight;
      // Monochrome means exactly one plane of one bit.
      monochrome_ = bm.bmPlanes == 1 && bm.bmBitsPixel == 1;
    }
  }
}

void TBitmap::SetHandle(HBITMAP b) {
  TakeBitmap(b);
  Changed();
}

void TBitmap::SetPalette(HPALETTE p) {
  if (p == palette_) return;
  // The old palette may be selected in the memory DC, so that DC is freed before the palette is
  // deleted; ownership of p passes to the bitmap.
  Dormant();
  if (palette_) DeleteObject(palette_);
  palette_ = p;
  Changed();
}

// Passes ownership of the handle to the caller, who must then delete it.
HBITMAP TBitmap::ReleaseHandle() {
  Dormant();
  HBITMAP b = handle_;
  handle_ = nullptr;
  return b;
}

HPALETTE TBitmap::ReleasePalette() {
  Dormant();
  HPALETTE p = palette_;
  palette_ = nullptr;
  return p;
}

void TBitmap::FreeImage() {
  Dormant();
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
  width_ = height_ = 0;
  Changed();
}

// Returns null without throwing for an empty size, so callers treat a zero dimension as "no
// image". A colour bitmap matches the screen's format; a monochrome one has one plane of one bit.
static HBITMAP MakeBitmap(int w, int h, bool mono) {
  if (w <= 0 || h <= 0) return nullptr;
  HBITMAP b;
  if (mono) {
    b = CreateBitmap(w, h, 1, 1, nullptr);
  } else {
    b = CreateCompatibleBitmap(TWindowDC(nullptr), w, h);
  }
  if (!b) throw EOutOfResources("Out of Resources");
  return b;
}

// Copies the old image into a new one of the given size and depth; new area is white.
void TBitmap::SetSize(int w, int h) {
  // Negative sizes count as 0. The early return needs an existing handle, so an empty bitmap with
  // a recorded size still gets its image created here. For example, growing 10x10 to 20x5 keeps
  // the 10x5 top-left part and paints the rest white; a size with a 0 leaves the bitmap with no
  // image.
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  if (w == width_ && h == height_ && handle_) return;
  // The old image must not be selected in the canvas's DC while it is copied and deleted.
  Dormant();
  HBITMAP nb = MakeBitmap(w, h, monochrome_);
  if (nb) {
    TOwnedDC dst(CreateCompatibleDC(nullptr));
    TSelected selectNew(dst, nb);
    PatBlt(dst, 0, 0, w, h, WHITENESS);
    if (handle_) {
      TOwnedDC src(CreateCompatibleDC(nullptr));
      TSelected selectOld(src, handle_);
      BitBlt(dst, 0, 0, std::min(w, width_), std::min(h, height_), src, 0, 0, SRCCOPY);
    }
  }
  if (handle_) DeleteObject(handle_);
  handle_ = nb;
  width_ = w;
  height_ = h;
  Changed();
}

// Without an image only the flag changes, and the next SetSize creates an image of the chosen
// depth.
void TBitmap::SetMonochrome(bool m) {
  if (m == monochrome_) return;
  if (!handle_) {
    monochrome_ = m;
    return;
  }
  Dormant();
  HBITMAP nb = MakeBitmap(width_, height_, m);
  {
    TOwnedDC dst(CreateCompatibleDC(nullptr)), src(CreateCompatibleDC(nullptr));
    TSelected selectNew(dst, nb), selectOld(src, handle_);
    // To two colours: pixels of the background colour (white) become white, all others black.
    SetBkColor(src, RGB(255, 255, 255));
    // These colours matter when going from one bit to colour: 0 bits become the text colour,
    // black, and 1 bits become the background colour, white.
    SetTextColor(dst, RGB(0, 0, 0));
    SetBkColor(dst, RGB(255, 255, 255));
    BitBlt(dst, 0, 0, width_, height_, src, 0, 0, SRCCOPY);
  }
  DeleteObject(handle_);
  handle_ = nb;
  monochrome_ = m;
  Changed();
}

// Makes a deep copy of another bitmap's image and palette. The source is made dormant too, so
// neither image is held in a memory DC while it is copied.
void TBitmap::Assign(const TPersistent& source) {
  auto* from = dynamic_cast<const TBitmap*>(&source);
  if (!from) return TPersistent::Assign(source);
  const TBitmap& src = *from;
  if (&src == this) return;
  Dormant();
  const_cast<TBitmap&>(src).Dormant();
  // With no source image the recorded size and depth are copied instead, so a later canvas creates
  // an image of that shape.
  HBITMAP copy = src.handle_ ? static_cast<HBITMAP>(CopyImage(src.handle_, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
  TakeBitmap(copy);
  if (!copy) {
    width_ = src.width_;
    height_ = src.height_;
    monochrome_ = src.monochrome_;
  }
  HPALETTE pal = nullptr;
  if (src.palette_) {
    WORD n = 0;
    // For a palette, GetObjectA reports its number of entries as a WORD.
    GetObjectA(src.palette_, sizeof n, &n);
    // The buffer holds the LOGPALETTE header plus n entries, so the trailing entry array can be
    // filled to its full length.
    std::string buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY), '\0');
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = n;
    GetPaletteEntries(src.palette_, 0, n, lp->palPalEntry);
    pal = CreatePalette(lp);
  }
  if (palette_) DeleteObject(palette_);
  palette_ = pal;
  SetTransparent(src.Transparent());
  Changed();
}

void TBitmap::LoadFromResourceID(HINSTANCE inst, int id) {
  HBITMAP b = static_cast<HBITMAP>(LoadImageA(inst, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
  if (!b) throw EResNotFound("Resource " + std::to_string(id) + " not found");
  SetHandle(b);
}

void TBitmap::LoadFromResourceName(HINSTANCE inst, const AnsiString& name) {
  HBITMAP b = static_cast<HBITMAP>(LoadImageA(inst, name.c_str(), IMAGE_BITMAP, 0, 0, 0));
  if (!b) throw EResNotFound("Resource " + name + " not found");
  SetHandle(b);
}

// A failed load is reported as a missing file when the path does not exist, and otherwise as an
// invalid image.
void TBitmap::LoadFromFile(const AnsiString& fileName) {
  HBITMAP b = static_cast<HBITMAP>(LoadImageA(nullptr, fileName.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!b) {
    if (GetFileAttributesA(fileName.c_str()) == INVALID_FILE_ATTRIBUTES)
      throw EFOpenError("Cannot open file " + fileName);
    throw EInvalidGraphic("Bitmap image is not valid");
  }
  SetHandle(b);
}

// Writes a bottom-up BMP of 24 bits (1 bit for a monochrome bitmap).
void TBitmap::SaveToFile(const AnsiString& fileName) {
  // Throws for an empty bitmap before anything is written.
  if (!handle_) throw EInvalidGraphicOperation("Cannot save an empty bitmap");
  Dormant();
  int bits = monochrome_ ? 1 : 24;
  // Rows are padded to whole 32-bit words. For example, a 24-bit image 10 pixels wide has 240
  // bits, which becomes 8 words or 32 bytes per row; a one-bit image 10 pixels wide needs 4 bytes
  // per row.
  int stride = ((width_ * bits + 31) / 32) * 4;
  // Room for the header plus two colour entries, which GetDIBits fills for a one-bit image; for a
  // 24-bit image only the header is written.
  std::string info(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD), '\0');
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biWidth = width_;
  // A positive height asks GetDIBits for rows from the bottom up, which is what the file stores.
  bi->bmiHeader.biHeight = height_;
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = static_cast<WORD>(bits);
  bi->bmiHeader.biCompression = BI_RGB;
  std::string pixels(static_cast<size_t>(stride) * height_, '\0');
  GetDIBits(TWindowDC(nullptr), handle_, 0, height_, pixels.data(), bi, DIB_RGB_COLORS);
  int colors = monochrome_ ? 2 : 0;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD);
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(pixels.size());
  HANDLE f = CreateFileA(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) throw EFCreateError("Cannot create file " + fileName);
  DWORD n = 0;
  bool ok = WriteFile(f, &fh, sizeof fh, &n, nullptr) &&
            WriteFile(f, bi, sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD), &n, nullptr) &&
            WriteFile(f, pixels.data(), static_cast<DWORD>(pixels.size()), &n, nullptr);
  // The file is closed before any error is thrown; a partly written file is left on disk.
  CloseHandle(f);
  if (!ok) throw EWriteError("Stream write error");
}

// Blits through the bitmap's own canvas, which may create its memory DC. An empty bitmap draws
// nothing.
void TBitmap::Draw(TCanvas* c, const RECT& r) {
  if (!handle_) return;
  HDC dst = c->Handle();
  HDC src = Canvas()->Handle();
  // The palette is realised in the destination so the copied colours map through it.
  if (palette_) {
    SelectPalette(dst, palette_, TRUE);
    RealizePalette(dst);
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  if (monochrome_) {
    // Set bits in the destination's text colour, clear bits in its background colour.
    SetTextColor(dst, RGB(0, 0, 0));
    SetBkColor(dst, RGB(255, 255, 255));
  }
  SetStretchBltMode(dst, monochrome_ ? BLACKONWHITE : COLORONCOLOR);
  // A plain BitBlt when the sizes match; otherwise the image is stretched. Both use the
  // destination canvas's CopyMode.
  if (w == width_ && h == height_)
    BitBlt(dst, r.left, r.top, w, h, src, 0, 0, c->CopyMode());
  else
    StretchBlt(dst, r.left, r.top, w, h, src, 0, 0, width_, height_, c->CopyMode());
}

// The bottom-left pixel gives the transparent colour; clDefault is returned when there is no
// image.
TColor TBitmap::TransparentColor() {
  if (!handle_ || height_ == 0) return clDefault;
  return static_cast<TColor>(GetPixel(Canvas()->Handle(), 0, height_ - 1));
}

// ---- TPicture ----------------------------------------------------------------------

void TPicture::Changed() {
  // Fired both for a new graphic and for changes inside the current one.
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> g) {
  graphic_ = std::move(g);
  // Routes the graphic's change notices to the picture. The previous graphic was destroyed by the
  // move above.
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

// Replaces any non-bitmap graphic with a new empty bitmap, destroying the old graphic, so the
// returned pointer is always valid.
TBitmap* TPicture::Bitmap() {
  auto* b = dynamic_cast<TBitmap*>(graphic_.get());
  if (!b) {
    SetGraphic(std::make_unique<TBitmap>());
    b = static_cast<TBitmap*>(graphic_.get());
  }
  return b;
}

void TPicture::Assign(const TPersistent& source) {
  auto* from = dynamic_cast<const TPicture*>(&source);
  if (!from) return TPersistent::Assign(source);
  const TPicture& src = *from;
  if (&src == this) return;
  // Only bitmap contents are copied; any other kind of source graphic leaves this picture with no
  // graphic.
  if (auto* b = dynamic_cast<TBitmap*>(src.graphic_.get())) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*b);
    SetGraphic(std::move(copy));
  } else {
    SetGraphic(nullptr);
  }
}

// The graphic is replaced only after the load succeeds; an exception leaves the current one in
// place.
void TPicture::LoadFromFile(const AnsiString& fileName) {
  auto b = std::make_unique<TBitmap>();
  b->LoadFromFile(fileName);
  SetGraphic(std::move(b));
}

// Does nothing when the picture holds no graphic.
void TPicture::SaveToFile(const AnsiString& fileName) {
  if (graphic_) graphic_->SaveToFile(fileName);
}

}  // namespace vx
