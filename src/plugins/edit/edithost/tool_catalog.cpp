// The edit plug-ins as the host's tool bar lists them.
#include "tool_catalog.h"

#include <algorithm>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/plugin_registrar.h"

namespace veyra::edithost {

namespace {

// Makes a short-lived object of each registered edit plug-in, copies what it says of itself into
// an EditTool and sorts the results for the tool bar. A failure in describe reaches
// EditToolCatalog as an exception, which costs that one tool its place but lets the loop go on.
EditTool describe(const CLSID& clsid) {
  ComPtr<IPlugInModule> module;
  VEYRA_CHECK(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugInModule>(),
                               reinterpret_cast<void**>(module.ReleaseAndGetAddressOf())),
              nullptr);
  // Owned before the checks below, so an exception from them lets go of the module too.
  CFinalDestroyPtr<IPlugInModule> owned(std::move(module));
  EditTool tool;
  tool.clsid = clsid;
  // Received only because GetModuleDesc hands them out; EditTool has no field for them.
  QString toolbarName, statusText;
  VEYRA_CHECK(owned->GetModuleNr(&tool.moduleNr), owned.Get());
  VEYRA_CHECK(
      owned->GetModuleDesc(&tool.icon, &tool.menuName, &toolbarName, &tool.toolTip, &statusText, &tool.sequence),
      owned.Get());
  return tool;
}

}  // namespace

std::vector<EditTool> EditToolCatalog() {
  PluginRegistrar::instance().ensureScanned();
  std::vector<EditTool> tools;
  for (const CLSID& clsid : PluginRegistrar::instance().classesOfKind(QStringLiteral("EditPlugIn"))) {
    try {
      tools.push_back(describe(clsid));
    } catch (const CVeyraException& e) {
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("Warning: the edit plug-in %1 is left out of the tool bar (error %2).")
                    .arg(QString::fromStdString(clsid.toString()))
                    .arg(e.errNumber()));
    }
  }
  // Stable, so tools with equal sequence keep the registrar's order: 20, 10, 20 becomes 10, first
  // 20, second 20.
  std::stable_sort(tools.begin(), tools.end(),
                   [](const EditTool& a, const EditTool& b) { return a.sequence < b.sequence; });
  return tools;
}

}  // namespace veyra::edithost
