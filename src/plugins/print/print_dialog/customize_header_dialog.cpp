/*
 * Edits the print header: nine text cells, a font and colour for each of three lines, and a logo.
 * The working copy is values_: SetValues loads it and shows it in the controls, and the handlers
 * write the user's choices into it as they are made. Apply hands the copy to the callback while
 * the dialog stays open. Closing goes through done, which settles the logo flag and, on OK, the
 * text quality.
 */
#include "customize_header_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "marrowin_texts.h"

namespace veyra::print {

namespace {

constexpr int kLogoAllocationMB = 256;
constexpr std::uint8_t kAntialiased = 4, kNotAntialiased = 3;

}  // namespace

// The size is stored as a negative whole number of screen pixels. At 96 dots per inch, 10 points
// make 13.33 and so -13, which FontForDialog turns back into 9.75 points. A font set in pixels
// reports a point size of -1, so its pixel size is converted instead.
FontRecord RecordOfFont(const QFont& font) {
  FontRecord r;
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / kScreenDpi;
  r.height = -std::int32_t(std::lround(points * kScreenDpi / 72));
  r.weight = font.weight();
  r.italic = font.italic() ? 1 : 0;
  r.underline = font.underline() ? 1 : 0;
  r.strikeOut = font.strikeOut() ? 1 : 0;
  SetFontRecordFace(r, font.family());
  return r;
}

QFont FontForDialog(const FontRecord& record) {
  QFont f(FontRecordFace(record).isEmpty() ? QStringLiteral("Arial") : FontRecordFace(record));
  // The sign of the height is dropped. A height of 0 would give a size Qt does not accept, so 1
  // point is the least.
  f.setPointSizeF(std::max(1.0, std::abs(record.height) * 72.0 / kScreenDpi));
  // A weight of 0 or below counts as normal, and 1000 is the upper end of Qt's scale.
  f.setWeight(QFont::Weight(record.weight <= 0 ? 400 : std::min<int>(record.weight, 1000)));
  f.setItalic(record.italic != 0);
  f.setUnderline(record.underline != 0);
  f.setStrikeOut(record.strikeOut != 0);
  return f;
}

CCustomizeHeaderDialog::CCustomizeHeaderDialog(double, double, Apply apply, QWidget* parent)
    : CVeyraCenteredDialog(10001, parent),
      apply_(std::move(apply)),
      logo_(new QCheckBox(QStringLiteral("Logo"), this)),
      left_(new QRadioButton(QStringLiteral("Left"), this)),
      right_(new QRadioButton(QStringLiteral("Right"), this)),
      path_(new QLabel(this)),
      antialiased_(new QCheckBox(QStringLiteral("Antialiased text"), this)) {
  setWindowTitle(DialogText(kDlgHeaderEditor));
  auto* grid = new QGridLayout(this);
  static const char* const kColumns[3] = {"Left", "Centre", "Right"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(QString::fromLatin1(kColumns[c]), this), 0, c + 1);
  for (int i = 0; i < 9; ++i) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::number(10019 + i));
    for (int k = 0; k < 10; ++k) box->addItem(CellKindText(k));
    // This signal comes only from the user's choice, so SetValues can set the index without being
    // written back. The kind is the item's row, which is why the items are added in order from 0.
    connect(box, &QComboBox::activated, this, [this, i](int kind) { values_.cells[std::size_t(i)] = kind; });
    cells_[std::size_t(i)] = box;
    // Cell i stands in line i mod 3 at position i / 3.
    grid->addWidget(box, 1 + i % 3, 1 + i / 3);
  }
  for (int line = 0; line < 3; ++line) {
    auto* font = new QPushButton(QStringLiteral("Font %1...").arg(line + 1), this);
    font->setObjectName(QString::number(10028 + line));
    connect(font, &QPushButton::clicked, this, [this, line] { onFont(line); });
    grid->addWidget(font, 1 + line, 0);
  }
  logo_->setObjectName(QStringLiteral("10032"));
  left_->setObjectName(QStringLiteral("10033"));
  right_->setObjectName(QStringLiteral("10034"));
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  browse->setObjectName(QStringLiteral("10035"));
  path_->setObjectName(QStringLiteral("10039"));
  antialiased_->setObjectName(QStringLiteral("10046"));
  grid->addWidget(logo_, 4, 0);
  grid->addWidget(left_, 4, 1);
  grid->addWidget(right_, 4, 2);
  grid->addWidget(browse, 4, 3);
  grid->addWidget(path_, 5, 0, 1, 4);
  grid->addWidget(antialiased_, 6, 0, 1, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons->button(QDialogButtonBox::Apply)->setObjectName(QStringLiteral("10040"));
  grid->addWidget(buttons, 7, 0, 1, 4);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] {
    if (apply_) apply_(values());
  });
  // Only a click gets here, not setChecked, so loading values does not open the file dialog.
  // Ticking the box with no picture yet asks for one, and cancelling that clears the tick again in
  // ChooseLogo.
  connect(logo_, &QCheckBox::clicked, this, [this](bool on) {
    values_.logo = on;
    enableLogo();
    if (on && values_.logoPath.isEmpty()) onBrowse();
  });
  connect(left_, &QRadioButton::clicked, this, [this] { values_.logoOrientation = 0; });
  connect(right_, &QRadioButton::clicked, this, [this] { values_.logoOrientation = 1; });
  connect(browse, &QPushButton::clicked, this, &CCustomizeHeaderDialog::onBrowse);
  antialiased_->setChecked(true);
}

