// The classes of the import filter library: the selector is an import filter; the pattern
// proxy is a plain class, made by class id.
#include "platform/plugin_entry.h"
#include "pattern_proxy_p.h"
#include "selector.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::import::CImportFilter, "{25A96F42-530C-11D4-9352-00D0B73F5F86}",
                                        "Tollimar.ImportFilter.1", "Tollimar.ImportFilter", "ImportFilter"),
                     VEYRA_PLUGIN_CLASS(veyra::import::CPatternProxy, "{995D5B32-5C7A-11D4-9355-00D0B73F5F86}",
                                        "Tollimar.PatternProxy.1", "Tollimar.PatternProxy", ""))
