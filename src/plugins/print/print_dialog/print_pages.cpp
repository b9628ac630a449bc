/*
 * Builds the print dialog's tabs from Qt widgets and ties two of them, the header and the colour
 * blocks, to the stored print settings. Their Open() methods load the stored values into members
 * and boxes; until then the pages hold built-in defaults and the block text size list is empty.
 * The two on/off boxes write their setting back as soon as they are clicked, while cells, colours
 * and fonts are written when the header editor is accepted. Title, comment, logo, print area and
 * the remaining block choices are not stored here: they leave through signals and getters. Signals
 * go out after the page's own state is updated, so a listener can read the getters at once.
 */
#include "print_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customize_header_dialog.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "print_layout.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/dimension_field.h"

namespace veyra::print {

namespace {

// Limit in characters for the title and for the comment, each on its own; QLineEdit cuts longer
// text to it.
constexpr int kTitleLength = 60;

// Fetches the settings anew for each operation, so no page keeps a pointer to them between calls.
// The registry hands out the general settings and the print header interface is queried from
// those. Without a published store this throws and does not return null, so callers use the result
// unchecked.
ComPtr<IPrintHeaderSettings> printSettings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  if (!s) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No settings store is published."));
  ComPtr<IPrintHeaderSettings> h;
  VEYRA_CHECK(queryInterface(s.Get(), h.ReleaseAndGetAddressOf()), s.Get());
  return h;
}

using CellGet = HRESULT (IPrintHeaderSettings::*)(int*);
using CellSet = HRESULT (IPrintHeaderSettings::*)(int);
// Entry i here, entry i of kCellSet and cells_[i] all mean the same header cell. Reordering one
// table alone would make TakeOver() store a value that Open() reads back into a different cell.
constexpr CellGet kCellGet[9] = {&IPrintHeaderSettings::GetLeftTop,      &IPrintHeaderSettings::GetMiddleTop,
                                 &IPrintHeaderSettings::GetRightTop,     &IPrintHeaderSettings::GetLeftMiddle,
                                 &IPrintHeaderSettings::GetMiddleMiddle, &IPrintHeaderSettings::GetRightMiddle,
                                 &IPrintHeaderSettings::GetLeftBottom,   &IPrintHeaderSettings::GetMiddleBottom,
                                 &IPrintHeaderSettings::GetRightBottom};
constexpr CellSet kCellSet[9] = {&IPrintHeaderSettings::SetLeftTop,      &IPrintHeaderSettings::SetMiddleTop,
                                 &IPrintHeaderSettings::SetRightTop,     &IPrintHeaderSettings::SetLeftMiddle,
                                 &IPrintHeaderSettings::SetMiddleMiddle, &IPrintHeaderSettings::SetRightMiddle,
                                 &IPrintHeaderSettings::SetLeftBottom,   &IPrintHeaderSettings::SetMiddleBottom,
                                 &IPrintHeaderSettings::SetRightBottom};
constexpr CellGet kColourGet[3] = {&IPrintHeaderSettings::GetColorLine1, &IPrintHeaderSettings::GetColorLine2,
                                   &IPrintHeaderSettings::GetColorLine3};
constexpr CellSet kColourSet[3] = {&IPrintHeaderSettings::SetColorLine1, &IPrintHeaderSettings::SetColorLine2,
                                   &IPrintHeaderSettings::SetColorLine3};
using FontIo = HRESULT (IPrintHeaderSettings::*)(char*, int);
// Fonts cross this interface as the raw bytes of a FontRecord with their size, so a change to that
// struct's layout changes what the settings hold.
constexpr FontIo kFontGet[3] = {&IPrintHeaderSettings::GetFont1, &IPrintHeaderSettings::GetFont2,
                                &IPrintHeaderSettings::GetFont3};
constexpr FontIo kFontSet[3] = {&IPrintHeaderSettings::SetFont1, &IPrintHeaderSettings::SetFont2,
                                &IPrintHeaderSettings::SetFont3};

// Makes a millimetre field that its parent owns and that findChild can look up by the given id.
fields::CDimensionField* lengthField(const char* id, QWidget* parent) {
  auto* f = new fields::CDimensionField(LengthUnit_mm, parent);
  f->setObjectName(QString::fromLatin1(id));
  return f;
}

}  // namespace

// ---- the print area

