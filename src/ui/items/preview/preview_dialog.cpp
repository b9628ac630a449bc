#include "ui/items/preview/preview_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "framework/handler_catch.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/preview.h"
#include "framework/veyra_exception.h"

namespace veyra::preview {
namespace {

constexpr std::array<double, 6> kZoomFactors{0.25, 0.5, 1.0, 2.0, 3.0, 4.0};
constexpr int kDefaultZoom = 2;

bool drawsPart(_EPreviewMode mode) {
  return mode == PreviewMode_AnyZoom || mode == PreviewMode_AnyZoomMoreDest ||
         mode == PreviewMode_AnyZoomAndNoAdaptAddPatterns;
}
bool placesPart(_EPreviewMode mode) { return mode == PreviewMode_Zoom1 || mode == PreviewMode_Zoom1MoreDest; }

// A pointer over a dashed rectangle on light grey.
QPixmap selectPicture() {
  QPixmap pm(21, 21);
  pm.fill(QColor(0xD4, 0xD0, 0xC8));
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawRect(2, 2, 14, 12);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  const QPoint arrow[] = {{9, 8}, {9, 19}, {12, 16}, {14, 20}, {16, 19}, {14, 15}, {18, 15}};
  p.drawPolygon(arrow, 7);
  return pm;
}

// The window's big icon: a view split into source and result.
QIcon bigIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(QColor(0xE0, 0xC0, 0xA0));
  p.drawRect(2, 4, 27, 23);
  p.setBrush(QColor(0x40, 0x70, 0xC0));
  p.drawRect(16, 4, 13, 23);
  p.drawLine(16, 1, 16, 30);
  return QIcon(pm);
}

}  // namespace

QStringList splitDisplayModes(const QString& modes) {
  QStringList entries = modes.split(QLatin1Char('#'));
  if (!entries.isEmpty() && entries.back().isEmpty()) entries.pop_back();
  return entries;
}

double zoomFactorOf(int index) {
  return index >= 0 && index < int(kZoomFactors.size()) ? kZoomFactors[std::size_t(index)] : 1.0;
}

CPreviewDialog::CPreviewDialog(IPreview* owner, const PreviewSetup& setup, QWidget* parent)
    : QDialog(parent, Qt::Tool), owner_(owner), setup_(setup) {
  setObjectName(QStringLiteral("1086"));
  setWindowTitle(QStringLiteral("Preview"));
  setWindowIcon(bigIcon());
  dragging = [] { return QApplication::mouseButtons() != Qt::NoButton || QWidget::mouseGrabber() != nullptr; };
  settleTimer_.setSingleShot(true);
  settleTimer_.setInterval(kSettleMs);
  connect(&settleTimer_, &QTimer::timeout, this, [this] { settle(); });
  build();
  initialise();
}

CPreviewDialog::~CPreviewDialog() {
  settleTimer_.stop();
  owner_.Reset();
}

void CPreviewDialog::build() {
  view_ = new CViewArea(this);
  slider_ = new CSliderArea(this);
  select_ = new QToolButton(this);
  select_->setObjectName(QStringLiteral("1091"));
  select_->setCheckable(true);
  select_->setIcon(selectPicture());
  select_->setIconSize(QSize(21, 21));
  modesLabel_ = new QLabel(QStringLiteral("Display:"), this);
  modesLabel_->setObjectName(QStringLiteral("1093"));
  modes_ = new QComboBox(this);
  modes_->setObjectName(QStringLiteral("1092"));
  zoom_ = new QComboBox(this);
  zoom_->setObjectName(QStringLiteral("1095"));
  for (const char* text : {"400 %", "200 %", "100 %", "50 %", "33 %", "25 %"})
    zoom_->addItem(QString::fromLatin1(text));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(view_, 1);
  layout->addWidget(slider_);
  auto* row = new QHBoxLayout;
  row->addWidget(select_);
  row->addWidget(modesLabel_);
  row->addWidget(modes_, 1);
  row->addStretch();
  row->addWidget(zoom_);
  layout->addLayout(row);
  // The window's size is the view area's (the owner asks for one): the rows do not hold it up.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  setSizeGripEnabled(true);

  view_->onMoved = [this](int, CDividerArea* sender) { dividerMoved(sender); };
  slider_->onMoved = [this](int, CDividerArea* sender) { dividerMoved(sender); };
  view_->onPaintRequest = [this](int) {
    VEYRA_HANDLER_TRY
    const int position = slider_->position();
    inform(ObserverEvent_UpdatePreviewSlider, &position, sizeof position);
    VEYRA_HANDLER_CATCH
  };
  connect(select_, &QToolButton::clicked, this, [this] {
    VEYRA_HANDLER_TRY
    if (owner_) VEYRA_CHECK(owner_->StartSelecting(), owner_.Get());
    VEYRA_HANDLER_CATCH
  });
  connect(modes_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    VEYRA_HANDLER_TRY
    inform(ObserverEvent_PreviewDisplayModeChanged, &index, sizeof index);
    VEYRA_HANDLER_CATCH
  });
  connect(zoom_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    VEYRA_HANDLER_TRY
    if (placesPart(setup_.mode) && owner_) VEYRA_CHECK(owner_->UpdatePolygon(), owner_.Get());
    inform(ObserverEvent_PreviewZoomChanged, &index, sizeof index);
    VEYRA_HANDLER_CATCH
  });
}

