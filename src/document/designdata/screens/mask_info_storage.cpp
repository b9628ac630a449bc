// The stored form of the mask information header: its body, then its masks as tags of
// their own, chained by absolute positions; and the older release's copy of both.
#include <map>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/mask_info_header.h"
#include "document/models/copy_3_00.h"
#include "framework/interfaces/image_model_container.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::designdata {

namespace {

constexpr std::uint64_t kWideBodyBytes = 12;
constexpr std::uint64_t kNarrowBodyBytes = 8;
// Version 100 bodies end before the current ordinary mask.
constexpr std::uint64_t kCurrentMaskBytes = 2;
constexpr unsigned kHead3_00Bytes = 14;

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};

}  // namespace

std::uint64_t CMaskInfoHeader::GetSavedBytes() {
  SetLength(wideForm() ? kWideBodyBytes : kNarrowBodyBytes);
  return GetLength();
}

std::uint64_t CMaskInfoHeader::GetDeepSavedBytes() {
  return GetSavedBytes() + std::uint64_t(n_) * (CMaskInfoRecord::kBodyBytes + GetTagLength());
}

// A header in the 32-bit form has no copy for the older release: the frame writes none.
std::uint64_t CMaskInfoHeader::GetSavedBytes_3_00() {
  if (!wideForm()) return 0;
  prepare3_00();
  return kBody3_00Bytes;
}

std::uint64_t CMaskInfoHeader::GetDeepSavedBytes_3_00() {
  const std::uint64_t body = GetSavedBytes_3_00();
  if (!body) return 0;
  return body + std::uint64_t(n3_00_) * (CMaskInfoRecord::kBodyBytes + kHead3_00Bytes);
}

// --- writing ---

void CMaskInfoHeader::SaveAsTagObj(CBinFileArchiver* a) {
  const bool wide = wideForm();
  firstOffset_ = (wide ? kWideBodyBytes : kNarrowBodyBytes) + a->GetPosition();
  a->SaveValue(n_);
  if (wide) {
    a->SaveValue(static_cast<unsigned long long>(firstOffset_));
  } else {
    if (firstOffset_ > 0xFFFFFFFFull) VEYRA_THROW(tagfile::err::ValueOutOfField);
    a->SaveValue(static_cast<std::uint32_t>(firstOffset_));
  }
  a->SaveValue(currentOrdinary_);
}

void CMaskInfoHeader::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  firstOffset_ = kBody3_00Bytes + a->GetPosition();
  a->SaveValue(n3_00_);
  a->SaveValue(static_cast<unsigned long long>(firstOffset_));
  a->SaveValue(currentOrdinary3_00_);
}

