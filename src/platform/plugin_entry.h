#pragma once
// What a plug-in library exports: one extern "C" entry that lists its classes.
//
//   VEYRA_PLUGIN_CLASSES(
//       VEYRA_PLUGIN_CLASS(CSharpen, "{...}", "Veyra.Sharpen.1", "Veyra.Sharpen", "Function"),
//       VEYRA_PLUGIN_CLASS(CBlur, "{...}", "Veyra.Blur.1", "Veyra.Blur", "Function"))
//
// Texts are UTF-8. The registrar loads the library, calls the entry and adds the classes
// to the class table.
#include <cstdint>

#include "com_creation.h"

namespace veyra {

// Raised whenever the layout below changes; a plug-in of another layout is not loaded.
constexpr std::uint32_t kPluginAbiVersion = 1;

struct PluginClass {
  CLSID clsid;
  const char* progId;
  const char* versionIndependentProgId;
  const char* kind;
  HRESULT (*create)(REFIID riid, void** ppv);
};

struct PluginClassTable {
  std::uint32_t abiVersion;
  std::uint32_t count;
  const PluginClass* classes;
};

using PluginEntryFn = const PluginClassTable* (*)();
constexpr const char* kPluginEntryName = "veyra_plugin_classes";

}  // namespace veyra

#define VEYRA_PLUGIN_CLASS(Class, clsidText, progId, viProgId, kind)              \
  ::veyra::PluginClass {                                                          \
    GUID::parse(clsidText), progId, viProgId, kind,                               \
        [](REFIID riid, void** ppv) { return createComObject<Class>(riid, ppv); } \
  }

#define VEYRA_PLUGIN_CLASSES(...)                                                                             \
  extern "C" __attribute__((visibility("default"))) const ::veyra::PluginClassTable* veyra_plugin_classes() { \
    static const ::veyra::PluginClass classes[] = {__VA_ARGS__};                                              \
    static const ::veyra::PluginClassTable table{::veyra::kPluginAbiVersion,                                  \
                                                 static_cast<std::uint32_t>(std::size(classes)), classes};    \
    return &table;                                                                                            \
  }
