/*
 * Keeps a growing list of coordinate pairs and lends out the first one that has no holder besides
 * the list itself. The pairs' own reference counts serve as the in-use mark, so a borrower gives a
 * pair back by releasing it.
 */
#include "coord_pool_p.h"

#include "platform/class_table.h"

namespace veyra::coordinates {

namespace {
constexpr std::size_t kGrowth = 10;
}

CCoordPool::CCoordPool() { grow(); }

void CCoordPool::grow() {
  // The new pairs join the pool only once all of them exist, so every entry holds a pair.
  std::vector<ComPtr<ICoordPair>> fresh;
  fresh.reserve(kGrowth);
  for (std::size_t i = 0; i < kGrowth; ++i) {
    HRESULT hr = S_OK;
    fresh.push_back(createInstance<ICoordPair>(CLSID_CoordPair, &hr));
    if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  }
  pairs_.insert(pairs_.end(), fresh.begin(), fresh.end());
}

HRESULT CCoordPool::GetCoordPair(const char*, ICoordPair** u_ppCoordPair) {
  VEYRA_COM_TRY
  for (const ComPtr<ICoordPair>& p : pairs_) {
    // Release returns the count that remains; 1 means that only the pool's own reference is left.
    p->AddRef();
    if (p->Release() == 1) {
      if (u_ppCoordPair) p.CopyTo(u_ppCoordPair);
      return S_OK;
    }
  }
  const std::size_t first = pairs_.size();
  grow();
  if (u_ppCoordPair) pairs_[first].CopyTo(u_ppCoordPair);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::coordinates

using veyra::coordinates::CCoordPool;
VEYRA_REGISTER_CLASS(CCoordPool, "{8750F1C2-6D2E-11D4-828C-00508B03223A}", "Plotmark.CoordPool.1", "Plotmark.CoordPool",
                     "")
