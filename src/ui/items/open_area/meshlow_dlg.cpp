// The open-area window: its controls, its list of screens and the count display switch.
#include "ui/items/open_area/meshlow_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/color_text_item.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/meshlow_display.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/items/open_area/design_screens.h"
#include "ui/items/open_area/error_numbers.h"
#include "ui/items/rows/item_colours.h"
#include "ui/items/rows/item_factories.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::open_area {
namespace {

constexpr unsigned int kRowHeight = 25;
constexpr int kCountText = 51, kPercentText = 295;

// Read-only and bounded to 0 … 100 with three decimals; fieldShare is cut to fit this.
widgets::CVeyraEdit* shareField(QWidget* parent, int id) {
  auto* field = new widgets::CVeyraEdit(parent);
  field->setObjectName(QString::number(id));
  field->SetEditMode(EditMode_Numeric);
  field->UseForDouble(true, 3);
  field->SetMinRangeDb(0);
  field->SetMaxRangeDb(100);
  field->setReadOnly(true);
  field->SetValueDb(0);
  return field;
}

QLabel* label(QWidget* parent, int id, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::number(id));
  return l;
}

// The window's big icon: a screen's open share over the design.
QIcon bigIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(2, 2, 27, 27);
  p.setBrush(QColor(0x40, 0x70, 0xC0));
  // Angles count in sixteenths of a degree: the pie starts at the top and runs 250 degrees
  // clockwise.
  p.drawPie(QRect(6, 6, 20, 20), 90 * 16, -250 * 16);
  return QIcon(pm);
}

}  // namespace

// In percent mode the result is in thousandths of a percent, rounded to the nearest: 2 of 3 gives
// 66666.67 and so 66667, meaning 66.667 %. An empty design gives 0 instead of a division by zero.
std::uint64_t shownNumber(std::uint64_t count, std::uint64_t total, bool percent) {
  if (!percent) return count;
  if (total == 0) return 0;
  // Calculated in double, as count × 100000 could overflow 64 bits for a huge count.
  return static_cast<std::uint64_t>(std::floor(double(count) * 100000.0 / double(total) + 0.5));
}

double fieldShare(std::uint64_t part, std::uint64_t total) {
  if (total == 0) return 0;
  if (part >= total) return 100.0;
  // Only a complete part may read 100: 999,999 of 1,000,000 is 99.9999 %, which three decimals
  // would round up to 100.000, so it is held at 99.999.
  return std::min(double(part) * 100.0 / double(total), 99.999);
}

CMeshlowDlg::CMeshlowDlg(IMeshlowDisplay* owner, QWidget* parent, IPattern* design)
    : CVeyraCenteredResizingDialog(kTemplate, parent), owner_(owner), design_(design) {
  if (!design) VEYRA_THROW(err::NoDesign);
  setWindowFlag(Qt::Tool);
  setWindowTitle(QStringLiteral("Open areas"));
  setWindowIcon(bigIcon());
  build();
}

CMeshlowDlg::~CMeshlowDlg() {
  // Emptying the list can throw, which a destructor must not let out.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QString(), [&] { emptyList(); });
}

QWidget* CMeshlowDlg::makeList() {
  VEYRA_CHECK(controls::createControl(CLSID_HarrowgateCtrl, this, iid_of<ICustomHarrowgateCtrl>(),
                                      reinterpret_cast<void**>(&list_)),
              nullptr);
  ComPtr<IHarrowgateCtrl> properties;
  VEYRA_CHECK(queryInterface(list_, &properties), list_);
  VEYRA_CHECK(properties->put_DragDrop(0), properties.Get());
  // Valid only while the class made above is this control; another class under the same identifier
  // would make the cast wrong.
  auto* widget = static_cast<controls::harrowgate::CHarrowgateCtrl*>(list_);
  widget->setObjectName(QStringLiteral("17002"));
  widget->setMinimumSize(dialogs::dialogUnitsX(this, 200), dialogs::dialogUnitsY(this, 90));
  return widget;
}

