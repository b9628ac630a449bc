#pragma once
// The zone mover paints a stroke of cursor dabs into a plane far larger than memory (a
// model of a design through its repeater, or a memory-mapped plane) through a movable
// window, the zone. Planes, zones and cursor buffers are column-major: (x, y) at x × H + y.
#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/interfaces/pattern.h"
#include "platform/unknown.h"

// Paints one dab into a buffer; the offset may lie partly outside it (paint only inside).
struct IZoneMoverCB : IUnknown {
  VEYRA_INTERFACE(IZoneMoverCB, IUnknown, "{6F1D0C54-8B3E-4A77-9E21-3C5B7A10D4E1}")
  virtual void ApplyCursorToZoneBuffer(void* u_ppvBuffer, int inOffsetXInZoneBuffer, int inOffsetYInZoneBuffer,
                                       unsigned int u_uiZoneBufferWidthFP, unsigned int u_uiZoneBufferHeightFP,
                                       unsigned int u_uiScaledCursorWidth, unsigned int u_uiScaledCursorHeight,
                                       unsigned int u_uiMaxCursorWidth, unsigned int u_uiMaxCursorHeight,
                                       unsigned short u_usPressure, char u_boLastPosition) = 0;
};

// Order: a plane, the zone size, the cursor size, optionally the minimum percentage and a
// clipping rectangle, the callback, then positions (through ILineTracerCB).
struct IZoneMover : IUnknown {
  VEYRA_INTERFACE(IZoneMover, IUnknown, "{6F1D0C55-8B3E-4A77-9E21-3C5B7A10D4E1}")
  virtual HRESULT SetModel(IPattern* u_pPattern, unsigned short u_usPackageNr, unsigned short u_usModelNr) = 0;
  virtual HRESULT SetMemMappedFile(IMemMappedFile* u_pMemMappedFile, unsigned int u_uiMMWidth,
                                   unsigned int u_uiMMHeight, int u_inDropForRepeatedBuffer, _EDropKind u_eDropKind,
                                   char u_boUseWithRepeatedBuffer) = 0;
  virtual HRESULT SetZoneMoverCB(IZoneMoverCB* u_pZoneMoverCB) = 0;
  virtual HRESULT SetZoneBufferSize(unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight) = 0;
  virtual HRESULT SetZoneCursorSize(unsigned int u_uiCursorWidth, unsigned int u_uiCursorHeight) = 0;
  virtual HRESULT SetZoneCursorMinPercent(unsigned int u_uiMinCursorPercent) = 0;
  virtual HRESULT SetZoneClippingRect(int u_inLeftFP, int u_inBottomFP, unsigned int u_uiWidthFP,
                                      unsigned int u_uiHeightFP) = 0;
  virtual HRESULT RemoveZoneClippingRect() = 0;
  virtual HRESULT ResetBuffer() = 0;
};

constexpr CLSID CLSID_ZoneMover = GUID::parse("{CD8A5FBC-0F24-4710-8751-1401DD8C7BA6}");
