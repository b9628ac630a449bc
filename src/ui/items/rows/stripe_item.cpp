/*
 * Shows one screen of a design as a bar of its shades, beside a lock button, two lengths, a mode
 * list and two shade numbers. The constructor only stores its arguments; onInitItem() loads the
 * colours, builds the controls from them and connects them, in that order. User changes go through
 * tell() to the notify window, and the last value of each field is remembered so that an unchanged
 * one is not reported again. The owner sets the same fields through IStripeItem, where most calls
 * do nothing before initialisation. The layout is put off until the next paint, and Update()
 * reloads the shades.
 */
#include "stripe_item.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/out_param.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/display_colours.h"
#include "item_colours.h"
#include "item_parts.h"
#include "platform/memory.h"
#include "services/service_registry/log_entry.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::items {

using fields::CDimensionField;
using widgets::CVeyraEdit;

namespace {

constexpr int kPaintFailureLevel = 4096;
constexpr int kLockedPicture = 17018, kUnlockedPicture = 17019;
constexpr int kSolidText = 251, kSteppedText = 252, kGradientText = 253;

// The comparison is exact: 0 and 90 count, while 180 or 89.9 do not.
bool rightAngle(double a) { return a == 0.0 || a == 90.0; }

// QRect's right() and bottom() name the last pixel inside, while this rectangle's edges lie one
// past it: a QRect at 0 that is 58 wide gives 0 and 58.
controls::Rect winRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

CStripeItem::CStripeItem(int height, QWidget* notify, short screen, int package, IPattern* design, unsigned char option)
    : CItem(height, option, notify), package_(package), screen_(screen) {
  setPattern(design);
}

CStripeItem::~CStripeItem() { ensureReleased(); }

// Answers for IStripeItem alone; the base class is not asked, and a refused request leaves a null
// pointer.
HRESULT CStripeItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid != iid_of<IStripeItem>()) return E_NOINTERFACE;
  *ppv = static_cast<IStripeItem*>(this);
  return S_OK;
}

void CStripeItem::onInitItem() {
  if (initialised_) return;
  setItemKind(drag::ItemKind_Stripe);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The colours come first because the mode list and the ranges of the edits depend on the shade
    // count. initialised_ is set last, so if a step throws, the setters go on ignoring calls and
    // do not touch missing controls.
    loadColours();
    makeControls();
    connectControls();
    initialised_ = true;
  });
}

// Two entries are the screen's background and its one shade: the bar shows the shade.
void CStripeItem::loadColours() {
  if (!pattern()) VEYRA_THROW(err::NoDesign);
  int n = 0;
  unsigned int* table = nullptr;
  // Set up before the call that fills table, so the array is freed on every way out, including a
  // throw from the checks below. Freeing a null pointer does nothing.
  ScopeExit freeTable([&] { CoTaskMemFree(table); });
  GetRGBArrayFromScreenNr(pattern(), static_cast<unsigned short>(screen_), 1, &n, &table);
  if (table && n == 2)
    colours_.assign(table + 1, table + 2);
  else if (table && n > 0)
    colours_.assign(table, table + n);
  else
    colours_.assign(1, GetSysColor(COLOR_BTNFACE));  // no shades: a plain bar, never a division by 0
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(pattern()->GetScreenInfo(screens.ReleaseAndGetAddressOf()), pattern());
  VEYRA_REQUIRE_IN(screens.Get());
  VEYRA_CHECK(screens->GetName(static_cast<unsigned short>(screen_), &name_), screens.Get());
}

