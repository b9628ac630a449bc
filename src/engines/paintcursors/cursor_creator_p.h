/*
 * Declares a COM object that draws a soft-edged cursor image in 8-bit or 16-bit densities, one
 * column at a time. The work comes in two pairs: the Create calls make the target, fill it and
 * hand it over, while the Fill calls write into one the caller brings. Both end in the same
 * filling code, so equal arguments give equal pixels. Failures come back as an HRESULT.
 */
#pragma once
// The cursor creator: density images of paint cursors into line sets and areas. It keeps
// nothing between calls, so one object may serve several threads at once.
#include "framework/interfaces/cursor_creator.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::paintcursors {

struct CursorSpec;

class CCursorCreator : public ComObject<CCursorCreator, ICursorCreator, CQVErrorImpl> {
 public:
  HRESULT CreateCursorLines(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                            unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                            _EBodyType u_eBodyType, int u_inBytesPerPixel, IQueryLine** u_ppLines) override;
  // The set must already have the given bytes per pixel; its lines are resized to the height.
  HRESULT FillCursorLines(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                          unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                          _EBodyType u_eBodyType, int u_inBytesPerPixel, IQueryLine* u_pLines) override;
  HRESULT CreateCursorArea(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                           unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                           _EBodyType u_eBodyType, int u_inBytesPerPixel, IArea** u_ppArea) override;
  // Unlike a line set, the area is not resized: it must already be large enough.
  HRESULT FillCursorArea(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                         unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                         _EBodyType u_eBodyType, int u_inBytesPerPixel, IArea* u_pArea) override;
};

}  // namespace veyra::paintcursors
