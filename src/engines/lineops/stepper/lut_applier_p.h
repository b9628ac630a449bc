#pragma once
// The look-up-table applier components: a density line mapped in place through a table
// built from a curve, and 32-bit pixels mapped into an expanded density line (two classes
// that behave alike).
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/lut_applier.h"

namespace veyra::lineops::stepper {

class CLutApplierLUT : public lineops::EngineComponent<CLutApplierLUT> {
 public:
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

class CLutApplierLUTToLUT : public lineops::EngineComponent<CLutApplierLUTToLUT> {
 public:
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

class CLutApplierTrcToLUT : public lineops::EngineComponent<CLutApplierTrcToLUT> {
 public:
  static constexpr bool locked = true;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

}  // namespace veyra::lineops::stepper
