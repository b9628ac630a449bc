/*
 * Maps contents, index and context requests to help pages and passes their URLs to opener_.
 * setTopics has to supply the map and folder beforehand; with no topics a request is only logged.
 * open returns nothing, so a missing page or a refused URL shows up in the log alone and callers
 * carry on.
 */
#include "app/shell/frame/help_desk.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QVariant>
#include <QWidget>

#include "platform/log_hook.h"

namespace veyra::shell {
namespace {
constexpr char kHelpContextProperty[] = "veyraHelpContext";
}

QString helpFolder(const QString& installationFolder) {
  QString folder = installationFolder;
  folder.replace(QStringLiteral("Bin"), QStringLiteral("Help"));
  // The slash is needed because open appends the file name directly to the folder.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

void setHelpContext(QWidget* window, int context) { window->setProperty(kHelpContextProperty, context); }

int helpContextOf(const QWidget* window) {
  for (; window; window = window->parentWidget()) {
    const QVariant context = window->property(kHelpContextProperty);
    // Validity, not value, decides: a window set to 0 hides its parents' contexts.
    if (context.isValid()) return context.toInt();
  }
  return 0;
}

HelpDesk::HelpDesk() : opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

void HelpDesk::setTopics(std::vector<app::HelpTopic> topics, QString folder) {
  topics_ = std::move(topics);
  folder_ = std::move(folder);
}

void HelpDesk::contents() {
  if (topics_.empty()) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No help topic map, no help contents."));
    return;
  }
  open(topics_.front(), {});
}

void HelpDesk::index() {
  if (topics_.empty()) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No help topic map, no help index."));
    return;
  }
  open(topics_.front(), QStringLiteral("index"));
}

void HelpDesk::context(int id) {
  bool any = false;
  for (const app::HelpTopic& topic : topics_) {
    // Both ends belong to the range, and ranges may overlap: id 1510 opens a file for 1500 to 1510
    // and one for 1510 to 1520, each at "#1510".
    if (topic.lowestId > id || id > topic.highestId) continue;
    any = true;
    open(topic, QString::number(id));
  }
  if (!any) VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No help file holds help context %1.").arg(id));
}

void HelpDesk::open(const app::HelpTopic& topic, const QString& fragment) {
  const QString path = folder_ + topic.file;
  if (!QFileInfo(path).isFile()) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: The help file \"%1\" is not there.").arg(path));
    return;
  }
  // The path is made absolute first, so that the URL does not depend on the working directory.
  QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  if (!fragment.isEmpty()) url.setFragment(fragment);
  if (!opener_(url))
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: The help \"%1\" did not open.").arg(url.toString()));
}

}  // namespace veyra::shell
