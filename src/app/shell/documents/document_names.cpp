#include "app/shell/documents/document_names.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/byte_names.h"

namespace veyra::app {
namespace {

QString joined(const QString& dir, const QString& fileName) {
  return dir.isEmpty() ? fileName : QDir(dir).filePath(fileName);
}

// The folder of a path as written, empty for a bare file name; an alias's the real folder (what
// is made beside a file reached through one goes beside the file, never into the alias's folder).
QString folderOf(const QString& path) {
  if (platform::isNameAlias(path)) return platform::folderOf(path);
  const QFileInfo info(path);
  return path.contains(u'/') ? info.path() : QString();
}

}  // namespace

QString documentTitle(const QString& patternTitle, bool modified) {
  return patternTitle + QStringLiteral(".ziz") + (modified ? QStringLiteral("*") : QString());
}

QString importTargetName(const QString& path, const QString& designDir) {
  const QString dir = designDir.isEmpty() ? folderOf(path) : designDir;
  QString file = QFileInfo(path).fileName();
  const qsizetype dot = file.lastIndexOf(u'.');
  if (dot >= 0) file[dot] = u'_';
  return joined(dir, file + QStringLiteral(".ziz"));
}

QString compressedDesignName(const QString& path) { return path.chopped(4) + QStringLiteral(".ziz"); }

QString copy3_00Name(const QString& name, const QString& dir3_00) {
  const QFileInfo info(name);
  QString file = info.fileName();
  const qsizetype dot = file.lastIndexOf(u'.');
  file.insert(dot < 0 ? file.size() : dot, QStringLiteral("_3_00"));
  return joined(dir3_00.isEmpty() ? folderOf(name) : dir3_00, file);
}

QString nameFromTitle(const QString& title) {
  QString name = title;
  const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\*]")));
  if (cut >= 0) name.truncate(cut);
  if (!name.contains(u'.')) name += QStringLiteral(".ziz");
  return name;
}

QString fileKind(const QString& path) { return path.right(4).toLower(); }

}  // namespace veyra::app
