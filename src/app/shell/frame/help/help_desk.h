#pragma once
// The help of the program: the help topic map's files are HTML pages in the help folder.
// Contents opens the map's first file, the index that file at fragment "index", a help
// context every file whose range holds it at the context's fragment. Every window keeps its
// help context as a property; F1 opens the focused window's, Shift+F1 the clicked one's.
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

#include "app/shell/startup/help_map.h"

class QWidget;

namespace veyra::shell {

inline constexpr int kFrameHelpContext = 1500;
inline constexpr int kCustomiseHelpContext = 1510;
inline constexpr int kStatusBarHelpContext = 1520;

// The help folder of an installation folder: every "Bin" becomes "Help", and a "/" ends it.
QString helpFolder(const QString& installationFolder);

// The help context of a window: the window's own, else the nearest parent's; 0 for none.
void setHelpContext(QWidget* window, int context);
int helpContextOf(const QWidget* window);

// Information 68: no help is installed (the map names no page that is there).
inline constexpr int kNoHelpInstalledInfo = 68;

class HelpDesk {
 public:
  using Opener = std::function<bool(const QUrl&)>;
  using Teller = std::function<void(int infoNumber)>;
  HelpDesk();
  void setTopics(std::vector<app::HelpTopic> topics, QString folder);
  // Tests record what opens and what the user is told; by default QDesktopServices::openUrl
  // and the text manager's information message.
  void setOpener(Opener opener) { opener_ = std::move(opener); }
  void setTeller(Teller teller) { teller_ = std::move(teller); }

  void contents();
  void index();
  void context(int id);

 private:
  bool open(const app::HelpTopic& topic, const QString& fragment);
  // Whether any page of the map is there.
  bool installed() const;
  // A request that opened nothing: without any help the user is told so.
  void nothingOpened();
  std::vector<app::HelpTopic> topics_;
  QString folder_;
  Opener opener_;
  Teller teller_;
};

}  // namespace veyra::shell
