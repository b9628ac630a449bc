#pragma once
// Offered by a command that must put its state into the design before the design is printed
// (the print dialog's commands ask the design's running command first).
#include "platform/unknown.h"

struct IPrintPreparation : IUnknown {
  VEYRA_INTERFACE(IPrintPreparation, IUnknown, "{7974D998-560B-4ED2-95C4-C9334AC540B6}")
  virtual HRESULT PrepareForPrint() = 0;

 protected:
  ~IPrintPreparation() = default;
};
