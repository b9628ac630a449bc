// An export filter for TIFF files as the save dialog sees it: the export command the module
// manager needs before it lists export filters, the filter's file type and its options
// (on/off, output choice, a "Compress" check box and a "Depth" list).
#include "framework/interfaces/export_filter.h"
#include "framework/interfaces/filter_desc.h"
#include "framework/interfaces/veyra_create.h"
#include "plugin_kit.h"

namespace veyra::hosttest {

class CTestExportCommand : public TestCommand<CTestExportCommand> {
 public:
  static constexpr ModuleDesc kDesc{4103, "Export", "NONE", "", "", 0};
};

class CTestExportDesc : public ComObject<CTestExportDesc, IExportFilterDesc> {
 public:
  HRESULT GetModuleDesc(int* nrOfSuffixes, QString* suffixes) override {
    *nrOfSuffixes = 1;
    *suffixes = QStringLiteral("TIFF (*.tif)\n*.tif\n#");
    return S_OK;
  }
};

class CTestExportFilter : public ComObject<CTestExportFilter, IVeyraCreate, IExportFilter> {
 public:
  HRESULT Create(unsigned char*, unsigned int) override { return S_OK; }
  HRESULT SupportsOnOffOption(char* s) override { return *s = 1, S_OK; }
  HRESULT SupportsOutputChoice(char* s) override { return *s = 1, S_OK; }
  HRESULT GetExportOptions(IPattern*, int, QString* options) override {
    *options = QStringLiteral("1#1#0#Compress#1#1#Depth#0#2#8 bit#16 bit");
    return S_OK;
  }
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestExportCommand, "{A926A93F-0672-11D5-93BB-0050041CE3D6}",
                                        "HostTest.ExportCommand.1", "", ""),
                     VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestExportDesc, "{6E0A8B52-3C71-4D0B-9E3F-2B7C41D5A6E8}",
                                        "HostTest.TiffExport.1", "", "ExportFilter"),
                     VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestExportFilter, "{3B825CFF-0757-11D5-93BB-0050041CE3D6}",
                                        "HostTest.ExportFilter.1", "", ""))
