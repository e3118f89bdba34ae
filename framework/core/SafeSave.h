// Saving a data file without ever destroying the previous one.
#pragma once

#include <functional>
#include <memory>

#include "framework/core/Object.h"
#include "framework/core/Streams.h"

namespace vx {

// Writes through `write` into a temporary file in the same folder, flushes it to the disk
// and only then puts it in place of fileName in one rename (TSaveFiles), so that the name
// holds the whole old file or the whole new one at every moment. Any failure removes the
// temporary file, leaves a previous fileName as it was and throws: EFCreateError "Cannot
// create file %s" (with fileName, and the system's reason where it gives one: ": the
// file is open in another program", ": another program created the file meanwhile" for
// a file that came to a new name while the save ran, which stays) when the temporary file
// cannot be made or cannot replace the file, EWriteError "Stream write error -
// <fileName>" (": the disk is full" added when the system says so) when writing or
// flushing fails, or whatever `write` throws. The one exception to "as it was" is the
// Windows replace that loses the old file and cannot rename the new one: the temporary
// then stays, and the reason says so (TSaveFiles::Kept).
void SaveFileSafely(const AnsiString& fileName, const std::function<void(TStream&)>& write);

class TSaveFiles;

// SaveFileSafely in two steps, for a file that must change only if something else goes
// through first: the constructor writes the new file aside, Commit puts it in place; one
// never committed is removed with the object and the file stays as it was. Each step
// throws what SaveFileSafely throws at that point.
class TPendingSave {
 public:
  TPendingSave(const AnsiString& fileName, const std::function<void(TStream&)>& write);
  ~TPendingSave();
  TPendingSave(const TPendingSave&) = delete;
  TPendingSave& operator=(const TPendingSave&) = delete;
  void Commit();

 private:
  AnsiString fileName_;
  std::unique_ptr<TSaveFiles> files_;
};

}  // namespace vx