CPrintAreaPage::CPrintAreaPage(QWidget* parent)
    : QWidget(parent),
      x_(lengthField("4009", this)),
      y_(lengthField("4010", this)),
      w_(lengthField("4011", this)),
      h_(lengthField("4012", this)) {
  setObjectName(QStringLiteral("4006"));
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("X (mm)"), x_);
  form->addRow(QStringLiteral("Y (mm)"), y_);
  form->addRow(QStringLiteral("Width (mm)"), w_);
  form->addRow(QStringLiteral("Height (mm)"), h_);
  // X and Y share one signal because either moves the start; width and height have one each, so a
  // listener can tell which of them was edited.
  connect(x_, &fields::CDimensionField::changed, this, &CPrintAreaPage::startChanged);
  connect(y_, &fields::CDimensionField::changed, this, &CPrintAreaPage::startChanged);
  connect(w_, &fields::CDimensionField::changed, this, &CPrintAreaPage::widthChanged);
  connect(h_, &fields::CDimensionField::changed, this, &CPrintAreaPage::heightChanged);
}

// Resolution goes by axis: resX serves X and width, resY serves Y and height, since the two may
// differ.
void CPrintAreaPage::SetResolutions(double resX, double resY) {
  x_->SetRes(resX);
  w_->SetRes(resX);
  y_->SetRes(resY);
  h_->SetRes(resY);
  // A start may be 0 but a size begins at 1, so the ranges of the fields leave no room for an
  // empty area.
  for (fields::CDimensionField* f : {x_, y_}) {
    f->SetMinFP(0);
    f->SetMaxFP(1000000);
  }
  for (fields::CDimensionField* f : {w_, h_}) {
    f->SetMinFP(1);
    f->SetMaxFP(1e9);
  }
}

// ---- the header

CHeaderPage::CHeaderPage(QWidget* parent)
    : QWidget(parent),
      showBox_(new QCheckBox(QStringLiteral("Print a header"), this)),
      title_(new QLineEdit(this)),
      comment_(new QLineEdit(this)),
      editor_(new QPushButton(QStringLiteral("Customize..."), this)) {
  setObjectName(QStringLiteral("4015"));
  showBox_->setObjectName(QStringLiteral("4032"));
  title_->setObjectName(QStringLiteral("4021"));
  comment_->setObjectName(QStringLiteral("4030"));
  editor_->setObjectName(QStringLiteral("10035"));
  title_->setMaxLength(kTitleLength);
  comment_->setMaxLength(kTitleLength);
  auto* grid = new QGridLayout(this);
  grid->addWidget(showBox_, 0, 0, 1, 2);
  auto* titleLabel = new QLabel(QStringLiteral("Title"), this);
  // The two labels have no members; enableTexts() finds them by these names, so a rename must be
  // made in both places.
  titleLabel->setObjectName(QStringLiteral("4033"));
  auto* commentLabel = new QLabel(QStringLiteral("Comment"), this);
  commentLabel->setObjectName(QStringLiteral("4034"));
  grid->addWidget(titleLabel, 1, 0);
  grid->addWidget(title_, 1, 1);
  grid->addWidget(commentLabel, 2, 0);
  grid->addWidget(comment_, 2, 1);
  grid->addWidget(editor_, 3, 1, Qt::AlignRight);
  grid->setRowStretch(4, 1);
  // The clicked signal comes from the user and not from setChecked(), so Open() can set the box
  // without onShowHeader() writing the setting back or moving the focus.
  connect(showBox_, &QCheckBox::clicked, this, &CHeaderPage::onShowHeader);
  connect(editor_, &QPushButton::clicked, this, &CHeaderPage::OpenEditor);
  title_->installEventFilter(this);
  comment_->installEventFilter(this);
  connect(title_, &QLineEdit::editingFinished, this, [this] { emit titleChanged(title()); });
  connect(comment_, &QLineEdit::editingFinished, this, [this] { emit commentChanged(comment()); });
  // Fallback fonts: a line keeps this one when Open() reads a record of height 0 for it.
  for (FontRecord& f : fonts_) {
    f.height = -13;
    f.weight = 400;
    SetFontRecordFace(f, QStringLiteral("Arial"));
  }
}

// Reports the text when a field loses focus, besides the editingFinished connections. Both can
// fire for one edit, so listeners must cope with the same text arriving twice. The event is passed
// on, not consumed, so the field still does its own focus handling.
bool CHeaderPage::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    if (watched == title_) emit titleChanged(title());
    if (watched == comment_) emit commentChanged(comment());
  }
  return QWidget::eventFilter(watched, e);
}

