// The HTML scanner's character reader and symbol scanners.
#include "viewer/HTMLScanner.h"

#include <array>
#include <cerrno>
#include <climits>

namespace vx {

namespace {

// Line feed and tab codes, compared against the bytes that ReadChar reads.
constexpr char kLf = 10;
constexpr char kTab = 9;

// Bytes above 127 become 128..255, not negative values, so they can index kPlainChars and be
// compared with 32.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
inline bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII lower-case letters change; every other byte passes through as it is.
inline char UpCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// The decimal value of a whole string: an optional sign and digits, in range; else 0.
int DecimalValue(const char* s, size_t n) {
  size_t i = 0;
  bool negative = false;
  // An empty string or a lone sign leaves nothing to convert and gives 0.
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == n) return 0;
  long long v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(s[i])) return 0;
    v = v * 10 + (s[i] - '0');
    // The loop stops once the magnitude passes 2147483648, so the long long never overflows. That
    // bound is INT_MIN's magnitude, so "-2147483648" converts, while "2147483648" is rejected at
    // the range check below.
    if (v > 2147483648LL) return 0;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return 0;
  return int(v);
}
int DecimalValue(const AnsiString& s) { return DecimalValue(s.data(), s.size()); }

// Characters with codes up to 32 removed from both ends, in place.
void TrimControls(AnsiString& s) {
  // Trailing bytes go first. For a string made only of such bytes, e becomes 0, so the leading
  // scan has nothing to remove and the result is empty.
  size_t e = s.size();
  while (e > 0 && U(s[e - 1]) <= 32) --e;
  s.resize(e);
  size_t b = 0;
  while (b < e && U(s[b]) <= 32) ++b;
  s.erase(0, b);
}

}  // namespace

THtmlScanner::THtmlScanner() = default;

THtmlScanner::~THtmlScanner() { Close(); }

// All three sources are reset, so whatever SourceKind is left reads as ended. Each Open call and
// the destructor come through here first.
void THtmlScanner::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  fileEnd_ = true;
  mem_ = nullptr;
  memLen_ = memPos_ = 0;
  lines_ = nullptr;
  linesEnd_ = true;
}

void THtmlScanner::OpenFile(const AnsiString& fileName) {
  Close();
  SourceKind = skTextFile;
  // Binary mode lets CR LF pairs reach ReadChar as they are, where it folds them into one CrChar.
  file_ = std::fopen(fileName.c_str(), "rb");
  if (!file_) throw EFOpenError("Cannot open file " + fileName);
  fileName_ = fileName;
  fileBuffer_.assign(FileBufferSize, 0);
  // With both positions at 0, the first ReadRawChar finds the buffer spent and fills it.
  filePos_ = fileLen_ = 0;
  fileEnd_ = false;
}

void THtmlScanner::OpenMemory(const char* buffer, size_t length) {
  Close();
  SourceKind = skMemory;
  mem_ = buffer;
  // A null buffer counts as length 0, so the first read gives EofChar.
  memLen_ = buffer ? length : 0;
  memPos_ = 0;
}

void THtmlScanner::OpenStrings(TLineReader reader) {
  Close();
  SourceKind = skStrings;
  lines_ = std::move(reader);
  lineIndex_ = 0;
  linePos_ = 0;
  lineLoaded_ = false;
  // An empty reader leaves the source at its end from the start.
  linesEnd_ = !lines_;
}

void THtmlScanner::OpenStrings(const std::vector<AnsiString>& lines) {
  // The lambda holds a reference to lines, so the vector must outlive the scanning.
  OpenStrings([&lines](int i, AnsiString& line) {
    if (i < 0 || size_t(i) >= lines.size()) return false;
    line = lines[size_t(i)];
    return true;
  });
}

// Call this after an Open and before the first ScanSymbol: it loads Ch with the first character,
// skipping any leading comments.
void THtmlScanner::Start() {
  hasPushBack_ = false;
  inComment_ = false;
  ReadCharSkipComments();
}

char THtmlScanner::ReadRawChar() {
  switch (SourceKind) {
    case skTextFile:
      if (filePos_ >= fileLen_) {
        if (fileEnd_ || !file_) return EofChar;
        fileLen_ = std::fread(fileBuffer_.data(), 1, fileBuffer_.size(), file_);
        filePos_ = 0;
        if (fileLen_ == 0) {
          bool failed = std::ferror(file_) != 0;
          fileEnd_ = true;
          // fileEnd_ is set before the throw, so any read after a caught error gives EofChar.
          if (failed) throw EReadError("Stream read error");
          return EofChar;
        }
      }
      return fileBuffer_[filePos_++];
    case skMemory:
      if (memPos_ >= memLen_) return EofChar;
      return mem_[memPos_++];
    case skStrings:
      if (linesEnd_) return EofChar;
      if (!lineLoaded_) {
        if (!lines_(lineIndex_, line_)) {
          linesEnd_ = true;
          return EofChar;
        }
        lineLoaded_ = true;
        linePos_ = 0;
      }
      if (linePos_ < line_.size()) return line_[linePos_++];
      lineLoaded_ = false;
      ++lineIndex_;
      // Every line, the last one too, ends in a CrChar; the next call asks the reader for the
      // following line.
      return CrChar;
  }
  return EofChar;
}

