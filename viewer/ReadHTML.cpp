// The document builder over the scanner's symbols.
#include "viewer/ReadHTML.h"

#include <algorithm>
#include <bitset>

#include "framework/core/Scoped.h"
#include "viewer/HTMLAttribs.h"

namespace vx {

namespace {

using TSymSet = std::bitset<SymbolCount>;

// Sets one bit per listed symbol, so a set is tested with s[sy]. A symbol listed twice is set
// once.
TSymSet SymSet(std::initializer_list<THtmlSymbol> l) {
  TSymSet s;
  for (auto x : l) s.set(x);
  return s;
}

// FONT SIZE 1..7 maps to a point size through row 0 for ordinary text and row 1 inside PRE. SIZE=5
// gives 18 points outside PRE and 15 inside.
const int kPointSizes[2][7] = {{8, 10, 12, 14, 18, 24, 36}, {7, 8, 10, 12, 15, 20, 30}};
// Indexed by heading level minus one: H1 is 24 points and H6 is 8.
const int kHeadingSizes[6] = {24, 18, 15, 12, 10, 8};

// These symbols end the body items of a cell, a caption or the text between cells. ParseBodyItems
// leaves them unconsumed so that ParseTable sees them.
const TSymSet kCellTerminators =
    SymSet({TableEndTag, TDTag, TDEndTag, TRTag, THTag, THEndTag, CaptionTag, CaptionEndTag});
// Any of these ends the innermost list, whatever its kind: a stray </UL> closes an open OL.
// BLOCKQUOTE is parsed as a list, so its end tag belongs here too.
const TSymSet kListEnds = SymSet({OLEndTag, ULEndTag, DirEndTag, MenuEndTag, DLEndTag, BlockQuoteEndTag});
// BLOCKQUOTE is not a list start here because its callers close the open section before parsing
// it.
const TSymSet kListStarts = SymSet({OLTag, ULTag, DirTag, MenuTag, DLTag});
// The symbols ParseInlineItem handles wherever body text may stand.
const TSymSet kCommon =
    SymSet({PTag,      PEndTag,     BTag,       BEndTag,       StrongTag,  StrongEndTag, ITag,        IEndTag,
            EmTag,     EmEndTag,    CiteTag,    CiteEndTag,    VarTag,     VarEndTag,    UTag,        UEndTag,
            SubTag,    SubEndTag,   SupTag,     SupEndTag,     BRTag,      HTag,         HEndTag,     TTTag,
            CodeTag,   KbdTag,      SampTag,    TTEndTag,      CodeEndTag, KbdEndTag,    SampEndTag,  FontEndTag,
            BigEndTag, SmallEndTag, AddressTag, AddressEndTag, CenterTag,  CenterEndTag, PreTag,      ImgTag,
            ATag,      AEndTag,     TextSym,    TableTag,      InputTag,   SelectTag,    TextAreaTag, TextAreaEndTag,
            FormTag,   FormEndTag,  FontTag,    BaseFontTag,   BigTag,     SmallTag,     MapTag,      PageTag});
// DoStyle only flips flags for these symbols and never pushes a font, so they do not nest. An
// inner </B> clears bold even while an outer B is still open.
const TSymSet kStyleTags = SymSet({BTag, BEndTag, StrongTag, StrongEndTag, ITag, IEndTag, EmTag, EmEndTag, CiteTag,
                                   CiteEndTag, VarTag, VarEndTag, UTag, UEndTag, SubTag, SubEndTag, SupTag, SupEndTag});

// The comparison ignores case and surrounding control characters. The codes are 1 left, 2 center
// and 3 right. Any other value returns dflt, so ALIGN=justify keeps the caller's default.
std::uint8_t AlignCode(const std::string& v, std::uint8_t dflt) {
  std::string a = HtLowerCase(TrimControlChars(v));
  if (a == "left") return 1;
  if (a == "center") return 2;
  if (a == "right") return 3;
  return dflt;
}

// Walks the scanner's symbols and turns them into sections, stored in list_ or in the table cell
// being filled. Prepare must run before RunHtml or RunText, and Finish after, to close the last
// section. Fonts live on a stack whose base entry is never popped. Bold, italic and underline are
// bit flags kept apart from that stack.
class THtmlBuilder {
 public:
  // anchors may be null; every use checks it.
  THtmlBuilder(TSectionList& list, TStrings* anchors) : list_(list), anchors_(anchors) {}

  // The caller opens the scanner before Prepare, which then resets its mode and attributes.
  THtmlScanner S;
  // Filled from TITLE and BASE and copied out by RunHtmlParse, even after a failure.
  THtmlDocInfo Info;

  void Prepare();
  void RunHtml();
  void RunText();
  void Finish();

 private:
  // Sections and fonts.
  TCell* CurCell() { return cell_ ? cell_ : &list_; }
  // Valid only between Prepare and Finish. There fonts_ holds at least the base font, because
  // PopFont keeps it.
  TMyFont& Top() { return fonts_.back(); }
  // At kMaxFontStack nothing is pushed and false is returned. Callers then leave the top font
  // unchanged.
  bool PushFont();
  bool PushPreFont();
  // Unmatched end tags can never empty the stack: the base font stays.
  void PopFont() {
    if (fonts_.size() > 1) fonts_.pop_back();
  }
  void CloseSection();
  void NewSection(std::uint8_t align);
  void NewPreSection();
  void EnsureSection();
  // Without an open section nothing is sent; the next NewSection starts from Top() anyway.
  void FontChange() {
    if (section_) section_->ChangeFont(Top(), style_, vshift_);
  }
  const TUrlTarget* OpenLink() const { return linkOpen_ ? &link_ : nullptr; }
  void AddAnchor(const std::string& name);

