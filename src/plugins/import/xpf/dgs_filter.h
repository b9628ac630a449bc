#pragma once
// The ".xpf" import filter: the import filter library's selector with one reader, the XPF
// reader, and its own filter-list text. The module manager finds it by the suffix in that text.
#include "plugins/import/readers/selector.h"

namespace veyra::import {

const SelectorSetup& kervaskSetup();

class CImportFilterDGS final : public CImportFilter {
 public:
  CImportFilterDGS() : CImportFilter(kervaskSetup()) {}
  // Another kind of file is not this filter's: E_NOTIMPL, and no error is recorded.
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
};

}  // namespace veyra::import