void CHeaderPage::Open() {
  ComPtr<IPrintHeaderSettings> s = printSettings();
  char show = 1;
  VEYRA_CHECK(s->GetShowHeader(&show), s.Get());
  show_ = show != 0;
  for (int i = 0; i < 9; ++i) {
    int v = 0;
    VEYRA_CHECK((s.Get()->*kCellGet[i])(&v), s.Get());
    // Cell values run from 0 to 9; a stored value outside that, such as 12 or -1, becomes 0.
    cells_[std::size_t(i)] = v >= 0 && v <= 9 ? v : 0;
  }
  for (int i = 0; i < 3; ++i) {
    int c = 0;
    VEYRA_CHECK((s.Get()->*kColourGet[i])(&c), s.Get());
    // The setting is a signed int and the member unsigned; the casts here and in TakeOver() keep
    // the 32 bits, so -1 is held as 0xFFFFFFFF and written back as -1.
    colours_[std::size_t(i)] = std::uint32_t(c);
    FontRecord f;
    VEYRA_CHECK((s.Get()->*kFontGet[i])(reinterpret_cast<char*>(&f), int(kFontRecordSize)), s.Get());
    // Height 0 counts as no stored font: the line keeps what it had, which on a first Open() is
    // the constructor's Arial.
    if (f.height != 0) fonts_[std::size_t(i)] = f;
  }
  showBox_->setChecked(show_);
  enableTexts();
}

void CHeaderPage::enableTexts() {
  for (const char* id : {"4033", "4034"})
    if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(id))) w->setEnabled(show_);
  title_->setEnabled(show_);
  comment_->setEnabled(show_);
}

// Stores the choice first and emits last, so a listener that asks for showHeader() or
// HeaderHeightMm() gets the new state.
void CHeaderPage::onShowHeader(bool on) {
  show_ = on;
  ComPtr<IPrintHeaderSettings> s = printSettings();
  VEYRA_CHECK(s->SetShowHeader(on ? 1 : 0), s.Get());
  enableTexts();
  if (on) title_->setFocus();
  emit showHeaderChanged();
}

// The print:: qualifier is needed: inside the class the plain name finds this member, which hides
// the free function.
double CHeaderPage::HeaderHeightMm() const { return print::HeaderHeightMm(show_, fonts_); }

QString CHeaderPage::title() const { return title_->text(); }
QString CHeaderPage::comment() const { return comment_->text(); }

// Snapshot for the preview and the editor. With the logo off the path is given as empty, though
// logoPath_ still holds it.
PreviewHeader CHeaderPage::header() const {
  PreviewHeader h;
  h.cells = cells_;
  h.fonts = fonts_;
  h.colours = colours_;
  h.logo = logo_;
  h.logoOrientation = logoPosition_;
  h.logoPath = logo_ ? logoPath_ : QString();
  h.heightMm = HeaderHeightMm();
  return h;
}

// Replaces the page's header values and emits headerChanged() whether or not they are stored. The
// height in the argument is ignored, because header() works it out again from show_ and the fonts.
// Logo, path and position stay in the page even when store is true.
void CHeaderPage::TakeOver(const PreviewHeader& v, bool store) {
  cells_ = v.cells;
  fonts_ = v.fonts;
  colours_ = v.colours;
  logo_ = v.logo;
  logoPath_ = v.logoPath;
  logoPosition_ = v.logoOrientation;
  if (store) {
    ComPtr<IPrintHeaderSettings> s = printSettings();
    for (int i = 0; i < 9; ++i) VEYRA_CHECK((s.Get()->*kCellSet[i])(cells_[std::size_t(i)]), s.Get());
    for (int i = 0; i < 3; ++i) {
      VEYRA_CHECK((s.Get()->*kColourSet[i])(int(colours_[std::size_t(i)])), s.Get());
      // The setter takes a non-const buffer, so it gets a copy and cannot alter fonts_.
      FontRecord f = fonts_[std::size_t(i)];
      VEYRA_CHECK((s.Get()->*kFontSet[i])(reinterpret_cast<char*>(&f), int(kFontRecordSize)), s.Get());
    }
  }
  emit headerChanged();
}

// Values passed through the callback change the page at once but are not stored; accepting the
// dialog stores the final ones. The logo path is handed over separately because header() blanks it
// while the logo is off, and the editor would otherwise lose it.
void CHeaderPage::OpenEditor() {
  CCustomizeHeaderDialog editor(
      dpiX_, dpiY_, [this](const PreviewHeader& v) { TakeOver(v, false); }, this);
  editor.SetValues(header(), logo_, logoPath_);
  if (editor.exec() == QDialog::Accepted) TakeOver(editor.values(), true);
}

