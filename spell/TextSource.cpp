/*
 * Fills a text buffer from a source and scans it one word at a time. Positions count from 1 and
 * length_ includes the terminator, so positions 1 to length_ - 1 hold the text; NextWord moves
 * position_ and records wordStart_, wordEnd_ and lastWord_. Initialize sizes the buffer, resets it
 * and loads it, and it must run from the most derived constructor. When the text changes, Reread
 * loads it again, FollowChange carries the word and the position over the change, and BackUp
 * returns the position to the start of a word.
 */
#include "spell/TextSource.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "spell/SpellPlatform.h"
#include "spell/SpellWords.h"

namespace vx {

TAbsBuffer::~TAbsBuffer() = default;

void TAbsBuffer::Initialize() {
  // The default capacity of 28671 plus 4096 spare gives 32767 zeroed bytes.
  buffer_.assign(static_cast<size_t>(GetCapacity()) + 4096, '\0');
  Reset();
  Load();
}

void TAbsBuffer::Reset() {
  length_ = 0;
  position_ = 1;
}

char* TAbsBuffer::Reserve(int n) {
  // Growing keeps the existing bytes but may move them, so callers use the returned pointer and
  // not an older one.
  if (static_cast<size_t>(n) + 1 > buffer_.size()) buffer_.resize(static_cast<size_t>(n) + 1 + 4096);
  return buffer_.data();
}

bool TAbsBuffer::WordStillThere() const {
  int n = wordEnd_ - wordStart_;
  // wordEnd_ is one past the word's last position and may equal length_, the terminator's
  // position: for "ab", length_ is 3 and the word runs from 1 to 3.
  if (n <= 0 || wordStart_ < 1 || wordEnd_ > length_) return false;
  return std::memcmp(buffer_.data() + wordStart_ - 1, lastWord_.data(), static_cast<size_t>(n)) == 0 &&
         static_cast<int>(lastWord_.size()) == n;
}

bool TAbsBuffer::FollowChange(const std::string& old, bool sameStart) {
  const std::string now = Read();
  // Both scans stay within the shorter text, and the tail scan stops before the common head, so
  // the two never overlap.
  const size_t shorter = std::min(old.size(), now.size());
  size_t head = 0, tail = 0;
  if (sameStart)
    while (head < shorter && old[head] == now[head]) ++head;
  while (tail < shorter - head && old[old.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  // Positions count from 1: the character at index i is position i + 1.
  const int kept = static_cast<int>(head) + 1, moved = static_cast<int>(old.size() - tail) + 1;
  const int shift = static_cast<int>(now.size()) - static_cast<int>(old.size());
  // Example: old "the cat sat", new "the dog sat" give head 4, tail 4, kept 5, moved 8 and shift
  // 0. Position 9, the s of "sat", stays 9; position 6, inside the change, goes to 5.
  auto carry = [&](int pos) { return pos <= kept ? pos : pos >= moved ? pos + shift : kept; };
  // The word counts as kept only when it lies wholly outside the change. The word "cat" (5 to 8)
  // in the example above neither ends by 5 nor starts at 8 or later, so it is not kept.
  bool word = wordEnd_ > wordStart_ && (wordEnd_ <= kept || wordStart_ >= moved);
  if (word) {
    wordStart_ = carry(wordStart_);
    wordEnd_ = carry(wordEnd_);
  }
  // What the person wrote over the word is read anew.
  position_ = word ? carry(position_) : std::min(carry(position_), kept);
  return word;
}

bool TAbsBuffer::Reread() {
  // Read before Load, which overwrites the buffer.
  const std::string old = Read();
  Load();
  bool kept = FollowChange(old, true);
  // Backing up after the carry puts the position at the start of the word it lands in, so that
  // word is scanned whole again.
  BackUp();
  return kept;
}

AnsiString TAbsBuffer::WrittenWord() const {
  // written_ is used when a source kept it. The range is checked against the chosen text, and the
  // result is empty when it does not fit.
  const std::vector<char>& text = written_.empty() ? buffer_ : written_;
  if (wordStart_ < 1 || wordEnd_ <= wordStart_ || static_cast<size_t>(wordEnd_ - 1) > text.size()) return "";
  return AnsiString(text.data() + wordStart_ - 1, static_cast<size_t>(wordEnd_ - wordStart_));
}

// Steps back while the character at the position is a word character, stopping at 1; At gives 0
// outside the text.
void TAbsBuffer::BackUp() {
  while (IsWordChar(At(position_)) && position_ > 1) --position_;
}

void TAbsBuffer::WordCount(int& count, int& distinct, const std::function<bool(int, int)>& progress) {
  // Starts again from position 1 and reloads, so the count covers the whole current text, whatever
  // was scanned before.
  Reset();
  count = 0;
  distinct = 0;
  // Upper-cased words compare exactly, so a hash set finds repeats without a list scan.
  std::unordered_set<AnsiString> seen;
  Load();
  AnsiString word;
  do {
    word = UpperCase(NextWord());
    if (word.empty()) word = UpperCase(NextWord());
    if (!word.empty()) {
      ++count;
      seen.insert(word);
    }
    // A false from progress abandons the count, and both figures come out 0.
    if (progress && !progress(count, static_cast<int>(seen.size()))) {
      count = 0;
      seen.clear();
      break;
    }
  } while (!word.empty());
  distinct = static_cast<int>(seen.size());
}

// ---- TPCharBuffer ---------------------------------------------------------------------

TPCharBuffer::TPCharBuffer(const char* text) : TAbsBuffer(nullptr), text_(text) { Initialize(); }

void TPCharBuffer::Load() {
  // A null text loads as empty.
  int n = text_ ? static_cast<int>(std::strlen(text_)) : 0;
  char* b = Reserve(n);
  if (n) std::memcpy(b, text_, static_cast<size_t>(n));
  b[n] = 0;
  // The terminator counts: "ab" gives length_ 3, with the text at positions 1 and 2.
  length_ = n + 1;
}

void TPCharBuffer::ReplaceWord(const AnsiString&) { Load(); }

AnsiString TPCharBuffer::NextWord() {
  for (;;) {
    // Start and end coincide until a word is found, so at the end of the text the word range is
    // empty.
    wordStart_ = wordEnd_ = position_;
    allDigits_ = true;
    bool inMarkup = false;
    // Markup is only recognised while seeking: "<" and ">" are not word characters.
    while (position_ < length_) {
      unsigned char ch = At(position_);
      if (IsWordChar(ch) && !inMarkup) break;
      // With skipMarkup_, everything from a < to the next > is passed over, word characters
      // included.
      if (skipMarkup_) {
        if (inMarkup) {
          if (ch == '>') inMarkup = false;
        } else if (ch == '<') {
          inMarkup = true;
        }
      }
      ++position_;
    }
    if (position_ >= length_) return "";
    wordStart_ = position_;
    AnsiString word;
    bool tooLong = false;
    while (position_ < length_ && IsWordChar(At(position_))) {
      unsigned char ch = At(position_);
      word.push_back(static_cast<char>(ch));
      ++position_;
      wordEnd_ = position_;
      if (allDigits_ && !IsDigitChar(ch)) allDigits_ = false;
      // A run that reaches kMaxWordLength stops here, its last word character being the one just
      // added.
      if (wordEnd_ - wordStart_ == kMaxWordLength) {
        tooLong = true;
        break;
      }
    }
    if (!tooLong) {
      // lastWord_ changes only for words that are handed out.
      lastWord_ = word;
      return word;
    }
    // Not a word anyone can check: it is announced and passed over, and the scan goes on,
    // so the rest of the text is still checked.
    SpellMessage("Aborting spell check (Invalid word): \r" + OemToAnsiWord(word), smError);
    // The rest of the run is skipped as well, so it does not come back as a further word.
    ++longWords_;
    while (position_ < length_ && IsWordChar(At(position_))) ++position_;
  }
}

}  // namespace vx
