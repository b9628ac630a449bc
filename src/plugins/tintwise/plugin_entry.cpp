// The colour-information command, a function plug-in: the module manager creates it by
// class id; the frame's fixed Functions entry starts it.
#include "platform/plugin_entry.h"
#include "color_info_modifier.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::tintwise::CColorInfoModifier, "{607A3360-B962-11D4-82BE-00508B03223A}",
                                        "Tintwise.ColorInfoModifier.1", "Tintwise.ColorInfoModifier", "Function"))
