#include "app/shell/documents/recent_files.h"

#include <QDir>
#include <QFileInfo>

#include "platform/byte_names.h"
#include "platform/registry.h"
#include "ui/dialogs/file_checks.h"

namespace veyra::app {
namespace {

QString valueName(int i) { return QStringLiteral("File%1").arg(i + 1); }

// Long paths keep their file name and the start of their folder, as menus show them.
constexpr int kMenuPathLength = 60;

QString shortened(const QString& path) {
  const QString native = QDir::toNativeSeparators(path);
  if (native.size() <= kMenuPathLength) return native;
  const QString name = QFileInfo(path).fileName();
  const int head = std::max(0, kMenuPathLength - int(name.size()) - 4);
  return native.left(head) + QStringLiteral("...") + QDir::separator() + name;
}

}  // namespace

QString reachedName(const QString& entry) {
  const QString reached = platform::fileAddressName(entry.toUtf8());
  return reached.isNull() ? entry : reached;
}

QString shownEntry(const QString& entry) {
  if (!entry.startsWith(QLatin1String("file://"))) return entry;
  return platform::shownName(QByteArray::fromPercentEncoding(entry.mid(7).toLatin1()));
}

RecentFileList::RecentFileList() {
  const Registry& hive = Registry::currentUser();
  for (int i = 0; i < kRecentFileCount; ++i) {
    const std::optional<RegValue> v = hive.value(QString::fromLatin1(kRecentFileListKey), valueName(i));
    if (!v || !v->isString() || v->toString().isEmpty()) continue;
    bool known = false;
    for (const QString& p : paths_) known = known || dialogs::samePath(p, v->toString());
    if (!known) paths_ << v->toString();
  }
}

void RecentFileList::add(const QString& path) {
  if (path.isEmpty()) return;
  // A name of the platform layer's lives only in this run: the entry is its file's address.
  const QString full = platform::lastingName(QFileInfo(path).absoluteFilePath());
  for (int i = int(paths_.size()) - 1; i >= 0; --i)
    if (dialogs::samePath(paths_[i], full)) paths_.removeAt(i);
  paths_.prepend(full);
  while (paths_.size() > kRecentFileCount) paths_.removeLast();
  store();
}

void RecentFileList::remove(int index) {
  if (index < 0 || index >= paths_.size()) return;
  paths_.removeAt(index);
  store();
}

QString RecentFileList::menuText(int index) const {
  if (index < 0 || index >= paths_.size()) return {};
  QString text = shortened(shownEntry(paths_[index]));
  text.replace(u'&', QStringLiteral("&&"));
  return QStringLiteral("&%1 %2").arg(index + 1).arg(text);
}

// Every slot is written, the empty ones too, so an entry that went does not come back.
void RecentFileList::store() const {
  Registry& hive = Registry::currentUser();
  for (int i = 0; i < kRecentFileCount; ++i)
    hive.setString(QString::fromLatin1(kRecentFileListKey), valueName(i), i < paths_.size() ? paths_[i] : QString());
  // On disk at once: the list survives a program that does not end well.
  hive.flush();
}

}  // namespace veyra::app
