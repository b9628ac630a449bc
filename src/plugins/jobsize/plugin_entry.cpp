// The job size command, a plain class: the module manager creates it by class id.
#include "platform/plugin_entry.h"
#include "carwick_module.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::jobsize::CCarwickModule, "{9107ADCC-F7C5-445E-BDF8-A5620EAFED2D}",
                                        "Carwick.CarwickModule.1", "Carwick.CarwickModule", "Function"))
