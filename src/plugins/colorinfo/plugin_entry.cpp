// The colour-information command, a function plug-in: the module manager creates it by
// class id; the frame's fixed Functions entry starts it. Loading the plug-in installs the
// command's window.
#include "platform/plugin_entry.h"
#include "color_info_modifier.h"
#include "dialogs/color_info_window_impl.h"

namespace {
const bool windowsInstalled = (veyra::colorinfo::InstallColorInfoWindows(), true);
}  // namespace

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::colorinfo::CColorInfoModifier, "{607A3360-B962-11D4-82BE-00508B03223A}",
                                        "Tintwise.ColorInfoModifier.1", "Tintwise.ColorInfoModifier", "Function"))