  // Parsing.
  // The next symbol; text read up to a comment left open at the end is kept.
  void Next() {
    // A parse error does not lose the text already scanned into Token. EnsureSection gives it a
    // home even when a block has just closed the section.
    try {
      S.ScanSymbol();
    } catch (const EParseError&) {
      if (!S.Token.empty()) {
        EnsureSection();
        section_->AppendText(S.Token);
      }
      throw;
    }
  }
  void ParseBodyItems(const TSymSet& terms);
  void ParseInlineItem(const TSymSet& terms);
  void ParseTitleText();
  void ParseBaseTag();
  void DoBody();
  void DoHorzLine();
  void DoParagraphs();
  void DoBreak();
  void DoStyle(THtmlSymbol sy);
  void DoHeading();
  void DoHeadingEnd();
  void DoAnchorStart();
  void DoAnchorEnd();
  void DoImage();
  void DoInput();
  void DoSelect();
  void DoTextArea();
  void DoForm();
  bool ApplyFontTag(THtmlSymbol sy);
  bool ApplyBigSmall(THtmlSymbol sy);
  void DoMap();
  void ParseList(int level, THtmlSymbol sy, const TSymSet& terms);
  void ParseTable(const TSymSet& terms);
  void ParsePreformatted();
  void TextToSections();

