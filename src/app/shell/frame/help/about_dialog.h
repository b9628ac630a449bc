#pragma once
// The About window: the program's picture with the legal notice and the label texts drawn over
// it, the installed version and patch level appended to the version label.
#include <QDialog>
#include <QImage>

namespace veyra::shell {

// " 3.60/07 " or, for a beta installation, " 3.60/07 Beta ".
QString aboutVersionText(int patch, bool beta);

class CAboutDialog : public QDialog {
 public:
  // The picture is resource 10038; another number serves the tests of a missing picture.
  explicit CAboutDialog(QWidget* parent = nullptr, int picture = 10038);

  const QString& versionText() const { return versionText_; }
  // False when the picture could not be loaded; the window shows its frame and texts anyway.
  bool pictureLoaded() const { return !picture_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void addLabel(int id, const QString& text, const QRect& rect);
  void drawLabel(QPainter& p, int id, const QString& suffix, bool bold, bool right, qreal scale) const;

  QImage picture_;
  QString versionText_;
};

}  // namespace veyra::shell
