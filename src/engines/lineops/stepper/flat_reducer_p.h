#pragma once
// The flat reducer component: separations of flat colour lines into 8- or 12-bit
// density lines (either form), through a colour cache that reducers of one job share.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/flat_reducer.h"

namespace veyra::lineops::stepper {

class CFlatReducer : public lineops::EngineComponent<CFlatReducer> {
 public:
  // Callers keep one thread per reducer; the shared cache guards itself.
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