char THtmlScanner::NextRawChar() {
  if (hasPushBack_) {
    hasPushBack_ = false;
    return pushBack_;
  }
  return ReadRawChar();
}

// There is a single slot, so a second PushBack before a read replaces the first.
void THtmlScanner::PushBack(char c) {
  pushBack_ = c;
  hasPushBack_ = true;
}

void THtmlScanner::ReadChar() {
  char c = NextRawChar();
  if (c == CrChar || c == kLf) {
    char partner = (c == CrChar) ? kLf : CrChar;
    // The pair is peeked with ReadRawChar, since the pushback slot is already empty here. For
    // example, "\r\n" and "\n\r" each give one CrChar, and "\n\n" gives two.
    char n = ReadRawChar();
    if (n != partner) PushBack(n);
    c = CrChar;
  } else if (c == kTab || c == 0 || c == 2 || c == 4) {
    // Bytes 0, 2 and 4 would pose as end of text or as control and image markers.
    c = ' ';
  }
  Ch = c;
  UCh = UpCase(c);
  // The flag is cleared before the throw, so a read after the error is caught does not raise it
  // again.
  if (c == EofChar && inComment_) {
    inComment_ = false;
    throw EParseError("Open Comment at End of HTML File");
  }
}

// Entered after "<!--". The comment ends at two or more dashes, then optional blanks or line ends,
// then ">". So "-- >" and "--->" end it, while "--x" carries on.
void THtmlScanner::SkipCommentBody() {
  ReadChar();
  for (;;) {
    while (Ch != '-') ReadChar();
    ReadChar();
    if (Ch != '-') continue;
    while (Ch == '-') ReadChar();
    while (Ch == ' ' || Ch == CrChar) ReadChar();
    if (Ch == '>') return;
  }
}

// Characters that ReadChar and ReadCharSkipComments take as they stand: not a line end, tab,
// marker byte, end mark or the start of a comment.
constexpr auto kPlainChars = [] {
  // Every byte is plain except those listed.
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[size_t(c)] = true;
  for (int c : {0, 2, 4, int(kTab), int(kLf), int(CrChar), int(EofChar), int('<')}) t[size_t(c)] = false;
  return t;
}();

void THtmlScanner::ReadCharSkipComments() {
  // Most characters are plain ones waiting in the buffer: taken here, without the calls of
  // the general path.
  if (!hasPushBack_) {
    const char* p = nullptr;
    size_t* pos = nullptr;
    // The fast path only applies with no pushback and a byte waiting in the buffer. Plain bytes
    // need no line-end folding, no marker replacement and no comment check. Lines sources always
    // take the general path.
    if (SourceKind == skMemory && memPos_ < memLen_) {
      p = mem_ + memPos_;
      pos = &memPos_;
    } else if (SourceKind == skTextFile && filePos_ < fileLen_) {
      p = fileBuffer_.data() + filePos_;
      pos = &filePos_;
    }
    if (p && kPlainChars[U(*p)]) {
      ++*pos;
      Ch = *p;
      UCh = UpCase(Ch);
      return;
    }
  }
  for (;;) {
    ReadChar();
    if (Ch != '<') return;
    // One raw character is peeked after '<'. If it is not '!', it goes back into the pushback
    // slot, so the tag's next character still reaches ReadChar.
    char n = NextRawChar();
    if (n != '!') {
      PushBack(n);
      return;
    }
    inComment_ = true;
    ReadChar();
    bool body = false;
    if (Ch == '-') {
      ReadChar();
      body = Ch == '-';
    }
    if (body) {
      SkipCommentBody();
    } else {
      while (Ch != '>') ReadChar();
    }
    inComment_ = false;
  }
}

void THtmlScanner::SkipBlanks() {
  while (Ch == ' ' || Ch == kTab || Ch == CrChar) ReadCharSkipComments();
}

