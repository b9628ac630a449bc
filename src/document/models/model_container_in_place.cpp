// A package written directly into a new design file, saved where it stands: its record is
// written again over itself, pointing at the lines the direct writing left behind it.
#include "error_numbers.h"
#include "model_container_p.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::models {

HRESULT CImageModelContainer::GetInPlaceRecord(unsigned long long* u_pullStart, unsigned long long* u_pullEnd) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pullStart);
  VEYRA_REQUIRE_OUT(u_pullEnd);
  *u_pullStart = *u_pullEnd = 0;
  std::lock_guard g(*s_.lock);
  if (!s_.writeDirectly || !directPlaced_ || s_.directOpen || directRecordEnd_ == 0) return S_OK;
  if (s_.mainID != kContainerMainID || GetMainID() != kContainerMainID) return S_OK;
  for (std::size_t i = 0; i < models_.size(); ++i) {
    if (s_.props[i].boTemporary) return S_OK;
    if (models_[i] && !models_[i]->LinesLieInPlace(directDataStart_, s_.directEnd)) return S_OK;
  }
  // The length as a save outside the whole design's would write it: the record points at
  // the data in place.
  const std::uint64_t bytes = GetSavedBytes();
  if (!savingInPlace_ || bytes != directRecordBytes_) return S_OK;
  *u_pullStart = directStart_;
  *u_pullEnd = directRecordEnd_;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainer::SaveInPlace() {
  VEYRA_COM_TRY
  std::lock_guard g(*s_.lock);
  CBinFileArchiver* a = s_.design;
  VEYRA_REQUIRE_IN(a);
  if (GetSavedBytes() != directRecordBytes_ || !savingInPlace_)
    VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed,
                     QStringLiteral("the package no longer fits where it was written"));
  a->Seek(static_cast<std::int64_t>(directStart_), 0);
  SaveTag(a);
  SaveAsTagObj(a);
  if (a->GetPosition() != directRecordEnd_)
    VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed, QStringLiteral("the package record changed its length"));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::models