// The list grows with the window; the fields and the check keep to the bottom, the buttons to
// the bottom right.
void CMeshlowDlg::build() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(makeList(), 1);
  auto* header = new QHBoxLayout;
  header->addStretch();
  countLabel_ = label(this, 17007, items::singleText(kPercentText));
  countLabel_->setCursor(Qt::PointingHandCursor);
  // A label has no click signal, so its mouse presses are caught in eventFilter, which switches
  // the count display.
  countLabel_->installEventFilter(this);
  header->addWidget(countLabel_);
  layout->addLayout(header);
  auto* fields = new QGridLayout;
  inkCoverage_ = shareField(this, 21143);
  coveredArea_ = shareField(this, 21148);
  fields->addWidget(label(this, 21145, QStringLiteral("Ink coverage:")), 0, 0);
  fields->addWidget(inkCoverage_, 0, 1);
  fields->addWidget(label(this, 21144, QStringLiteral("%")), 0, 2);
  fields->addWidget(label(this, 21149, QStringLiteral("Covered area:")), 1, 0);
  fields->addWidget(coveredArea_, 1, 1);
  fields->addWidget(label(this, 21150, QStringLiteral("%")), 1, 2);
  minimumDot_ = new QCheckBox(QStringLiteral("Minimum dot"), this);
  minimumDot_->setObjectName(QStringLiteral("21097"));
  fields->addWidget(minimumDot_, 2, 0, 1, 3);
  fields->setColumnStretch(3, 1);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  compute_ = new QPushButton(QStringLiteral("Compute"), this);
  compute_->setObjectName(QStringLiteral("16999"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("2"));
  buttons->addWidget(compute_);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(minimumDot_, &QCheckBox::clicked, this, [this](bool on) { minimumDotOn_ = on; });
  connect(compute_, &QPushButton::clicked, this, [this] { scan(); });
  connect(close, &QPushButton::clicked, this, [this] {
    // Exceptions are caught inside the slot, since they must not pass through Qt's signal
    // delivery.
    VEYRA_HANDLER_TRY
    closeWindow();
    VEYRA_HANDLER_CATCH
  });
}

// ---- the list

int CMeshlowDlg::itemCount() const {
  // A missing list or a failed query counts as empty, so the loops over the rows simply do not
  // run.
  if (!list_) return 0;
  ComPtr<IHarrowgateCtrl> properties;
  long n = 0;
  if (FAILED(queryInterface(list_, &properties)) || !properties || FAILED(properties->GetNrOfItems(&n))) return 0;
  return int(n);
}

// Null for a position without a row, but an exception when the row is not a colour text item.
IColorTextItem* CMeshlowDlg::itemAt(int position) const {
  IScrollContainerItem* row = nullptr;
  if (!list_ || position < 0 || FAILED(list_->GetItem(unsigned(position), &row)) || !row) return nullptr;
  IColorTextItem* item = nullptr;
  VEYRA_CHECK(queryInterface(row, &item), row);
  return item;
}

// Deletes the first row until none is left, as the rest move up each time. The count is asked anew
// in each round.
void CMeshlowDlg::emptyList() {
  while (list_ && itemCount() > 0) VEYRA_CHECK(list_->DeleteItem(0), list_);
}

void CMeshlowDlg::setDesign(IPattern* design) {
  // The same design keeps its rows, counts and sums, so showing the window again does not discard
  // what was computed.
  if (design == design_.Get()) return;
  emptyList();
  design_ = ComPtr<IPattern>(design);
  // Counts are indexed by screen number and would otherwise appear under the new design's screens.
  counts_.clear();
  sums_.clear();
}

// Counts and sums stay behind; setDesign clears them when the next design comes.
void CMeshlowDlg::releaseDesign() {
  emptyList();
  design_.Reset();
}

// Without a design the total is 0, which the share calculations turn into 0 %.
std::uint64_t CMeshlowDlg::designPixels() const { return design_ ? designSize(design_.Get()) : 0; }

// Only grows the tables; values already held stay and new screens start at 0.
void CMeshlowDlg::sizeTables(std::size_t n) {
  if (counts_.size() < n) counts_.resize(n, 0);
  if (sums_.size() < n) sums_.resize(n, 0.0);
}

std::uint64_t CMeshlowDlg::pixelCount(unsigned short screen) const {
  return screen < counts_.size() ? counts_[screen] : 0;
}

void CMeshlowDlg::showScreen(IColorTextItem* row, unsigned short screen, std::uint64_t total) {
  // Makes room first, since a screen added later may lie past the end of the tables.
  sizeTables(std::size_t(screen) + 1);
  const std::uint64_t number = shownNumber(counts_[screen], total, percent_);
  // The row takes the 64-bit number as its low and high halves.
  VEYRA_CHECK(row->SetValue(std::uint32_t(number), std::uint32_t(number >> 32)), row);
  VEYRA_CHECK(row->SetPercentage(total ? sums_[screen] * 100.0 / double(total) : 0.0), row);
  VEYRA_CHECK(row->SetUnit(percent_ ? QStringLiteral("%") : QString()), row);
}

// Works in two passes: rows in the package's order first, then the stored share of each row's
// screen. Any earlier sum of a listed screen is overwritten by the stored share, while the pixel
// counts are kept.
void CMeshlowDlg::rebuildList() {
  emptyList();
  if (!design_) return;
  const DesignScreens d = designScreens(design_.Get());
  // The sequence may name screens the window does not list; position −1 appends, which keeps the
  // order of the others.
  for (unsigned short s : d.sequence)
    if (d.listed(s)) addItemForScreen(short(s), -1);
  VEYRA_CHECK(list_->SetDropable(0, 0), list_);
  const ComPtr<IScreenInfo> info = screenInfoOf(design_.Get());
  const std::uint64_t total = designPixels();
  for (int i = 0; i < itemCount(); ++i) {
    IColorTextItem* row = itemAt(i);
    short s = 0;
    VEYRA_CHECK(row->GetScreenNr(&s), row);
    double stored = 0;
    VEYRA_CHECK(info->GetMeshlow(static_cast<unsigned short>(s), &stored), info.Get());
    sizeTables(std::size_t(s) + 1);
    // Turns the stored percentage into a pixel sum, the form showScreen expects: 25 % of 2,000,000
    // pixels is 500,000, which it divides back to 25 %.
    sums_[std::size_t(s)] = stored * double(total) / 100.0;
    // Adding the row showed the sum held before, so it is shown again with the new one.
    showScreen(row, static_cast<unsigned short>(s), total);
  }
}

