// The flexo calibration component, a plain class: the main frame creates it by class id.
#include "platform/plugin_entry.h"
#include "dovov_idazuration.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::flexocalib::CDovovIdazuration, "{5EAC70F3-BC3C-4BFF-BC16-88F030575C08}",
                                        "Plintor.DovovIdazuration.1", "Plintor.DovovIdazuration", ""))
