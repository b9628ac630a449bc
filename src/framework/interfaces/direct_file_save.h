#pragma once
// How a design written directly into its new file is saved there instead of into a second
// file: the image model header and its containers rewrite their records where the direct
// writing put them, as long as every line still lies there unchanged. They answer it
// (QueryInterface); a record that cannot stay reports an end of 0 and the design's save
// writes a new file as for any other design.
#include "platform/unknown.h"

struct IDirectFileSave : IUnknown {
  VEYRA_INTERFACE(IDirectFileSave, IUnknown, "{8C41F2A7-5D3E-4B96-A1C8-2E7F90B3D564}")
  // Where the record begins and where it (with everything it holds) ends in the design
  // file; both 0 when it cannot be saved in place.
  virtual HRESULT GetInPlaceRecord(unsigned long long* u_pullStart, unsigned long long* u_pullEnd) = 0;
  // Writes the record again where it stands; its length must not change.
  virtual HRESULT SaveInPlace() = 0;
};
