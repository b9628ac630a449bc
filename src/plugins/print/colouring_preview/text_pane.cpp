/*
 * Edits a text with its font record, alignment and colour, and tells a registered callback about
 * changes. Plain members mirror the widgets: readBack() copies widgets to members, and
 * UpdateControls() goes the other way. The font record and the colour lie outside readBack(), so
 * the handlers and the two Chosen methods write them before anything is applied. With apply at
 * once off, changes stay in the members until Apply() runs, which notifies in every case. The
 * updating_ flag keeps UpdateControls() from being taken for user input.
 */
#include "text_pane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>

#include "framework/interfaces/printer_mgr.h"
#include "qualmont_texts.h"
#include "ui/widgets/clr_button.h"

namespace veyra::print::colouring_preview {

namespace {

constexpr std::uint8_t kAntialiasedQuality = 4;

QToolButton* pushLike(QWidget* parent, int id, int picture) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::number(id));
  b->setCheckable(true);
  b->setIcon(QPixmap(QStringLiteral(":/qualmont/%1.xpm").arg(picture)));
  b->setIconSize(QSize(16, 16));
  return b;
}

FontRecord tenPointArial() {
  FontRecord f;
  f.height = FontRecordHeight(100);
  f.weight = kNormalWeight;
  SetFontRecordFace(f, QStringLiteral("Arial"));
  return f;
}

}  // namespace

// Fields not set here, such as the quality that holds antialiasing, come from base and so survive
// a new font choice.
FontRecord RecordWithFont(const FontRecord& base, const QFont& chosen) {
  FontRecord r = base;
  // pointSizeF() is -1 for a font sized in pixels, which is then converted to points first.
  const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * 72.0 / kScreenDpi;
  // Negative heights in a Windows font record mean character height, without the internal leading.
  // At 96 dpi, for example, 12 points give -16.
  r.height = -std::int32_t(std::lround(points * kScreenDpi / 72));
  r.weight = chosen.weight();
  r.italic = chosen.italic() ? 1 : 0;
  r.underline = chosen.underline() ? 1 : 0;
  r.strikeOut = chosen.strikeOut() ? 1 : 0;
  SetFontRecordFace(r, chosen.family());
  return r;
}

// The reverse of RecordWithFont for the dialog's starting font. The sign of the height is dropped,
// and a height of 0 becomes 1 point, since Qt refuses sizes of zero or less. A weight of 0 or less
// counts as normal, and others are held to Qt's range of 1 to 1000.
QFont DialogFontOf(const FontRecord& record) {
  const QString face = FontRecordFace(record);
  QFont f(face.isEmpty() ? QStringLiteral("Arial") : face);
  f.setPointSizeF(std::max(1.0, std::abs(record.height) * 72.0 / kScreenDpi));
  f.setWeight(QFont::Weight(std::clamp<int>(record.weight <= 0 ? kNormalWeight : record.weight, 1, 1000)));
  f.setItalic(record.italic != 0);
  f.setUnderline(record.underline != 0);
  f.setStrikeOut(record.strikeOut != 0);
  return f;
}

CTextPropSheet::CTextPropSheet(QWidget* parent) : QWidget(parent), font(tenPointArial()) {
  setObjectName(QStringLiteral("220"));
  align_[0] = pushLike(this, 231, 221);
  align_[1] = pushLike(this, 232, 222);
  align_[2] = pushLike(this, 233, 223);
  bold_ = pushLike(this, 239, 224);
  italic_ = pushLike(this, 240, 225);
  underline_ = pushLike(this, 241, 226);
  alignGroup_ = new QButtonGroup(this);
  alignGroup_->setExclusive(true);
  // The button ids 0 to 2 are the values that readBack() stores as the alignment.
  for (int i = 0; i < 3; ++i) alignGroup_->addButton(align_[i], i);
  align_[0]->setChecked(true);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("242"));
  antialias_ = new QCheckBox(QualmontText(kTextAntialias), this);
  antialias_->setObjectName(QStringLiteral("236"));
  auto_ = new QCheckBox(QualmontText(kTextApplyAtOnce), this);
  auto_->setObjectName(QStringLiteral("243"));
  fontButton_ = new QPushButton(QualmontText(kTextFont), this);
  fontButton_->setObjectName(QStringLiteral("238"));
  colourButton_ = new widgets::CClrButton(QualmontText(kTextColour), this);
  colourButton_->setObjectName(QStringLiteral("237"));
  apply_ = new QPushButton(QualmontText(kTextApply), this);
  apply_->setObjectName(QStringLiteral("210"));
  apply2_ = new QPushButton(QualmontText(kTextApply), this);
  apply2_->setObjectName(QStringLiteral("250"));
  apply2_->hide();  // the second apply of the pane's template; one shows

  auto* grid = new QGridLayout(this);
  auto* styles = new QHBoxLayout;
  for (QToolButton* b : {bold_, italic_, underline_}) styles->addWidget(b);
  styles->addSpacing(8);
  for (QToolButton* b : align_) styles->addWidget(b);
  styles->addStretch(1);
  int row = 0;
  grid->addLayout(styles, row++, 0, 1, 2);
  grid->addWidget(edit_, row++, 0, 1, 2);
  grid->addWidget(fontButton_, row, 0);
  grid->addWidget(colourButton_, row++, 1);
  grid->addWidget(antialias_, row++, 0, 1, 2);
  grid->addWidget(auto_, row, 0);
  grid->addWidget(apply_, row++, 1);
  grid->setRowStretch(row, 1);

  connect(bold_, &QToolButton::clicked, this, [this] {
    readBack();
    // Only bold or normal is written here, so a click replaces any other weight that the font
    // dialog had put in the record.
    font.weight = bold_->isChecked() ? kBoldWeight : kNormalWeight;
    readBack();
    changed();
  });
  connect(italic_, &QToolButton::clicked, this, [this] {
    readBack();
    font.italic = italic_->isChecked() ? 1 : 0;
    readBack();
    changed();
  });
  connect(underline_, &QToolButton::clicked, this, [this] {
    readBack();
    font.underline = underline_->isChecked() ? 1 : 0;
    readBack();
    changed();
  });
  connect(antialias_, &QCheckBox::clicked, this, [this] {
    readBack();
    font.quality = antialias_->isChecked() ? kAntialiasedQuality : 0;
    changed();
  });
  connect(alignGroup_, &QButtonGroup::idClicked, this, [this] { changed(); });
  // Unlike clicked, textChanged also fires when code sets the text, hence the check of updating_.
  // The focus is taken back after the notice, so typing goes on even if the callback moved it.
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
    if (updating_) return;
    changed();
    edit_->setFocus();
  });
  connect(auto_, &QCheckBox::clicked, this, [this] { changed(); });
  connect(fontButton_, &QPushButton::clicked, this, [this] { onFont(); });
  connect(colourButton_, &QPushButton::clicked, this, [this] { onColour(); });
  connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
  connect(apply2_, &QPushButton::clicked, this, [this] { Apply(); });
  // Shows the members' initial values, so it has to follow the creation of every widget it writes
  // to.
  UpdateControls();
}

