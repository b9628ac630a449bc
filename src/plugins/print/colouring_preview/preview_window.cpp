// The page window: geometry setters, the queued page render (sheet, shadow, objects, outlines,
// tracker, printable frame), scrolling and the selection.
#include "preview_window.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "framework/catching.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/veyra_exception.h"
#include "from_file_dialog.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/color_dc.h"

namespace veyra::print::colouring_preview {

namespace {

constexpr int kTexMapModule = 4135;
constexpr int kLineStep = 10;
constexpr int kTimerMs = 100;

// Without a module manager, on a failed call or with flags of zero, the module counts as absent.
bool texMapModulePresent() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  char flags = 0;
  return modules && SUCCEEDED(modules->GetModuleFlags(kTexMapModule, &flags)) && flags != 0;
}

}  // namespace

void CPreview::PageProgress::Show(bool show) {
  // The window's reporter shows itself only while there are objects to draw.
  if (owner_->count() > 0) CRenderProgressWindow::Show(show);
}

// The texture-mapping module is looked up once here, so the menu entries keep that answer for the
// window's lifetime.
CPreview::CPreview(QWidget* parent) : QWidget(parent), texMapAvailable_(texMapModulePresent()) {
  setFocusPolicy(Qt::ClickFocus);
  // Qt then does not clear the background before painting, so paintEvent has to cover all it is
  // asked for.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves must arrive without a pressed button too, because mouseMoveEvent picks the cursor for
  // the handle under the pointer.
  setMouseTracking(true);
  horizontal_ = new QScrollBar(Qt::Horizontal, this);
  horizontal_->setObjectName(QStringLiteral("102"));
  vertical_ = new QScrollBar(Qt::Vertical, this);
  vertical_->setObjectName(QStringLiteral("101"));
  // actionTriggered comes from user actions and not from setValue, so the positions written back
  // by clampScroll do not scroll again.
  connect(horizontal_, &QScrollBar::actionTriggered, this, [this](int a) { ScrollBy(Qt::Horizontal, a); });
  connect(vertical_, &QScrollBar::actionTriggered, this, [this](int a) { ScrollBy(Qt::Vertical, a); });
  // This must come before DeselectAll, which writes through the pointer.
  current_ = &ownIndex_;
  connect(&timer_, &QTimer::timeout, this, [this] { onTimer(); });
  timer_.start(kTimerMs);
  DeselectAll();
}

CPreview::~CPreview() {
  timer_.stop();
  for (const auto& entry : observed_)
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QString(), [&] { RemoveObserverFrom(entry.first.Get(), 1); });
  // The context draws through the painter, so it is released first.
  dc_.reset();
  dcPainter_.reset();
}

// The current index may live in the caller's variable, which the window then reads and writes
// directly and which must outlive that use. Null returns to the window's own index. Either way it
// is reset to 0.
void CPreview::SetCurrentIndexPtr(int* index) {
  current_ = index ? index : &ownIndex_;
  *current_ = 0;
}

// The stored number may be out of range, such as 0 on an empty page, so other code should ask
// here. It gets -1 when there is no current object.
int CPreview::CurrentIndex() const {
  const int i = *current_;
  return i >= 0 && i < count() ? i : -1;
}

CPrintObject* CPreview::current() const {
  const int i = CurrentIndex();
  return i < 0 ? nullptr : at(i);
}

// These setters store the value and mark the page stale; the layout is worked out from g_ when it
// is next needed.
void CPreview::SetResX(double v) { g_.resX = v, InvalidatePage(); }
void CPreview::SetResY(double v) { g_.resY = v, InvalidatePage(); }
void CPreview::SetPaperWidthMM(double v) { g_.paperWidthMM = v, InvalidatePage(); }
void CPreview::SetPaperHeightMM(double v) { g_.paperHeightMM = v, InvalidatePage(); }
void CPreview::SetPrintWidthMM(double v) { g_.printWidthMM = v, InvalidatePage(); }
void CPreview::SetPrintHeightMM(double v) { g_.printHeightMM = v, InvalidatePage(); }
void CPreview::SetOffsetXMM(double v) { g_.offsetXMM = v, InvalidatePage(); }
void CPreview::SetOffsetYMM(double v) { g_.offsetYMM = v, InvalidatePage(); }

// Takes a percentage, so 25 becomes the factor 0.25. The negated comparison rejects NaN as well as
// zero and negative values.
void CPreview::SetZoom(double percent) {
  // A zoom that is not a positive number would divide by zero in every mapping.
  if (!(percent > 0) || !std::isfinite(percent)) return;
  // Scroll positions are in zoomed pixels and mean nothing at another zoom, so the view goes back
  // to the top left.
  g_.scrollX = g_.scrollY = 0;
  InvalidateVaritintObjects();
  InvalidateTexMapObjects();
  g_.zoom = percent * 0.01;
  progress_.Show(true);
  InvalidatePage();
}

