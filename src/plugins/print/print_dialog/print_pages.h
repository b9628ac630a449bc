#pragma once
// The print dialog's three tab pages: the print area (x, y, width and height of the printed
// part of the design, in file pixels shown in millimetres), the header (on or off, title and
// comment, the header editor) and the colour blocks (on or off and what each block shows).
// Each page tells its changes with signals; the dialog re-derives the layout.
#include <QString>
#include <QWidget>

#include <array>

#include "platform/font_record.h"
#include "preview_ctrl.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace veyra::fields {
class CDimensionField;
}

namespace veyra::print {

class CPrintAreaPage : public QWidget {
  Q_OBJECT
 public:
  explicit CPrintAreaPage(QWidget* parent = nullptr);
  fields::CDimensionField* x() const { return x_; }
  fields::CDimensionField* y() const { return y_; }
  fields::CDimensionField* width() const { return w_; }
  fields::CDimensionField* height() const { return h_; }
  void SetResolutions(double resX, double resY);

 signals:
  void startChanged();
  void widthChanged();
  void heightChanged();

 private:
  fields::CDimensionField *x_, *y_, *w_, *h_;
};

class CHeaderPage : public QWidget {
  Q_OBJECT
 public:
  explicit CHeaderPage(QWidget* parent = nullptr);
  // Reads show header, cells, colours and fonts from the settings.
  void Open();
  void SetPrinterDpi(double x, double y) {
    dpiX_ = x;
    dpiY_ = y;
  }
  bool showHeader() const { return show_; }
  double HeaderHeightMm() const;
  PreviewHeader header() const;
  QString title() const;
  QString comment() const;
  QString logoPath() const { return logo_ ? logoPath_ : QString(); }
  int logoPosition() const { return logoPosition_; }
  const std::array<int, 9>& cells() const { return cells_; }
  const std::array<FontRecord, 3>& fonts() const { return fonts_; }
  const std::array<std::uint32_t, 3>& colours() const { return colours_; }
  QCheckBox* showBox() const { return showBox_; }

  // The editor's values taken over; stored in the settings when `store`.
  void TakeOver(const PreviewHeader& values, bool store);
  void OpenEditor();
  void onShowHeader(bool on);

 signals:
  void showHeaderChanged();
  void titleChanged(const QString& text);
  void commentChanged(const QString& text);
  void headerChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void enableTexts();

  bool show_ = true;
  std::array<int, 9> cells_{};
  std::array<FontRecord, 3> fonts_{};
  std::array<std::uint32_t, 3> colours_{};
  bool logo_ = false;
  QString logoPath_;
  int logoPosition_ = 0;
  double dpiX_ = 300, dpiY_ = 300;
  QCheckBox* showBox_;
  QLineEdit* title_;
  QLineEdit* comment_;
  QPushButton* editor_;
};

class CColorblockPage : public QWidget {
  Q_OBJECT
 public:
  explicit CColorblockPage(QWidget* parent = nullptr);
  // Reads the six choices from the settings.
  void Open();
  BlockOptions options() const;
  bool blocksOn() const;
  double factor() const;
  // As if the user cleared box 4122.
  void SwitchOff();
  QCheckBox* blocksBox() const { return blocks_; }
  QComboBox* sizeBox() const { return size_; }

 signals:
  void blocksToggled();
  void optionsChanged();
  void sizeChanged();

 private:
  void enableOptions();
  void onBlocks();

  QCheckBox *blocks_, *names_, *printer_, *monitor_, *openArea_;
  QComboBox* size_;
};

}  // namespace veyra::print
