#pragma once
// The simple zone mover: a scratch plane of its own (an unnamed temporary file, never held
// in memory whole) and a movable window on it. Plane and zone are column-major: pixel
// (x, y) at (x × H + y) × bytes per pixel.
#include "platform/unknown.h"

// Works on the overlap rectangle at the given offset of the zone buffer; non-zero with the
// next position to continue, 0 to stop.
struct ISimpleZoneMoverCB : IUnknown {
  VEYRA_INTERFACE(ISimpleZoneMoverCB, IUnknown, "{6F1D0C57-8B3E-4A77-9E21-3C5B7A10D4E1}")
  virtual char ApplyToZoneBuffer(void* u_ppvBuffer, int inOffsetXInZoneBuffer, int inOffsetYInZoneBuffer,
                                 unsigned int u_uiZoneBufferWidthFP, unsigned int u_uiZoneBufferHeightFP,
                                 unsigned int u_uiMaxWidth, unsigned int u_uiMaxHeight, unsigned int* u_puiNextX,
                                 unsigned int* u_puiNextY) = 0;
};

// Kept by the mover and never called.
struct ISimpleZoneMoverUpdateCB : IUnknown {
  VEYRA_INTERFACE(ISimpleZoneMoverUpdateCB, IUnknown, "{6F1D0C58-8B3E-4A77-9E21-3C5B7A10D4E1}")
};

// Order: setSize (or SetSizeAndClear), SetZoneBufferSize, SetZoneMoverCB, then StartAt and
// GetBufferAt in any order.
struct ISimpleZoneMover : IUnknown {
  VEYRA_INTERFACE(ISimpleZoneMover, IUnknown, "{6F1D0C59-8B3E-4A77-9E21-3C5B7A10D4E1}")
  virtual HRESULT SetZoneMoverCB(ISimpleZoneMoverCB* u_pZoneMoverCB, unsigned int u_uiRequiredOverlapX,
                                 unsigned int u_uiRequiredOverlapY) = 0;
  virtual HRESULT SetZoneMoverUpdateCB(ISimpleZoneMoverUpdateCB* u_pZoneMoverUpdateCB) = 0;
  // A new plane each time (1, 2 or 4 bytes per pixel); the old one's content is lost.
  virtual HRESULT setSize(unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight,
                          unsigned int u_uiBytesPerPixel) = 0;
  virtual HRESULT SetSizeAndClear(unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight,
                                  unsigned int u_uiBytesPerPixel, unsigned int iClear) = 0;
  virtual HRESULT Clear(unsigned int iClear) = 0;
  virtual HRESULT SetZoneBufferSize(unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight,
                                    unsigned int u_uiBytesPerPixel) = 0;
  virtual HRESULT StartAt(int u_inX, int u_inY) = 0;
  // The overlap rectangle's first pixel in the zone buffer; the width out is the column
  // stride in pixels (the zone's height).
  virtual HRESULT GetBufferAt(int u_inX, int u_inY, char** u_ppBuffer, unsigned int* u_puiBufferWidth) = 0;
};

constexpr CLSID CLSID_SimpleZoneMover = GUID::parse("{30C495FE-B597-466A-8E13-981663A9E948}");
constexpr CLSID CLSID_SimpleZoneMoverCB = GUID::parse("{83022456-3569-4532-89A5-4A8F2F9D25A7}");
constexpr CLSID CLSID_SimpleZoneMoverUpdateCB = GUID::parse("{0227D253-D9F0-4E5A-94BF-5A58CDAF73C6}");
