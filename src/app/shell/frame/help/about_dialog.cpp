/*
 * Builds a fixed-size window that paints its own face and leaves only the OK button as a live
 * widget. The constructor turns the label table into hidden QLabel children and fetches the
 * version text and the picture once. Each paint composes background, frame line, picture and texts
 * in an off-screen image and then copies it to the window. The texts are found again by object
 * name, so the ids in the label table and in the paint order must match.
 */
#include "about_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "framework/veyra_version.h"
#include "funclib/design_utils/version_info.h"
#include "program_pictures.h"

namespace veyra::shell {
namespace {

// The window is the picture with a one-pixel frame around it.
constexpr QSize kWindowSize(562, 258);

// A null text stands for the legal notice, which the constructor fetches when it makes the label.
struct LabelSpec {
  int id;
  const char* text;
  QRect rect;
};
// The layout of the window: each label's text and place. The labels are not shown as
// widgets; the window draws their texts over the picture.
constexpr LabelSpec kLabels[] = {
    {1127, QT_TRANSLATE_NOOP("veyra::shell", "Version"), {26, 124, 260, 14}},
    {1120, QT_TRANSLATE_NOOP("veyra::shell", "Design"), {26, 144, 110, 14}},
    {1122, QT_TRANSLATE_NOOP("veyra::shell", "Patterns, colourways and repeats"), {26, 158, 260, 14}},
    {1121, QT_TRANSLATE_NOOP("veyra::shell", "Pre-press"), {26, 176, 110, 14}},
    {1124, QT_TRANSLATE_NOOP("veyra::shell", "Separation, screening and output"), {26, 190, 260, 14}},
    {1125, QT_TRANSLATE_NOOP("veyra::shell", "Help"), {26, 208, 110, 14}},
    {1118, QT_TRANSLATE_NOOP("veyra::shell", "The manual opens from the Help menu"), {26, 222, 260, 14}},
    {1119, nullptr, {26, 240, 270, 14}},
};

}  // namespace

// Both numbers are padded: major 3 gives " 3" and patch 7 gives "/07". The trailing space is part
// of the result.
QString aboutVersionText(int patch, bool beta) {
  const QString version = QString::asprintf("%2hu.%02hu", kVersionMajor, kVersionMinor);
  const QString level = QString::asprintf("/%02d", patch);
  return beta ? QStringLiteral("%1%2 Beta ").arg(version, level) : QStringLiteral("%1%2 ").arg(version, level);
}

CAboutDialog::CAboutDialog(QWidget* parent, int picture) : QDialog(parent) {
  setObjectName(QStringLiteral("256"));
  setWindowTitle(tr("About Veyra"));
  setFixedSize(kWindowSize);
  // The table holds untranslated text, so the lookup here must use the same context as the
  // QT_TRANSLATE_NOOP marks or the translations are not found.
  for (const LabelSpec& l : kLabels)
    addLabel(l.id, l.text ? QCoreApplication::translate("veyra::shell", l.text) : legalNotice(), l.rect);
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setGeometry(470, 206, 80, 24);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  versionText_ = aboutVersionText(GetVeyraPatchNr(nullptr), GetVeyraBetaFlag() != 0);
  picture_ = loadProgramPicture(picture);
}

// The label only stores text and place. An explicitly hidden child stays hidden when the dialog is
// shown, so the text does not appear twice.
void CAboutDialog::addLabel(int id, const QString& text, const QRect& rect) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString::number(id));
  label->setGeometry(rect);
  label->hide();
}

void CAboutDialog::paintEvent(QPaintEvent*) {
  struct Drawn {
    int id;
    bool bold;
    bool right;
    qreal scale;
  };
  // Only the legal notice, 1119, is right-aligned and enlarged; its ten-pixel font comes out
  // eleven pixels high.
  static constexpr Drawn kOrder[] = {{1119, false, true, 1.1},  {1127, true, false, 1.0}, {1120, true, false, 1.0},
                                     {1122, false, false, 1.0}, {1121, true, false, 1.0}, {1124, false, false, 1.0},
                                     {1125, true, false, 1.0},  {1118, false, false, 1.0}};
  QImage off(size(), QImage::Format_RGB32);
  off.fill(palette().color(QPalette::Button));
  {
    QPainter p(&off);
    p.setPen(QPen(Qt::black, 1));
    // A one-pixel pen draws the right and bottom lines at the rectangle's far edge, hence the
    // minus one: 562 by 258 gives lines at x 561 and y 257.
    p.drawRect(0, 0, width() - 1, height() - 1);
    // Inside the frame only: the picture never covers the frame line.
    if (!picture_.isNull()) p.drawImage(QPoint(1, 1), picture_, QRect(0, 0, width() - 2, height() - 2));
    for (const Drawn& d : kOrder) drawLabel(p, d.id, d.id == 1127 ? versionText_ : QString(), d.bold, d.right, d.scale);
  }
  // The block above has ended the painter on the image before the image is read here.
  QPainter(this).drawImage(0, 0, off);
}

// A label's text and the suffix in the label's rectangle, ten pixels high, scaled as a whole.
void CAboutDialog::drawLabel(QPainter& p, int id, const QString& suffix, bool bold, bool right, qreal scale) const {
  const auto* label = findChild<QLabel*>(QString::number(id));
  if (!label) return;
  QFont f = font();
  f.setPixelSize(10);
  f.setWeight(bold ? QFont::Bold : QFont::Thin);
  // Without the save and restore the scale of one label would carry over to the next ones.
  p.save();
  p.setFont(f);
  p.setPen(Qt::black);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(scale, scale);
  const QRect r = label->geometry();
  // Dividing by the scale cancels the painter's scaling for the rectangle, so only the text grows.
  // For 1119 the left edge 26 becomes about 23.6 and the width 270 about 245.5, which 1.1 brings
  // back to 26 and 270.
  const QRectF area(r.left() / scale, r.top() / scale, r.width() / scale, r.height() / scale);
  p.drawText(area, Qt::AlignTop | (right ? Qt::AlignRight : Qt::AlignLeft), label->text() + suffix);
  p.restore();
}

}  // namespace veyra::shell
