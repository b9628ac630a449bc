#pragma once
// The contour scanner: the outer border of a region of one colour of an 8-bit model, walked
// pixel by pixel and appended in walking order to a caller's polygon.
#include "framework/interfaces/coord.h"
#include "framework/interfaces/pattern.h"
#include "platform/unknown.h"

struct IContourScanner : IUnknown {
  VEYRA_INTERFACE(IContourScanner, IUnknown, "{5D0E8B21-7A4C-4F93-B26E-1C9A3F70D845}")
  // Reads model 0 of package 0 whatever the index says; the outer colour is not used. The
  // start is the first pixel, by column then row, of the inner colour whose left neighbour is
  // 0; without one the polygon gets no points.
  virtual HRESULT Do(int u_inModelIndex, IPattern* u_pIPattern, int u_inOuterColor, int u_inInnerColor,
                     ICoordPolygon* u_ppvGCoordPolygon) = 0;
  // The side of the square window the walk reads through (at least 3).
  virtual HRESULT SetBufferSize(int u_inBufferSize) = 0;
};

constexpr CLSID CLSID_ContourScanner = GUID::parse("{5D0E8B22-7A4C-4F93-B26E-1C9A3F70D845}");