// The zoom steps of the mode, the rows the preview needs, and a view area of the wanted size.
void CPreviewDialog::initialise() {
  zoom_->setCurrentIndex(kDefaultZoom);
  if (drawsPart(setup_.mode)) zoom_->setEnabled(false);
  if (placesPart(setup_.mode))
    for (int index : {5, 4, 3}) zoom_->removeItem(index);
  slider_->setVisible(setup_.srcAndDest);
  select_->setVisible(setup_.select);
  fillDisplayModes();
  modes_->setCurrentIndex(setup_.defaultMode);
  sizeToView();
  if (!setup_.displayModes.isEmpty()) modes_->setMinimumWidth(displayModesWidth());
  const Edges kept{0, 0, roundUpTo4(view_->width()), view_->height()};
  view_->setViewRect(kept);
  reported_ = kept;
  slider_->setMovable(sliderEnabled_);
  view_->setMovable(sliderEnabled_);
  slider_->update();
  keepMinimum();
  initialised_ = true;
}

// The window takes the size that gives the view area exactly the wanted one: measured at a
// size where every row has its room, then changed by what the view area lacks or has over.
void CPreviewDialog::sizeToView() {
  layout()->activate();
  const QSize rows = layout()->minimumSize();
  resize(std::max(setup_.width + rows.width(), kMinimum * 2), std::max(setup_.height + rows.height(), kMinimum * 2));
  layout()->setGeometry(rect());  // a hidden window's layout follows its size only when asked
  resize(size() + QSize(setup_.width - view_->width(), setup_.height - view_->height()));
  layout()->setGeometry(rect());
}

// The smallest size the user may drag to: 190 pixels, or the window's own size while that is
// smaller (a minimum must not grow a window the owner made small).
void CPreviewDialog::keepMinimum() {
  setMinimumSize(std::min(kMinimum, std::max(width(), minimumWidth())),
                 std::min(kMinimum, std::max(height(), minimumHeight())));
}

// The widest entry in the font of the parent window (with the box's frame and arrow), no wider
// than the bottom row leaves it.
int CPreviewDialog::displayModesWidth() const {
  const QFontMetrics metrics(parentWidget() ? parentWidget()->font() : font());
  int widest = 0;
  for (int i = 0; i < modes_->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(modes_->itemText(i)));
  widest += 2 * metrics.horizontalAdvance(QLatin1Char('M'));
  const int used = setup_.select ? select_->sizeHint().width() + modesLabel_->sizeHint().width() + 35
                                 : modesLabel_->sizeHint().width() + 30;
  const int available = width() - used - zoom_->sizeHint().width();
  return std::max(0, std::min(widest, available));
}

void CPreviewDialog::fillDisplayModes() {
  const bool present = !setup_.displayModes.isEmpty();
  modesLabel_->setVisible(present);
  modes_->setVisible(present);
  modes_->clear();
  if (present) modes_->addItems(splitDisplayModes(setup_.displayModes));
}

// A wider list than before widens the box; a narrower one leaves it.
void CPreviewDialog::updateDisplayModes(const QString& modes, int defaultMode) {
  setup_.displayModes = modes;
  setup_.defaultMode = defaultMode;
  fillDisplayModes();
  if (modes.isEmpty()) return;
  const int w = displayModesWidth();
  if (w > modes_->minimumWidth()) modes_->setMinimumWidth(w);
  modes_->setCurrentIndex(defaultMode);
}