void CCustomizeHeaderDialog::SetValues(const PreviewHeader& values, bool logoOn, const QString& logoPath) {
  values_ = values;
  // The flag and the path from the separate arguments take the place of those inside the values.
  values_.logo = logoOn;
  values_.logoPath = logoPath;
  for (int i = 0; i < 9; ++i) cells_[std::size_t(i)]->setCurrentIndex(values_.cells[std::size_t(i)]);
  // One box stands for the quality of all the lines, and the first line decides how it is shown.
  antialiased_->setChecked(values_.fonts[0].quality != kNotAntialiased);
  logo_->setChecked(logoOn);
  (values_.logoOrientation == 1 ? right_ : left_)->setChecked(true);
  path_->setText(logoPath);
  enableLogo();
}

PreviewHeader CCustomizeHeaderDialog::values() const { return values_; }

void CCustomizeHeaderDialog::enableLogo() {
  for (QWidget* w : std::initializer_list<QWidget*>{left_, right_, path_}) w->setEnabled(values_.logo);
  // The browse button has no member and is found by its object name, which must stay the same as
  // in the constructor.
  if (QWidget* b = findChild<QWidget*>(QStringLiteral("10035"))) b->setEnabled(values_.logo);
}

void CCustomizeHeaderDialog::onFont(int line) {
  FontRecord& record = values_.fonts[std::size_t(line)];
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, FontForDialog(record), this);
  if (!ok) return;
  // RecordOfFont starts from a new record and does not set the quality, so the old one is carried
  // across.
  const std::uint8_t quality = record.quality;
  record = RecordOfFont(font);
  record.quality = quality;
  // Windows' font dialog carried the colour; here a colour dialog follows.
  const std::uint32_t bgr = values_.colours[std::size_t(line)];
  // Red is in the lowest byte: 0x003264C8 is red 200, green 100, blue 50. Cancelling this dialog
  // keeps the old colour, but the font chosen before it stays.
  const QColor colour =
      QColorDialog::getColor(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)), this);
  if (colour.isValid())
    values_.colours[std::size_t(line)] =
        std::uint32_t(colour.red()) | (std::uint32_t(colour.green()) << 8) | (std::uint32_t(colour.blue()) << 16);
}

// An empty path, as from a cancelled file dialog, keeps the logo there is. A file that cannot be
// read as a picture clears the path, and without a path the logo is switched off.
void CCustomizeHeaderDialog::ChooseLogo(const QString& path) {
  if (!path.isEmpty()) {
    QImageReader reader(path);
    // A picture that needs more memory than this fails to load and is treated like an unreadable
    // one.
    reader.setAllocationLimit(kLogoAllocationMB);
    const QImage picture = reader.read();
    values_.logoPath = picture.isNull() ? QString() : path;
  }
  if (values_.logoPath.isEmpty()) {
    values_.logo = false;
    logo_->setChecked(false);
  }
  path_->setText(values_.logoPath);
  enableLogo();
}

void CCustomizeHeaderDialog::onBrowse() {
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Bitmap files (*.bmp)"));
  ChooseLogo(path);
}

// OK, Cancel and closing the window all pass through here. The values are settled before the base
// call, which ends the dialog and informs whoever waits for it.
void CCustomizeHeaderDialog::done(int result) {
  if (values_.logoPath.isEmpty()) values_.logo = false;
  if (result == QDialog::Accepted)
    for (FontRecord& f : values_.fonts) f.quality = antialiased_->isChecked() ? kAntialiased : kNotAntialiased;
  CVeyraCenteredDialog::done(result);
}

}  // namespace veyra::print
