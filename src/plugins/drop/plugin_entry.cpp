// The drop command, a plain class: the module manager creates it by class id.
#include "platform/plugin_entry.h"
#include "drop_module.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::drop::CDropModule, "{853FE2AF-6EEF-435F-AE35-5DF4F758C5E6}",
                                        "Drop.DropModule.1", "Drop.DropModule", "Function"))