void CStripeItem::makeControls() {
  // Stays 1 when the design has no raw data, so the length fields still get a resolution.
  double res = 1;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern()->GetRawData(raw.ReleaseAndGetAddressOf()), pattern());
  if (raw) VEYRA_CHECK(raw->GetResX(&res), raw.Get());
  if (notifyWindow()) setFont(notifyWindow()->font());
  lock_ = new QPushButton(this);
  lock_->setObjectName(QStringLiteral("17010"));
  lock_->setCheckable(true);
  lock_->setFocusPolicy(Qt::TabFocus);
  lock_->setIconSize(QSize(16, 16));
  auto field = [&](int id) {
    auto* f = new CDimensionField(this);
    f->setObjectName(QString::number(id));
    f->SetRes(res);
    f->SetRoundMode(1);
    f->show();
    return f;
  };
  first_ = field(17011);
  first_->SetMinFP(0);
  second_ = field(17012);
  second_->SetFp(10);
  // The preset length counts as known, so a change signal that leaves it as it is sends no
  // message.
  lastSecondMm_ = second_->GetMm();
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("17015"));
  fillModes();
  mode_->setCurrentIndex(0);
  auto edit = [&](int id) {
    auto* e = new CVeyraEdit(this);
    e->setObjectName(QString::number(id));
    e->SetEditMode(EditMode_Numeric);
    e->setAlignment(Qt::AlignCenter);
    return e;
  };
  value1_ = edit(17019);
  value2_ = edit(17020);
  // Needs the mode list filled and its index set, because the second edit is shown only when the
  // mode is not entry 0.
  fitValueEdits(false);
  lock_->show();
  mode_->show();
  showLockState();
}

void CStripeItem::connectControls() {
  connect(lock_, &QPushButton::clicked, this, [this](bool checked) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      locked_ = checked;
      showLockState();
      tell(stripe_msg::Locked, locked_);
    });
  });
  // last refers to a member of the row, not to a local, so the handler may still use it after this
  // function has returned.
  auto length = [this](CDimensionField* f, double& last, int number) {
    connect(f, &CDimensionField::changed, this, [this, f, &last, number] {
      const double mm = f->GetMm();
      // Going through the signed type keeps a negative length intact: -1 travels as all bits set
      // and can be cast back.
      if (mm != last) tell(number, std::uintptr_t(std::intptr_t(f->GetFp())));
      last = mm;
    });
  };
  length(first_, lastFirstMm_, stripe_msg::FirstLength);
  length(second_, lastSecondMm_, stripe_msg::SecondLength);
  // activated comes only from a user's choice, not from setCurrentIndex(), so SetMode() sends no
  // message and has to repeat the visibility and lastMode_ steps itself.
  connect(mode_, &QComboBox::activated, this, [this](int index) {
    if (index != lastMode_) tell(stripe_msg::Mode, std::uintptr_t(index));
    lastMode_ = index;
    value2_->setVisible(shadeCount() >= 2 && index != 0);
    update();
  });
  auto value = [this](CVeyraEdit* e, int& last, int number) {
    // Both Enter and the loss of focus confirm a value. Comparing with last keeps Enter followed
    // by leaving the field from reporting it twice.
    auto confirm = [this, e, &last, number] {
      const int v = e->GetValue();
      if (v != last) tell(number, std::uintptr_t(v));
      last = v;
    };
    e->setEnterHandler([confirm](const QString&) { confirm(); });
    e->setFocusLostHandler(confirm);
  };
  value(value1_, lastFirstValue_, stripe_msg::FirstValue);
  value(value2_, lastSecondValue_, stripe_msg::SecondValue);
}

// The order of entries is fixed: 0 solid, 1 gradient, 2 stepped. SetAngle() removes and inserts
// the stepped entry by its index 2. Clearing the list loses the selection, so callers set the
// index afterwards.
void CStripeItem::fillModes() {
  mode_->clear();
  mode_->addItem(singleText(kSolidText));
  if (shadeCount() >= 2) {
    mode_->addItem(singleText(kGradientText));
    if (rightAngle(angle_)) mode_->addItem(singleText(kSteppedText));
  }
  mode_->setEnabled(shadeCount() >= 2);
}

// The edits take shade numbers 1 to count - 1; with fewer than two shades only 255, hidden.
void CStripeItem::fitValueEdits(bool keepFirst) {
  // With 5 shades both edits take 1 to 4. The first keeps its number only when asked to; the
  // second starts again on each call.
  const bool shades = shadeCount() >= 2;
  for (CVeyraEdit* e : {value1_, value2_}) {
    e->SetMinRange(shades ? 1 : 255);
    e->SetMaxRange(shades ? shadeCount() - 1 : 255);
  }
  value1_->SetValue(keepFirst && shades ? value1_->GetValue() : 255);
  value2_->SetValue(shades ? 1 : 255);
  value1_->setVisible(shades);
  value2_->setVisible(shades && mode_->currentIndex() != 0);
}

