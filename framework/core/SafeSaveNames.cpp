/*
 * Builds and recognises the names of a save's temporary files from hashes of the target's name.
 * The constructor fixes one stem per target, Name adds a serial to it, IsOne checks a found leaf
 * against that stem, and NameKey hashes a name twice into a short key.
 */
#include "framework/core/SafeSaveNames.h"

#include <cctype>
#include <cstdio>

namespace vx {

namespace {

// A 32-bit FNV-1a hash over the bytes; the unsigned arithmetic wraps, so overflow is defined.
uint32_t Hash(const AnsiString& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

AnsiString Hex(uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*lX", digits, static_cast<unsigned long>(v));
  return buf;
}

bool SameText(const AnsiString& a, const AnsiString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

TTemporaryNames::TTemporaryNames(const AnsiString& folder, const AnsiString& fullName)
    : folder_(folder), stem_("~vx" + Hex(Hash(fullName), 8)) {}

// The mask keeps the serial to four digits: serial 0x12345 gives "2345".
AnsiString TTemporaryNames::Name(uint32_t serial) const { return folder_ + stem_ + Hex(serial & 0xFFFF, 4) + ".tmp"; }

bool TTemporaryNames::IsOne(const AnsiString& leaf, bool ignoreCase) const {
  // The stem is 11 characters ("~vx" plus 8 digits), so only 19-character leaves can match: four
  // hex digits, then ".tmp".
  if (leaf.size() != stem_.size() + 8) return false;
  const AnsiString stem = leaf.substr(0, stem_.size()), end = leaf.substr(leaf.size() - 4);
  if (!(ignoreCase ? SameText(stem, stem_) && SameText(end, ".tmp") : stem == stem_ && end == ".tmp")) return false;
  for (size_t i = stem_.size(); i < stem_.size() + 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(leaf[i]))) return false;
  return true;
}

AnsiString NameKey(const AnsiString& name) { return Hex(Hash(name), 8) + Hex(Hash(name + "\x01"), 8); }

}  // namespace vx
