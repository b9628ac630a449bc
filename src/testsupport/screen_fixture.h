/*
 * Takes a test from raster parameters to screened pixels: record() fills the creation data,
 * makeScreen() creates and corrects the object, and screenTint() runs it over the corrected size.
 * Each stage leaves its outcome in Screen, so a test can check a failed step instead of a missing
 * object.
 */
#pragma once
// A screening object made and corrected as the rendering pipeline does, and whole corrected
// repeats screened through Do2 column by column.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/raster2_applier.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"

namespace veyra::screening::test {

// Source and resolution are set equal in both directions, which makes the repeat square.
inline _Raster2ApplierCreateInfo record(_ERasterMode mode, double ruling, double angle, double res,
                                        _ERasterCorr corr = RasterCorr_Raster, double repeatMm = 2.5) {
  _Raster2ApplierCreateInfo info;
  info.dbSrcWidth = info.dbSrcHeight = repeatMm;
  info.dbResX = info.dbResY = res;
  info.dbRasterSize = ruling;
  info.dbRasterAngle = angle;
  info.eRasterMode = mode;
  info.eRasterCorrection = corr;
  return info;
}

struct Screen {
  ComPtr<IVeyraCreate> object;
  ComPtr<IRaster2Applier> applier;
  // Both start as failures, so a step that was never reached does not look like a success.
  HRESULT created = E_FAIL, corrected = E_FAIL;
  unsigned int width = 0, height = 0;
  double resX = 0, resY = 0;

  // Gives 0 when there is no object or it does not offer IQVError.
  int lastError() const {
    ComPtr<IQVError> errors;
    int n = 0;
    if (object && SUCCEEDED(object->QueryInterface(iid_of<IQVError>(),
                                                   reinterpret_cast<void**>(errors.ReleaseAndGetAddressOf()))))
      errors->GetError(&n);
    return n;
  }
};

// With correct false, corrected stays E_FAIL and the sizes stay 0.
inline Screen makeScreen(_Raster2ApplierCreateInfo info, bool correct = true) {
  Screen s;
  s.object = createInstance<IVeyraCreate>(CLSID_Raster2Applier);
  if (!s.object) return s;
  s.created = s.object->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  if (FAILED(s.created)) return s;
  s.object->QueryInterface(iid_of<IRaster2Applier>(), reinterpret_cast<void**>(s.applier.ReleaseAndGetAddressOf()));
  if (correct && s.applier) {
    // The cast drops the fraction: 2.5 by 99 is 247.5 and gives 247. The one count serves for
    // width and height.
    const int pixels = static_cast<int>(info.dbSrcHeight * info.dbResY);
    s.corrected = s.applier->CorrectParametersAndCalcSizes(pixels, pixels, info.dbSrcWidth, info.dbSrcHeight,
                                                           info.dbSrcDrop, &s.width, &s.height, &s.resX, &s.resY, 1);
  }
  return s;
}

// A flat tint of tone `tone` (12-bit) over the corrected repeat; lines as columns: pixel
// (x, y) at x * height + y. Set pixels are 255.
inline std::vector<unsigned char> screenTint(Screen& s, unsigned short tone, std::uint64_t* set = nullptr) {
  // All 256 entries hold the tone, so the source value has no influence on the result.
  std::vector<unsigned short> curve(256, tone);
  std::vector<unsigned char> src(s.height, 1), out(std::size_t{s.width} * s.height);
  std::uint64_t total = 0;
  // An uncorrected screen has width 0: nothing is screened, the result is empty and the total is
  // 0.
  for (unsigned int x = 0; x < s.width; ++x) {
    unsigned int n = 0;
    // A failed column is reported and the loop goes on.
    EXPECT_EQ(s.applier->Do2(static_cast<int>(x), 0, src.data(), out.data() + std::size_t{x} * s.height, s.height,
                             s.height, curve.data(), &n),
              S_OK);
    total += n;
  }
  if (set) *set = total;
  return out;
}

}  // namespace veyra::screening::test
