// The file property command and its design information converter, plain classes: the module
// manager creates the command by class id, the converter has no kind of its own.
#include "platform/plugin_entry.h"
#include "design_info_converter.h"
#include "file_property_module.h"

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::fileproperty::CFilePropertyModule,
                                        "{9033CBB4-C3FE-452A-A2F2-67F208C15E14}", "Quillon.FilePropertyModule.1",
                                        "Quillon.FilePropertyModule", "Function"),
                     VEYRA_PLUGIN_CLASS(veyra::fileproperty::CDesignInfoConverter,
                                        "{FFE3D72D-449C-4AFF-B1B6-653A69FAA689}", "Quillon.DesignInfoConverter.1",
                                        "Quillon.DesignInfoConverter", ""))
