#pragma once
// The PDF reader: the pages of a PDF file one below the other, the first at the top, as a
// design of their size at the import resolution, white, with the pages' stroked and filled
// paths, their text's outlines and their shadings' bands as vector objects, cut by the
// clipping paths. The pattern proxy maps their colours onto screens (grey, the four process
// colours, one per separation) and the picture (RGB); spaces the design has no screens for
// arrive converted to grey, RGB or CMYK. Pictures, and pages beyond the design's longest side,
// are left out and logged; a file without any path is refused.
#include <memory>

#include "plugins/import/tollimar/reader_base.h"

namespace veyra::import {
namespace pdf {
class PdfDocument;
}

class CImportFilterPDFReader final : public CImportFilterBase {
 public:
  CImportFilterPDFReader(CImportFilter& owner, const QString& path);
  ~CImportFilterPDFReader() override;

 protected:
  void OnReadImportHeader() override;
  void OnPostImportLines() override;
  void OnCleanUp() override;
  _EColorMode ColorMode() override { return ColorMode_LayerSep; }
  bool SupportsCombine() override { return false; }
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) override;
  unsigned short GetNrOfFileScreens() override { return 1; }

 private:
  static void prepareVectorList(IPatternProxy& px);
  std::unique_ptr<pdf::PdfDocument> doc_;
};

std::unique_ptr<CImportFilterBase> makePdfReader(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters& record);

}  // namespace veyra::import