void CPreview::SetPrinter(IPrinter* printer) {
  printer_ = printer;
  // The colour context belongs to one printer; ensureColourDC builds another at the next drawing.
  dc_.reset();
  if (printer_) {
    unsigned int x = 0, y = 0;
    VEYRA_CHECK(printer_->GetResolutionDPI(&x, &y), printer_.Get());
    for (int i = 0; i < count(); ++i) {
      CPrintObject* o = at(i);
      // The objects take the printer's resolution, while the one in g_ is left as it is; SetResX
      // and SetResY set that.
      o->GetPageRect().SetResX(x);
      o->GetPageRect().SetResY(y);
      o->SetReRender(true);
      o->SetPrinter(printer_.Get());
    }
  }
  g_.scrollX = g_.scrollY = 0;
  InvalidatePage();
}

void CPreview::SetPattern(IPattern* design) {
  if (design == design_.Get()) return;
  // Passing -1 leaves no object out of the check, so the old design stays observed while some
  // object on the page still shows it.
  if (design_ && !heldByAnother(design_.Get(), -1)) stopObserving(design_.Get());
  design_ = design;
  if (design_) observe(design_.Get(), false);
}

void CPreview::ensureColourDC() {
  if (dc_ || !printer_) return;
  // The context draws on whatever painter the page gives it; it starts on an image of its own.
  dcTarget_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
  dcPainter_ = std::make_unique<QPainter>(dcTarget_.get());
  dc_ = std::make_unique<CVeyraColorDC>(printer_.Get(), dcPainter_.get(), VeyraColorDCMode_Default);
}

void CPreview::InvalidatePage() {
  // Nothing is drawn here. The next paint event sees the flag and queues one render, so several
  // changes in a row share it.
  valid_ = false;
  update(PageArea());
}

QRegion CPreview::PageArea() const {
  // The scroll bars paint themselves when they change; a new page leaves them as they are.
  return QRegion(rect()).subtracted(QRegion(horizontal_->geometry())).subtracted(QRegion(vertical_->geometry()));
}

void CPreview::InvalidateVaritintObjects() {
  for (int i = 0; i < count(); ++i)
    if (at(i)->GetKind() == PrintObjectKind_Varitint) at(i)->SetReRender(true);
}

void CPreview::InvalidateTexMapObjects() {
  for (int i = 0; i < count(); ++i)
    if (at(i)->GetKind() == PrintObjectKind_TexMap) at(i)->SetReRender(true);
}

