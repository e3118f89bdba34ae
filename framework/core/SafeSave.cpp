#include "framework/core/SafeSave.h"

#include <memory>

#include "framework/core/Exceptions.h"
#include "framework/core/SafeSavePlatform.h"

namespace vx {

namespace {

// A refusal says the system's reason after the name.
EFCreateError Refused(const AnsiString& fileName) {
  return EFCreateError("Cannot create file " + fileName + SaveErrorReason(LastSaveError()));
}

}  // namespace

TPendingSave::TPendingSave(const AnsiString& fileName, const std::function<void(TStream&)>& write)
    : fileName_(fileName), files_(std::make_unique<TSaveFiles>()) {
  // Until the replace succeeds, the temporary file goes whatever happens.
  if (!files_->Prepare(fileName)) throw Refused(fileName);
  std::unique_ptr<TFileStream> f;
  try {
    f = std::make_unique<TFileStream>(files_->Temporary(), fmCreate | fmShareExclusive);
  } catch (const EFCreateError&) {
    throw Refused(fileName);
  }
  // Errors name the user's file, never the temporary one.
  f->SetMessageName(fileName);
  write(*f);
  f->FlushBuffers();
}

TPendingSave::~TPendingSave() = default;

void TPendingSave::Commit() {
  if (!files_->Replace()) throw Refused(fileName_);
}

void SaveFileSafely(const AnsiString& fileName, const std::function<void(TStream&)>& write) {
  TPendingSave(fileName, write).Commit();
}

}  // namespace vx
