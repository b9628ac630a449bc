// The production calibration command, a plain class: the module manager creates it by class id.
#include "platform/plugin_entry.h"
#include "prodcalib_module.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::prodcalib::CProdCalibModule, "{957E274A-E278-4FB1-BFB1-45849DD30F88}",
                                        "Tessaran.ProdCalibModule.1", "Tessaran.ProdCalibModule", "Function"))