void THtmlScanner::ScanSymbol() {
  Token.clear();
  // Each scanner leaves Ch on the first character after its symbol.
  if (Ch == EofChar) {
    Sy = EofSym;
  } else if (Ch == '<') {
    ScanTag();
  } else if (Ch == '&') {
    ScanEntity();
  } else {
    ScanTextRun();
    // An empty run means Ch is a control byte or '>'. It is taken as a one-character symbol, so
    // scanning always moves forward.
    if (Token.empty()) {
      Sy = SingleCharSym;
      Token.assign(1, Ch);
      ReadCharSkipComments();
    }
  }
}

void THtmlScanner::ScanTag() {
  ReadCharSkipComments();
  bool endTag = false;
  if (Ch == '/') {
    endTag = true;
    ReadCharSkipComments();
  }
  Sy = UnknownTagSym;
  AnsiString name;
  // Only letters form the name. Letters past MaxTokenLength are read but dropped, and in "H1" the
  // digit is left for the heading check.
  while (IsUpperLetter(UCh)) {
    if (int(name.size()) < MaxTokenLength) name += UCh;
    ReadCharSkipComments();
  }
  THtmlSymbol found = LookupTag(name);
  if (found != UnknownTagSym) Sy = endTag ? EndTagOf(found) : found;

  SkipBlanks();
  HeadingLevel = 0;
  // Blanks were skipped first, so "<H 2>" also gives level 2.
  if ((Sy == HTag || Sy == HEndTag) && Ch >= '1' && Ch <= '6') {
    HeadingLevel = Ch - '0';
    ReadCharSkipComments();
  }

  // End tags, and tags that take no attributes, still parse theirs, into discarded_, so the tag
  // text is used up the same way.
  bool takes = IsStartTag(Sy) && TakesAttributes(Sy);
  if (takes) Attributes.Clear();
  while (ScanAttribute(takes ? Attributes.Slot() : discarded_)) {
    if (takes) Attributes.Keep();
  }
  while (Ch != '>' && Ch != EofChar) ReadCharSkipComments();
  if (Ch == '>') ReadCharSkipComments();
  // A style sheet or a script is no text of the page: its contents are skipped whole.
  if (!endTag && (name == "STYLE" || name == "SCRIPT")) SkipElementText(name);
}

// The contents of an element that holds text and comments but no markup, up to its end tag
// (any case; blanks may stand before its ">"): an end tag of another name, say "</b>" in a
// script's string, does not end it, nor does one inside a comment.
void THtmlScanner::SkipElementText(const AnsiString& upperName) {
  // For example, in a script holding "</b>", the 'B' fails to match 'S' and scanning goes on.
  // "</SCRIPTX" does not end the element either, because a letter follows the name.
  while (Ch != EofChar) {
    if (Ch != '<') {
      ReadCharSkipComments();
      continue;
    }
    ReadCharSkipComments();
    if (Ch != '/') continue;
    ReadCharSkipComments();
    size_t matched = 0;
    // The first character that does not match is not used up, so a '<' there is examined again on
    // the next pass.
    while (matched < upperName.size() && UCh == upperName[matched]) {
      ++matched;
      ReadCharSkipComments();
    }
    if (matched == upperName.size() && !IsUpperLetter(UCh)) {
      while (Ch != '>' && Ch != EofChar) ReadCharSkipComments();
      if (Ch == '>') ReadCharSkipComments();
      return;
    }
  }
}

bool THtmlScanner::ScanAttribute(TAttribute& attr) {
  SkipBlanks();
  // False when no letter follows: the tag's end or stray text, which ScanTag then skips.
  if (!IsUpperLetter(UCh)) return false;
  AnsiString name;
  while (IsUpperLetter(UCh)) {
    if (int(name.size()) < MaxTokenLength) name += UCh;
    ReadCharSkipComments();
  }
  attr.Which = LookupAttribute(name);
  SkipBlanks();
  attr.Name.clear();
  // A bare BORDER means a border of 1.
  attr.Value = attr.Which == BorderAttr ? 1 : 0;
  if (Ch != '=') return true;

  ReadCharSkipComments();
  SkipBlanks();
  AnsiString& s = attr.Name;
  if (Ch == '"' || Ch == '\'') {
    char quote = Ch;
    ReadCharSkipComments();
    // A ">" ends even a quoted value; the tag's end is left for the caller.
    while (Ch != quote && Ch != EofChar && Ch != '>') {
      if (Ch != CrChar) s += Ch;
      ReadCharSkipComments();
    }
    if (Ch == quote) ReadCharSkipComments();
    TrimControls(s);
    size_t digits = s.size();
    // A single trailing '%' is left out of the number: "50%" gives 50. With two '%', as in "5%0%",
    // the whole text is parsed and gives 0.
    if (digits > 0 && s.back() == '%' && s.find('%') == digits - 1) --digits;
    attr.Value = DecimalValue(s.data(), digits);
  } else if (Ch == '+' || Ch == '-' || IsDigit(Ch)) {
    if (Ch == '+' || Ch == '-') {
      s += Ch;
      ReadCharSkipComments();
    }
    // Hex letters are kept, so an unquoted colour such as 00FF00 stays whole.
    while (IsDigit(UCh) || (UCh >= 'A' && UCh <= 'F')) {
      s += Ch;
      ReadCharSkipComments();
    }
    // Blanks may stand between the number and '%': "50 %" gives the text "50%".
    SkipBlanks();
    attr.Value = DecimalValue(s);
    if (Ch == '%') {
      s += '%';
      ReadCharSkipComments();
    }
  } else {
    while (Ch != ' ' && Ch != kTab && Ch != CrChar && Ch != EofChar && Ch != '>') {
      s += Ch;
      ReadCharSkipComments();
    }
  }
  return true;
}