// The lock makes only the first length read-only. setChecked() does not raise clicked, so showing
// the state sends no Locked message.
void CStripeItem::showLockState() {
  if (!lock_) return;
  lock_->setIcon(QIcon(rowPicture(locked_ ? kLockedPicture : kUnlockedPicture)));
  lock_->setChecked(locked_);
  first_->editor()->setReadOnly(locked_);
}

// The screen number goes with each message, so the receiver can tell which stripe changed. Without
// a notify window nothing is sent.
void CStripeItem::tell(int number, std::uintptr_t value) {
  if (notifyWindow()) sendToNotify(number, value, screen_);
}

// ---- layout and painting

void CStripeItem::layOut() {
  inner_ = rect().adjusted(2, 2, -2, -2);
  const int l = inner_.left(), t = inner_.top(), b = inner_.bottom() + 1;
  bar_ = QRect(l, t, 58, b - t);
  // The bar covers 2 to 59, so the lock button starts at 63. Each step adds the width and a gap of
  // 3: the lengths start at 88 and 156, the mode list at 224 and the value boxes at 312 and 345.
  int x = bar_.right() + 1 + 3;
  auto place = [&](QWidget* w, int width, int top, int bottom) {
    if (w) w->setGeometry(x, top, width, std::max(0, bottom - top));
    x += width + 3;
  };
  place(lock_, 22, t + 2, b - 3);
  place(first_, 65, t + 2, b);
  place(second_, 65, t + 2, b);
  place(mode_, 85, t + 2, b);
  value1Box_ = QRect(x, t + 2, 30, std::max(0, b - 3 - (t + 2)));
  value2Box_ = value1Box_.translated(33, 0);
  // The edits sit 2 pixels inside their boxes, leaving room for the sunken edges paintRow() draws.
  // With fewer than two shades they are hidden and need no place.
  if (shadeCount() >= 2) {
    value1_->setGeometry(value1Box_.adjusted(2, 2, -2, -2));
    value2_->setGeometry(value2Box_.adjusted(2, 2, -2, -2));
  }
  laidOut_ = true;
}

HRESULT CStripeItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  // Only marks the layout as stale; the next paint places the controls for the new size.
  laidOut_ = false;
  update();
  return hr;
}

void CStripeItem::paintEvent(QPaintEvent*) {
  // Exceptions must not pass through Qt's event handling, so whatever is thrown while painting
  // ends here as a log entry.
  try {
    QPainter p(this);
    paintRow(p);
  } catch (...) {
    DllLogMsg(kPaintFailureLevel, VEYRA_SOURCE_FILE, __LINE__, "Error: CStripeItem::OnPaint() !");
  }
}

// Part i of the bar runs from l + round(i w / n) to l + round((i + 1) w / n), halves up.
void CStripeItem::paintRow(QPainter& p) {
  paintItemBackground(p);
  // Must come before the drawing, which uses the rectangles set by layOut(). A row that is not
  // initialised has no controls to place and skips it.
  if (initialised_ && !laidOut_) layOut();
  const int n = shadeCount(), w = bar_.width();
  for (int i = 0; i < n; ++i) {
    // With 4 shades on a width of 58 the bounds are 0, 15, 29, 44 and 58, as 14.5 and 43.5 round
    // up. One part's end is the next one's start, so there are no gaps and the last part ends
    // exactly at the bar's edge.
    const int from = bar_.left() + (2 * i * w + n) / (2 * n), to = bar_.left() + (2 * (i + 1) * w + n) / (2 * n);
    p.fillRect(QRect(from, bar_.top(), to - from, bar_.height()), controls::qcolor(colours_[std::size_t(i)]));
  }
  controls::drawEdge(p, winRect(bar_), controls::EDGE_RAISED);
  p.setPen(controls::qcolor(GetSysColor(COLOR_WINDOWTEXT)));
  p.drawText(QRect(bar_.left(), bar_.top() + 5, bar_.width(), std::max(0, bar_.height() - 5)),
             Qt::AlignHCenter | Qt::AlignTop, name_);
  if (n >= 2) {
    controls::drawEdge(p, winRect(value1Box_), controls::EDGE_SUNKEN);
    if (mode_ && mode_->currentIndex() != 0) controls::drawEdge(p, winRect(value2Box_), controls::EDGE_SUNKEN);
  }
  controls::drawEdge(p, winRect(rect()), option() ? controls::EDGE_SUNKEN : controls::EDGE_RAISED);
  paintDropFocus(p);
}

