// Paragraphs: text with font runs, images and controls; line breaking, painting, hit tests.
#include <algorithm>

#include "viewer/HTMLSubs.h"

#include "framework/core/Scoped.h"

namespace vx {

// System colours pass through unchanged; any other colour gets the PaletteRelative bit.
// RefreshFonts applies it to every run colour and the base font.
static THtColor PalRel(THtColor c) { return htc::IsSystem(c) ? c : (c | htc::PaletteRelative); }

// Line breaks may fall after a blank, a control marker (2) or an image marker (4); DoLayOut backs
// up to the last such byte when a line overflows.
static bool IsBreak(char ch) { return ch == ' ' || ch == 2 || ch == 4; }

// Returns the largest count of leading characters of s whose extent fits in room, or 0 when not
// even one does. Example: n=100 and 40 characters fit: 16 fits so lo=16, 32 fits so lo=32, 64 does
// not, and the binary search then runs between 32 and 64.
int TViewCanvas::TextFit(const TMyFont& f, const char* s, int n, int room) {
  // Gallop to a bound first, so a long text is never measured whole for a short line.
  int lo = 0, hi = std::min(n, 16);
  while (hi < n && TextExtent(f, s, hi) <= room) {
    lo = hi;
    hi = std::min(n, hi * 2);
  }
  // The gallop stops without testing hi once hi reaches n, so the whole text is tried here. For n
  // of 16 or less this is the first and often the only measurement.
  if (hi == n && lo < n && TextExtent(f, s, n) <= room) lo = n;
  // Keeps lo as a count known to fit and hi as the top still possible; rounding mid up ensures lo
  // = mid always moves, so the loop ends.
  while (lo < hi) {
    int mid = (lo + hi + 1) / 2;
    if (TextExtent(f, s, mid) <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

// The line height includes the font's external leading; the text height, used to place images
// against text, does not.
void TFontObj::UpdateMetrics(TViewCanvas& c) {
  THtMetrics m = c.Metrics(Font);
  FLineHeight = m.Height + m.ExternalLeading;
  FTextHeight = m.Height;
  Overhang = m.Overhang;
  Descent = m.Descent;
}

// Passed from DoLayOut to FitCount for one line: floats met before any other content are
// registered at y at once, floatHt keeps the tallest of them, and floats met after content are
// queued for DoLayOut to place below the line.
struct TSection::TFitState {
  IndentManager* im;
  int y;
  bool onlyFloats = true;
  int floatHt = 0;
  std::vector<TImageObj*> queued;
};

// Each list level indents 35 pixels. BaseFont keeps the starting font with its style, and later
// serves the list number and the cut-text note.
TSection::TSection(TSectionList* list, int level, std::uint8_t justify, const TUrlTarget* link, const TMyFont& font,
                   std::uint8_t style)
    : TSectionBase(list) {
  // The runs are held in the list itself, which grows from one: most paragraphs keep one
  // font, and room for more in each would cost a large page megabytes.
  TFontObj& run = Fonts.emplace_back();
  run.Font = font;
  run.Font.Style |= style;
  if (link) run.Link.Assign(*link);
  BaseFont = run.Font;
  ListLevel = level;
  Indent = level * 35;
  Justify = justify;
}

// Copies the font runs without their metrics, which MeasureImages recomputes before every layout.
// Each image is a separate copy owned by this section.
TSection::TSection(const TSection& src, TSectionList* list) : TSectionBase(src, list) {
  Buff = src.Buff;
  Len = src.Len;
  Fonts.reserve(src.Fonts.size());
  for (auto& f : src.Fonts) {
    TFontObj& r = Fonts.emplace_back();
    r.Pos = f.Pos;
    r.VShift = f.VShift;
    r.Font = f.Font;
    r.Link = f.Link;
  }
  for (auto& i : src.Images) Images.push_back(std::make_unique<TImageObj>(*i));
  // The copied images must read the settings of the list they now belong to.
  for (auto& i : Images) i->List = list;
  ListLevel = src.ListLevel;
  Indent = src.Indent;
  ListNumber = src.ListNumber;
  ListType = src.ListType;
  Justify = src.Justify;
  BaseFont = src.BaseFont;
  NoBullet = src.NoBullet;
  Preformatted = src.Preformatted;
  TextCut = src.TextCut;
  // The printed page keeps BR CLEAR as the screen does.
  ClearMode = src.ClearMode;
}

TSection::~TSection() = default;

// Each paragraph kind clones as its own type, so a cloned list keeps preformatted and list-item
// behaviour.
std::unique_ptr<TSectionBase> TSection::CreateClone(TSectionList* list) const {
  return std::make_unique<TSection>(*this, list);
}
std::unique_ptr<TSectionBase> TPreFormated::CreateClone(TSectionList* list) const {
  return std::make_unique<TPreFormated>(*this, list);
}
std::unique_ptr<TSectionBase> TUListItem::CreateClone(TSectionList* list) const {
  return std::make_unique<TUListItem>(*this, list);
}
std::unique_ptr<TSectionBase> TDListItem::CreateClone(TSectionList* list) const {
  return std::make_unique<TDListItem>(*this, list);
}
std::unique_ptr<TSectionBase> TOListItem::CreateClone(TSectionList* list) const {
  return std::make_unique<TOListItem>(*this, list);
}

// Only real images and controls are markers: the bytes 0, 2 and 4 of a text are blanks.
static bool BlankInText(char ch) { return ch == 0 || ch == 2 || ch == 4; }

// A buffer that must grow takes room for 100 more characters, and never less than doubles:
// a paragraph arrives in many small pieces.
static void MakeRoom(std::string& buff, size_t more) {
  // Example: size 10, capacity 15, 5 more characters: 16 is needed, so max(116, 30) = 116 is
  // reserved.
  size_t need = buff.size() + more + 1;
  if (buff.capacity() < need) buff.reserve(std::max(need + 100, 2 * buff.capacity()));
}

// The text from `from` on, cleaned of marker bytes where it lands.
static void AppendClean(std::string& buff, const std::string& s, size_t from) {
  // Marker bytes arriving in text become blanks; otherwise Paint and layout would look them up as
  // images or controls.
  MakeRoom(buff, s.size() - from);
  size_t at = buff.size();
  buff.append(s, from, std::string::npos);
  for (size_t i = at; i < buff.size(); ++i)
    if (BlankInText(buff[i])) buff[i] = ' ';
}

// The note stands where the text stops, in the paragraph's own font and outside any link;
// what follows it goes on in the font it had.
bool TSection::TextFull(const std::string& s) {
  // An empty string is reported as full, so AppendText appends nothing and never reads s[0] of an
  // empty string.
  if (s.empty()) return true;
  // The limit is checked before appending, so the buffer can exceed kMaxText by one whole piece.
  // After that, every piece is dropped.
  if (static_cast<int>(Buff.size()) <= kMaxText) return false;
  if (!TextCut) {
    TextCut = true;
    // Copied now because SetRunFont may rewrite the last run in place.
    TFontObj before = Fonts.back();
    // Starts, or reuses, a run at the buffer end in the plain base font with no shift.
    SetRunFont(BaseFont, 0, 0, false);
    Fonts.back().Link.Clear();
    // Buff is longer than kMaxText at this point, so back() has a character to read.
    std::string note = std::string(Buff.back() == ' ' ? "" : " ") + "[more text is not shown]";
    MakeRoom(Buff, note.size());
    Buff += note;
    Len = static_cast<int>(Buff.size());
    // Images added later, which do not pass through TextFull, again get the font, shift and link
    // in force before the note.
    TFontObj& r = Fonts.emplace_back();
    r.Pos = Len;
    r.Font = before.Font;
    r.VShift = before.VShift;
    r.Link = before.Link;
  }
  return true;
}

void TSection::AppendText(const std::string& s) {
  if (TextFull(s)) return;
  size_t from = 0;
  // A leading blank is dropped when the buffer is empty, already ends in a blank, or holds only
  // floating images. Example: "abc " followed by " def" gives "abc def".
  if (s[0] == ' ' || BlankInText(s[0])) {
    bool onlyFloats = !Buff.empty();
    for (int i = 0; i < static_cast<int>(Buff.size()) && onlyFloats; ++i) {
      TImageObj* img = Buff[i] == 4 ? ImageAt(i) : nullptr;
      onlyFloats = img && img->Floating();
    }
    if (Buff.empty() || Buff.back() == ' ' || onlyFloats) from = 1;
  }
  AppendClean(Buff, s, from);
  Len = static_cast<int>(Buff.size());
}

// Preformatted text keeps every leading blank; it is only capped and cleaned of marker bytes.
void TPreFormated::AppendText(const std::string& s) {
  if (TextFull(s)) return;
  AppendClean(Buff, s, 0);
  Len = static_cast<int>(Buff.size());
}

// The new run inherits the link of the run before it, so a font change inside an anchor stays
// linked.
void TSection::ChangeFont(const TMyFont& font, std::uint8_t style, std::uint8_t vshift) {
  SetRunFont(font, style, vshift, true);
}

// When the last run still has no characters, it is rewritten instead of followed by an empty run.
// Run positions therefore strictly increase, which FontAt and RunEnd rely on.
void TSection::SetRunFont(const TMyFont& font, std::uint8_t style, std::uint8_t vshift, bool keepLink) {
  if (Fonts.back().Pos != static_cast<int>(Buff.size())) {
    TFontObj& r = Fonts.emplace_back();
    r.Pos = static_cast<int>(Buff.size());
    if (keepLink) r.Link = Fonts[Fonts.size() - 2].Link;
  }
  TFontObj* last = &Fonts.back();
  last->Font = font;
  last->Font.Style |= style;
  last->VShift = vshift;
  // Shifted text shrinks to three quarters of its nominal size (12 becomes 9). In Paint, shift 2
  // raises the text and shift 1 lowers it.
  if (vshift == 1 || vshift == 2)
    last->Font.SetNominalSize(MulDiv(last->Font.NominalSize, 3, 4), List ? List->FontSize : 12);
}

// An end tag (start false) or a null link leaves the new run without a link.
void TSection::HRef(bool start, const TMyFont& font, const TUrlTarget* link, std::uint8_t style, std::uint8_t vshift) {
  // The new run's link is set here, not copied from the run before.
  SetRunFont(font, style, vshift, false);
  TFontObj* last = &Fonts.back();
  last->Link.Clear();
  if (start && link) last->Link.Set(link->Url, link->Target);
}

// The image records its character position, and byte 4 marks that spot in the text. The returned
// pointer stays valid while the section owns the image, since the vector moves only the
// unique_ptrs.
TImageObj* TSection::AddImage(const TImageParams& p) {
  auto img = std::make_unique<TImageObj>(static_cast<int>(Buff.size()), p);
  img->List = List;
  TImageObj* r = img.get();
  Images.push_back(std::move(img));
  MakeRoom(Buff, 1);
  Buff += '\4';
  Len = static_cast<int>(Buff.size());
  return r;
}

// Compared without case: "left" gives 1, "right" gives 2, and every other value gives 3.
// IndentManager::ClearSpace receives the mode.
void TSection::SetClearMode(const std::string& clear) {
  std::string c = HtLowerCase(clear);
  ClearMode = c == "left" ? 1 : c == "right" ? 2 : 3;
}

// One blank makes DoLayOut lay out a line instead of returning its empty-paragraph height.
void TSection::MakeNonEmpty() {
  if (Buff.empty()) {
    Buff = " ";
    Len = 1;
  }
}

void TSection::AddedToCell() { Len = static_cast<int>(Buff.size()); }

// Runs are sorted by Pos and the first starts at 0, so this returns the last run starting at or
// before index.
const TFontObj* TSection::FontAt(int index) const {
  const TFontObj* r = &Fonts.front();
  for (auto& f : Fonts) {
    if (f.Pos <= index)
      r = &f;
    else
      break;
  }
  return r;
}

// Returns the start of the next run, or the buffer length for the last run.
int TSection::RunEnd(int index) const {
  for (auto& f : Fonts)
    if (f.Pos > index) return f.Pos;
  return static_cast<int>(Buff.size());
}

TImageObj* TSection::ImageAt(int pos) const {
  for (auto& i : Images)
    if (i->Pos == pos) return i.get();
  return nullptr;
}

// The controls are sorted by position (see AddFormControl): a page of thousands of
// controls in one paragraph must not search them all for each one.
static std::vector<TFormControlObj*>::const_iterator FirstControlFrom(const std::vector<TFormControlObj*>& v,
                                                                       int pos) {
  // Needs controls_ sorted by Pos; gives the first control at or after pos.
  return std::lower_bound(v.begin(), v.end(), pos, [](const TFormControlObj* c, int p) { return c->Pos < p; });
}

TFormControlObj* TSection::ControlAt(int pos) const {
  auto it = FirstControlFrom(controls_, pos);
  return it != controls_.end() && (*it)->Pos == pos ? *it : nullptr;
}

// Distance from pos to the nearest image at or after it; 9999 when there is none or it is farther.
int TSection::NextImage(int pos) const {
  int best = 9999;
  for (auto& i : Images)
    if (i->Pos >= pos) best = std::min(best, i->Pos - pos);
  return best;
}

// Same as NextImage for controls; because they are sorted, the first found is the nearest.
int TSection::NextControl(int pos) const {
  auto it = FirstControlFrom(controls_, pos);
  return it == controls_.end() ? 9999 : std::min(9999, (*it)->Pos - pos);
}

// Ends a stretch of text at a run change, at limit, or before a marker, so each piece is measured
// in one font call.
int TSection::TextPieceEnd(int pos, int limit) const {
  int e = std::min(RunEnd(pos), limit);
  for (int i = pos; i < e; ++i)
    if (Buff[i] == 2 || Buff[i] == 4) return i;
  return e;
}

// Every run's metrics are refreshed before the images are measured with the font and link state of
// their run.
void TSection::MeasureImages(TViewCanvas& c) {
  for (auto& f : Fonts) f.UpdateMetrics(c);
  for (auto& img : Images) {
    const TFontObj* run = FontAt(img->Pos);
    img->Measure(c, List, run->Font, run->Link.HasUrl && !run->Link.Url.empty());
  }
}

// With trim, trailing blanks are left out (at least one character stays), so centred and
// right-aligned lines are not shifted by them. Floating images add no width.
int TSection::TextWidth(TViewCanvas& c, int start, bool trim, int count) {
  if (trim)
    while (count > 1 && Buff[start + count - 1] == ' ') --count;
  int w = 0, p = start, end = std::min(start + count, static_cast<int>(Buff.size()));
  while (p < end) {
    char ch = Buff[p];
    if (ch == 4) {
      TImageObj* img = ImageAt(p);
      if (img && !img->Floating()) w += img->BoxWidth;
      ++p;
    } else if (ch == 2) {
      if (TFormControlObj* ctl = ControlAt(p)) w += ctl->Width();
      ++p;
    } else {
      int pe = std::min(TextPieceEnd(p, end), end);
      const TFontObj* f = FontAt(p);
      // Overhang is subtracted per piece, just as Paint advances its x (see the end of its text
      // branch), so measured and painted widths agree.
      w += c.TextExtent(f->Font, Buff.data() + p, pe - p) - f->Overhang;
      p = pe;
    }
  }
  return w;
}

// Counts the characters from start that fit in room, at most maxCount. Floats always count as
// fitting; with st, a float before any other content narrows the room by its width plus 5. Without
// st (hit tests) floats take no width.
int TSection::FitCount(TViewCanvas& c, int start, int room, int maxCount, TFitState* st) {
  int pos = start, used = 0, count = 0, end = static_cast<int>(Buff.size());
  bool onlyFloats = true;
  while (pos < end && count < maxCount) {
    char ch = Buff[pos];
    if (ch == 4) {
      TImageObj* img = ImageAt(pos);
      if (img && img->Floating()) {
        if (st) {
          if (onlyFloats) {
            st->im->AddFloat(st->y, *img);
            st->floatHt = std::max(st->floatHt, img->BoxHeight);
            used += img->BoxWidth + 5;
          } else {
            st->queued.push_back(img);
          }
        }
        ++count;
        ++pos;
        continue;
      }
      int w = img ? img->BoxWidth : 0;
      // An image or control wider than what is left stops the count; DoLayOut still forces at
      // least one character.
      if (used + w > room) break;
      used += w;
      ++count;
      ++pos;
      onlyFloats = false;
      continue;
    }
    if (ch == 2) {
      TFormControlObj* ctl = ControlAt(pos);
      int w = ctl ? ctl->Width() : 0;
      if (used + w > room) break;
      used += w;
      ++count;
      ++pos;
      onlyFloats = false;
      continue;
    }
    int pe = std::min(TextPieceEnd(pos, start + maxCount), start + maxCount);
    int n = pe - pos;
    const TFontObj* f = FontAt(pos);
    // The overhang is added back to the room because the widths added to used have it subtracted.
    int lo = c.TextFit(f->Font, Buff.data() + pos, n, room - used + f->Overhang);
    count += lo;
    // A partial fit already counted its fitting characters; the line ends inside this piece.
    if (lo < n) break;
    used += c.TextExtent(f->Font, Buff.data() + pos, n) - f->Overhang;
    pos += n;
    onlyFloats = false;
  }
  return std::min(count, maxCount);
}

// Lays out lines from y. counter is the running character index across sections: it becomes
// StartCurs and then advances by Len. With pre, the room is 32000, so only markers and the text
// itself end lines.
int TSection::DoLayOut(TViewCanvas& c, int y, int& counter, int& widest, IndentManager& im, bool pre) {
  YValue = y;
  StartCurs = counter;
  SectionHeight = 0;
  Lines.clear();
  // Lines are gathered in one buffer of the thread and copied once: a paragraph's own list
  // is then allocated at most once, at its size, instead of growing line by line.
  static thread_local std::vector<LineRec> lines;
  lines.clear();
  Len = static_cast<int>(Buff.size());
  im.SetListLevel(y, ListLevel);
  // An empty paragraph takes only the space its clear mode asks for.
  if (Len == 0) {
    SectionHeight = DrawHeight = im.ClearSpace(y, ClearMode);
    widest = 0;
    return SectionHeight;
  }
  MeasureImages(c);
  LeftIndentAtTop = im.LeftIndent(y);
  widest = im.Width;
  for (auto& img : Images) widest = std::max(widest, img->BoxWidth + Indent);
  for (auto* ctl : controls_) widest = std::max(widest, ctl->Width() + Indent);

  int topY = y, pos = 0;
  bool first = true;
  while (pos < Len) {
    LineRec lr;
    lr.Start = pos;
    // The clear space goes only before the first line.
    if (first) {
      lr.SpaceBefore = im.ClearSpace(y, ClearMode);
      y += lr.SpaceBefore;
      first = false;
    }
    int room = pre ? 32000 : im.RightSide(y) - im.LeftIndent(y);
    TFitState st{&im, y};
    // At least one character per line ensures the loop always advances, even when nothing fits.
    int cnt = std::max(1, FitCount(c, pos, room, Len - pos, &st));
    int n;
    // Example: "hello world" with 8 characters fitting ("hello wo"): the last is 'o' and the next
    // is 'r', so the line backs up to the blank and becomes "hello ", and "world" starts the next
    // line.
    if (cnt >= Len - pos) {
      n = Len - pos;
    } else {
      char last = Buff[pos + cnt - 1];
      // Blanks after a fitted blank join this line, so the next line never starts with blanks.
      if (last == ' ') {
        n = cnt;
        while (pos + n < Len && Buff[pos + n] == ' ') ++n;
      } else if (Buff[pos + cnt] == 2 || Buff[pos + cnt] == 4) {
        n = cnt;
      } else {
        int k = pos + cnt - 1;
        while (k >= pos && !IsBreak(Buff[k])) --k;
        if (k >= pos) {
          n = k - pos + 1;
        } else {
          // One word wider than the room stays whole, with the blanks after it.
          n = cnt;
          while (pos + n < Len && !IsBreak(Buff[pos + n])) ++n;
          while (pos + n < Len && Buff[pos + n] == ' ') ++n;
        }
      }
    }
    // Line metrics.
    int th = 0, desc = 0;
    // Height and descent come from the tallest run that overlaps the line's characters.
    for (size_t k = 0; k < Fonts.size(); ++k) {
      const TFontObj& f = Fonts[k];
      int fe = k + 1 < Fonts.size() ? Fonts[k + 1].Pos : static_cast<int>(Buff.size());
      if (f.Pos >= pos + n) break;
      if (fe > pos && f.FLineHeight > th) {
        th = f.FLineHeight;
        desc = f.Descent;
      }
    }
    if (th == 0) {
      const TFontObj* f = FontAt(pos);
      th = f->FLineHeight;
      desc = f->Descent;
    }
    // Middle splits the excess of the image over the text height, with the odd pixel above. Top
    // hangs it below. Any other alignment sits it on the baseline. Example: BoxHeight 40, th 16,
    // desc 4 gives above = 28 on the baseline, or 12 and 12 for middle.
    int above = 0, below = 0;
    for (auto& img : Images) {
      if (img->Pos < pos || img->Pos >= pos + n || img->Floating()) continue;
      int d = img->BoxHeight - th;
      switch (img->Align) {
        case iaMiddle:
          below = std::max(below, d / 2);
          above = std::max(above, d - d / 2);
          break;
        case iaTop: below = std::max(below, d); break;
        default: above = std::max(above, img->BoxHeight + desc - th);
      }
    }
    // Baseline-aligned controls rise from the baseline, others from the row bottom, as Paint
    // places them.
    for (auto it = FirstControlFrom(controls_, pos); it != controls_.end() && (*it)->Pos < pos + n; ++it) {
      TFormControlObj* ctl = *it;
      int h = ctl->Height();
      above = std::max(above, ctl->BaselineAligned ? h + desc - th : h - th);
    }
    // Justify 1 is left; 2 centres but never left of the left indent; any other value is right.
    // Example: li=10, rs=410, width 100 gives 160 centred and 310 right.
    int li = im.LeftIndent(y), rs = im.RightSide(y);
    // Preformatted lines too are centred or right-aligned within the edges.
    if (Justify == 1) {
      lr.LineX = li;
    } else {
      int w = TextWidth(c, pos, true, n);
      lr.LineX = Justify == 2 ? std::max(li, (li + rs - w) / 2) : rs - w;
    }
    lr.DrawX = lr.LineX;
    lr.SpaceBefore += above;
    lr.SpaceAfter = below;
    lr.LineHt = th;
    lr.Descent = desc;
    lr.Ln = n;
    lr.FloatHt = st.floatHt;
    SectionHeight += lr.Total();
    y += above + th + below;
    // The line's drawn height covers floats hanging from it. Queued floats are placed at y, now
    // below the line.
    lr.DrawHeight = std::max(lr.Total(), st.floatHt);
    for (TImageObj* img : st.queued) {
      // A queued float past the chosen break belongs to a later line and is met again there.
      if (img->Pos >= pos + n) continue;
      im.AddFloat(y, *img);
      lr.DrawHeight = std::max(lr.DrawHeight, lr.Total() + img->BoxHeight);
    }
    lines.push_back(lr);
    pos += n;
  }
  Lines.assign(lines.begin(), lines.end());
  counter = StartCurs + Len;
  // A list item is at least as tall as IndentManager::BottomBesideList() below its top.
  if (ListLevel > 0) SectionHeight = std::max(SectionHeight, im.BottomBesideList() - topY);
  // Paint uses DrawHeight to decide visibility, so floats reaching below the text still get
  // painted.
  DrawHeight = std::max(SectionHeight, im.FloatBottom() - topY);
  return SectionHeight;
}

int TSection::LayOut(TViewCanvas& c, int y, int& counter, int& widest, IndentManager& im) {
  return DoLayOut(c, y, counter, widest, im, false);
}

// The width is widened while laying out and restored by the guard even if DoLayOut throws. widest
// then becomes the full single-line width from WidthLimits.
int TPreFormated::LayOut(TViewCanvas& c, int y, int& counter, int& widest, IndentManager& im) {
  int save = im.Width;
  im.Width = 32000;
  int h;
  {
    auto cleanup = OnScopeExit([&] { im.Width = save; });
    h = DoLayOut(c, y, counter, widest, im, true);
  }
  int mn = 0, mx = 0;
  WidthLimits(c, mn, mx);
  widest = mx;
  return h;
}

// mx is the width of all content on one line plus floats and indent. mn is the widest word or
// inline image plus all floats and indent.
void TSection::WidthLimits(TViewCanvas& c, int& mn, int& mx) {
  mn = mx = 0;
  if (Buff.empty()) return;
  MeasureImages(c);
  int floats = 0, imgMin = 0;
  for (auto& img : Images) {
    if (img->Floating())
      floats += img->BoxWidth;
    else
      imgMin = std::max(imgMin, img->BoxWidth);
  }
  int n = static_cast<int>(Buff.size());
  mx = floats + TextWidth(c, 0, false, n) + Indent;
  int word = 0;
  for (int i = 0; i < n;) {
    // Words split at blanks and image markers only; a control marker stays inside its word and
    // adds its width.
    if (Buff[i] == ' ' || Buff[i] == 4) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && Buff[j] != ' ' && Buff[j] != 4) ++j;
    word = std::max(word, TextWidth(c, i, false, j - i));
    i = j;
  }
  mn = std::max(word, imgMin) + floats + Indent;
}

// The minimum is capped at 500 (mx 1200 gives mn 500), since preformatted text cannot wrap to meet
// it.
void TPreFormated::WidthLimits(TViewCanvas& c, int& mn, int& mx) {
  mn = mx = 0;
  if (Buff.empty()) return;
  MeasureImages(c);
  mx = TextWidth(c, 0, false, static_cast<int>(Buff.size())) + Indent;
  mn = std::min(500, mx);
}

// y is in document coordinates and the scroll offset maps it to the window. The return is y +
// SectionHeight, so the caller stacks sections, and a section entirely outside the clip paints
// nothing.
int TSection::Paint(TViewCanvas& c, const THtRect& clip, int y, int x, IndentManager& im) {
  YValue = y;
  int so = List->ScrollOffset;
  if (y + DrawHeight - so <= clip.Top || y - so >= clip.Bottom) return y + SectionHeight;
  bool printing = List->Printing;
  // Selection bounds relative to this paragraph; they may be negative or past Len. Selection is
  // never shown when printing.
  int sb = List->SelB - StartCurs, se = List->SelE - StartCurs;
  bool anySel = !printing && List->SelB < List->SelE;
  int ly = y;
  for (size_t li = 0; li < Lines.size(); ++li) {
    LineRec& line = Lines[li];
    int lineTop = ly;
    if (printing) {
      // A page breaks at a line's own top; nothing from the break down is printed here.
      if (lineTop >= List->PageBottom) break;
      // A line crossing the page bottom pulls PageBottom up to its top, unless it is at least a
      // page tall and could never fit.
      if (lineTop + line.DrawHeight > List->PageBottom && line.DrawHeight < List->PageHeight) {
        List->PageBottom = std::min(List->PageBottom, lineTop);
        break;
      }
    }
    // baseRow is the bottom of the text row, and the baseline is one descent above it.
    int baseRow = ly + line.SpaceBefore + line.LineHt;
    int baseline = baseRow - line.Descent;
    bool visible = lineTop + line.DrawHeight - so > clip.Top && lineTop - so < clip.Bottom;
    int cx = x + line.LineX;
    line.DrawX = cx;
    line.DrawY = lineTop;
    // Markers are drawn only with the first line: the number ends 5 pixels left of the top indent,
    // and the bullet is a 5-pixel circle centred 8 pixels left, at mid-height.
    if (li == 0 && visible && ListType != ltPlain) {
      int L = x + LeftIndentAtTop;
      if (ListType == ltNumbered) {
        std::string num = std::to_string(ListNumber) + ".";
        int w = c.TextExtent(BaseFont, num.data(), static_cast<int>(num.size()));
        c.TextOut(BaseFont, printing ? htc::Black : BaseFont.Color, L - 5 - w, baseline - so, num.data(),
                  static_cast<int>(num.size()), htc::None, nullptr);
      } else if (ListType == ltBulleted && !NoBullet) {
        int cyy = ly + line.SpaceBefore + line.LineHt / 2 - so, cxx = L - 8;
        THtRect r{cxx - 2, cyy - 2, cxx + 3, cyy + 3};
        THtColor bg = List->Background;
        // On a button-face background, or on 0xFFFFFF or 0xC0C0C0 in the low 24 bits, bullets are
        // filled and the colour cycles by list level; on any other background they are hollow in
        // the font colour.
        bool plain = bg == htc::BtnFace || (bg & 0xFFFFFF) == 0xFFFFFF || (bg & 0xFFFFFF) == 0xC0C0C0;
        if (plain) {
          static const THtColor cols[3] = {htc::Red, htc::Navy, htc::Maroon};
          THtColor col = cols[ListLevel % 3];
          c.Ellipse(r, col, col);
        } else {
          c.Ellipse(r, List->FontColor, htc::None);
        }
      }
    }
    int p = line.Start, end = line.Start + line.Ln;
    while (p < end) {
      char ch = Buff[p];
      if (ch == 4) {
        if (TImageObj* img = ImageAt(p)) {
          const TFontObj* f = FontAt(p);
          if (img->Floating()) {
            // A float that opened the line hangs from its top; one met later from its bottom.
            bool startedLine = true;
            for (int k = line.Start; k < p; ++k) {
              TImageObj* o = Buff[k] == 4 ? ImageAt(k) : nullptr;
              if (!(o && o->Floating())) {
                startedLine = false;
                break;
              }
            }
            int top = startedLine ? lineTop : lineTop + line.Total();
            if (visible || top - so < clip.Bottom)
              img->Paint(c, im.LfEdge + img->FloatX, f->Font, f->Descent, f->FTextHeight, baseline, top);
          } else {
            // x advances even for lines out of view, so later pieces keep their places.
            if (visible) img->Paint(c, cx, f->Font, f->Descent, f->FTextHeight, baseline, lineTop);
            cx += img->BoxWidth;
          }
        }
        ++p;
        continue;
      }
      if (ch == 2) {
        if (TFormControlObj* ctl = ControlAt(p)) {
          // Only a line in view shows its controls: one window moved per control in view,
          // not per control of a long paragraph.
          if (visible) {
            int h = ctl->Height();
            int top = ctl->BaselineAligned ? baseline - h : baseRow - h;
            ctl->Place(cx, top - so);
          }
          cx += ctl->Width();
        }
        ++p;
        continue;
      }
      // Pieces also split at the selection edges. Example: sb=5 in a piece 2..10 paints 2..5 and
      // 5..10 separately.
      int pe = std::min(TextPieceEnd(p, end), end);
      if (anySel) {
        if (sb > p && sb < pe) pe = sb;
        if (se > p && se < pe) pe = se;
      }
      bool selected = anySel && p >= sb && p < se;
      const TFontObj* f = FontAt(p);
      int n = pe - p;
      int ext = c.TextExtent(f->Font, Buff.data() + p, n);
      if (visible) {
        int shift = f->VShift == 2 ? -(f->FLineHeight / 3) : f->VShift == 1 ? f->Descent / 2 + 1 : 0;
        // Selected text swaps colours: background colour on the font colour. Printing always uses
        // black.
        THtColor fg = printing ? htc::Black : selected ? List->Background : f->Font.Color;
        THtColor bk = selected ? f->Font.Color : htc::None;
        THtRect box{cx, lineTop - so, cx + ext, lineTop + line.Total() - so};
        c.TextOut(f->Font, fg, cx - f->Overhang / 2, baseline - so + shift, Buff.data() + p, n, bk,
                  Preformatted ? &box : nullptr);
      }
      cx += ext - f->Overhang;
      p = pe;
    }
    // The next line starts below this line's space after.
    ly = baseRow + line.SpaceAfter;
  }
  return y + SectionHeight;
}

// Images are tested first, in document coordinates. A client map asks the first map with the same
// name; an unknown name yields no link. A server map appends the offsets, for example "?12,7".
bool TSection::UrlAtPoint(TViewCanvas& c, int x, int y, TUrlTarget& out) {
  for (auto& img : Images) {
    int ox = 0, oy = 0;
    if (!img->Contains(x, YValue + y, ox, oy)) continue;
    if (img->ClientMap) {
      for (auto& m : List->MapList)
        if (m->MapName == img->MapName) return m->HitTest(ox, oy, out);
      return false;
    }
    const TFontObj* f = FontAt(img->Pos);
    if (f->Link.HasUrl && !f->Link.Url.empty()) {
      out = TUrlTarget();
      out.Assign(f->Link);
      if (img->ServerMap) out.Url += "?" + std::to_string(ox) + "," + std::to_string(oy);
      return true;
    }
    return false;
  }
  // Rows are found by summing line heights from the paragraph top. The character under x is the
  // count of characters that fit before it, and one past the line's text means no link.
  int top = 0;
  for (auto& line : Lines) {
    if (y >= top && y < top + line.Total()) {
      if (x < line.DrawX) return false;
      int cnt = FitCount(c, line.Start, x - line.DrawX, line.Ln, nullptr);
      if (cnt >= line.Ln) return false;
      const TFontObj* f = FontAt(line.Start + cnt);
      if (f->Link.HasUrl && !f->Link.Url.empty()) {
        out = TUrlTarget();
        out.Assign(f->Link);
        return true;
      }
      return false;
    }
    top += line.Total();
  }
  return false;
}

// Returns a document-wide index, or -1 below the last line. The caret snaps to the nearer edge:
// with widths 40 and 50 and x at 46, past 45, it goes after the character.
int TSection::CharIndexAtPoint(TViewCanvas& c, int x, int y, int& lineHeight, int& lineTop, int& caretX) {
  int top = 0;
  for (auto& line : Lines) {
    if (y >= top && y < top + line.Total()) {
      lineHeight = line.LineHt;
      lineTop = top + line.SpaceBefore;
      int cnt = 0;
      caretX = line.DrawX;
      if (x >= line.DrawX) {
        cnt = FitCount(c, line.Start, x - line.DrawX, line.Ln, nullptr);
        if (cnt < line.Ln) {
          int w1 = TextWidth(c, line.Start, false, cnt), w2 = TextWidth(c, line.Start, false, cnt + 1);
          if (x - line.DrawX > (w1 + w2) / 2) ++cnt;
        }
        caretX = line.DrawX + TextWidth(c, line.Start, false, cnt);
      }
      return StartCurs + line.Start + cnt;
    }
    top += line.Total();
  }
  return -1;
}

// Top of the line holding y, relative to the paragraph; 0 when y is below every line.
int TSection::LineTopAt(int y) const {
  int top = 0;
  for (auto& line : Lines) {
    if (y < top + line.Total()) return top;
    top += line.Total();
  }
  return 0;
}

// An index past every line maps to the last line. before sums the heights of the lines above; -1
// comes only when there are no lines.
int TSection::LineOfIndex(int i, int& before) const {
  before = 0;
  for (size_t k = 0; k < Lines.size(); ++k) {
    const LineRec& l = Lines[k];
    if ((i >= l.Start && i < l.Start + l.Ln) || k + 1 == Lines.size()) return static_cast<int>(k);
    before += l.Total();
  }
  return -1;
}

// The index one past the end is allowed, so the caret can sit after the last character; x is
// clamped to the line's length.
bool TSection::CharIndexToXY(TViewCanvas& c, int index, int& x, int& y) {
  if (Buff.empty() || Lines.empty() || index < StartCurs || index > StartCurs + Len) return false;
  int i = index - StartCurs, before = 0;
  int k = LineOfIndex(i, before);
  if (k < 0) return false;
  const LineRec& l = Lines[k];
  y = YValue + before;
  x = l.DrawX + TextWidth(c, l.Start, false, std::min(i - l.Start, l.Ln));
  return true;
}

// from is a document index; an earlier one searches from this paragraph's start. Hits are returned
// as document indexes.
int TSection::FindText(int from, const std::string& text, bool matchCase) {
  if (Buff.empty() || text.empty() || from >= StartCurs + Len) return -1;
  size_t start = static_cast<size_t>(std::max(0, from - StartCurs));
  if (matchCase) {
    size_t p = Buff.find(text, start);
    return p == std::string::npos ? -1 : StartCurs + static_cast<int>(p);
  }
  // The whole search text is compared, however long.
  std::string hay = HtUpperCase(Buff), needle = HtUpperCase(text);
  size_t p = hay.find(needle, start);
  return p == std::string::npos ? -1 : StartCurs + static_cast<int>(p);
}

// Each line overlapping the selection is copied with a line break. A line starting inside the
// selection is indented by 3 blanks per 35 pixels of LineX, so 70 gives 6 blanks.
void TSection::CopySelection() {
  TClipBuffer* cb = List->CB;
  if (!cb) return;
  for (auto& line : Lines) {
    int ls = StartCurs + line.Start, le = ls + line.Ln;
    if (le <= List->SelB || ls >= List->SelE) continue;
    int a = std::max(ls, List->SelB), b = std::min(le, List->SelE);
    if (ls >= List->SelB) {
      std::string ind(static_cast<size_t>(std::max(0, line.LineX / 35) * 3), ' ');
      cb->AddText(ind.data(), static_cast<int>(ind.size()));
    }
    cb->AddText(Buff.data() + (a - StartCurs), b - a);
    cb->AddNewLine();
  }
}

// Fixed-pitch fonts take the list's preformatted face. Sizes scale from nominal 12, so nominal 9
// at list size 16 gives 12, and linked runs take the hot-spot colour.
void TSection::RefreshFonts() {
  auto upd = [&](TMyFont& f, THtColor col) {
    f.Name = f.FixedPitch ? List->PreFontName : List->FontName;
    f.FixedFace = f.FixedPitch;
    f.Size = MulDiv(List->FontSize, f.NominalSize, 12);
    f.Color = PalRel(col);
  };
  for (auto& r : Fonts) upd(r.Font, r.Link.HasUrl && !r.Link.Url.empty() ? List->HotSpotColor : List->FontColor);
  upd(BaseFont, List->FontColor);
  UpdateSizes();
}

void TSection::ResetImages(bool viewImages) {
  for (auto& i : Images) i->ResetForImageSwitch(viewImages);
}

}  // namespace vx
