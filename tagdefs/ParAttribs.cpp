/*
 * Turns the attribute text of a tag into one value per defined attribute, and back again.
 * SplitAttributes cuts the text into fields. ParseAttributes matches each field's name in the tag
 * that LoadTag stored, sets the row of that index, and keeps unmatched fields in unknown_.
 * BuildAttributes writes the rows and then those kept fields. LoadTag has to come first: with no
 * tag, every field is kept as unknown.
 */
#include "tagdefs/ParAttribs.h"

#include "framework/core/SysUtils.h"
#include "tagdefs/tePaths.h"

namespace vx {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

// One enclosing pair of quotes off (an unclosed opening quote alone).
AnsiString Unquote(const AnsiString& v) {
  if (v.empty() || !IsQuote(v[0])) return v;
  // The closing quote must be of the opening kind, so "a' loses only its first character and stays
  // a'.
  if (v.size() >= 2 && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v.substr(1);
}

AnsiString QuoteEscaped(const AnsiString& v) {
  AnsiString r;
  r.reserve(v.size());
  for (char c : v) {
    if (c == '"')
      r += "&quot;";
    else
      r += c;
  }
  return r;
}

}  // namespace

std::vector<AnsiString> TParAttributes::SplitAttributes(const AnsiString& text) {
  std::vector<AnsiString> fields;
  AnsiString cur;
  // quote holds the open run's quote character, and is 0 outside one. valueStart is true from an
  // "=" to the value's first character. A second "=" in a field is plain text.
  char quote = 0;
  bool valueStart = false, hasEq = false;
  auto flush = [&] {
    if (!cur.empty()) fields.push_back(cur);
    cur.clear();
    valueStart = hasEq = false;
  };
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (quote) {
      cur += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (IsBlank(c)) {
      size_t j = i;
      while (j < n && IsBlank(text[j])) ++j;
      // Blanks before the "=" of a name, or after it, join the pair.
      if ((!cur.empty() && !hasEq && j < n && text[j] == '=') || valueStart) {
        // The loop's ++i then lands on the first non-blank. For example, a = "x y" b gives the
        // fields a="x y" and b.
        i = j - 1;
        continue;
      }
      flush();
      i = j - 1;
      continue;
    }
    if (c == '=' && !hasEq) {
      cur += c;
      hasEq = true;
      valueStart = true;
      continue;
    }
    // A quote opens a quoted run only where a value (or a field) begins.
    if (IsQuote(c) && (valueStart || cur.empty())) quote = c;
    cur += c;
    valueStart = false;
  }
  // An unclosed quote keeps the rest of the text in the last field.
  flush();
  return fields;
}

void TParAttributes::LoadTag(const THTMLTagDef& tag) {
  tag_ = &tag;
  rows_.clear();
  unknown_.clear();
  for (int i = 0, n = tag.Attribs().Count(); i < n; ++i) {
    TParRow r;
    r.Caption = tag.AttribAt(i)->Name();
    r.IsFlag = tag.AttribAt(i)->IsFlag();
    rows_.push_back(r);
  }
}

// Rows that the text does not name keep the values they had. For example, border and alt="" both
// set TRUE.
void TParAttributes::ParseAttributes(const AnsiString& text) {
  unknown_.clear();
  for (const AnsiString& f : SplitAttributes(text)) {
    size_t eq = f.find('=');
    AnsiString name = eq == AnsiString::npos ? f : f.substr(0, eq);
    AnsiString value = eq == AnsiString::npos ? AnsiString() : Unquote(f.substr(eq + 1));
    if (value.empty()) value = LowerCaseIf("TRUE", LowerCaseTags);
    int index = tag_ && !name.empty() ? tag_->Attribs().IndexOf(name) : -1;
    if (index >= 0 && index < static_cast<int>(rows_.size()))
      rows_[static_cast<size_t>(index)].Value = value;
    else
      unknown_.push_back(f);
  }
}

bool TParAttributes::Offered(size_t row, const AnsiString& value) const {
  const THTMLAttribDef* a = tag_ && row < static_cast<size_t>(tag_->Attribs().Count())
                                ? tag_->AttribAt(static_cast<int>(row))
                                : nullptr;
  if (!a) return false;
  if (a->IsFlag()) return SameText(value, "TRUE");
  if (a->AttrType() != atPickList) return false;
  const AnsiString& list = a->PickList();
  // Entries split at CR or at LF, so LEFT, CR, LF, RIGHT yields LEFT, an empty entry between CR
  // and LF, and RIGHT. The loop ends once at passes the list's end.
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find_first_of("\r\n", at);
    if (end == AnsiString::npos) end = list.size();
    if (SameText(list.substr(at, end - at), value)) return true;
    at = end + 1;
  }
  return false;
}

AnsiString TParAttributes::BuildAttributes() const {
  AnsiString r;
  const AnsiString trueText = LowerCaseIf("TRUE", LowerCaseTags);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const TParRow& row = rows_[i];
    // A flag is written bare only when its value is exactly the TRUE text for the option's
    // setting. Any other flag value is written as name="value".
    if (row.IsFlag && row.Value == trueText) {
      r += " " + LowerCaseIf(row.Caption, LowerCaseTags);
    } else if (!row.Value.empty()) {
      // The LowerCase option speaks for the names and the values the definitions offer; a
      // file, a colour or text that a person gave is written as given.
      AnsiString value = Offered(i, row.Value) ? LowerCaseIf(row.Value, LowerCaseTags) : row.Value;
      r += " " + LowerCaseIf(row.Caption, LowerCaseTags) + "=\"" + QuoteEscaped(value) + "\"";
    }
  }
  // Unknown fields go out exactly as they were split, never lower-cased.
  for (const AnsiString& u : unknown_) r += " " + u;
  return r;
}

}  // namespace vx
