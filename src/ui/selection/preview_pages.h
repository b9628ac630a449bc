#pragma once
// The three pages beside the open dialog's file list: the picture of the selected file,
// its size, resolution, drop and kind, and a design's comments. Each page changes its
// controls only when its values change.
#include <QImage>
#include <QTabWidget>
#include <array>

#include "ui/selection/file_preview.h"

class QLabel;

namespace veyra::fields {
class CDimensionField;
}
namespace veyra::controls::unitproxy {
class CFloatField;
}

namespace veyra::selection {

class PreviewPage : public QWidget {
 public:
  explicit PreviewPage(QWidget* parent = nullptr);
  // A null picture shows an empty square.
  void showPicture(const QImage& picture);
  // Shown in the text only when it differs from the current one.
  void setText(const QString& text);
  const QImage& picture() const { return picture_; }
  // Where the picture is drawn: centred, 10 pixels lower, never left of or above the page.
  QPoint pictureOffset() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage picture_;
  QLabel* text_;
};

class DetailsPage : public QWidget {
 public:
  explicit DetailsPage(QWidget* parent = nullptr);
  void setValues(const DesignSizes& sizes, int kind);
  QString kindText() const;

 private:
  DesignSizes sizes_{-1, -1, -1, -1, -1};
  int kind_ = 2;
  fields::CDimensionField *width_, *height_, *drop_;
  controls::unitproxy::CFloatField *resX_, *resY_;
  QLabel* kind_text_;
};

class InfoPage : public QWidget {
 public:
  explicit InfoPage(QWidget* parent = nullptr);
  // Remarks, customer, date, design, order, chart remarks (the last is not shown).
  void setTexts(const std::array<QString, 6>& texts);

 private:
  std::array<QString, 6> texts_;
  std::array<QLabel*, 5> fields_{};
};

// The tab control (1050) with the three pages.
class PreviewPages : public QTabWidget {
 public:
  explicit PreviewPages(QWidget* parent = nullptr);
  void show(const FilePreview& preview);
  // An empty picture (its text unchanged) and zeros of kind 0.
  void clear();
  PreviewPage* preview() const { return preview_; }
  DetailsPage* details() const { return details_; }
  InfoPage* info() const { return info_; }

 private:
  PreviewPage* preview_;
  DetailsPage* details_;
  InfoPage* info_;
};

}  // namespace veyra::selection