void CStripeItem::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) tell(stripe_msg::RightButtonDown, itemId());
  CItem::mousePressEvent(e);
}

// ---- the row's own flag and IStripeItem

HRESULT CStripeItem::GetEnableItem(long* out) { return putOrPointer(out, enabled_); }

// Only stores the flag; neither the controls nor the painting in this class follow it.
HRESULT CStripeItem::SetEnableItem(long enable) {
  enabled_ = enable != 0;
  return S_OK;
}

HRESULT CStripeItem::SetScreenNr(short screen) {
  if (screen != screen_) {
    // Messages and drag records carry the new number at once, but the colours and the name stay as
    // loaded until Update() is called.
    screen_ = screen;
    update();
  }
  return S_OK;
}

HRESULT CStripeItem::GetScreenNr(short* out) { return putOrPointer(out, screen_); }

HRESULT CStripeItem::SetLocked(unsigned char locked) {
  if ((locked != 0) == locked_) return S_OK;
  locked_ = locked != 0;
  // Before initialisation the flag alone is kept, and makeControls() shows it once the button
  // exists.
  if (initialised_) showLockState();
  return S_OK;
}

HRESULT CStripeItem::GetLocked(long* out) {
  if (!out) return E_POINTER;
  // Before initialisation the caller's variable stays untouched although S_OK is returned; the
  // getters further down do the same.
  if (initialised_) *out = locked_;
  return S_OK;
}

HRESULT CStripeItem::ShowLockButton(long show) {
  if (initialised_) lock_->setVisible(show != 0);
  return S_OK;
}

HRESULT CStripeItem::SetFirstFp(long fp) {
  if (!initialised_) return S_OK;
  first_->SetFp(double(fp));
  // Read back from the field instead of computed from fp, so later changes are compared with the
  // length the field really holds.
  lastFirstMm_ = first_->GetMm();
  return S_OK;
}

HRESULT CStripeItem::GetFirstFp(long* out) {
  if (!out) return E_POINTER;
  if (initialised_) *out = first_->GetFp();
  return S_OK;
}

HRESULT CStripeItem::SetSecondFp(long fp) {
  if (!initialised_) return S_OK;
  second_->SetFp(double(fp));
  lastSecondMm_ = second_->GetMm();
  return S_OK;
}

HRESULT CStripeItem::GetSecondFp(long* out) {
  if (!out) return E_POINTER;
  if (initialised_) *out = second_->GetFp();
  return S_OK;
}

HRESULT CStripeItem::SetMode(long index) {
  if (!initialised_ || index < 0 || index >= mode_->count()) return S_OK;  // no such entry: no change
  mode_->setCurrentIndex(int(index));
  value2_->setVisible(shadeCount() >= 2 && index != 0);
  lastMode_ = int(index);
  update();
  return S_OK;
}

HRESULT CStripeItem::GetMode(long* out) {
  if (!out) return E_POINTER;
  if (initialised_) *out = mode_->currentIndex();
  return S_OK;
}

HRESULT CStripeItem::SetFirstValue(short value) {
  if (!initialised_) return S_OK;
  value1_->SetValue(value);
  // Remembers what the edit holds after the call, which need not be the number passed in.
  lastFirstValue_ = value1_->GetValue();
  return S_OK;
}

HRESULT CStripeItem::GetFirstValue(short* out) {
  if (!out) return E_POINTER;
  if (initialised_) *out = short(value1_->GetValue());
  return S_OK;
}

