#pragma once
// The colour transform manager's interface, as far as the own profile writer uses it: the
// printer gamut question that fills a profile's gamut table. The other methods join it
// with the colour transform manager.
#include "platform/unknown.h"

struct IICC : IUnknown {
  VEYRA_INTERFACE(IICC, IUnknown, "{55F8C8F0-8A15-4E7C-8192-43B82DF1B472}")

  // pdblLab: L, a, b. Out of gamut when the printer cannot reproduce the colour within
  // u_dbDeltaE (a colour difference, not its square).
  virtual HRESULT IsOutOfPrinterGamut(double* pdblLab, double u_dbDeltaE, char* pboOutOfGamut) = 0;
};
