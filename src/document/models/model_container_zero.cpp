// Package zero as the parking place of a removed package's models, and the bracket of a
// package written directly into the design file.
#include <vector>

#include "error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "model_container_p.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"

namespace veyra::models {

namespace {
// The counter a model type parked in package zero adds to: 0 screens, 1 masks, 2 pictures,
// -1 none (ordinary masks count nowhere there).
int parkedCounter(int type) {
  switch (type) {
    case ModelType_Screen:
    case ModelType_EditProtectionMask: return 0;
    case ModelType_Picture:
    case ModelType_PictureForChangeColor: return 2;
    case ModelType_AlphaMask:
    case ModelType_QuickMask: return 1;
    case ModelType_Mask: return -1;
    default: VEYRA_THROW(err::ModelOutOfRange);
  }
}

// The counter a parked entry added to, from the type it has in package zero (the temporary
// variants of a type count as that type; "to delete" as a screen).
int parkedEntryCounter(int type) {
  switch (type) {
    case 0:
    case 4:
    case 8:
    case 10: return 0;
    case 3:
    case 7:
    case 9: return 1;
    case 2:
    case 6:
    case 11: return 2;
    default: return -1;
  }
}

// The type a parked model takes back and the counter it adds to (0 screens, 1 masks,
// 2 pictures); whether it stays temporary is decided by the caller.
int restoredCounter(int type) {
  switch (type) {
    case 0:
    case 4:
    case 10: return 0;
    case 1:
    case 3:
    case 5:
    case 7: return 1;
    case 2:
    case 6: return 2;
    default: VEYRA_THROW(err::ModelOutOfRange);
  }
}
}  // namespace

ComPtr<IImageModelContainer> CImageModelContainer::packageZero() const {
  VEYRA_REQUIRE_IN(s_.pattern);
  ComPtr<IImageModelContainer> zero;
  VEYRA_CHECK(s_.pattern->GetImageModelContainer(0, zero.ReleaseAndGetAddressOf()), s_.pattern);
  if (!zero) VEYRA_THROW(err::PackageOutOfRange);
  return zero;
}

void CImageModelContainer::TransferModelsToPackageZero() {
  std::lock_guard g(*s_.lock);
  const ComPtr<IImageModelContainer> zero = packageZero();
  if (zero.Get() == static_cast<IImageModelContainer*>(this)) VEYRA_THROW(err::PackageOutOfRange);
  // Changed lines go to the temporary file first: the parked model keeps them there.
  for (std::size_t i = 0; i < models_.size(); ++i) {
    _ModelProperties& p = s_.props[i];
    if (!models_[i] || !p.boNonDeleted) continue;
    if (p.boLoaded) {
      models_[i]->SaveModel();
      models_[i]->FreeLineMemory();
    }
    p.boNonDeleted = 0;
  }
  // One by one, so that a refused model stays here and nothing is lost.
  std::size_t moved = 0;
  for (; moved < models_.size(); ++moved) {
    zero->AddModelPointerToPackageZero(models_[moved].get(), s_.props[moved], lineTableOffsets_[moved]);
    (void)models_[moved].release();
  }
  models_.clear();
  s_.props.clear();
  lineTableOffsets_.clear();
  screens_ = masks_ = pictures_ = 0;
}

void CImageModelContainer::AddModelPointerToPackageZero(IImageModelExt* model, _ModelProperties props,
                                                        std::uint64_t lineTableOffset) {
  if (s_.package != 0) VEYRA_THROW(err::PackageOutOfRange);
  std::lock_guard g(*s_.lock);  // the design's lock: the caller holds it already
  const int type = props.usModelType;
  const int counter = parkedCounter(type);
  const auto index = static_cast<unsigned short>(s_.props.size());
  _ModelProperties e = props;
  e.usModelPosition = index;
  if (props.boTemporary) e.usModelType = static_cast<unsigned short>(type <= 3 ? type + 4 : ModelType_ToDelete);
  e.boTemporary = 1;
  s_.props.push_back(e);
  lineTableOffsets_.push_back(lineTableOffset);
  auto* m = static_cast<CImageModelBase*>(model);
  models_.emplace_back(m);
  if (m) {
    m->SetOwnerState(s_);
    m->SetModelIndex(index);
  }
  if (counter == 0)
    ++screens_;
  else if (counter == 1)
    ++masks_;
  else if (counter == 2)
    ++pictures_;
}

void CImageModelContainer::RemoveModelPointersFromPackageZero(unsigned short first, unsigned short count,
                                                              IImageModelExt** models, _ModelProperties* props,
                                                              std::uint64_t* offsets) {
  if (s_.package != 0) VEYRA_THROW(err::PackageOutOfRange);
  std::lock_guard g(*s_.lock);
  if (count == 0) return;
  VEYRA_REQUIRE_OUT(models);
  VEYRA_REQUIRE_OUT(props);
  VEYRA_REQUIRE_OUT(offsets);
  if (std::size_t{first} + count > s_.props.size()) VEYRA_THROW(err::ModelOutOfRange);
  for (unsigned short k = 0; k < count; ++k) {
    const std::size_t i = std::size_t{first} + k;
    props[k] = s_.props[i];
    offsets[k] = lineTableOffsets_[i];
    models[k] = models_[i].release();
  }
  // Emptied slots at the end go, so that package zero is as it was before the parking.
  std::size_t end = s_.props.size();
  while (end > first && !models_[end - 1] && s_.props[end - 1].boTemporary) {
    --end;
    const int counter = parkedEntryCounter(s_.props[end].usModelType);
    short* c = counter == 0 ? &screens_ : counter == 1 ? &masks_ : counter == 2 ? &pictures_ : nullptr;
    if (c && *c > 0) --*c;
  }
  s_.props.resize(end);
  lineTableOffsets_.resize(end);
  models_.resize(end);
}

void CImageModelContainer::GetModelsFromPackageZero(unsigned short count) {
  if (s_.package == 0) VEYRA_THROW(err::PackageOutOfRange);
  std::lock_guard g(*s_.lock);
  VEYRA_REQUIRE_IN(s_.header);
  const ComPtr<IImageModelContainer> zero = packageZero();
  const unsigned short begin = s_.header->GetUndoModelBegin();
  // The parked entries are checked before any model leaves package zero.
  unsigned short n = 0;
  _ModelProperties* parked = nullptr;
  VEYRA_CHECK(zero->GetModelsProperties(&n, &parked), zero.Get());
  const std::unique_ptr<_ModelProperties, void (*)(void*)> hold(parked, &CoTaskMemFree);
  if (std::size_t{begin} + count > n) VEYRA_THROW(err::ModelOutOfRange);
  for (unsigned short k = 0; k < count; ++k) (void)restoredCounter(parked[begin + k].usModelType);

  std::vector<IImageModelExt*> taken(count, nullptr);
  std::vector<_ModelProperties> props(count);
  std::vector<std::uint64_t> offsets(count, 0);
  zero->RemoveModelPointersFromPackageZero(begin, count, taken.data(), props.data(), offsets.data());
  models_.clear();
  models_.resize(count);
  s_.props.assign(props.begin(), props.end());
  lineTableOffsets_ = offsets;
  screens_ = masks_ = pictures_ = 0;
  for (unsigned short k = 0; k < count; ++k) {
    auto* m = static_cast<CImageModelBase*>(taken[k]);
    models_[k].reset(m);
    if (m) {
      m->SetOwnerState(s_);
      m->SetModelIndex(k);
    }
    _ModelProperties& e = s_.props[k];
    e.usModelPosition = k;
    const int type = e.usModelType;
    if (type <= 3)
      e.boTemporary = 0;
    else if (type <= 7)
      e.usModelType = static_cast<unsigned short>(type - 4);
    else
      e.boTemporary = 1;  // to delete
    const int counter = restoredCounter(type);
    if (counter == 0)
      ++screens_;
    else if (counter == 1)
      ++masks_;
    else
      ++pictures_;
  }
}

HRESULT CImageModelContainer::StartProcessingPackage() {
  VEYRA_COM_TRY
  std::lock_guard g(*s_.lock);
  if (!s_.writeDirectly) return S_OK;
  CBinFileArchiver* a = s_.design;
  VEYRA_REQUIRE_IN(a);
  s_.directBatch.flush(a);  // a package whose end failed: its last lines first
  directStart_ = a->GetPosition();
  directRecordEnd_ = directRecordBytes_ = 0;
  SaveTag(a);
  a->SaveValue(0ull);  // the description's place, written at the end
  directDataStart_ = a->GetPosition();
  if (!models_.empty()) firstBitmapOffset_ = directDataStart_;
  s_.directDataStart = s_.directEnd = s_.directWrittenBack = directDataStart_;
  s_.directOpen = true;
  directPlaced_ = true;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Lines that never reached the file (written before the start, or kept back by a failed
// write) are appended first, so the record never points into the temporary file.
HRESULT CImageModelContainer::EndProcessingPackage() {
  VEYRA_COM_TRY
  std::lock_guard g(*s_.lock);
  if (!s_.writeDirectly) return S_OK;
  if (!s_.directOpen)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("no package is being written directly"));
  CBinFileArchiver* a = s_.design;
  VEYRA_REQUIRE_IN(a);
  for (std::size_t i = 0; i < models_.size(); ++i)
    if (models_[i]) models_[i]->PlaceLinesInDesignFile();
  s_.directBatch.flush(a);
  a->Seek(static_cast<std::int64_t>(directStart_), 0);
  SaveTag(a);
  SaveAsTagObj(a);
  directRecordEnd_ = a->GetPosition();
  directRecordBytes_ = GetLength();
  s_.directOpen = false;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::models