  // The root cell of the document; CurCell falls back to it whenever cell_ is null, as between
  // table cells.
  TSectionList& list_;
  // Anchor names are stored upper-cased, each paired with the section that follows it.
  TStrings* anchors_;
  TCell* cell_ = nullptr;
  // Owned here until CloseSection moves it into CurCell(); null means no section is open.
  std::unique_ptr<TSection> section_;
  std::vector<TMyFont> fonts_;
  // align_ uses the AlignCode values; style_ holds the ht* bits; vshift_ is 0 on the baseline, 1
  // subscript, 2 superscript.
  std::uint8_t align_ = 1, style_ = 0, vshift_ = 0;
  // The BASEFONT size, 1..7, that signed FONT SIZE values are added to.
  int baseSize_ = 3;
  int level_ = 0;  // list level of new sections
  TUrlTarget link_;
  // linkPushed_ records whether the open link got its own underlined font, so that only that font
  // is popped at </A>.
  bool linkOpen_ = false, linkPushed_ = false;
  // One entry per open ADDRESS, telling whether its italic font was actually pushed.
  std::vector<bool> addressPushed_;
  ThtmlForm* form_ = nullptr;
  // Makes NewSection build preformatted sections and FONT SIZE use the PRE row of sizes.
  bool inPre_ = false;
  // Nesting counters checked against kMaxListNesting and kMaxTableNesting before recursing.
  int listDepth_ = 0, tableDepth_ = 0;
};

void THtmlBuilder::Prepare() {
  cell_ = &list_;
  S.Preformatted = false;
  TMyFont base;
  base.Name = list_.FontName;
  base.Color = list_.FontColor;
  // With a nominal size of 12 the point size equals list_.FontSize; other nominal sizes scale from
  // it.
  base.SetNominalSize(12, list_.FontSize);
  fonts_.assign(1, base);
  link_.Clear();
  linkOpen_ = linkPushed_ = false;
  baseSize_ = 3;
  Info = THtmlDocInfo();
  align_ = 1;
  style_ = 0;
  vshift_ = 0;
  form_ = nullptr;
  level_ = 0;
  // A level-0, left-aligned section exists before any symbol, so anchors and text met before BODY
  // have a home.
  section_ = std::make_unique<TSection>(&list_, 0, 1, nullptr, base, 0);
  S.Attributes.Clear();
}

// The first symbol must be scanned before ParseBodyItems, which dispatches on S.Sy. The empty
// terminator set makes it run to EOF or </BODY>.
void THtmlBuilder::RunHtml() {
  S.Start();
  S.ScanSymbol();
  ParseBodyItems(TSymSet());
}

void THtmlBuilder::RunText() {
  S.Start();
  TextToSections();
}

// Closes the last open section into CurCell(). After a failure inside a table, the table's scope
// exit has already put cell_ back to the enclosing cell.
void THtmlBuilder::Finish() {
  S.Attributes.Clear();
  S.Preformatted = false;
  CloseSection();
  fonts_.clear();
  link_.Clear();
}

bool THtmlBuilder::PushFont() {
  if (static_cast<int>(fonts_.size()) >= kMaxFontStack) return false;
  fonts_.push_back(fonts_.back());
  return true;
}

// PRE and plain text are both set in the fixed-pitch font.
bool THtmlBuilder::PushPreFont() {
  if (!PushFont()) return false;
  Top().Name = list_.PreFontName;
  Top().SetNominalSize(10, list_.FontSize);
  Top().FixedPitch = true;
  Top().FixedFace = true;
  return true;
}

// Afterwards section_ is null, so the next text goes through EnsureSection.
void THtmlBuilder::CloseSection() {
  if (section_) CurCell()->Add(std::move(section_));
}

void THtmlBuilder::NewSection(std::uint8_t align) {
  CloseSection();
  vshift_ = 0;  // a new paragraph starts on the baseline
  if (inPre_)
    section_ = std::make_unique<TPreFormated>(&list_, level_, align, OpenLink(), Top(), style_);
  else
    section_ = std::make_unique<TSection>(&list_, level_, align, OpenLink(), Top(), style_);
}

// Unlike NewSection this always builds a TPreFormated at align_, whether or not inPre_ is set.
void THtmlBuilder::NewPreSection() {
  CloseSection();
  vshift_ = 0;
  section_ = std::make_unique<TPreFormated>(&list_, level_, align_, OpenLink(), Top(), style_);
}

// Text, images or controls after a block element get a fresh section at the current alignment.
void THtmlBuilder::EnsureSection() {
  if (!section_) NewSection(align_);
}

// The anchor points at the open section, which holds the content that follows the name.
void THtmlBuilder::AddAnchor(const std::string& name) {
  EnsureSection();
  if (anchors_) anchors_->AddObject(HtUpperCase(name), section_.get());
}

// ---------------------------------------------------------------- body
void THtmlBuilder::ParseBodyItems(const TSymSet& terms) {
  for (;;) {
    THtmlSymbol sy = S.Sy;
    switch (sy) {
      case EofSym: return;
      case BodyEndTag: Next(); return;
      case TitleTag: ParseTitleText(); break;
      case BodyTag:
        DoBody();
        Next();
        break;
      case BaseTag:
        ParseBaseTag();
        Next();
        break;
      case HRTag:
        DoHorzLine();
        Next();
        break;
      case BlockQuoteTag:
        CloseSection();
        ParseList(1, sy, terms);
        break;
      default:
        if (kListStarts[sy]) {
          ParseList(1, sy, terms);
        } else if (kCommon[sy]) {
          ParseInlineItem(terms);
        } else if (terms[sy]) {
          return;
        } else {
          Next();
        }
    }
  }
}

// The scanner is left at the first symbol that is not text; that symbol goes back to
// ParseBodyItems.
void THtmlBuilder::ParseTitleText() {
  Next();
  while (S.Sy == TextSym) {
    Info.Title += S.Token;
    Next();
  }
}

// The values are read from each attribute's Name; a later BASE overwrites an earlier one.
void THtmlBuilder::ParseBaseTag() {
  if (auto* a = S.Attributes.Find(HrefAttr)) Info.BaseHref = a->Name;
  if (auto* a = S.Attributes.Find(TargetAttr)) Info.BaseTarget = a->Name;
}

bool ReadColor(const TAttribute& a, THtColor& c) { return ReadColorValue(a.Name, c); }

// The existing section was built with the old text colour. It is therefore replaced by one made
// after the colours are read.
void THtmlBuilder::DoBody() {
  // A BODY after content is ignored; text already read counts as content.
  if (!CurCell()->Empty() || (section_ && !section_->Buff.empty())) return;
  TSection* old = section_.get();  // made with the old colours, and empty
  // Only the attributes present change anything; an unreadable colour leaves the old one.
  for (const TAttribute& a : S.Attributes) {
    THtColor c = 0;
    switch (a.Which) {
      case TextAttr:
        if (ReadColor(a, c)) {
          Top().Color = c;
          list_.FontColor = c;
        }
        break;
      case LinkAttr:
        if (ReadColor(a, c)) list_.HotSpotColor = c;
        break;
      case BgColorAttr:
        if (ReadColor(a, c)) list_.SetBackgroundColor(c);
        break;
      case BackgroundAttr: list_.SetBackgroundImageName(a.Name); break;
      default: break;
    }
  }
  vshift_ = 0;
  // The base font is used, so a TEXT colour just set on Top() applies only when Top() is the base
  // font.
  auto fresh = std::make_unique<TSection>(&list_, level_, align_, OpenLink(), fonts_.front(), style_);
  // Anchors made before BODY now stand at the new section.
  if (anchors_ && old)
    for (int i = 0; i < anchors_->Count(); ++i)
      if (anchors_->Objects(i) == old) anchors_->SetObjects(i, fresh.get());
  section_ = std::move(fresh);
}

// The rule becomes its own item in the cell; text after it needs a new section from EnsureSection.
void THtmlBuilder::DoHorzLine() {
  CloseSection();
  CurCell()->Add(NewHorzLine(&list_, S.Attributes));
}

// Handles one body symbol and then advances past it. P, PRE and TABLE return early because their
// handlers have already moved the scanner on.
void THtmlBuilder::ParseInlineItem(const TSymSet& terms) {
  THtmlSymbol sy = S.Sy;
  if (kStyleTags[sy]) {
    DoStyle(sy);
    Next();
    return;
  }
  switch (sy) {
    case PTag:
    case PEndTag:
      DoParagraphs();  // leaves the symbol after the run
      return;
    case BRTag: DoBreak(); break;
    case HTag: DoHeading(); break;
    case HEndTag: DoHeadingEnd(); break;
    case TTTag:
    case CodeTag:
    case KbdTag:
    case SampTag:
      // If the stack is full the font stays as it is, but the matching end tag still pops.
      if (PushFont()) {
        Top().Name = list_.PreFontName;
        Top().SetNominalSize(10, list_.FontSize);
        Top().FixedPitch = true;
        Top().FixedFace = true;
        FontChange();
      }
      break;
    // Every one of these end tags pops whatever font is on top. In <FONT><TT></FONT>, the end tag
    // removes the TT font.
    case TTEndTag:
    case CodeEndTag:
    case KbdEndTag:
    case SampEndTag:
    case FontEndTag:
    case BigEndTag:
    case SmallEndTag:
      PopFont();
      FontChange();
      break;
    // The address stands in its own section in italics.
    case AddressTag: {
      CloseSection();
      bool pushed = PushFont();
      if (pushed) Top().Style |= htItalic;
      addressPushed_.push_back(pushed);
      NewSection(align_);
      break;
    }
    case AddressEndTag: {
      CloseSection();
      bool pop = true;  // an unmatched end pops too, never below the base font
      if (!addressPushed_.empty()) {
        pop = addressPushed_.back();
        addressPushed_.pop_back();
      }
      if (pop) PopFont();
      break;
    }
    // Centering is not counted: </CENTER> returns to left alignment even inside an outer CENTER.
    case CenterTag:
    case CenterEndTag:
      CloseSection();
      align_ = sy == CenterTag ? 2 : 1;
      NewSection(align_);
      break;
    case PreTag: ParsePreformatted(); return;
    case ImgTag: DoImage(); break;
    case ATag: DoAnchorStart(); break;
    case AEndTag: DoAnchorEnd(); break;
    case TextSym:
      EnsureSection();
      section_->AppendText(S.Token);
      break;
    case TableTag: ParseTable(terms); return;
    case InputTag: DoInput(); break;
    case SelectTag: DoSelect(); break;
    case TextAreaTag: DoTextArea(); break;
    case FormTag: DoForm(); break;
    // Controls after this get no form until the next FORM.
    case FormEndTag: form_ = nullptr; break;
    case FontTag:
    case BaseFontTag:
      if (ApplyFontTag(sy)) FontChange();
      break;
    case BigTag:
    case SmallTag:
      if (ApplyBigSmall(sy)) FontChange();
      break;
    case MapTag: DoMap(); break;
    // A page break becomes its own item between sections.
    case PageTag:
      CloseSection();
      CurCell()->Add(std::make_unique<TPage>(&list_));
      break;
    default:  // the end of TEXTAREA and anything unexpected
      break;
  }
  Next();
}

// vshift_ holds one value, so SUB inside SUP replaces it, and either end tag returns to the
// baseline.
void THtmlBuilder::DoStyle(THtmlSymbol sy) {
  switch (sy) {
    case BTag:
    case StrongTag: style_ |= htBold; break;
    case BEndTag:
    case StrongEndTag: style_ &= ~htBold; break;
    case ITag:
    case EmTag:
    case CiteTag:
    case VarTag: style_ |= htItalic; break;
    case IEndTag:
    case EmEndTag:
    case CiteEndTag:
    case VarEndTag: style_ &= ~htItalic; break;
    case UTag: style_ |= htUnderline; break;
    case UEndTag: style_ &= ~htUnderline; break;
    case SubTag: vshift_ = 1; break;
    case SupTag: vshift_ = 2; break;
    case SubEndTag:
    case SupEndTag: vshift_ = 0; break;
    default: return;
  }
  FontChange();
}

// A run of P and </P> tags yields one paragraph space. The last tag's ALIGN decides the new
// section's alignment. For <P ALIGN=center></P><P>, a ends as align_ because the final <P> has no
// ALIGN.
void THtmlBuilder::DoParagraphs() {
  CloseSection();
  CurCell()->Add(std::make_unique<TParagraphSpace>(&list_));
  std::uint8_t a = align_;
  auto take = [&] {
    const TAttribute* t = S.Sy == PTag ? S.Attributes.Find(AlignAttr) : nullptr;
    a = t ? AlignCode(t->Name, align_) : align_;
  };
  take();
  // Blanks after each tag are skipped before scanning on, so whitespace between tags does not
  // break the run.
  S.SkipBlanks();
  Next();
  while (S.Sy == PTag || S.Sy == PEndTag) {
    take();
    S.SkipBlanks();
    Next();
  }
  NewSection(a);
}

// The new line keeps the justification of the line it breaks. MakeNonEmpty makes <BR><BR> leave a
// blank line of full height.
void THtmlBuilder::DoBreak() {
  std::uint8_t a = align_;
  if (section_) {
    section_->MakeNonEmpty();  // an empty line keeps its height
    a = section_->Justification();
  }
  // CLEAR is read before CloseSection and applied to the section that starts after the break.
  const TAttribute* clear = S.Attributes.Find(ClearAttr);
  std::string mode = clear ? clear->Name : std::string();
  CloseSection();
  NewSection(a);
  if (clear) section_->SetClearMode(mode);
}

void THtmlBuilder::DoHeading() {
  // With the stack full nothing happens; ParseInlineItem then skips the tag and the heading text
  // stays in the current section.
  if (static_cast<int>(fonts_.size()) >= kMaxFontStack) return;
  int n = S.HeadingLevel;
  std::uint8_t a = align_;
  if (auto* t = S.Attributes.Find(AlignAttr)) a = AlignCode(t->Name, align_);
  CloseSection();
  PushFont();
  // Levels outside 1..6 get 12 points without bold, but still a heading space.
  if (n >= 1 && n <= 6) {
    Top().SetNominalSize(kHeadingSizes[n - 1], list_.FontSize);
    Top().Style |= htBold;
  } else {
    Top().SetNominalSize(12, list_.FontSize);
  }
  CurCell()->Add(std::make_unique<THeadingSpace>(&list_, n));
  NewSection(a);
}

void THtmlBuilder::DoHeadingEnd() {
  // With only the base font left, the end tag is ignored entirely, with no space and no pop.
  if (fonts_.size() <= 1) return;
  CloseSection();
  CurCell()->Add(std::make_unique<THeadingSpace>(&list_, S.HeadingLevel));
  PopFont();
}

// Every attribute is examined, so one A can both name an anchor and open a link. An HREF with an
// empty value opens nothing.
void THtmlBuilder::DoAnchorStart() {
  for (const TAttribute& a : S.Attributes) {
    if (a.Which == HrefAttr && !a.Name.empty()) {
      const TAttribute* t = S.Attributes.Find(TargetAttr);
      link_.Clear();
      link_.Url = a.Name;
      link_.HasUrl = true;
      if (t) {
        link_.Target = t->Name;
        link_.HasTarget = true;
      }
      // A link opened inside an open link keeps the one link font already pushed.
      if (!(linkOpen_ && linkPushed_)) {
        linkPushed_ = PushFont();
        if (linkPushed_) {
          Top().Style |= htUnderline;
          Top().Color = list_.HotSpotColor;
        }
      }
      linkOpen_ = true;
      if (section_) section_->HRef(true, Top(), &link_, style_, vshift_);
    } else if (a.Which == NameAttr && !a.Name.empty()) {
      AddAnchor(a.Name);
    }
  }
}

// A stray </A> changes nothing. Otherwise the open section returns to plain text in the font below
// the link's.
void THtmlBuilder::DoAnchorEnd() {
  if (!linkOpen_) return;
  link_.Clear();
  linkOpen_ = false;
  if (linkPushed_) PopFont();
  linkPushed_ = false;
  if (section_) section_->HRef(false, Top(), nullptr, style_, vshift_);
}

void THtmlBuilder::DoImage() {
  EnsureSection();
  section_->AddImage(ImageParamsOf(S.Attributes));
}

void THtmlBuilder::DoInput() {
  EnsureSection();
  section_->AddFormControl(TSection::ctInput, ControlParamsOf(S.Attributes), form_);
}

void THtmlBuilder::DoForm() { form_ = NewForm(&list_, S.Attributes); }

// Options up to the end of SELECT; the scanner is left just past it.
void THtmlBuilder::DoSelect() {
  EnsureSection();
  TFormControlObj* ctl = section_->AddFormControl(TSection::ctSelect, ControlParamsOf(S.Attributes), form_);
  auto* lb = dynamic_cast<TListBoxFormControlObj*>(ctl);
  bool pending = false, selected = false;
  std::string text, value;
  // An option ends at the next OPTION, at </OPTION> or at the end of the SELECT.
  auto finish = [&] {
    if (!pending) return;
    pending = false;
    std::string t = TrimControlChars(text);
    if (!t.empty() && lb) lb->AddOption(t, value, selected);
  };
  Next();
  while (S.Sy != SelectEndTag && S.Sy != EofSym) {
    if (S.Sy == OptionTag || S.Sy == OptionEndTag) {
      finish();
      if (S.Sy == OptionTag) {
        pending = true;
        selected = S.Attributes.Find(SelectedAttr) != nullptr;
        const TAttribute* v = S.Attributes.Find(ValueAttr);
        value = v ? v->Name.substr(0, 80) : std::string();
        text.clear();
      }
    } else if (S.Sy == TextSym && pending) {
      text = (text + S.Token).substr(0, 80);
    }
    Next();
  }
  finish();
  // The value is reset only after all options are known, so the selected ones take effect.
  if (ctl) ctl->ResetValue();
}

// The initial lines up to the end tag; the scanner is left just past its ">".
void THtmlBuilder::DoTextArea() {
  EnsureSection();
  auto* ta = dynamic_cast<TTextAreaFormControlObj*>(
      section_->AddFormControl(TSection::ctTextArea, ControlParamsOf(S.Attributes), form_));
  std::string line;
  S.ScanTextAreaSymbol();
  while (S.Sy != TextAreaEndTag && S.Sy != EofSym) {
    if (S.Sy == TextSym || S.Sy == UnknownTagSym) {
      line += S.Token;
    } else if (S.Sy == EolSym) {
      if (ta) ta->AddLine(line);
      line.clear();
    }
    S.ScanTextAreaSymbol();
  }
  while (S.Ch != '>' && S.Ch != EofChar) S.ReadCharSkipComments();
  if (S.Ch == '>') S.ReadCharSkipComments();
  if (!line.empty() && ta) ta->AddLine(line);
  if (ta) ta->ResetValue();
}

// Whether a page's FACE names a face known to be fixed-pitch (the first of a list counts),
// which must come out fixed on a machine that lacks it.
static bool KnownFixedFace(const std::string& face) {
  static const char* const kFixed[] = {"courier",          "courier new", "lucida console",         "consolas",
                                       "andale mono",      "monaco",      "lucida sans typewriter", "liberation mono",
                                       "dejavu sans mono", "monospace"};
  std::string first = face.substr(0, face.find(','));
  size_t a = first.find_first_not_of(" \t\"'"), b = first.find_last_not_of(" \t\"'");
  if (a == std::string::npos) return false;
  first = HtLowerCase(first.substr(a, b - a + 1));
  for (const char* f : kFixed)
    if (first == f) return true;
  return false;
}

// Attributes are gathered before anything is pushed. A signed SIZE is added to baseSize_ and
// clamped to 1..7. With baseSize_ 3, SIZE=+2 gives 5, which is 18 points. BASEFONT takes only SIZE
// and also stores it as the new base.
bool THtmlBuilder::ApplyFontTag(THtmlSymbol sy) {
  bool any = false, hasSize = false, hasColor = false, hasFace = false;
  int size = 3;
  THtColor color = 0;
  std::string face;
  for (const TAttribute& a : S.Attributes) {
    if (a.Which == SizeAttr) {
      int v = a.Value;
      // A lone "+" or "-" is taken as an absolute size, not a relative one.
      if (a.Name.size() > 1 && (a.Name[0] == '+' || a.Name[0] == '-')) v += baseSize_;
      size = std::clamp(v, 1, 7);
      if (sy == BaseFontTag) baseSize_ = size;
      hasSize = any = true;
    } else if (a.Which == ColorAttr && sy == FontTag) {
      if (ReadColor(a, color)) hasColor = any = true;
    } else if (a.Which == FaceAttr && sy == FontTag && !a.Name.empty()) {
      face = a.Name.substr(0, 50);
      hasFace = any = true;
    }
  }
  // A FONT with no usable attribute still pushes an unchanged copy, so its </FONT> has a font to
  // pop. The result is then false, so no font change is sent.
  if (!PushFont() || !any) return false;
  if (hasColor) Top().Color = color;
  if (hasSize) Top().SetNominalSize(kPointSizes[inPre_ ? 1 : 0][size - 1], list_.FontSize);
  if (hasFace) {
    Top().Name = face;
    Top().FixedFace = KnownFixedFace(face);
  }
  return true;
}

// Steps one place along row 0 from the current nominal size. 12 becomes 14 with BIG and 10 with
// SMALL. A size not in the row gives i = 7 and no change; so do BIG at 36 and SMALL at 8. When
// false is returned nothing is pushed.
bool THtmlBuilder::ApplyBigSmall(THtmlSymbol sy) {
  const int* row = kPointSizes[0];
  int i = static_cast<int>(std::find(row, row + 7, Top().NominalSize) - row);
  int to;
  if (sy == BigTag && i <= 5)
    to = row[i + 1];
  else if (sy == SmallTag && i >= 1 && i <= 6)
    to = row[i - 1];
  else
    return false;
  if (!PushFont()) return false;
  Top().SetNominalSize(to, list_.FontSize);
  return true;
}

// Areas up to the end of MAP; the scanner is left just past it.
void THtmlBuilder::DoMap() {
  auto map = std::make_unique<TMapItem>();
  if (auto* n = S.Attributes.Find(NameAttr)) map->MapName = HtUpperCase(n->Name);
  Next();
  while (S.Sy != MapEndTag && S.Sy != EofSym) {
    if (S.Sy == AreaTag) map->AddArea(AreaParamsOf(S.Attributes));
    Next();
  }
  if (S.Sy == MapEndTag) list_.MapList.push_back(std::move(map));
}

// ---------------------------------------------------------------- lists and tables
void THtmlBuilder::ParseList(int level, THtmlSymbol sy, const TSymSet& terms) {
  if (listDepth_ >= kMaxListNesting) {  // too deep: the opener is skipped
    Next();
    return;
  }
  TSaved<int> depth(listDepth_), savedLevel(level_);
  ++listDepth_;
  int number = 1;
  bool plain = false;
  // A negative START counts from 1; START=0 numbers from 0.
  if (sy == OLTag) {
    if (auto* a = S.Attributes.Find(StartAttr)) number = a->Value < 0 ? 1 : a->Value;
  } else if (sy == ULTag) {
    plain = S.Attributes.Find(PlainAttr) != nullptr;
  }
  // UL, DIR, MENU, DL and BLOCKQUOTE items all get bullets; only OL numbers them.
  bool bulleted = sy != OLTag;
  level_ = level;
  Next();
  // Nothing is closed here, so the paragraph before the empty list goes on.
  if (kListEnds[S.Sy]) {
    // An empty list returns at once: the paragraph around it goes on.
    Next();
    return;
  }
  while (!kListEnds[S.Sy] && S.Sy != EofSym) {
    THtmlSymbol s = S.Sy;
    if (s == LITag) {
      CloseSection();
      level_ = level;
      vshift_ = 0;
      if (bulleted)
        section_ = std::make_unique<TUListItem>(&list_, level, align_, OpenLink(), Top(), style_, plain);
      else
        section_ = std::make_unique<TOListItem>(&list_, level, align_, OpenLink(), Top(), style_, number++);
      S.SkipBlanks();
      Next();
      // A P right after LI is swallowed, so <LI><P>text adds no paragraph space.
      if (S.Sy == PTag) {
        S.SkipBlanks();
        Next();
      }
    } else if (s == DDTag || s == DTTag) {
      CloseSection();
      // A DT term stands one level left of its DD definitions.
      level_ = s == DDTag ? level : level - 1;
      vshift_ = 0;
      section_ = std::make_unique<TDListItem>(&list_, level_, align_, OpenLink(), Top(), style_);
      Next();
    } else if (s == HRTag) {
      DoHorzLine();
      Next();
    } else if (kListStarts[s]) {
      ParseList(level + 1, s, terms);
    } else if (s == BlockQuoteTag) {
      CloseSection();
      ParseList(level + 1, s, terms);
    } else if (s == TableTag) {
      // The item's text before the table is kept as a line of its own, even when empty.
      if (section_) section_->MakeNonEmpty();
      ParseTable(terms);
    } else if (kCommon[s]) {
      ParseInlineItem(terms);
    } else if (terms[s]) {
      break;  // the caller's terminator stays for the caller
    } else {
      Next();
    }
  }
  CloseSection();
  if (kListEnds[S.Sy]) Next();  // only an end tag is consumed
}

// The caller's terminators are ignored: a table ends only at </TABLE> or EOF. Inside cells, level_
// is 0 and sections go into the cell being filled. Between cells cell_ is null.
void THtmlBuilder::ParseTable(const TSymSet&) {
  if (tableDepth_ >= kMaxTableNesting) {
    Next();
    return;
  }
  TSaved<int> depth(tableDepth_), savedLevel(level_);
  TSaved<std::uint8_t> savedAlign(align_), savedStyle(style_);
  ++tableDepth_;
  CloseSection();
  TCell* enclosing = CurCell();
  cell_ = nullptr;
  level_ = 0;
  auto table = NewTable(&list_, S.Attributes, align_);
  auto row = std::make_unique<TCellList>();
  std::unique_ptr<TCellObj> open;
  // rowAlign 0 means the row gave no ALIGN. Vertical codes are 0 top, 1 middle and 2 bottom.
  std::uint8_t rowAlign = 0, rowVAlign = 1;
  bool rowStarted = false;  // a row is open: a TR or a cell came

  auto finishCell = [&] {
    if (!open) return;
    CloseSection();
    row->Cells.push_back(std::move(open));
    cell_ = nullptr;
  };
  // Whatever happens, what was built joins the enclosing cell: anchors may point into it.
  auto finishTable = [&] {
    finishCell();
    CloseSection();
    if (rowStarted) table->AddRow(std::move(row));
    cell_ = enclosing;
    enclosing->Add(std::move(table));
  };
  {
    // The table goes into its cell however the parse of its rows ends.
    auto done = OnScopeExit([&] { finishTable(); });
    Next();
    while (S.Sy != TableEndTag && S.Sy != EofSym) {
      switch (S.Sy) {
        case TextSym: {
          // Text outside the cells stands before the table.
          CloseSection();
          TCell* save = cell_;
          cell_ = enclosing;
          level_ = savedLevel.Old();
          ParseBodyItems(kCellTerminators);
          CloseSection();
          cell_ = save;
          level_ = 0;
          break;
        }
        case TDTag:
        case THTag: {
          finishCell();
          bool th = S.Sy == THTag;
          // TH centers and TD aligns left unless the row says otherwise, and a cell ALIGN
          // overrides both. In <TR ALIGN=right><TH>, align_ is 3.
          align_ = rowAlign ? rowAlign : (th ? 2 : 1);
          if (auto* a = S.Attributes.Find(AlignAttr)) align_ = AlignCode(a->Name, align_);
          if (th)
            style_ |= htBold;
          else
            style_ &= ~htBold;
          std::uint8_t valign = rowVAlign;
          if (auto* a = S.Attributes.Find(VAlignAttr)) {
            std::string v = HtLowerCase(a->Name);
            // An unknown cell VALIGN keeps the row's value.
            valign = v == "top" ? 0 : v == "middle" ? 1 : v == "bottom" ? 2 : rowVAlign;
          }
          open = NewCellObj(&list_, S.Attributes, valign);
          rowStarted = true;
          cell_ = open->Cell.get();
          Next();
          // The cell's content ends at the next terminator, which is left for this loop.
          ParseBodyItems(kCellTerminators);
          break;
        }
        case TDEndTag:
        case THEndTag:
          finishCell();
          Next();
          break;
        case TRTag: {
          // Only the first TR before any cell just starts a row; a row without cells still
          // counts, for the cells that span down into it.
          if (rowStarted) {
            finishCell();
            table->AddRow(std::move(row));
            row = std::make_unique<TCellList>();
          }
          rowStarted = true;
          rowAlign = 0;
          if (auto* a = S.Attributes.Find(AlignAttr)) rowAlign = AlignCode(a->Name, 0);
          rowVAlign = 1;
          if (auto* a = S.Attributes.Find(VAlignAttr)) {
            std::string v = HtLowerCase(a->Name);
            // An unknown row VALIGN means middle.
            rowVAlign = v == "top" ? 0 : v == "bottom" ? 2 : 1;
          }
          Next();
          break;
        }
        case CaptionTag: {
          finishCell();
          auto* a = S.Attributes.Find(AlignAttr);
          // The caption goes on top unless ALIGN is bottom.
          table->TopCaption = !(a && HtLowerCase(TrimControlChars(a->Name)) == "bottom");
          cell_ = table->Caption->Cell.get();
          align_ = 2;
          Next();
          ParseBodyItems(kCellTerminators);
          CloseSection();
          cell_ = nullptr;
          // The caption may also end at a cell tag or </TABLE>, which is then handled by this
          // loop.
          if (S.Sy == CaptionEndTag) Next();
          break;
        }
        default: Next();
      }
    }
  }
  // Skips </TABLE>; the table has already joined the enclosing cell when the scope closed.
  Next();
}

// ---------------------------------------------------------------- PRE and plain text
void THtmlBuilder::ParsePreformatted() {
  CloseSection();
  bool pushed = PushPreFont();
  TSaved<bool> savedPre(inPre_);
  inPre_ = true;
  S.Preformatted = true;
  NewPreSection();
  std::string text;
  auto flush = [&] {
    if (text.empty()) return;
    EnsureSection();
    section_->AppendText(text);
    text.clear();
  };
  auto endLine = [&] {
    flush();
    NewPreSection();
  };
  bool afterBreak = false;
  try {
    for (;;) {
      char ch = S.Ch;
      if (ch == EofChar) break;
      if (ch == CrChar) {
        // A line end straight after P or BR is dropped, so "<BR>" then a newline breaks once, not
        // twice.
        if (!afterBreak) endLine();
        afterBreak = false;
        S.ReadCharSkipComments();
        continue;
      }
      afterBreak = false;
      if (ch == '&') {
        S.ScanEntity();
        text += S.Token;
        continue;
      }
      if (ch != '<') {
        text += ch;
        // Long lines are handed over in pieces of about 200 characters.
        if (text.size() > 200) flush();
        S.ReadCharSkipComments();
        continue;
      }
      S.ScanSymbol();  // a tag; the character loop goes on right after it
      THtmlSymbol sy = S.Sy;
      if (sy == PreEndTag || sy == EofSym) break;
      if (sy == PTag || sy == BRTag) {
        endLine();
        afterBreak = true;
        continue;
      }
      // Text collected so far belongs before whatever the tag does.
      flush();
      if (kStyleTags[sy]) {
        DoStyle(sy);
        continue;
      }
      switch (sy) {
        case ImgTag: DoImage(); break;
        case ATag: DoAnchorStart(); break;
        case AEndTag: DoAnchorEnd(); break;
        case InputTag: DoInput(); break;
        case SelectTag: DoSelect(); break;
        case FormTag: DoForm(); break;
        case FormEndTag: form_ = nullptr; break;
        case TextAreaTag: DoTextArea(); break;
        case FontTag:
        case BaseFontTag:
          if (ApplyFontTag(sy)) FontChange();
          break;
        case FontEndTag:
          PopFont();
          FontChange();
          break;
        case MapTag: DoMap(); break;
        default: break;  // every other tag is dropped
      }
    }
    flush();
  } catch (...) {
    flush();
    CloseSection();
    S.Preformatted = false;
    if (pushed) PopFont();
    throw;
  }
  CloseSection();
  S.Preformatted = false;
  inPre_ = savedPre.Old();
  if (pushed) PopFont();
  // The scanner now moves to the first symbol after </PRE>.
  Next();
}

// Plain text is taken character by character, with no tags or entities. Each line end starts a new
// preformatted section. section_ always exists when flush runs, because NewPreSection made one.
void THtmlBuilder::TextToSections() {
  CloseSection();
  bool pushed = PushPreFont();
  S.Preformatted = true;
  NewPreSection();
  std::string text;
  auto flush = [&] {
    if (!text.empty()) section_->AppendText(text);
    text.clear();
  };
  {
    // What was read before a failure is kept, and the scanner leaves preformatted mode.
    auto failed = OnScopeExit([&] {
      flush();
      S.Preformatted = false;
    });
    while (S.Ch != EofChar) {
      if (S.Ch == CrChar) {
        flush();
        NewPreSection();
      } else {
        text += S.Ch;
        if (text.size() > 200) flush();
      }
      S.ReadCharSkipComments();
    }
    failed.Dismiss();
  }
  flush();
  CloseSection();
  S.Preformatted = false;
  if (pushed) PopFont();
}

// ---------------------------------------------------------------- entries
template <class Open>
void RunHtmlParse(TSectionList& list, TStrings* anchors, THtmlDocInfo* info, bool swallow, Open open) {
  THtmlBuilder b(list, anchors);
  open(b.S);
  b.Prepare();
  // What was built before a failure is finished and described all the same.
  auto finish = OnScopeExit([&] {
    b.Finish();
    if (info) *info = b.Info;
  });
  try {
    b.RunHtml();
  } catch (const EParseError&) {
    if (!swallow) throw;
  }
}

template <class Open>
void RunTextParse(TSectionList& list, TStrings* anchors, bool swallow, Open open) {
  THtmlBuilder b(list, anchors);
  open(b.S);
  b.Prepare();
  auto finish = OnScopeExit([&] { b.Finish(); });
  try {
    b.RunText();
  } catch (const EParseError&) {
    if (!swallow) throw;
  }
}

}  // namespace

// Only the low 24 bits are kept, marked palette-relative. On failure, color is left untouched.
bool ReadColorValue(const std::string& text, THtColor& color) {
  THtColor c = 0;
  if (!ReadHtColor(text, c)) return false;
  color = (c & 0xFFFFFF) | htc::PaletteRelative;
  return true;
}

// Parse errors in memory and strings reach the caller, while ParseHtmlFile swallows them and keeps
// what was built.
void ParseHtmlMemory(TSectionList& list, TStrings* anchors, const char* buffer, size_t length, THtmlDocInfo* info) {
  RunHtmlParse(list, anchors, info, false, [&](THtmlScanner& s) { s.OpenMemory(buffer, length); });
}

void ParseHtmlStrings(TSectionList& list, TStrings* anchors, const TStrings& strings, THtmlDocInfo* info) {
  RunHtmlParse(list, anchors, info, false, [&](THtmlScanner& s) { s.OpenStrings(strings); });
}

void ParseHtmlFile(TSectionList& list, TStrings* anchors, const std::string& fileName, THtmlDocInfo* info) {
  RunHtmlParse(list, anchors, info, true, [&](THtmlScanner& s) { s.OpenFile(fileName); });
}

// As with HTML, a text file swallows parse errors and strings pass them on.
void ParseTextFile(TSectionList& list, TStrings* anchors, const std::string& fileName) {
  RunTextParse(list, anchors, true, [&](THtmlScanner& s) { s.OpenFile(fileName); });
}

void ParseTextStrings(TSectionList& list, TStrings* anchors, const TStrings& strings) {
  RunTextParse(list, anchors, false, [&](THtmlScanner& s) { s.OpenStrings(strings); });
}

}  // namespace vx
