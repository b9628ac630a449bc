#include "ui/dialogs/file_checks.h"

#include <QDir>
#include <QFileInfo>

namespace veyra::dialogs {
namespace {

QString canonical(const QString& path) {
  const QFileInfo info(path);
  const QString c = info.canonicalFilePath();
  if (!c.isEmpty()) return c;
  // Not there yet: its folder may still be canonical.
  const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
  return dir.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : dir + u'/' + info.fileName();
}

}  // namespace

bool samePath(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
  return canonical(a) == canonical(b);
}

bool isReadOnlyFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

}  // namespace veyra::dialogs
