/*
 * Saves and restores a widget's geometry as a binary value in the current user's registry. Both
 * directions build the key through placementKey, so an entry stored under one name is found again
 * under the same name.
 */
#include "ui/dialogs/window_placement.h"

#include <QWidget>

#include "platform/registry.h"

namespace veyra::dialogs {
namespace {
constexpr auto kSettingsKey = "Software\\TrevoZul\\Weftorane\\Settings\\";
constexpr auto kGeometry = "Geometry";

// The part after "WindowPlacement\" is one name: backslashes, slashes and "%" are escaped.
QString escaped(const QString& name) {
  // "%" is escaped as well, so that different names keep different keys: "a/b" becomes "a%2Fb",
  // while a literal "a%2Fb" becomes "a%252Fb".
  QString out;
  for (const QChar c : name) {
    if (c == u'%' || c == u'\\' || c == u'/')
      out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    else
      out += c;
  }
  return out;
}
}  // namespace

QString placementKey(const QString& entry) {
  // Only the first backslash separates keys: "A\B\C" ends in "A\B%5CC". An entry without one is
  // escaped whole.
  const qsizetype cut = entry.indexOf(u'\\');
  const QString head = cut < 0 ? QString() : entry.left(cut + 1);
  return QLatin1String(kSettingsKey) + head + escaped(cut < 0 ? entry : entry.mid(cut + 1));
}

void storePlacement(const QWidget* w, const QString& entry) {
  if (entry.isEmpty()) return;
  Registry& hive = Registry::currentUser();
  hive.setBinary(placementKey(entry), QLatin1String(kGeometry), w->saveGeometry());
  hive.flush();
}

bool restorePlacement(QWidget* w, const QString& entry) {
  if (entry.isEmpty()) return false;
  const auto v = Registry::currentUser().value(placementKey(entry), QLatin1String(kGeometry));
  // The tests run left to right, so the widget is touched only when a binary value exists.
  return v && v->isBinary() && w->restoreGeometry(v->toBinary());
}

}  // namespace veyra::dialogs
