// The colour and text row: its colours, its interface, its painting and its mouse.
#include "color_text_item.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/screen_info.h"
#include "framework/out_param.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/display_colours.h"
#include "item_colours.h"
#include "platform/memory.h"
#include "services/service_registry/log_entry.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {

namespace {

// The number becomes the check box's object name, as decimal text, so the child can be looked up
// by it.
constexpr int kCheckControlId = 17008;
constexpr int kPaintFailureLevel = 4096;

QColor sysColour(int index) { return controls::qcolor(GetSysColor(index)); }

}  // namespace

// Without a unit the number keeps a trailing space and no scaling, so 12345 gives "12345 ". With
// one, the added half lifts values ending in 5 off the rounding tie, where binary fractions could
// fall either way: 15 becomes 0.0155 and shows as 0.02.
QString colorTextValue(std::uint64_t value, const QString& unit) {
  if (unit.isEmpty()) return QString::number(value) + QLatin1Char(' ');
  return QString::number((double(value) + 0.5) * 0.001, 'f', 2) + QLatin1Char(' ') + unit;
}

QString colorTextPercentage(double percentage) { return QString::number(percentage, 'f', 2) + QStringLiteral(" %"); }

// Only stores the options and the design. Shades, name and check box come in onInitItem, which
// needs the design set here.
CColorTextItem::CColorTextItem(int height, QWidget* notify, const Options& o)
    : CItem(height, o.option, notify), screen_(o.screen), hasCheck_(o.hasCheck), showFocusFrame_(o.showFocusFrame) {
  setPattern(o.design);
}

CColorTextItem::~CColorTextItem() { ensureReleased(); }

HRESULT CColorTextItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IColorTextItem>()) return *ppv = static_cast<IColorTextItem*>(this), S_OK;
  return CItem::QueryInterface(riid, ppv);
}

// The colours come first: computeColours throws without a design, and then no check box is made.
void CColorTextItem::onInitItem() {
  computeColours();
  if (hasCheck_) createCheckBox();
  setItemKind(drag::ItemKind_ColorAndText);
}

// The row is the Qt parent and so owns the check box. Callers test check_ first, so that only one
// is made.
void CColorTextItem::createCheckBox() {
  check_ = new QCheckBox(this);
  check_->setObjectName(QString::number(kCheckControlId));
  check_->setFocusPolicy(Qt::NoFocus);
  // Listens to clicked, which setChecked does not emit, so SetCheckState can be called here and by
  // the owner without a second notification. The new state is derived from checkState_, not from
  // the widget: 0 becomes 1, anything else becomes 0.
  QObject::connect(check_, &QCheckBox::clicked, check_, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      const long state = checkState_ ? 0 : 1;
      SetCheckState(state);
      sendToNotify(color_text_msg::CheckChanged, itemId(), state);
    });
  });
  laidOut_ = false;
}

// The screen's shades from the design: two levels are paper white and the full colour, shown
// as that one colour.
void CColorTextItem::computeColours() {
  if (!pattern()) VEYRA_THROW(err::NoDesign);
  int count = 0;
  unsigned int* table = nullptr;
  // Set up before the call that fills the table, so the memory is freed on every way out, also
  // when copying the levels throws. Freeing null does nothing.
  const ScopeExit freeTable([&] { CoTaskMemFree(table); });
  GetRGBArrayFromScreenNr(pattern(), static_cast<unsigned short>(screen_), 1, &count, &table);
  std::vector<unsigned int> levels;
  if (table && count > 0) levels.assign(table, table + count);
  // Must be read before the levels are moved into shades_ below.
  colourShown_ = !levels.empty();
  // Every branch leaves at least one shade. colourAt takes front() and paintRow indexes the middle
  // shade without testing for an empty list. Three or more levels are kept as they are; a list of
  // one or two gives only its last entry.
  if (levels.empty())
    shades_ = {GetSysColor(COLOR_BTNFACE)};
  else if (levels.size() <= 2)
    shades_ = {levels.back()};
  else
    shades_ = std::move(levels);
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern()->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern());
  VEYRA_REQUIRE_IN(info.Get());
  VEYRA_CHECK(info->GetName(static_cast<unsigned short>(screen_), &name_), info.Get());
}

// ---- IColorTextItem

HRESULT CColorTextItem::SetScreenNr(short screen) {
  // Only the number changes here. The shades and the name stay those of the earlier screen until
  // UpdateColor is called.
  screen_ = screen;
  return S_OK;
}

HRESULT CColorTextItem::GetScreenNr(short* out) { return putOrPointer(out, screen_); }

HRESULT CColorTextItem::SetCheckVisible(long visible) {
  // The visibility reaches the check box in paintRow or layOut. Hiding it does not move the
  // swatch, because layOut reserves the room by hasCheck_ alone.
  if ((visible != 0) != checkVisible_) {
    checkVisible_ = visible != 0;
    update();
  }
  return S_OK;
}

HRESULT CColorTextItem::GetCheckVisible(long* out) { return putOrPointer(out, checkVisible_); }