// Hit testing, selection outlines and the tracker use this same mapping, so they agree on where an
// object lies.
QRect CPreview::ClientRect(const CPrintObject& o) const {
  const CPageRect& r = o.GetPageRect();
  int left = r.GetLeftPx(), top = r.GetTopPx(), right = r.GetRightPx(), bottom = r.GetBottomPx();
  if (right < left) right = left;
  if (bottom < top) top = bottom;
  return g_.PageToScreen(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void CPreview::paintEvent(QPaintEvent* e) {
  // Rendering is queued instead of run inside the paint event, and the flag keeps further paint
  // events from queuing a second one. Until it is done the previous picture is shown.
  if (!valid_ && !renderQueued_) {
    renderQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { RenderNow(); }, Qt::QueuedConnection);
  }
  QPainter p(this);
  // Before the first render there is no picture yet, so the window is plain grey.
  if (page_.isNull()) {
    p.fillRect(rect(), QColor(128, 128, 128));
    return;
  }
  // Only what is to be painted again, in one copy, rectangle by rectangle: clipped to a region
  // of several (the page beside the scroll bars) the raster engine blends every span through
  // its generic path on its thread pool, clipped to one rectangle it copies the rows.
  for (const QRect& r : e->region()) {
    p.setClipRect(r);
    p.drawImage(r.topLeft(), page_, r);
  }
}

void CPreview::RenderNow() {
  renderQueued_ = false;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The page is drawn in place: a window of the same size keeps its picture's memory, and the
  // content inside the frame is drawn straight into it through an image over those pixels.
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (page_.size() != size) page_ = QImage(size, QImage::Format_RGB32);
  // The frame takes 2 pixels on each side. In a window less than 5 pixels wide or high the content
  // does not fit inside it and is drawn in an image of its own.
  const int w = std::max(1, width() - 4), h = std::max(1, height() - 4);
  const bool inside = w + 4 <= page_.width() && h + 4 <= page_.height();
  {
    const qsizetype line = page_.bytesPerLine();
    // Starts two rows down and two 4-byte pixels in, with the page's own row length. This image
    // only borrows the memory, so page_ must not be resized or replaced while it is in use.
    QImage content = inside ? QImage(page_.bits() + 2 * line + 2 * 4, w, h, line, QImage::Format_RGB32)
                            : QImage(w, h, QImage::Format_RGB32);
    QPainter c(&content);
    drawPage(&c, w, h);
    c.end();
    if (!inside) QPainter(&page_).drawImage(2, 2, content);
  }
  QPainter p(&page_);
  const QRect all = page_.rect();
  // The content is already in the page, so the background fill is kept to the frame around it.
  if (inside) p.setClipRegion(QRegion(all).subtracted(QRegion(2, 2, w, h)));
  p.fillRect(all, palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(all.adjusted(0, 0, -1, -1));
  // The corner square between the scroll bars lies inside the content, so the clip has to go
  // first.
  p.setClipping(false);
  p.fillRect(width() - bar - 2, height() - bar - 2, bar, bar, palette().color(QPalette::Button));
  p.end();
  // Set before the update, so the paint event that follows copies the picture and does not queue
  // another render.
  valid_ = true;
  update(PageArea());
}

void CPreview::applyScrollState(int width, int height) {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize sheet = g_.Sheet();
  const auto apply = [](QScrollBar* b, int max, int page, int* pos) {
    // The scrollable length is the sheet, a margin of 10 on both sides and the scroll bar. A sheet
    // 620 wide with a bar of 16 gives 656, so a view of 500 can scroll by 156. A page that fits
    // gives 0 and disables the bar.
    const int top = std::max(0, max - page);
    *pos = std::clamp(*pos, 0, top);
    const QSignalBlocker block(b);
    b->setRange(0, top);
    b->setPageStep(page);
    b->setSingleStep(kLineStep);
    b->setValue(*pos);
    b->setEnabled(top > 0);
  };
  apply(vertical_, sheet.height() + 20 + bar, height, &g_.scrollY);
  apply(horizontal_, sheet.width() + 20 + bar, width, &g_.scrollX);
}

void CPreview::drawPage(QPainter* p, int width, int height) {
  // This may pull the scroll positions back into range, so it must run before anything is placed
  // with them.
  applyScrollState(width, height);
  const QSize sheet = g_.Sheet();
  // The grey around the sheet, the sheet and the two strips of its shadow, each pixel once.
  const QRect paper(10 - g_.scrollX, 10 - g_.scrollY, sheet.width(), sheet.height());
  const QRect shadow = paper.translated(2, 2);
  const QRegion around = QRegion(0, 0, width, height).subtracted(QRegion(paper).united(shadow));
  for (const QRect& r : around) p->fillRect(r, QColor(128, 128, 128));
  for (const QRect& r : QRegion(shadow).subtracted(paper)) p->fillRect(r, Qt::black);
  p->fillRect(paper, Qt::white);
  const QRect area = g_.PrintArea();
  // The printable area moves in the window with zoom and scrolling, so the tracker gets it anew at
  // each render.
  tracker_.SetSnapRect(area);
  const QPen dotted(QColor(192, 192, 192), 0, Qt::DotLine);
  if (count() > 0) {
    drawObjects(p, width, height);
    p->setPen(dotted);
    p->setBrush(Qt::NoBrush);
    for (const int i : selection_)
      if (i >= 0 && i < count()) p->drawRect(ClientRect(*at(i)));
    if (const CPrintObject* o = current()) {
      // The current object's place in the window may have changed since it was selected, for
      // example by scrolling.
      tracker_.m_rect = ClientRect(*o);
      tracker_.Draw(p);
    }
  }
  p->setPen(dotted);
  p->setBrush(Qt::NoBrush);
  // The printable frame comes last, so objects do not cover it.
  p->drawRect(area);
}

void CPreview::drawObjects(QPainter* p, int width, int height) {
  ensureColourDC();
  progress_.SetCount(count());
  for (int i = 0; i < count(); ++i) {
    CPrintObject* o = at(i);
    o->SetPrinter(printer_.Get());
    const QRect r = ClientRect(*o);
    progress_.SetIndex(i);
    progress_.SetText(o->GetName());
    // A hidden object is shown as a dotted cross in its rectangle and is not rendered.
    if (!o->GetVisible()) {
      p->save();
      p->setPen(QPen(QColor(192, 192, 192), 0, Qt::DotLine));
      p->drawLine(r.topLeft(), r.bottomRight());
      p->drawLine(r.topRight(), r.bottomLeft());
      p->restore();
      continue;
    }
    const bool touches = r.right() >= 0 && r.left() <= width && r.bottom() >= 0 && r.top() <= height;
    // Objects outside the view or without any extent are skipped, as are all visible ones while
    // there is no printer and so no context.
    if (!dc_ || !touches || r.right() - r.left() <= 0 || r.bottom() - r.top() <= 0) continue;
    dc_->SetOutputDC(p);
    p->save();
    o->Draw(dc_.get(), r.left(), r.top(), r.width(), r.height(), g_.zoom, &progress_);
    p->restore();
    if (o->GetBlocksOffNotice()) post([](PreviewOwner* w) { w->BlocksSwitchedOff(); });
  }
  // The page's painter ends with this render, so the context must not be left pointing at it.
  if (dc_) dc_->SetOutputDC(dcPainter_.get());  // none before a printer is set
  progress_.Show(false);
}

void CPreview::resizeEvent(QResizeEvent*) {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Both bars sit inside the 2-pixel frame and stop short of each other, leaving the corner square
  // that RenderNow fills.
  horizontal_->setGeometry(2, height() - bar - 2, std::max(0, width() - bar - 4), bar);
  vertical_->setGeometry(width() - bar - 2, 2, bar, std::max(0, height() - bar - 4));
  InvalidatePage();
}

void CPreview::ScrollBy(Qt::Orientation o, int action) {
  QScrollBar* b = o == Qt::Horizontal ? horizontal_ : vertical_;
  // A reference into g_, so the steps below change the stored position directly; clampScroll then
  // limits it and writes it back to the bars.
  int& pos = o == Qt::Horizontal ? g_.scrollX : g_.scrollY;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: pos -= kLineStep; break;
    case QAbstractSlider::SliderSingleStepAdd: pos += kLineStep; break;
    case QAbstractSlider::SliderPageStepSub: pos -= b->pageStep(); break;
    case QAbstractSlider::SliderPageStepAdd: pos += b->pageStep(); break;
    // During the signal the bar's value is not updated yet, while sliderPosition already holds the
    // dragged place.
    case QAbstractSlider::SliderMove: pos = b->sliderPosition(); break;
    default: break;
  }
  clampScroll();
  InvalidatePage();
}

void CPreview::clampScroll() {
  // The limits are those set by the last render through applyScrollState.
  g_.scrollX = std::clamp(g_.scrollX, 0, std::max(0, horizontal_->maximum()));
  g_.scrollY = std::clamp(g_.scrollY, 0, std::max(0, vertical_->maximum()));
  const QSignalBlocker h(horizontal_), v(vertical_);
  horizontal_->setValue(g_.scrollX);
  vertical_->setValue(g_.scrollY);
}

// Queues the call, so the owner reacts after the current handler has finished and not in the
// middle of a change. Qt drops it if this window is destroyed first, but the owner itself must
// still be alive when it runs. Without an owner nothing is queued.
void CPreview::post(std::function<void(PreviewOwner*)> call) {
  if (!owner_) return;
  PreviewOwner* owner = owner_;
  QMetaObject::invokeMethod(
      this, [owner, call] { call(owner); }, Qt::QueuedConnection);
}

void CPreview::SelectPrintObject(int index, bool exclusive) {
  // As unsigned, a negative index becomes huge, so one comparison rejects both ends of the range.
  if (unsigned(index) >= unsigned(count())) return;
  *current_ = index;
  if (exclusive) selection_.clear();
  // An index is entered once at most, so the arrangement tools do not handle an object twice.
  if (std::find(selection_.begin(), selection_.end(), index) == selection_.end()) selection_.push_back(index);
  // Set here and not left to the next render, because mousePressEvent tests the tracker again
  // right after selecting.
  tracker_.m_rect = ClientRect(*at(index));
  InvalidatePage();
  post([index](PreviewOwner* w) { w->CurrentObjectChanged(index); });
}

void CPreview::DeselectAll() {
  *current_ = -1;
  // An empty rectangle leaves the tracker no object to hold on to.
  tracker_.m_rect = QRect();
  selection_.clear();
  InvalidatePage();
  post([](PreviewOwner* w) { w->SelectionCleared(); });
}

// Lets go of the print job's design first, then deletes from the front, where each removal brings
// the next object to index 0.
void CPreview::ReleaseAll() {
  if (design_) stopObserving(design_.Get());
  design_ = nullptr;
  while (count() > 0) DeletePrintObject(0);
}

void CPreview::onTimer() {
  // The selection is polled here, as arranging takes at least two objects. During printing the
  // buttons are left untouched.
  if (owner_ && !owner_->IsPrinting()) owner_->EnableArrangeButtons(selection_.size() > 1);
}

}  // namespace veyra::print::colouring_preview
