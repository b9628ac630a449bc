// The print-job command, a plain class: the module manager creates it by class id.
#include "platform/plugin_entry.h"
#include "sorlett_module.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::print::CSorlettModule, "{3F043FBC-0CF3-4306-8849-7824CDB01449}",
                                        "Sorlett.SorlettModule.1", "Sorlett.SorlettModule", "Function"))
