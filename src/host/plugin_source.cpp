/*
 * Answers requests for class ids by turning a kind number into its text and asking the plug-in
 * registrar for the classes under that text. The same number-to-text mapping decides which
 * registered classes are logged as unknown. Two helpers describe a class for messages from its
 * entry in the class table.
 */
#include "plugin_source_p.h"

#include "framework/interfaces/plugin_kinds.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/plugin_registrar.h"

namespace veyra::host {
namespace {

bool isKnownKind(const QString& kind) {
  // PlugInKind_CAMDevice is taken as the last kind, so a kind numbered after it would be reported
  // as unknown. Numbers without a text are passed over.
  for (int k = 0; k <= PlugInKind_CAMDevice; ++k)
    if (const char* text = plugInKindText(k); text && kind == QLatin1String(text)) return true;
  return false;
}

class RegistrarSource final : public PlugInSource {
 public:
  std::vector<CLSID> classesOfKind(int kind) override {
    const char* text = plugInKindText(kind);
    if (!text) return {};
    return PluginRegistrar::instance().classesOfKind(QString::fromLatin1(text));
  }

  void reportUnknownKinds() override {
    // Scanning comes before the loop, which can report only what the class table holds by then.
    PluginRegistrar::instance().ensureScanned();
    for (const ClassInfo& c : ClassTable::instance().all()) {
      // A class without a kind is made by class id only (a proxy, the import command): not listed, not unknown.
      if (c.origin.isEmpty() || c.kind.isEmpty() || isKnownKind(c.kind)) continue;
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("Warning: The plug-in class %1 of \"%2\" has the unknown kind \"%3\"; it is skipped.")
                    .arg(QString::fromStdString(c.clsid.toString()), c.origin, c.kind));
    }
  }
};

}  // namespace

std::shared_ptr<PlugInSource> registrarPlugInSource() { return std::make_shared<RegistrarSource>(); }

QString classText(const CLSID& clsid) {
  // A class that is not registered gives "?" too, just like one with an empty ProgID.
  const auto info = ClassTable::instance().find(clsid);
  const QString progId = info && !info->progId.isEmpty() ? info->progId : QStringLiteral("?");
  return QStringLiteral("CLSID=%1, ProgID=%2").arg(QString::fromStdString(clsid.toString()), progId);
}

QString classOrigin(const CLSID& clsid) {
  const auto info = ClassTable::instance().find(clsid);
  if (!info) return QStringLiteral("the class is not registered");
  if (info->origin.isEmpty()) return QStringLiteral("linked in");
  return QStringLiteral("library \"%1\"").arg(info->origin);
}

}  // namespace veyra::host
