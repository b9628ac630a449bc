/*
 * Edits a private ARGB32 copy of an image. The canvas reads that copy through a pointer and passes
 * mouse presses and drags to paintPixel, which writes one pixel in the current colour or clears
 * it. Swatches change the colour, and collection buttons replace the whole copy through takeImage.
 * The canvas is sized once, so the copy must keep its first size. The caller reads the outcome
 * from image(); Cancel does not restore the copy, so the dialog's result has to be checked first.
 */
#include "button_image_editor.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "app/shell/frame/frame_dialogs.h"
#include "image_collections.h"

namespace veyra::shell {
namespace {

constexpr int kTitle = 61546;
// The collections' buttons stay within the canvas's width, so that the editor keeps its size.
constexpr int kCollectionColumns = 8;
constexpr std::array<QRgb, 16> kColours = {0xFF000000, 0xFF808080, 0xFF800000, 0xFF808000, 0xFF008000, 0xFF008080,
                                           0xFF000080, 0xFF800080, 0xFFFFFFFF, 0xFFC0C0C0, 0xFFFF0000, 0xFFFFFF00,
                                           0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF};

// The image enlarged, with a grid; the pencil follows the mouse while a button is held.
class Canvas : public QWidget {
 public:
  Canvas(CButtonImageEditor* editor, const QImage* image) : QWidget(editor), editor_(editor), image_(image) {
    setObjectName(QStringLiteral("canvas"));
    // A 16 x 15 image gives a canvas of 192 x 180 screen pixels.
    setFixedSize(image->size() * CButtonImageEditor::kCell);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // This grey shows through wherever the image is transparent, so it has to be painted before
    // the image.
    p.fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
    p.drawImage(rect(), *image_);
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    for (int x = 0; x <= image_->width(); ++x)
      p.drawLine(x * CButtonImageEditor::kCell, 0, x * CButtonImageEditor::kCell, height());
    for (int y = 0; y <= image_->height(); ++y)
      p.drawLine(0, y * CButtonImageEditor::kCell, width(), y * CButtonImageEditor::kCell);
  }
  void mousePressEvent(QMouseEvent* e) override { draw(e); }
  void mouseMoveEvent(QMouseEvent* e) override { draw(e); }

 private:
  void draw(QMouseEvent* e) {
    // With both buttons held, erasing wins.
    const bool erase = e->buttons() & Qt::RightButton;
    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
    editor_->paintPixel(e->position().toPoint() / CButtonImageEditor::kCell, erase);
    update();
  }

  CButtonImageEditor* editor_;
  const QImage* image_;
};

}  // namespace

CButtonImageEditor::CButtonImageEditor(const QImage& image, QWidget* parent)
    : QDialog(parent), image_(image.convertToFormat(QImage::Format_ARGB32)) {
  setWindowTitle(textOf(kTitle));
  auto* layout = new QVBoxLayout(this);
  canvas_ = new Canvas(this, &image_);
  layout->addWidget(canvas_, 0, Qt::AlignHCenter);
  auto* palette = new QGridLayout;
  palette->setSpacing(2);
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    auto* swatch = new QToolButton(this);
    swatch->setObjectName(QStringLiteral("colour%1").arg(i));
    swatch->setFixedSize(18, 18);
    // The mask drops the alpha and the padding keeps six digits: 0xFF000080 becomes #000080, not
    // #80.
    swatch->setStyleSheet(QStringLiteral("background-color: #%1").arg(kColours[i] & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    const QColor c = QColor::fromRgba(kColours[i]);
    connect(swatch, &QToolButton::clicked, this, [this, c] { setColour(c); });
    palette->addWidget(swatch, int(i / 8), int(i % 8));
  }
  layout->addLayout(palette);
  // The image collections: a click takes the image over, to be drawn on.
  auto* collections = new QGridLayout;
  // Eight buttons of 22 pixels and seven gaps of 2 take 190 pixels, within the canvas's 192.
  collections->setSpacing(2);
  int n = 0;
  for (const CollectionImage& c : collectionImages()) {
    auto* take = new QToolButton(this);
    take->setObjectName(QStringLiteral("collection%1").arg(c.command));
    take->setAutoRaise(true);
    take->setFixedSize(22, 21);
    take->setIcon(QIcon(QPixmap::fromImage(c.image)));
    take->setIconSize(c.image.size());
    // The lambda keeps its own QImage. Its data is shared until written to, so drawing on a taken
    // image leaves the collection as it was.
    connect(take, &QToolButton::clicked, this, [this, image = c.image] { takeImage(image); });
    collections->addWidget(take, n / kCollectionColumns, n % kCollectionColumns);
    ++n;
  }
  layout->addLayout(collections);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CButtonImageEditor::takeImage(const QImage& image) {
  // Scaling to the present size keeps the image matched to the fixed canvas.
  image_ = image.scaled(image_.size()).convertToFormat(QImage::Format_ARGB32);
  canvas_->update();
}

void CButtonImageEditor::paintPixel(QPoint p, bool erase) {
  // A drag that leaves the canvas still sends move events, with positions outside the image.
  if (!image_.rect().contains(p)) return;
  image_.setPixelColor(p, erase ? QColor(Qt::transparent) : colour_);
  canvas_->update();
}

}  // namespace veyra::shell
