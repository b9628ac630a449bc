#pragma once
// The PDF reader: the first page of a PDF file as a design of the page's size at the import
// resolution, white, with the page's stroked and filled paths as vector objects. The pattern
// proxy maps their colours onto screens (grey, the four process colours, one per separation)
// and the picture (RGB); spaces the design has no screens for arrive converted to grey, RGB
// or CMYK. Text, pictures and shadings of the page are left out and logged; a page without
// any path is refused.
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