void THtmlScanner::ScanEntity() {
  Sy = TextSym;
  Token.clear();
  ReadCharSkipComments();
  if (Ch == '#') {
    ReadCharSkipComments();
    AnsiString digits;
    // At most four digits are read, and a fourth means too long. So "&#1234;" stays literal text,
    // and its ';' is scanned later as text.
    while (IsDigit(Ch) && digits.size() < 4) {
      digits += Ch;
      ReadCharSkipComments();
    }
    bool semicolon = false;
    if (!digits.empty() && digits.size() < 4) {
      if (Ch == ';') {
        semicolon = true;
        ReadCharSkipComments();
      }
      int v = DecimalValue(digits);
      // "&#65;" gives 'A'. "&#7;" is kept literally, because only tab, line feed and codes from 32
      // to 255 are taken.
      if (v <= 255 && (v == 9 || v == 10 || v >= 32)) {
        Token.assign(1, char(v));
        return;
      }
    }
    Token.assign("&#", 2);
    Token += digits;
    if (semicolon) Token += ';';
    return;
  }

  AnsiString letters;
  while (IsUpperLetter(UCh) && letters.size() < 7) {
    letters += Ch;
    ReadCharSkipComments();
  }
  // Seven letters is too long for a name. They are emitted after '&', and any letters beyond are
  // read later as a text run.
  if (letters.size() == 7) {
    Token.assign(1, '&');
    Token += letters;
    return;
  }
  bool semicolon = false;
  if (Ch == ';') {
    semicolon = true;
    ReadCharSkipComments();
  }
  // A negative code means an unknown name. Its letters are kept in their original case.
  int code = LookupEntity(letters);
  if (code >= 0) {
    Token.assign(1, char(code));
  } else {
    Token.assign(1, '&');
    Token += letters;
    if (semicolon) Token += ';';
  }
}

void THtmlScanner::ScanTextRun() {
  // A run is capped at MaxRunLength; the rest comes back as the next symbol.
  while (int(Token.size()) < MaxRunLength) {
    char c = Ch;
    // '>' also ends a run, so ScanSymbol gives it as a single-character symbol.
    if ((U(c) < 32 && c != CrChar) || c == '&' || c == '<' || c == '>') break;
    if (Preformatted) {
      Token += c;
      ReadCharSkipComments();
    } else if (c == ' ' || c == CrChar) {
      Token += ' ';
      // Outside preformatted text, any stretch of blanks and line ends becomes one space.
      SkipBlanks();
    } else {
      Token += c;
      ReadCharSkipComments();
    }
  }
  if (!Token.empty()) Sy = TextSym;
}

// Used inside a text area, where the only markup is its end tag. Line ends come back as EolSym.
void THtmlScanner::ScanTextAreaSymbol() {
  Token.clear();
  if (Ch == EofChar) {
    Sy = EofSym;
  } else if (Ch == CrChar) {
    Sy = EolSym;
    ReadCharSkipComments();
  } else if (Ch == '<') {
    Token.assign(1, '<');
    ReadCharSkipComments();
    // The probe stops at the end of the source too, and never outgrows the text buffer.
    while (Ch != ' ' && Ch != kTab && Ch != CrChar && Ch != '>' && Ch != EofChar &&
           int(Token.size()) < MaxTokenLength) {
      Token += Ch;
      ReadCharSkipComments();
    }
    AnsiString upper;
    for (char c : Token) upper += UpCase(c);
    // Either way the probed text stays in Token, and the tag's '>' is left in Ch.
    Sy = upper == "</TEXTAREA" ? TextAreaEndTag : UnknownTagSym;
  } else {
    // Text runs up to a line end or '<', within MaxRunLength.
    while (Ch != CrChar && Ch != EofChar && Ch != '<' && int(Token.size()) < MaxRunLength) {
      Token += Ch;
      ReadCharSkipComments();
    }
    Sy = TextSym;
  }
}

}  // namespace vx