HRESULT CColorTextItem::SetHasCheckControl(unsigned char has) {
  // Switching off keeps the widget for later use: paintRow hides it, and the new layout gives its
  // room back to the swatch.
  hasCheck_ = has != 0;
  if (hasCheck_ && !check_) createCheckBox();
  laidOut_ = false;
  update();
  return S_OK;
}

HRESULT CColorTextItem::GetHasCheckControl(unsigned char* out) { return putOrPointer(out, hasCheck_); }

HRESULT CColorTextItem::SetCheckState(long state) {
  // The state is kept even when there is no check box, so GetCheckState still returns it.
  checkState_ = state;
  if (hasCheck_ && check_) check_->setChecked(state != 0);
  return S_OK;
}

HRESULT CColorTextItem::GetCheckState(long* out) { return putOrPointer(out, checkState_); }

HRESULT CColorTextItem::SetFocused(long focused) {
  // Sends no FocusChanged; only a mouse press does that.
  focused_ = focused != 0;
  update();
  return S_OK;
}

HRESULT CColorTextItem::GetFocused(long* out) { return putOrPointer(out, focused_); }

HRESULT CColorTextItem::SetShowFocusFrame(unsigned char show) {
  // Also decides whether a press on the check box area can take the focus, see mousePressEvent.
  // The frame itself follows at the next paint.
  showFocusFrame_ = show != 0;
  return S_OK;
}

HRESULT CColorTextItem::UpdateColor() {
  if (killed()) return E_FAIL;
  // computeColours can throw, so it runs inside the guarded block.
  VEYRA_COM_TRY
  computeColours();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorTextItem::SetValue(std::uint32_t low, std::uint32_t high) {
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  value_ = std::uint64_t(high) << 32 | low;
  update();
  return S_OK;
}

HRESULT CColorTextItem::GetValue(std::uint64_t* out) { return putOrPointer(out, value_); }

HRESULT CColorTextItem::SetPercentage(double percentage) {
  percentage_ = percentage;
  update();
  return S_OK;
}

HRESULT CColorTextItem::GetPercentage(double* out) { return putOrPointer(out, percentage_); }

HRESULT CColorTextItem::SetUnit(const QString& unit) {
  unit_ = unit;
  update();
  return S_OK;
}

HRESULT CColorTextItem::GetUnit(QString* out) { return putOrPointer(out, unit_); }

// ---- drops: none

void CColorTextItem::onDropData(const QMimeData*, const QObject*, Qt::DropAction* effect) {
  SetDropFocus(0, dropFocusAtTop());
  *effect = Qt::IgnoreAction;
}

// ---- layout and painting

HRESULT CColorTextItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  // Swatch and check box positions depend on the size, so the next paint or press works them out
  // again.
  laidOut_ = false;
  update();
  return hr;
}

// The swatch takes the first third of the inner width, after the check box when there is one.
void CColorTextItem::layOut() {
  // For a row 304 wide the inner width is 300 and the swatch 100. Without a check box it starts at
  // 2; with one, the box spans 5 to 22 and the swatch starts at 23, still 100 wide. QRect::right()
  // is the last pixel inside, hence the + 1.
  const QRect inner = rect().adjusted(2, 2, -2, -2);
  int left = inner.left();
  if (hasCheck_ && check_) {
    const int middle = inner.top() + inner.height() / 2;
    checkRect_ = QRect(QPoint(inner.left() + 3, middle - 6), QPoint(inner.left() + 20, middle + 5));
    check_->setGeometry(checkRect_);
    check_->setVisible(checkVisible_);
    left = checkRect_.right() + 1;
  } else {
    checkRect_ = QRect();
  }
  swatch_ = QRect(left, inner.top(), inner.width() / 3, inner.height());
  laidOut_ = true;
}

void CColorTextItem::paintEvent(QPaintEvent*) {
  // Qt does not support exceptions leaving an event handler, so a failed paint is logged and
  // dropped.
  try {
    if (!laidOut_) layOut();
    QPainter p(this);
    paintRow(p);
  } catch (...) {
    DllLogMsg(kPaintFailureLevel, VEYRA_SOURCE_FILE, __LINE__, "Error: CColorTextItem::OnPaint() !");
  }
}

