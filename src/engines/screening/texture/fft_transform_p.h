#pragma once
// The texture transform (IFFTTransform): one component object that owns its transform
// library and, once made, a variant for one pixel type. The variants share every
// algorithm and differ only in how a pixel is read and written (PixelFormat).
//
// Layout: an area of W lines of H pixels; the spectrum's line i, pixel j holds frequency
// k1 = N/2 - 1 - i along a source line and k2 = j - N/2 across the lines. The pipeline needs
// square areas of even side N; others are refused with error 6, nothing touched.
#include <cstdint>
#include <memory>

#include "area_access_p.h"
#include "engines/screening/owned_inner_p.h"
#include "framework/interfaces/fft_operations.h"
#include "framework/interfaces/fft_transform.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::screening::texture {

// How one variant's pixels are read as numbers and written back.
class PixelFormat {
 public:
  virtual ~PixelFormat() = default;
  virtual _EPixmapType type() const = 0;
  virtual int bytesPerPixel() const = 0;
  virtual int magnitudeMax() const = 0;  // 255 or 4095
  virtual void read(const void* line, float* out, unsigned int n) const = 0;
  // The real results of the inverse: clamped, truncated (colour: the pixel recoloured).
  virtual void writeReal(void* line, const float* values, unsigned int n) const = 0;
  virtual void writeMagnitude(void* line, unsigned int index, int v) const = 0;
  // A picture pixel as the harmonic search tests it; only the grey variants search.
  virtual bool searchesHarmonics() const = 0;
  virtual unsigned int pictureValue(const void* line, unsigned int index) const = 0;
};
std::unique_ptr<PixelFormat> makePixelFormat(_EPixmapType type);  // null for other types
// 0 below 0 (and for NaN), max above it, else truncated.
int clampTruncated(float x, int max);

class FftVariant final : public OwnedInner<IFFTTransform> {
 public:
  FftVariant(IUnknown& owner, CQVErrorImpl& errors, IFFTOperations& ops, std::unique_ptr<PixelFormat> pixels)
      : OwnedInner(owner), errors_(errors), ops_(ops), px_(std::move(pixels)) {}
  ~FftVariant() override;

  HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) override;
  HRESULT IsCompressed(char* u_pboCompressed) override;
  HRESULT MultiThreadsFftInit(IArea* u_pSrcArea, IArea* u_pRealArea, IArea* u_pImagArea) override;
  HRESULT MultiThreadsFft(IArea* u_pSrcArea, unsigned int u_uiLineBegin, unsigned int u_uiNbrOfLines,
                          _EFftScanDirection u_eScanDirection) override;
  HRESULT MultiThreadsFftInv(IArea* u_pDstArea, unsigned int u_uiLineBegin, unsigned int u_uiNbrOfLines,
                             _EFftScanDirection u_eScanDirection) override;
  HRESULT FFT(IArea* u_pScrArea) override;
  HRESULT FftInv(IArea* u_pDstArea) override;
  HRESULT MagnitudeToBitmapArea(IArea* u_pDstArea) override;
  HRESULT FrequencyAreaFilter(_EFrequencyAreaFilterParam* u_peFrequencyAreaFilterParam,
                              int u_inNbrOfFilterParam) override;
  HRESULT ApplyThresholdOnFrequencyArea(unsigned short u_usThreshold) override;
  HRESULT SaveL08ShadeMapToDisk(IArea* u_pSrcArea, int inStartFromLine, int inNrOfLine) override;
  HRESULT MagnitudeStatCalc(unsigned char u_ucCalcType, double* u_dbResult) override;
  HRESULT SeekHarmonics(IArea* u_pArea, unsigned short usThreshold, ICoordPair*** u_pppHarmonicsTable,
                        double** u_pdbStainRadius, int* u_uiNrOfHarmonics) override;
  HRESULT MakeMaskWithHarmonics(IArea* u_pArea, ICoordPair** u_pHarmonicsTable, int u_uiNrOfHarmonics,
                                unsigned short u_usShadeThresholdMin, unsigned short u_usShadeThresholdMax,
                                IArea** u_pMaskArea) override;
  HRESULT LocalFilter(_LocalFilterParam* u_sFilterParam, int ParamNumber) override;
  HRESULT MaskApply(IArea* u_pMaskArea) override;

 private:
  struct Spectrum {
    unsigned int width, height;
    std::vector<float*> re, im;
  };
  // The spectrum's lines; false where none exists.
  bool spectrum(Spectrum* s) const;
  int magnitude(float re, float im, unsigned int width) const;
  // The passes over line ranges (fft_passes.cpp).
  void forwardLines(IArea* src, IArea* tmpRe, IArea* tmpIm, unsigned int begin, unsigned int count);
  void forwardRows(IArea* tmpRe, IArea* tmpIm, IArea* re, IArea* im, unsigned int begin, unsigned int count);
  void inverseLines(IArea* re, IArea* im, IArea* tmpRe, IArea* tmpIm, unsigned int begin, unsigned int count);
  void inverseRows(IArea* tmpRe, IArea* tmpIm, IArea* dst, unsigned int begin, unsigned int count);
  void clearWhere(const std::vector<std::uint8_t>& marks, const Spectrum& s);

  CQVErrorImpl& errors_;
  IFFTOperations& ops_;
  std::unique_ptr<PixelFormat> px_;
  ComPtr<IArea> re_, im_;        // the spectrum
  ComPtr<IArea> work1_, work2_;  // the line-range passes' intermediate results
};

class CFFTTransform : public ComObject<CFFTTransform, IVeyraCreate, CQVErrorImpl> {
 public:
  CFFTTransform();
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;

 private:
  ~CFFTTransform() override = default;
  friend class ComObject<CFFTTransform, IVeyraCreate, CQVErrorImpl>;

  std::mutex lock_;
  ComPtr<IFFTOperations> ops_;
  std::unique_ptr<FftVariant> variant_;
};

}  // namespace veyra::screening::texture
