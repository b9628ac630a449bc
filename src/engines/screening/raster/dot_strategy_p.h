#pragma once
// The threshold-cell strategies: a cell of 12-bit thresholds tiled over the design, rotated
// by the raster angle (the rotated family) or laid out row by row (the unrotated family).
// A pixel is set where the threshold at its position is below the tone of its source.
#include <vector>

#include "cell_p.h"
#include "strategy_p.h"

namespace veyra::screening {

class DotStrategy : public Strategy {
 public:
  HRESULT CorrectParametersAndCalcSizes(int u_inSrcWidthPixels, int u_inSrcHeightPixels, double u_dbSrcWidth,
                                        double u_dbSrcHeight, double u_dbSrcDrop, unsigned int* u_puiDstWidth,
                                        unsigned int* u_puiDstHeight, double* u_pdbResX, double* u_pdbResY,
                                        char u_boSrcWillBeZoomed) override;
  HRESULT Do2(int u_inStartXFP, int u_inStartYFP, const unsigned char* u_pSrcLineData, unsigned char* u_pDstLineData,
              unsigned int u_uiSrcPixels, unsigned int u_uiDstPixels, const unsigned short* u_pGraph,
              unsigned int* u_puiPixelsSet) override;
  HRESULT DoSimulate(int u_inStartXFP, int u_inStartYFP, unsigned char* u_pl08Buffer, int u_inBufferW, int u_inBufferH,
                     const unsigned short* u_pusRandomDark, const unsigned short* u_pusRandomLight,
                     const unsigned short* u_pusGraph) override;
  void CopyTo(IRaster2Applier* u_pRaster2Applier, char u_boShareCellMemory) override;
  unsigned int GetCellMemorySize() override;

  // Fills the cell for the current parameters; false without cell memory.
  virtual bool BuildCell() = 0;

  unsigned int cellWidth() const { return W_; }
  unsigned int cellHeight() const { return H_; }
  const Cell* cell() const { return cell_.get(); }

  DotStrategy(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info, unsigned int width = 256,
              unsigned int height = 256);

 protected:
  // Replaces the cell by one of another size (the constructors of the larger cells).
  void replaceCell(unsigned int width, unsigned int height);
  HRESULT correctUnrotated(int srcHeightPixels, double Sw, double Sh, double Sd, unsigned int* pW, unsigned int* pH,
                           double* pResX, double* pResY, bool zoomed);
  // The copy of the family's state into a target of the same class.
  DotStrategy& copyDotTo(IRaster2Applier* target, bool share);

  SharedCell cell_;
  unsigned int W_, H_;
  bool built_ = false;
  bool rowCopy_ = false;

 private:
  // The cell built and the offset table ready for rows y0 .. y0 + n - 1; growLine grows the
  // threshold line even when the range is the same.
  void prepareRows(int y0, unsigned int n, bool growLine);
  // The thresholds of column x for the prepared rows.
  const std::uint16_t* thresholdsFor(int x, unsigned int n);
  const std::uint16_t* columnBase(int x) const;
  void buildOrFail();

  std::vector<std::int32_t> offsets_;
  std::int64_t firstRow_ = 0, lastRow_ = -1;
  std::vector<std::uint16_t> line_;
  double stepA_ = 0, stepB_ = 0, stepX_ = 0, stepY_ = 0;
};

// The unrotated family: the cell is tiled row by row.
class SimpleDotStrategy : public DotStrategy {
 public:
  HRESULT CorrectParametersAndCalcSizes(int u_inSrcWidthPixels, int u_inSrcHeightPixels, double u_dbSrcWidth,
                                        double u_dbSrcHeight, double u_dbSrcDrop, unsigned int* u_puiDstWidth,
                                        unsigned int* u_puiDstHeight, double* u_pdbResX, double* u_pdbResY,
                                        char u_boSrcWillBeZoomed) override;

 public:
  SimpleDotStrategy(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info,
                    unsigned int width = 256, unsigned int height = 256);
};

}  // namespace veyra::screening
