// The import command, a plain class: the module manager creates it by class id.
#include "platform/plugin_entry.h"
#include "import_module.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::import::CImportModule, "{03FBB023-51A4-11D4-9351-00D0B73F5F86}",
                                        "Import.ImportModule.1", "Import.ImportModule", ""))
