#pragma once
// The strategies behind the screening object: plain classes that serve IRaster2Applier for
// their owner (reference counting and every other interface go to the owner). The base
// holds the record copy and the along-line scale.
#include "engines/screening/owned_inner_p.h"
#include "framework/interfaces/raster2_applier.h"
#include "framework/qv_error.h"

namespace veyra::screening {

class Strategy : public OwnedInner<IRaster2Applier> {
 public:
  Strategy(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info);

  HRESULT Do(unsigned int u_uiLineNr, ILineData* u_pSrcLineData, ILineData* u_pDstLineData, unsigned int u_uiSrcPixels,
             unsigned int u_uiDstPixels, const unsigned short* u_pGraph, unsigned int* u_puiPixelsSet) override;
  void CopyTo(IRaster2Applier* u_pRaster2Applier, char u_boShareCellMemory) override;
  void GetCellBuffer(unsigned short*) override {}
  void SetCellBuffer(char, const unsigned short*) override {}
  unsigned int GetCellMemorySize() override { return 0; }

  const _Raster2ApplierCreateInfo& record() const { return info_; }
  double scale() const { return scale_; }

 protected:
  // The target of a CopyTo: a strategy of exactly this class (error 7 for none, 3 for
  // another class), after the base part is copied.
  template <class T>
  T& copyBaseTo(IRaster2Applier* target) {
    Strategy& s = checkedTarget(target);
    copyBase(s);
    return static_cast<T&>(s);
  }
  // Sizes, resolutions and heights that reach a division: false for zero, negative or
  // non-finite ones (the correction answers E_INVALIDARG).
  static bool usableSource(int srcHeightPixels, double srcWidth, double srcHeight, double srcDrop, bool zoomed);
  bool usableResolutions() const;
  void setScale(unsigned int dstHeight, int srcHeightPixels, bool zoomed);
  // Destination pixels the source can fill at the scale; the rest of the run is cleared.
  unsigned int fillableRun(unsigned int srcPixels, unsigned int dstPixels, unsigned char* dst) const;
  std::size_t sourceIndex(unsigned int i, unsigned int srcPixels) const;
  static void writeSizes(unsigned int dstW, unsigned int dstH, double resX, double resY, unsigned int* pW,
                         unsigned int* pH, double* pResX, double* pResY);

  CQVErrorImpl& errors_;
  _Raster2ApplierCreateInfo info_;
  double scale_ = 1.0;

 private:
  Strategy& checkedTarget(IRaster2Applier* target);
  void copyBase(Strategy& target) const;
};

// No screening: the source bytes, scaled along the line.
class ScaleOnlyStrategy final : public Strategy {
 public:
  using Strategy::Strategy;
  HRESULT CorrectParametersAndCalcSizes(int, int, double, double, double, unsigned int*, unsigned int*, double*,
                                        double*, char) override;
  HRESULT Do2(int, int, const unsigned char*, unsigned char*, unsigned int, unsigned int, const unsigned short*,
              unsigned int*) override;
  // It screens nothing, so it has nothing to simulate.
  HRESULT DoSimulate(int, int, unsigned char*, int, int, const unsigned short*, const unsigned short*,
                     const unsigned short*) override {
    return E_NOTIMPL;
  }
};

// One threshold for every pixel.
class TwoLevelStrategy final : public Strategy {
 public:
  using Strategy::Strategy;
  HRESULT CorrectParametersAndCalcSizes(int, int, double, double, double, unsigned int*, unsigned int*, double*,
                                        double*, char) override;
  HRESULT Do2(int, int, const unsigned char*, unsigned char*, unsigned int, unsigned int, const unsigned short*,
              unsigned int*) override;
  HRESULT DoSimulate(int, int, unsigned char*, int, int, const unsigned short*, const unsigned short*,
                     const unsigned short*) override;
  void CopyTo(IRaster2Applier* u_pRaster2Applier, char u_boShareCellMemory) override;
  unsigned short threshold() const { return threshold_; }

 private:
  unsigned short threshold_ = 0;
};

}  // namespace veyra::screening
