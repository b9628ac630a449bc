#include "dst_path.h"

#include "plugins/base/remove_char.h"

namespace veyra::plugin {

QString buildDstPath(const DstPathInput& in) {
  if (!in.appendName) return in.base;
  QString name = in.functionName;
  removeChar(name, QLatin1Char('&'));
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  name.replace(QLatin1Char('\\'), QLatin1Char('_'));
  if (in.fileId < -1) name += QString::number(-static_cast<long long>(in.fileId));
  if (in.withoutSource) {
    QString folder = in.base;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + name + QStringLiteral(".ziz");
  }
  const qsizetype slash = in.base.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = in.base.lastIndexOf(QLatin1Char('.'));
  if (dot > slash + 1) return in.base.left(dot) + QLatin1Char('_') + name + in.base.mid(dot);
  return in.base + QLatin1Char('_') + name + QStringLiteral(".ziz");
}

}  // namespace veyra::plugin
