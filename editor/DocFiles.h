// File-name rules of VornixPro's documents.
#pragma once

#include "framework/core/Object.h"

namespace vx {

// The folder of the running program, with its trailing separator (tests may point it
// elsewhere to stand for an installation).
AnsiString ProgramFolder();
void SetProgramFolder(const AnsiString& folder);

// True when the name's extension is one of the filter's: ".HTM" matches "*.htm" but not
// "*.html", and a name without an extension matches nothing.
bool IsDocumentFile(const AnsiString& fileName, const AnsiString& docFilter);

// "UTF-16" or "UTF-32" when the file begins with that encoding's byte-order mark, else
// empty (also when the file cannot be read).
AnsiString WideTextKind(const AnsiString& fileName);

// One file under two spellings: full paths compared without regard to case, and for
// files that exist the files themselves (short folder names, links).
bool SameFileName(const AnsiString& a, const AnsiString& b);
// The full name with every part in its long form, as the file's folder lists it; the full
// name as given when the file cannot be found.
AnsiString LongFileName(const AnsiString& name);

// Copies name to name with ".Bak" in place of its extension, replacing an older copy
// only once the new one is complete; failures are ignored. The original stays, so a
// failed save still finds it.
void MakeBackupFile(const AnsiString& fileName);

}  // namespace vx
