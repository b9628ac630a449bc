#pragma once
// The dither applier: image lines reduced one by one, in image order, to a few grey levels or
// a palette by error diffusion with a serpentine walk; the error is carried between calls.
#include "framework/interfaces/line_data.h"

struct IDitherApplier : IUnknown {
  VEYRA_INTERFACE(IDitherApplier, IUnknown, "{6C76A6C2-A92B-4B48-BBC6-0F5543BA56A3}")
  // u_uiNr: grey levels, or palette colours (u_ptrcColors, colour lines only). The first and
  // last u_uiOLY of the u_uiSrcPixelPerLine source pixels are diffused but not written.
  virtual HRESULT Do(ILineData* u_pISrcLineData, ILineData* u_pIDstLineData, unsigned int u_uiNr,
                     unsigned int* u_ptrcColors, unsigned int u_uiSrcPixelPerLine, unsigned int u_uiOLY) = 0;
  // Error rows for lines of that many pixels, all zero; the walking direction is kept.
  virtual HRESULT Init(unsigned int u_uiSrcPxlPerLine) = 0;
};

constexpr CLSID CLSID_DitherApplier = GUID::parse("{67ED12C0-AF9A-4663-8894-B971A2CE1248}");