HRESULT CMaskInfoHeader::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  // Every mask takes the header's length form, so the head lengths counted are those written.
  for (unsigned short i = 0; i < n_; ++i) mask(i).UpdateMainID(wideForm() ? 1 : 0);
  if (v == VersionToSave_3_00) {
    if (!SaveTag_3_00(a)) return S_OK;
    SaveAsTagObj_3_00(a);
  } else {
    SaveTagObj(a, v);
  }
  saveMasks(a, v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskInfoHeader::SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  a->Seek(static_cast<std::int64_t>(position), 0, true);
  VEYRA_CHECK(SaveTagObj_COM(a, v), static_cast<IMaskInfoHeader*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Writing brings the display order back to the list order.
void CMaskInfoHeader::saveMasks(CBinFileArchiver* a, _EVersionToSave v) {
  if (v != VersionToSave_3_00) {
    for (unsigned short i = 0; i < n_; ++i) {
      CMaskInfoRecord& m = mask(i);
      m.nextOffset = i + 1 == n_ ? 0 : a->GetPosition() + GetTagLength() + CMaskInfoRecord::kBodyBytes;
      m.maskNr = m.sequenceNr = i;
      m.SaveTagObj(a, VersionToSave_Current);
    }
    return;
  }
  unsigned short j = 0;
  for (unsigned short i = 0; i < n_; ++i) {
    if (!writtenIn3_00(i)) continue;
    CMaskInfoRecord& m = mask(i);
    const bool last = j + 1 == n3_00_;
    m.nextOffset = last ? 0 : a->GetPosition() + kHead3_00Bytes + CMaskInfoRecord::kBodyBytes;
    m.maskNr300 = m.sequenceNr300 = j++;
    m.SaveTagObj(a, VersionToSave_3_00);
  }
}

// --- the older release's copy ---

bool CMaskInfoHeader::packageVirtual(unsigned short package) {
  VEYRA_REQUIRE_IN(design_.Get());
  char isVirtual = 0;
  VEYRA_CHECK(design_->IsPackageVirtual(package, &isVirtual), design_.Get());
  return isVirtual != 0;
}

// Alpha masks of virtual packages and ordinary masks other than the current one are left out.
bool CMaskInfoHeader::writtenIn3_00(unsigned short nr) {
  const short package = mask(nr).packageNr;
  if (package == 0 || nr == static_cast<unsigned short>(currentOrdinary_)) return true;
  return package > 0 && !packageVirtual(static_cast<unsigned short>(package));
}

void CMaskInfoHeader::prepare3_00() {
  VEYRA_REQUIRE_IN(design_.Get());
  std::vector<bool> written(n_);
  n3_00_ = 0;
  for (unsigned short i = 0; i < n_; ++i)
    if ((written[i] = writtenIn3_00(i))) ++n3_00_;
  currentOrdinary3_00_ = currentOrdinary_;
  for (unsigned short i = 0; currentOrdinary_ >= 0 && i < currentOrdinary_ && i < n_; ++i)
    if (!written[i]) --currentOrdinary3_00_;

  unsigned short packages = 0;
  VEYRA_CHECK(design_->GetNrOfPackages(&packages), design_.Get());
  std::vector<bool> virtualPackage(packages);
  for (unsigned short p = 0; p < packages; ++p) virtualPackage[p] = packageVirtual(p);
  for (unsigned short i = 0; i < n_; ++i) {
    CMaskInfoRecord& m = mask(i);
    m.modelPosition300 = modelPosition3_00(m);
    // Every virtual package below the mask's package is left out, and so no longer counted.
    short below = 0;
    for (unsigned short p = 0; m.packageNr > 0 && p < packages && p < m.packageNr; ++p)
      if (virtualPackage[p]) ++below;
    m.packageNr300 = static_cast<short>(m.packageNr - below);
  }
}

// The position among the models the older release holds, counted as the container's copy
// holds them: virtual, deleted and temporary models and ordinary masks in front of it are
// not there, but the stand-ins for virtual screens of package 0 are.
short CMaskInfoHeader::modelPosition3_00(const CMaskInfoRecord& m) {
  const short k = m.modelPosition;
  if (k <= 0) return k;
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design_->GetImageModelContainer(m.modelPackage(), container.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(container.Get());
  unsigned short count = 0;
  _ModelProperties* raw = nullptr;
  VEYRA_CHECK(container->GetModelsProperties(&count, &raw), container.Get());
  const std::unique_ptr<_ModelProperties, TaskMemFree> properties(raw);
  short absent = 0;
  for (unsigned short i = 0; i < k && i < count && properties; ++i) {
    const _ModelProperties& p = properties.get()[i];
    if (veyra::models::keptIn3_00(p)) continue;
    if (m.modelPackage() == 0 && veyra::models::standsIn3_00(design_.Get(), i, p)) continue;
    ++absent;
  }
  return static_cast<short>(k - absent);
}

// --- reading ---

void CMaskInfoHeader::LoadAsTagObj(CBinFileArchiver* a) {
  const bool wide = wideForm();
  const std::uint64_t bodyStart = a->GetPosition();
  const std::uint64_t needed =
      (wide ? kWideBodyBytes : kNarrowBodyBytes) - (GetVersion() >= 101 ? 0 : kCurrentMaskBytes);
  if (GetLength() < needed) VEYRA_THROW(err::CountBeyondRecord);
  unsigned short stored = 0;
  a->LoadValue(stored);
  std::uint64_t first = 0;
  if (wide) {
    unsigned long long offset = 0;  // 8-byte field
    a->LoadValue(offset);
    first = offset;
  } else {
    std::uint32_t offset = 0;
    a->LoadValue(offset);
    first = offset;
  }
  if (GetVersion() >= 101) a->LoadValue(currentOrdinary_);
  loadMasks(a, stored, first, bodyStart + GetLength());
  if (GetVersion() < 101) {
    for (unsigned short i = 0; i < n_; ++i)
      if (mask(i).isOrdinary()) currentOrdinary_ = static_cast<short>(i);
  }
  SetVersion(kVersion);
}

// The chain must run forward: each mask lies behind the header's body and behind the mask
// before it, so that neither a backward offset nor a cycle can read a record twice.
void CMaskInfoHeader::loadMasks(CBinFileArchiver* a, unsigned short stored, std::uint64_t first,
                                std::uint64_t bodyEnd) {
  masks_.clear();
  n_ = 0;
  firstOffset_ = first;
  const unsigned head = GetTagLength();
  const std::uint64_t fileLength = a->GetLength();
  std::uint64_t at = first;
  std::uint64_t earliest = bodyEnd;
  for (unsigned short i = 0; i < stored; ++i) {
    if (i == kMaxMasks) VEYRA_THROW(err::TooManyMasks);
    if (at < earliest) VEYRA_THROW(tagfile::err::OtherTagAtPosition);
    if (at > fileLength || fileLength - at < head) VEYRA_THROW(tagfile::err::TagBeyondFile);
    auto m = std::make_unique<CMaskInfoRecord>(i, -1);
    m->UpdateMainID(wideForm() ? 1 : 0);
    m->LoadTagObjFrom(a, at);
    earliest = at + head + m->GetLength();
    at = m->nextOffset;
    masks_.push_back(std::move(m));
    ++n_;
    if (at == 0) break;
  }
  if (stored != n_) VEYRA_LOG(LogLevel::Warning, QStringLiteral("Error: Uncorrect number of Masks !"));
}

}  // namespace veyra::designdata