// A position past the end appends (the sequence may hold screens the list leaves out).
void CMeshlowDlg::addItemForScreen(short screen, int position) {
  if (!design_) return;
  unsigned short package = 0;
  VEYRA_CHECK(design_->GetCurrentPackage(&package), design_.Get());
  const ComPtr<IScreenInfo> info = screenInfoOf(design_.Get());
  short model = -1;
  // The row needs the screen's place in the image model for this package; −1 stands until the call
  // fills it in.
  VEYRA_CHECK(info->GetImageModelPosition(static_cast<unsigned short>(screen), package, &model), info.Get());
  IScrollContainerItem* row =
      items::CreateColorTextItem(kRowHeight, this, screen, model, package, design_.Get(), 0, 0, 0);
  // With three rows, position 2 inserts before the last, while 3 or more appends.
  if (position < 0 || position >= itemCount())
    VEYRA_CHECK(list_->AddItem(row, 0), list_);
  else
    VEYRA_CHECK(list_->AddItemAt(row, unsigned(position), 0), list_);
  VEYRA_CHECK(row->SetDropable(0, 0), row);
  IColorTextItem* item = nullptr;
  VEYRA_CHECK(queryInterface(row, &item), row);
  // A negative screen number would index far outside the tables once unsigned, so it falls to
  // screen 0.
  showScreen(item, static_cast<unsigned short>(std::max<short>(screen, 0)), designPixels());
}

void CMeshlowDlg::removeItemOfScreen(short screen) {
  for (int i = 0; i < itemCount(); ++i) {
    IColorTextItem* row = itemAt(i);
    short s = 0;
    VEYRA_CHECK(row->GetScreenNr(&s), row);
    if (s == screen) {
      VEYRA_CHECK(list_->DeleteItem(unsigned(i)), list_);
      // Must leave the loop here: the rows behind have moved up, and the positions no longer
      // match.
      return;
    }
  }
}

void CMeshlowDlg::refreshItemOfScreen(short screen) {
  // A screen outside the current package's order has no row to refresh.
  if (!design_ || !designScreens(design_.Get()).listed(static_cast<unsigned short>(screen))) return;
  for (int i = 0; i < itemCount(); ++i) {
    IColorTextItem* row = itemAt(i);
    short s = 0;
    VEYRA_CHECK(row->GetScreenNr(&s), row);
    if (s == screen) {
      VEYRA_CHECK(row->UpdateColor(), row);
      return;
    }
  }
}

// ---- the count display

void CMeshlowDlg::switchCountDisplay() {
  // The rows are rewritten from the counts already held, so switching needs no new scan.
  percent_ = !percent_;
  countLabel_->setText(items::singleText(percent_ ? kPercentText : kCountText));
  const std::uint64_t total = designPixels();
  for (int i = 0; i < itemCount(); ++i) {
    IColorTextItem* row = itemAt(i);
    short s = 0;
    VEYRA_CHECK(row->GetScreenNr(&s), row);
    showScreen(row, static_cast<unsigned short>(std::max<short>(s, 0)), total);
  }
}

bool CMeshlowDlg::eventFilter(QObject* watched, QEvent* e) {
  if (watched == countLabel_ && e->type() == QEvent::MouseButtonPress) {
    VEYRA_HANDLER_TRY
    switchCountDisplay();
    VEYRA_HANDLER_CATCH
  }
  // The press is also passed on, so the base class still sees it.
  return CVeyraCenteredResizingDialog::eventFilter(watched, e);
}

bool CMeshlowDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpTopic)) return true;
  return CVeyraCenteredResizingDialog::event(e);
}

double CMeshlowDlg::inkCoverage() const { return inkCoverage_->GetValueDb(); }
double CMeshlowDlg::coveredArea() const { return coveredArea_->GetValueDb(); }

// ---- closing

void CMeshlowDlg::closeWindow() {
  emptyList();
  if (owner_) VEYRA_CHECK(owner_->RemoveObservers(), owner_);
  hide();
}

// The Escape key ends here too; going through closeWindow makes it empty the list and end the
// observation like the Close button.
void CMeshlowDlg::reject() {
  VEYRA_HANDLER_TRY
  closeWindow();
  VEYRA_HANDLER_CATCH
}

void CMeshlowDlg::closeEvent(QCloseEvent* e) {
  // Refused before anything can throw, so Qt never closes the window itself; closeWindow hides it.
  e->ignore();
  VEYRA_HANDLER_TRY
  closeWindow();
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::open_area
