#include "app/shell/startup/install_folder.h"

#include <QCoreApplication>

#include "platform/registry.h"

namespace veyra::app {

QString installationFolder() {
  if (QCoreApplication::instance()) {
    const QString own = QCoreApplication::applicationDirPath();
    if (!own.isEmpty()) return own;
  }
  const auto dir =
      Registry::localMachine().value(QStringLiteral("SOFTWARE\\TrevoZul\\Weftorane"), QStringLiteral("INST_DIR"));
  if (!dir || !dir->isString() || dir->toString().isEmpty()) return {};
  const QString base = dir->toString();
  const bool separated = base.endsWith(u'/') || base.endsWith(u'\\');
  return separated ? base + QStringLiteral("Bin") : base + QStringLiteral("/Bin");
}

}  // namespace veyra::app
