#pragma once
// The PDF reader: the pages of a PDF file one below the other, the first at the top, as a
// design of their size at the import resolution, white, with the pages' stroked and filled
// paths, their text's outlines and their shadings' bands as vector objects, cut by the
// clipping paths. The pattern proxy maps their colours onto screens (grey, the four process
// colours, one per separation) and the picture (RGB); spaces the design has no screens for
// arrive converted to grey, RGB or CMYK. The pages' pictures are drawn into the design's
// picture beneath the vector objects (what they let show through of the paths before them
// with them); pictures beyond the size limits are scaled down, pages beyond the design's
// longest side left out, both logged; a file without any path or picture is refused.
#include <memory>

#include "pdf_page.h"
#include "plugins/import/readers/reader_base.h"

namespace veyra::import {
namespace pdf {
class PdfDocument;
}
class ColumnBandSpool;

class CImportFilterPDFReader final : public CImportFilterBase {
 public:
  CImportFilterPDFReader(CImportFilter& owner, const QString& path);
  ~CImportFilterPDFReader() override;

 protected:
  void OnReadImportHeader() override;
  void OnPreImportLines() override;
  void OnImportLine(unsigned int line, ILineData* data, unsigned int subThread, unsigned int turn, short screen,
                    char* compressError) override;
  void OnPostImportLines() override;
  void OnCleanUp() override;
  _EColorMode ColorMode() override { return ColorMode_LayerSep; }
  bool SupportsCombine() override { return false; }
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) override;
  unsigned short GetNrOfFileScreens() override { return 1; }

 private:
  static void prepareVectorList(IPatternProxy& px);
  static void giveTintCurves(IPatternProxy& px, const pdf::PdfTintCurves& curves);
  double pixelsPerPoint() const { return resY_ * 25.4 / 72.0; }
  std::unique_ptr<pdf::PdfDocument> doc_;
  pdf::PdfPictureCount pictures_;
  std::unique_ptr<ColumnBandSpool> spool_;  // the pages' pictures, as the design's lines take them
};

std::unique_ptr<CImportFilterBase> makePdfReader(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters& record);

}  // namespace veyra::import