// ---- the colour blocks

CColorblockPage::CColorblockPage(QWidget* parent)
    : QWidget(parent),
      blocks_(new QCheckBox(QStringLiteral("Print colour blocks"), this)),
      names_(new QCheckBox(QStringLiteral("Colour names"), this)),
      printer_(new QCheckBox(QStringLiteral("Mark colours outside the printer gamut"), this)),
      monitor_(new QCheckBox(QStringLiteral("Mark colours outside the monitor gamut"), this)),
      openArea_(new QCheckBox(QStringLiteral("Open area"), this)),
      size_(new QComboBox(this)) {
  setObjectName(QStringLiteral("4026"));
  blocks_->setObjectName(QStringLiteral("4122"));
  names_->setObjectName(QStringLiteral("4118"));
  printer_->setObjectName(QStringLiteral("4116"));
  monitor_->setObjectName(QStringLiteral("4117"));
  openArea_->setObjectName(QStringLiteral("10042"));
  size_->setObjectName(QStringLiteral("10044"));
  auto* box = new QVBoxLayout(this);
  // The list type is spelled out because check boxes and a combo box have different pointer types,
  // from which a plain braced list cannot be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{blocks_, names_, printer_, monitor_, openArea_, size_})
    box->addWidget(w);
  box->addStretch(1);
  connect(blocks_, &QCheckBox::clicked, this, &CColorblockPage::onBlocks);
  for (QCheckBox* b : {names_, printer_, monitor_, openArea_})
    connect(b, &QCheckBox::clicked, this, &CColorblockPage::optionsChanged);
  // The activated signal follows a user's choice, not a change made in code, so filling the list
  // in Open() emits no sizeChanged().
  connect(size_, &QComboBox::activated, this, &CColorblockPage::sizeChanged);
}

void CColorblockPage::Open() {
  // Cleared first so that a second Open() does not leave the two entries in the list twice. Their
  // order matters: index 1 is the large text that factor() and options() test for.
  size_->clear();
  size_->addItem(dialogs::textOf(78));
  size_->addItem(dialogs::textOf(178));
  ComPtr<IPrintHeaderSettings> s = printSettings();
  char on = 0, names = 0, printer = 0, monitor = 0, openArea = 0;
  int large = 0;
  VEYRA_CHECK(s->GetColorInfo(&on), s.Get());
  VEYRA_CHECK(s->GetColorName(&names), s.Get());
  VEYRA_CHECK(s->GetPrinter(&printer), s.Get());
  VEYRA_CHECK(s->GetMonitor(&monitor), s.Get());
  VEYRA_CHECK(s->GetMeshlow(&openArea), s.Get());
  VEYRA_CHECK(s->GetFontSize(&large), s.Get());
  blocks_->setChecked(on != 0);
  names_->setChecked(names != 0);
  printer_->setChecked(printer != 0);
  monitor_->setChecked(monitor != 0);
  openArea_->setChecked(openArea != 0);
  size_->setCurrentIndex(large != 0 ? 1 : 0);
  enableOptions();
}

// Greys the choices without clearing them, so they return as they were when blocks are switched on
// again; options() reports them even while blocks are off.
void CColorblockPage::enableOptions() {
  const bool on = blocks_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{names_, printer_, monitor_, openArea_, size_}) w->setEnabled(on);
}

void CColorblockPage::onBlocks() {
  ComPtr<IPrintHeaderSettings> s = printSettings();
  VEYRA_CHECK(s->SetColorInfo(blocks_->isChecked() ? 1 : 0), s.Get());
  enableOptions();
  emit blocksToggled();
}

// setChecked() emits no clicked signal, so onBlocks() is called by hand to store the setting, grey
// the choices and tell the dialog. It does so even if the box was already clear.
void CColorblockPage::SwitchOff() {
  blocks_->setChecked(false);
  onBlocks();
}

bool CColorblockPage::blocksOn() const { return blocks_->isChecked(); }
// Scale for the block text: 1.5 for index 1, otherwise 1.0, which includes the index -1 of a list
// not yet filled.
double CColorblockPage::factor() const { return size_->currentIndex() == 1 ? 1.5 : 1.0; }

BlockOptions CColorblockPage::options() const {
  // Filled by position, with monitor before printer, unlike the order of the boxes; swapping the
  // two would still compile.
  return {blocks_->isChecked(),  names_->isChecked(),    monitor_->isChecked(),
          printer_->isChecked(), openArea_->isChecked(), size_->currentIndex() == 1 ? 1 : 0};
}

}  // namespace veyra::print
