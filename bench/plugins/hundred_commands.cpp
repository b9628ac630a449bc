// One plug-in library with a hundred function commands, for the start-up benchmark: each
// has its own class id, module number and menu entry, as a well-equipped installation has.
#include <array>
#include <utility>

#include "testsupport/plugins/plugin_kit.h"

namespace {

constexpr int kCommands = 100;
constexpr int kFirstModuleNr = 20000;

template <int N>
class CBenchCommand : public veyra::hosttest::TestCommand<CBenchCommand<N>> {
 public:
  static constexpr veyra::hosttest::ModuleDesc kDesc{kFirstModuleNr + N, "Bench#Command", "Bench", "", "", N};
};

constexpr GUID classId(int n) {
  GUID g = GUID::parse("{6A1D0000-5B2E-4C1F-9E0D-3C4B5A697801}");
  g.Data1 += static_cast<std::uint32_t>(n);
  return g;
}

template <int... N>
constexpr std::array<veyra::PluginClass, sizeof...(N)> table(std::integer_sequence<int, N...>) {
  return {veyra::PluginClass{classId(N), "Bench.Command.1", "", "Function",
                             [](REFIID riid, void** ppv) { return createComObject<CBenchCommand<N>>(riid, ppv); }}...};
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const veyra::PluginClassTable* veyra_plugin_classes() {
  static const auto classes = table(std::make_integer_sequence<int, kCommands>());
  static const veyra::PluginClassTable t{veyra::kPluginAbiVersion, static_cast<std::uint32_t>(classes.size()),
                                         classes.data()};
  return &t;
}
