#pragma once
// The button-image editor of the customisation: a 16 x 15 image drawn pixel by pixel with a
// pencil in one of sixteen colours (the right button erases to transparent), or taken from the
// image collections (image_collections.h) and drawn on.
#include <QDialog>
#include <QImage>

namespace veyra::shell {

class CButtonImageEditor : public QDialog {
 public:
  static constexpr int kCell = 12;  // screen pixels per image pixel
  CButtonImageEditor(const QImage& image, QWidget* parent);
  QImage image() const { return image_; }
  void setColour(QColor c) { colour_ = c; }
  // Paints the image pixel at p (image coordinates) with the colour, or erases it.
  void paintPixel(QPoint p, bool erase);
  // The image becomes that one (a collection's).
  void takeImage(const QImage& image);

 private:
  QImage image_;
  QColor colour_ = Qt::black;
  QWidget* canvas_ = nullptr;
};

}  // namespace veyra::shell
