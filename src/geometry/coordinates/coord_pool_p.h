#pragma once
// Hands out coordinate pairs that nobody else holds, creating more ten at a time.
#include <vector>

#include "framework/interfaces/coord.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::coordinates {

class CCoordPool : public ComObject<CCoordPool, ICoordPool, CQVErrorImpl> {
 public:
  CCoordPool();
  HRESULT GetCoordPair(const char* u_szLockName, ICoordPair** u_ppCoordPair) override;

 private:
  void grow();  // ten new pairs behind the existing ones
  std::vector<ComPtr<ICoordPair>> pairs_;
};

}  // namespace veyra::coordinates