HRESULT CStripeItem::SetSecondValue(short value) {
  if (!initialised_) return S_OK;
  value2_->SetValue(value);
  lastSecondValue_ = value2_->GetValue();
  return S_OK;
}

HRESULT CStripeItem::GetSecondValue(short* out) {
  if (!out) return E_POINTER;
  if (initialised_) *out = short(value2_->GetValue());
  return S_OK;
}

// The stepped mode (entry 2) suits stripes across or along the design only.
HRESULT CStripeItem::SetAngle(double angle) {
  // An angle given before initialisation is dropped, not kept for later.
  if (!initialised_ || angle == angle_) return S_OK;
  angle_ = angle;
  // With fewer than two shades there is only the solid entry. The angle is stored all the same,
  // and fillModes() uses it if Update() finds more shades.
  if (shadeCount() < 2) return S_OK;
  if (!rightAngle(angle)) {
    if (mode_->count() <= 2) return S_OK;
    // Noted before the removal, which changes the current index. A row that was in stepped mode
    // falls back to solid.
    const bool selected = mode_->currentIndex() == 2;
    mode_->removeItem(2);
    if (selected) SetMode(0);
    return S_OK;
  }
  // Going from 0 to 90 with stepped selected, the removal loses the selection; once the entry is
  // inserted again, index 2 is restored.
  const int selected = mode_->currentIndex();
  if (mode_->count() > 2) mode_->removeItem(2);
  mode_->insertItem(2, singleText(kSteppedText));
  mode_->setCurrentIndex(selected);
  return S_OK;
}

HRESULT CStripeItem::Update() {
  VEYRA_COM_TRY
  if (!initialised_) return S_OK;
  const int before = shadeCount();
  loadColours();
  if (shadeCount() != before) {
    fillModes();
    if (shadeCount() == 1) lastMode_ = 0;
    // fillModes() emptied the list, so the selection comes back from lastMode_, held to the
    // entries there are: going from 5 shades to 3 in gradient mode stays at entry 1.
    mode_->setCurrentIndex(std::min(lastMode_, mode_->count() - 1));
  }
  // Follows the mode's index, on which the second edit's visibility depends. The first shade
  // number is kept if there are still two or more shades.
  fitValueEdits(true);
  // layOut() skips the value edits of a row with one shade, so a row that gains shades needs a new
  // layout to place them.
  laidOut_ = false;
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- drag and drop

void CStripeItem::onSetDataObject(QMimeData* data) {
  drag::ScreenColorRecord r;
  // The record type is shared with screen colours, so the kind marks this one as a stripe.
  r.kind = drag::ItemKind_Stripe;
  r.list = drag::objectId(list());
  r.itemId = itemId();
  r.modelNumber = 0xFFFF;
  r.packageNumber = package_;
  r.design = drag::objectId(pattern());
  r.screenNumber = screen_;
  drag::writeDragRecord(data, drag::kStripeItem, r);
}

// Each payload offered goes to the notify window: a screen, a screen colour, a stripe.
void CStripeItem::onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) {
  if (locked()) {
    *effect = Qt::IgnoreAction;
    return;
  }
  // A link is turned into a move before forwarding, so the receiver is not offered a link.
  if (*effect == Qt::LinkAction) *effect = Qt::MoveAction;
  // When the data carries both screen formats, the background one is read and the other is left
  // out.
  const char* screenFormat =
      data->hasFormat(drag::mimeType(drag::kBgScreenItem)) ? drag::kBgScreenItem : drag::kScreenItem;
  // The three reads do not exclude one another. They share effect, so a later drop starts from
  // whatever the earlier one left there.
  if (const auto r = drag::readDragRecord<drag::ScreenItemRecord>(data, source, screenFormat)) forwardDrop(&*r, effect);
  if (const auto r = drag::readDragRecord<drag::ScreenColorRecord>(data, source, drag::kScreenColorItem))
    forwardDrop(&*r, effect);
  if (const auto r = drag::readDragRecord<drag::ScreenColorRecord>(data, source, drag::kStripeItem))
    forwardDrop(&*r, effect);
}

}  // namespace veyra::items