CTextPropSheet::~CTextPropSheet() = default;

// The ids are the widgets' object names; the search includes nested children and gives null for an
// unknown id.
QWidget* CTextPropSheet::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CTextPropSheet::SetPrinter(IPrinter* printer) { printer_ = printer; }

void CTextPropSheet::readBack() {
  bold = bold_->isChecked();
  italic = italic_->isChecked();
  underline = underline_->isChecked();
  // checkedId() is -1 when no button is checked, which is stored as 0.
  alignment = std::max(0, alignGroup_->checkedId());
  text = edit_->toPlainText();
  antialias = antialias_->isChecked();
  autoApply = auto_->isChecked();
}

// Shows the members as they stand: bold, italic and underline are not derived from the font
// record, so whoever replaces the record sets them too.
void CTextPropSheet::UpdateControls() {
  updating_ = true;
  const QSignalBlocker e(edit_);
  bold_->setChecked(bold != 0);
  italic_->setChecked(italic != 0);
  underline_->setChecked(underline != 0);
  // An alignment outside 0 to 2 leaves the checked button as it was.
  if (alignment >= 0 && alignment < 3) align_[alignment]->setChecked(true);
  // Setting equal text again would move the cursor to the start and clear the undo history, so it
  // is skipped.
  if (edit_->toPlainText() != text) edit_->setPlainText(text);
  antialias_->setChecked(antialias != 0);
  auto_->setChecked(autoApply != 0);
  showColour();
  updating_ = false;
}

void CTextPropSheet::showColour() {
  // The button shows the text colour as its face, its caption in black or white to be read.
  const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
  // The weights add up to 1000, so brightness runs from 0 to 255000 and the limit is about half.
  // Pure green gives 149685 and a black caption, pure red 76245 and a white one.
  const COLORREF caption = r * 299 + g * 587 + b * 114 > 128000 ? 0x000000 : 0xFFFFFF;
  colourButton_->SetColour(caption, colour & 0xFFFFFF);
}

void CTextPropSheet::changed() {
  if (updating_) return;
  readBack();
  if (autoApply) Apply();
}

// The callback runs before this returns, so it may call UpdateControls() while a handler of the
// pane is still active.
void CTextPropSheet::Apply() {
  readBack();
  if (notify_) notify_(this);
}

void CTextPropSheet::onFont() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, DialogFontOf(font), this);
  if (ok) FontChosen(chosen);
}

void CTextPropSheet::FontChosen(const QFont& chosen) {
  font = RecordWithFont(font, chosen);
  // The buttons are set before readBack(), which would otherwise store their old states.
  // setChecked emits no clicked, so the bold handler does not overwrite the chosen weight: a
  // semi-bold font shows as not bold but keeps its weight in the record.
  bold_->setChecked(font.weight == kBoldWeight);
  italic_->setChecked(font.italic != 0);
  underline_->setChecked(font.underline != 0);
  readBack();
  if (autoApply) Apply();
}

// Windows' font dialog carried the colour; here the button beside it opens the colour dialog.
void CTextPropSheet::onColour() {
  const QColor now(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(now, this);
  // A cancelled dialog returns an invalid colour, and the old one stays.
  if (chosen.isValid())
    ColourChosen(unsigned(chosen.red()) | (unsigned(chosen.green()) << 8) | (unsigned(chosen.blue()) << 16));
}

// Red is the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
void CTextPropSheet::ColourChosen(unsigned int bgr) {
  colour = bgr;
  showColour();
  readBack();
  if (autoApply) Apply();
}

}  // namespace veyra::print::colouring_preview
