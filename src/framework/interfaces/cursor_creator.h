#pragma once
// The cursor creator: the density image of a paint cursor, W columns of H pixels (column x
// is line x), one or two bytes per pixel, into a new or the caller's line set or area.
#include "framework/interfaces/area.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/paint_cursor_types.h"

struct ICursorCreator : IUnknown {
  VEYRA_INTERFACE(ICursorCreator, IUnknown, "{BAEB5711-13AE-11D5-8966-00104B4A123F}")
  // The inputs of every method: width, height, centre size (pixels), the inner density of
  // the core and the outer one of the edge (taken modulo the pixel range), profile, shape,
  // bytes per pixel (1 or 2). The out pointers are written only on success.
  virtual HRESULT CreateCursorLines(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                    unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity,
                                    _ESoftType u_eSoftType, _EBodyType u_eBodyType, int u_inBytesPerPixel,
                                    IQueryLine** u_ppLines) = 0;
  virtual HRESULT FillCursorLines(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                  unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                                  _EBodyType u_eBodyType, int u_inBytesPerPixel, IQueryLine* u_pLines) = 0;
  virtual HRESULT CreateCursorArea(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                   unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                                   _EBodyType u_eBodyType, int u_inBytesPerPixel, IArea** u_ppArea) = 0;
  // The area must hold at least W lines of H pixels of that depth (error 6 otherwise).
  virtual HRESULT FillCursorArea(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                                 unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                                 _EBodyType u_eBodyType, int u_inBytesPerPixel, IArea* u_pArea) = 0;
};

constexpr CLSID CLSID_CursorCreator = GUID::parse("{BAEB5712-13AE-11D5-8966-00104B4A123F}");
