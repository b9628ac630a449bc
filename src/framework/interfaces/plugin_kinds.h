#pragma once
// The kinds of plug-in class the module manager asks the plug-in registrar for, with the
// kind text a plug-in library gives for its classes (platform/plugin_entry.h).
namespace veyra {

enum _EPlugInKind : int {
  PlugInKind_Function = 0,
  PlugInKind_ImportFilter = 3,
  PlugInKind_ExportFilter = 4,
  PlugInKind_EditPlugIn = 5,
  PlugInKind_CAMDevice = 6,
};

// The kind text of a class in a plug-in library's table; null for a number that is no kind.
constexpr const char* plugInKindText(int kind) {
  switch (kind) {
    case PlugInKind_Function: return "Function";
    case PlugInKind_ImportFilter: return "ImportFilter";
    case PlugInKind_ExportFilter: return "ExportFilter";
    case PlugInKind_EditPlugIn: return "EditPlugIn";
    case PlugInKind_CAMDevice: return "CAMDevice";
    default: return nullptr;
  }
}

}  // namespace veyra
