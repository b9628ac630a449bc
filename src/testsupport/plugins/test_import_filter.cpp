// An import filter that reads TIFF files.
#include "framework/interfaces/filter_desc.h"
#include "platform/plugin_entry.h"
#include "test_plugin_ids.h"

namespace veyra::hosttest {

class CTestTiffFilter : public ComObject<CTestTiffFilter, IImportFilterDesc> {
 public:
  // The count matches the patterns between the bars, *.tif and *.tiff, so a further suffix has to
  // change both. The text before the first bar is the label.
  HRESULT GetModuleDesc(int* nrOfSuffixes, QString* suffixes) override {
    *nrOfSuffixes = 2;
    *suffixes = QStringLiteral("TIFF files (*.tif;*.tiff)|*.tif;*.tiff|");
    return S_OK;
  }
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestTiffFilter, HOSTTEST_IMPORT_FILTER_CLSID,
                                        "HostTest.TiffFilter.1", "", "ImportFilter"))
