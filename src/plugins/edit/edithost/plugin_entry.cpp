// The vector-editing host, a function command: the module manager creates it by class id.
#include "platform/plugin_entry.h"
#include "edit_host_module.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::edithost::CEditHostModule, "{BB7E3864-8AC8-409F-9EFE-CF18D07B0052}",
                                        "VectorEditHost.EditHostModule.1", "VectorEditHost.EditHostModule", "Function"))
