// The packages of a design written directly into its new file, saved where they stand: the
// header's record and every container's are written again over themselves, once each of
// them is known to keep its place and length.
#include <vector>

#include "container_header_p.h"
#include "error_numbers.h"
#include "peer_query_p.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::models {

namespace {
ComPtr<IDirectFileSave> inPlaceOf(IUnknown* c) {
  ComPtr<IDirectFileSave> d;
  if (c) queryInterface(c, d.ReleaseAndGetAddressOf());
  return d;
}
}  // namespace

// The packages follow the header's record one after another, as the direct writing left
// them; any gap, overlap or package that cannot stay makes the whole structure move.
HRESULT CImageModelContainerHeader::GetInPlaceRecord(unsigned long long* u_pullStart, unsigned long long* u_pullEnd) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pullStart);
  VEYRA_REQUIRE_OUT(u_pullEnd);
  *u_pullStart = *u_pullEnd = 0;
  if (!writeDirectly_ || !directEnded_) return S_OK;
  const unsigned short N = count();
  if (containers_.size() < N) return S_OK;
  std::uint64_t expected = directPosition_ + GetTagLength() + GetDeepSavedBytes();
  for (unsigned short i = 0; i < N; ++i) {
    const ComPtr<IDirectFileSave> c = inPlaceOf(container(i));
    if (!c) return S_OK;
    unsigned long long start = 0, end = 0;
    VEYRA_CHECK(c->GetInPlaceRecord(&start, &end), c.Get());
    if (end == 0 || start != expected) return S_OK;
    expected = end;
  }
  *u_pullStart = directPosition_;
  *u_pullEnd = expected;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::SaveInPlace() {
  VEYRA_COM_TRY
  CBinFileArchiver* a = nullptr;
  VEYRA_CHECK(pattern_->GetArchiver(&a), pattern_.Get());
  VEYRA_REQUIRE_IN(a);
  const unsigned short N = count();
  std::vector<ComPtr<IDirectFileSave>> packages;
  for (unsigned short i = 0; i < N; ++i) {
    packages.push_back(inPlaceOf(container(i)));
    if (!packages.back()) VEYRA_THROW(CVeyraException::NullPointer);
  }
  HeaderFreeze freeze(budget_);
  a->Seek(static_cast<std::int64_t>(directPosition_), 0);
  SaveTagObj(a, VersionToSave_Current);
  writeNested(a, false);
  for (const ComPtr<IDirectFileSave>& p : packages) VEYRA_CHECK(p->SaveInPlace(), p.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::models