void CColorTextItem::paintRow(QPainter& p) {
  paintItemBackground(p);
  // The same third as in layOut (the inner width is the width less 4), so the text cells match the
  // swatch.
  const int third = (width() - 4) / 3;
  if (check_) {
    check_->setVisible(hasCheck_ && checkVisible_);
    if (!checkVisible_) p.fillRect(checkRect_, sysColour(COLOR_BTNFACE));
  }
  if (!colourShown_) {
    p.fillRect(swatch_, sysColour(COLOR_BTNFACE));
  } else {
    const int n = int(shades_.size()), w = swatch_.width();
    for (int i = 0; i < n; ++i) {
      // Both edges are rounded from the same formula, so neighbouring cells meet without gap or
      // overlap: three shades over 100 pixels give 0-33, 33-67 and 67-100.
      const int left = swatch_.left() + int(std::lround(double(i) * w / n));
      const int right = swatch_.left() + int(std::lround(double(i + 1) * w / n));
      p.fillRect(QRect(left, swatch_.top(), right - left, swatch_.height()), qcolorOf(shades_[std::size_t(i)]));
    }
    controls::drawEdge(p, {swatch_.left(), swatch_.top(), swatch_.right() + 1, swatch_.bottom() + 1},
                       option() ? controls::EDGE_SUNKEN : controls::EDGE_RAISED);
  }
  const QColor grey = sysColour(COLOR_GRAYTEXT);
  // A very low row would give a negative height, so it stops at 0.
  const int textTop = swatch_.top() + 5, textHeight = std::max(0, swatch_.bottom() - textTop);
  p.setFont(firstFont(this));
  // The name is centred, so its contrast is judged against the middle shade: index 1 of 3, index 2
  // of 4.
  p.setPen(colourShown_ ? contrastColour(shades_[shades_.size() / 2]) : grey);
  p.drawText(QRect(swatch_.left(), textTop, swatch_.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, name_);
  const int cellRight = swatch_.right() + 1;
  p.setFont(secondFont(this));
  p.setPen(colourShown_ ? sysColour(COLOR_BTNTEXT) : grey);
  // For screen 0 and below the percentage cell stays blank; the separator and the value are drawn
  // all the same.
  if (screen_ > 0)
    p.drawText(QRect(cellRight + 10, textTop, third - 10, textHeight), Qt::AlignHCenter | Qt::AlignTop,
               colorTextPercentage(percentage_));
  // With the swatch at 2 to 101, the percentage cell starts at 102 and the separator stands at
  // 202. The dark and light lines side by side look like a groove.
  const int separator = cellRight + third;
  p.fillRect(QRect(separator, 0, 1, height()), grey);
  p.fillRect(QRect(separator + 1, 0, 1, height()), sysColour(COLOR_BTNHIGHLIGHT));
  p.drawText(QRect(separator + 10, textTop, third - 10, textHeight), Qt::AlignHCenter | Qt::AlignTop,
             colorTextValue(value_, unit_));
  if (showFocusFrame_ && focused_) {
    QPen pen(enabled() ? QColor(Qt::black) : grey, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(swatch_.adjusted(1, 1, -1, -1));
  }
  // The shadow lines come after the highlights and so win the two corners they share. The drop
  // focus goes last, on top of everything.
  p.fillRect(QRect(0, 0, width(), 1), sysColour(COLOR_BTNHIGHLIGHT));
  p.fillRect(QRect(0, 0, 1, height()), sysColour(COLOR_BTNHIGHLIGHT));
  p.fillRect(QRect(0, height() - 1, width(), 1), sysColour(COLOR_BTNSHADOW));
  p.fillRect(QRect(width() - 1, 0, 1, height()), sysColour(COLOR_BTNSHADOW));
  paintDropFocus(p);
}

// ---- the mouse

// The single colour, or the shade at x rounded to the nearest cell.
unsigned int CColorTextItem::colourAt(int x) const {
  const int n = int(shades_.size());
  if (n <= 1 || swatch_.width() <= 0) return shades_.front();
  // Subtracting a half makes rounding pick the cell that contains x: with three shades over 90
  // pixels, offset 29 gives 0.47 and cell 0, offset 30 gives 0.5 and cell 1. The clamp gives
  // positions outside the swatch the first or last shade.
  const int at = int(std::lround(double(x - swatch_.left()) * n / swatch_.width() - 0.5));
  return shades_[std::size_t(std::clamp(at, 0, n - 1))];
}

void CColorTextItem::mousePressEvent(QMouseEvent* e) {
  // A press may come before the first paint or right after a move, and both rectangles are needed
  // below.
  if (!laidOut_) layOut();
  const QPoint at = e->position().toPoint();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->button() == Qt::RightButton) {
      if (!locked()) sendToNotify(color_text_msg::RightPress, colourAt(at.x()), screen_);
      return;
    }
    if (e->button() != Qt::LeftButton) return;
    // Without a check box checkRect_ is empty and contains no point, so every left press is sent
    // as LeftPress. A press that takes the focus is reported once; further ones stay silent until
    // the owner clears it with SetFocused(0).
    if (showFocusFrame_ && checkRect_.contains(at)) {
      const bool was = focused_;
      focused_ = true;
      update();
      if (!was) sendToNotify(color_text_msg::FocusChanged, itemId(), 1);
    } else {
      sendToNotify(color_text_msg::LeftPress, itemId(), screen_);
    }
  });
  CItem::mousePressEvent(e);
}

void CColorTextItem::mouseReleaseEvent(QMouseEvent* e) {
  // The position is not tested, so a release is also reported after a press that only took the
  // focus and sent no LeftPress.
  if (e->button() == Qt::LeftButton) sendToNotify(color_text_msg::LeftRelease, itemId(), screen_);
  CItem::mouseReleaseEvent(e);
}

void CColorTextItem::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) sendToNotify(color_text_msg::DoubleClick, itemId(), screen_);
  CItem::mouseDoubleClickEvent(e);
}

}  // namespace veyra::items