void CPreviewDialog::setSliderPositionVP(int position) {
  slider_->setPosition(position);
  slider_->update();
  view_->setFromPercentage(slider_->percentage());
}

void CPreviewDialog::setSliderPercentage(int percent) {
  slider_->setFromPercentage(percent);
  view_->setFromPercentage(percent);
}

void CPreviewDialog::enableSlider(bool enable) {
  sliderEnabled_ = setup_.srcAndDest && enable;
  slider_->setMovable(sliderEnabled_);
  view_->setMovable(sliderEnabled_);
  slider_->update();
}

void CPreviewDialog::selectionStarted() {
  select_->setChecked(true);
  if (!drawsPart(setup_.mode)) zoom_->setEnabled(false);
}

void CPreviewDialog::selectionEnded() {
  select_->setChecked(false);
  if (!drawsPart(setup_.mode)) zoom_->setEnabled(true);
}

double CPreviewDialog::zoomFactor() const { return zoomFactorOf(zoom_->currentIndex()); }

// The other divider follows the one the user moved, by its percentage.
void CPreviewDialog::dividerMoved(CDividerArea* sender) {
  VEYRA_HANDLER_TRY
  if (!sliderEnabled_) return;
  view_->update();
  if (sender == view_)
    slider_->setFromPercentage(view_->percentage());
  else
    view_->setFromPercentage(slider_->percentage());
  VEYRA_HANDLER_CATCH
}

void CPreviewDialog::inform(int event, const void* data, int size) {
  if (!owner_) return;
  ComPtr<IObserving> observing;
  const HRESULT hr = queryInterface(owner_.Get(), &observing);
  if (FAILED(hr) || !observing)
    MakeException(FAILED(hr) ? hr : E_NOINTERFACE, owner_.Get(), VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(observing->InformObservers(static_cast<_EObserverEvent>(event),
                                         static_cast<unsigned char*>(const_cast<void*>(data)), data ? size : 0),
              observing.Get());
}

// The host renders nothing while a border is dragged; the width stays a multiple of 4.
void CPreviewDialog::measureView() {
  view_->setPaintGuard(true);
  const int right = view_->width(), rounded = roundUpTo4(right);
  if (rounded != right) resize(width() + rounded - right, height());
  view_->setViewRect(Edges{0, 0, rounded, view_->height()});
  settleTimer_.start();
}

void CPreviewDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (!initialised_) return;
  measureView();
  keepMinimum();
}

// A changed size is reported once the user let go, the dividers scaled to the new width; the
// first settled size after creation only becomes the reported one.
void CPreviewDialog::settle() {
  settleTimer_.stop();
  if (dragging && dragging()) {
    settleTimer_.start();
    return;
  }
  const Edges& now = view_->viewRect();
  const int w = now.width(), h = now.height();
  if (w == reported_.right && h == reported_.bottom) {
    view_->setPaintGuard(false);
    view_->update();
    settledOnce_ = true;
    return;
  }
  const int before = reported_.right - reported_.left;
  const double ratio = before > 0 ? double(w) / before : 1.0;
  reported_.right = w;
  reported_.bottom = h;
  view_->setViewRect(reported_);
  view_->setPaintGuard(false);
  if (!settledOnce_) {
    settledOnce_ = true;
  } else {
    for (CDividerArea* area : {static_cast<CDividerArea*>(view_), static_cast<CDividerArea*>(slider_)}) {
      if (area->position() != -1) area->setPosition(int(area->position() * ratio));
      area->update();
    }
    const int rect[4] = {reported_.left, reported_.top, reported_.right, reported_.bottom};
    inform(ObserverEvent_ResizePreview, rect, sizeof rect);
  }
  update();
}

// Closing hides the window; the owner shows it again.
void CPreviewDialog::closeEvent(QCloseEvent* e) {
  QDialog::closeEvent(e);
  VEYRA_HANDLER_TRY
  inform(ObserverEvent_HidePreview, nullptr, 0);
  VEYRA_HANDLER_CATCH
}

// Escape closes as the close box does (the host hears it); Enter does nothing.
void CPreviewDialog::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: return;
    default: QDialog::keyPressEvent(e);
  }
}

}  // namespace veyra::preview
