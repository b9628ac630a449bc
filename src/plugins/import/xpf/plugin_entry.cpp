// The class of the ".xpf" import filter library; its pattern proxy is the import filter
// library's, made by the selector.
#include "platform/plugin_entry.h"
#include "dgs_filter.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::import::CImportFilterDGS, "{85B8A6F0-66ED-4B09-91F1-3C59AE823979}",
                                        "Kervask.ImportFilterDGS.1", "Kervask.ImportFilterDGS", "ImportFilter"))
