/*
 * Turns a request for help into file URLs and hands them to opener_. setTopics comes first, since
 * contents, index and context choose their pages from topics_ and only log a request that an empty
 * or unmatched map cannot serve. open reports whether a page came up; a request that opened
 * nothing ends in nothingOpened, which calls teller_ only when no file of the map exists.
 */
#include "app/shell/frame/help/help_desk.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QVariant>
#include <QWidget>

#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::shell {
namespace {
constexpr char kHelpContextProperty[] = "veyraHelpContext";
}

QString helpFolder(const QString& installationFolder) {
  QString folder = installationFolder;
  folder.replace(QStringLiteral("Bin"), QStringLiteral("Help"));
  // open joins folder and file name with nothing between them, so the slash must come from here:
  // "/opt/Bin" gives "/opt/Help/".
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

void setHelpContext(QWidget* window, int context) { window->setProperty(kHelpContextProperty, context); }

int helpContextOf(const QWidget* window) {
  for (; window; window = window->parentWidget()) {
    const QVariant context = window->property(kHelpContextProperty);
    // A stored 0 is valid too and ends the climb; only a window without the property passes the
    // question on to its parent.
    if (context.isValid()) return context.toInt();
  }
  return 0;
}

HelpDesk::HelpDesk()
    : opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }), teller_([](int number) {
        ComPtr<ITextManager> texts;
        DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
        if (texts) (void)texts->SetInfoDialog(number);
      }) {}

void HelpDesk::setTopics(std::vector<app::HelpTopic> topics, QString folder) {
  topics_ = std::move(topics);
  folder_ = std::move(folder);
}

void HelpDesk::contents() {
  if (topics_.empty()) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No help topic map, no help contents."));
    return nothingOpened();
  }
  if (!open(topics_.front(), {})) nothingOpened();
}

void HelpDesk::index() {
  if (topics_.empty()) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No help topic map, no help index."));
    return nothingOpened();
  }
  if (!open(topics_.front(), QStringLiteral("index"))) nothingOpened();
}

void HelpDesk::context(int id) {
  bool any = false, opened = false;
  for (const app::HelpTopic& topic : topics_) {
    if (topic.lowestId > id || id > topic.highestId) continue;
    any = true;
    // open stands left of || so that every matching file is tried, even after one has opened.
    opened = open(topic, QString::number(id)) || opened;
  }
  if (!any) VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No help file holds help context %1.").arg(id));
  if (!opened) nothingOpened();
}

bool HelpDesk::open(const app::HelpTopic& topic, const QString& fragment) {
  const QString path = folder_ + topic.file;
  if (!QFileInfo(path).isFile()) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: The help file \"%1\" is not there.").arg(path));
    return false;
  }
  QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  if (!fragment.isEmpty()) url.setFragment(fragment);
  if (opener_(url)) return true;
  VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: The help \"%1\" did not open.").arg(url.toString()));
  return false;
}

bool HelpDesk::installed() const {
  for (const app::HelpTopic& topic : topics_)
    if (QFileInfo(folder_ + topic.file).isFile()) return true;
  return false;
}

void HelpDesk::nothingOpened() {
  // While some page of the map exists, the failure stays in the log and no message appears.
  if (!installed() && teller_) teller_(kNoHelpInstalledInfo);
}

}  // namespace veyra::shell
