// The names of a save's temporary files, one rule for both platforms (and the edit
// control's DLL, so it uses nothing of the library but strings).
#pragma once

#include <cstdint>

#include "framework/core/Object.h"

namespace vx {

// The temporaries of one target: in its folder, "~vx" and eight hex digits made from its
// full name (the same for every save of it, so a save finds what an interrupted one
// left), then four hex digits of their own and ".tmp".
class TTemporaryNames {
 public:
  // fullName as the platform compares names (upper case on Windows); folder with its
  // trailing separator.
  TTemporaryNames(const AnsiString& folder, const AnsiString& fullName);
  const AnsiString& Folder() const { return folder_; }
  // The serial's own name (its low 16 bits count).
  AnsiString Name(uint32_t serial) const;
  // Whether a name in the folder (no folder part) is one of the target's temporaries.
  bool IsOne(const AnsiString& leaf, bool ignoreCase) const;

 private:
  AnsiString folder_, stem_;
};

// Sixteen hex digits that stand for a name (two hashes of it), for system objects named
// after a file, whose names have a length limit that a path may pass.
AnsiString NameKey(const AnsiString& name);

}  // namespace vx
