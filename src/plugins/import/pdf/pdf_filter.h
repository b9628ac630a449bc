#pragma once
// The ".pdf" import filter: the import filter library's selector with one reader, the PDF
// reader, and its own filter-list text. The module manager finds it by the suffix in that text.
#include "plugins/import/readers/selector.h"

namespace veyra::import {

const SelectorSetup& pdfSetup();

class CImportFilterPDF final : public CImportFilter {
 public:
  CImportFilterPDF() : CImportFilter(pdfSetup()) {}
  // Another kind of file is not this filter's: E_NOTIMPL, and no error is recorded.
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
};

}  // namespace veyra::import
