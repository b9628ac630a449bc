// The edit text colour row.
#include "edit_text_color_item.h"

#include <QMouseEvent>
#include <QPainter>

#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "item_colours.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::items {

namespace {

constexpr int kSwatchHeight = 20;
constexpr int kFrameWidth = 3;

}  // namespace

// Each part starts one gap m after the end of the one before it, and m is also the left margin and
// the top of the edits. For height 60, label 50, edit 40 and unit 20, h is 30 and m is 20, which
// gives label1 20, edit1 90, unit1 150, label2 190, edit2 260, unit2 320 and swatch 360. The edits
// run from h - 10 to h + 10, so they are 20 high whatever the row's height; a height below 20
// makes m negative.
EditColourLayout editColourLayout(unsigned height, unsigned label, unsigned edit, unsigned unit) {
  const int h = int(height / 2), m = h - 10;
  const int L = int(label), E = int(edit), U = int(unit);
  return {m,
          L + 2 * m,
          L + 3 * m + E,
          L + 4 * m + E + U,
          2 * L + 5 * m + E + U,
          2 * L + 6 * m + 2 * E + U,
          2 * L + 7 * m + 2 * E + 2 * U,
          m,
          h + 10,
          m};
}

CEditTextColorItem::CEditTextColorItem(int height, QWidget* owner, const Options& o) : CEditRow(height, owner), o_(o) {
  // Both arrays start equal, so confirming an untouched edit posts nothing to the owner.
  values_ = reported_ = {o.value1, o.value2};
}

// The release has to start here, while virtual calls still reach this class; the base destructor
// can no longer run the release hook of a derived row.
CEditTextColorItem::~CEditTextColorItem() { ensureReleased(); }

HRESULT CEditTextColorItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IEditTextColorItem>()) {
    *ppv = static_cast<IEditTextColorItem*>(this);
    return S_OK;
  }
  // Other ids go to the base, which also clears *ppv when it knows none of them.
  return CItem::QueryInterface(riid, ppv);
}

void CEditTextColorItem::onInitItem() {
  // A second call would add another pair of edits to the row.
  if (initialised_) return;
  initialised_ = true;
  int h = 0;
  GetHeight(&h);
  // The layout is all zeros until this point, so swatchRect gives a useful place only after
  // initialisation.
  layout_ = editColourLayout(unsigned(h), o_.labelWidth, o_.editWidth, o_.unitWidth);
  const int editHeight = layout_.bottom - layout_.top;
  const float mins[2] = {o_.min1, o_.min2}, maxs[2] = {o_.max1, o_.max2};
  const int xs[2] = {layout_.edit1, layout_.edit2};
  for (int i = 0; i < 2; ++i) {
    widgets::CVeyraEdit* e = addEdit(100 + i, QRect(xs[i], layout_.top, int(o_.editWidth), editHeight));
    e->UseForDouble(true, 2);
    e->SetMinRangeDb(mins[i]);
    e->SetMaxRangeDb(maxs[i]);
    // Values and limits set before the edits existed were kept in values_ and o_, and reach the
    // edits here.
    e->SetValueDb(values_[size_t(i)]);
  }
}

QRect CEditTextColorItem::swatchRect() const {
  return {layout_.swatch, layout_.swatchTop, int(o_.swatchWidth), kSwatchHeight};
}

COLORREF CEditTextColorItem::swatchColour() const {
  const float xyz[3] = {float(xyz_[0]), float(xyz_[1]), float(xyz_[2])};
  return colourRefOfXYZ(xyz);
}

void CEditTextColorItem::confirmed(int index) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    widgets::CVeyraEdit* e = edit(index);
    // KillItem hides the row and leaves its deletion to the event loop, so a focus loss can still
    // arrive here afterwards; it must not change or post anything.
    if (!e || killed()) return;
    const auto v = float(e->GetValueDb());
    values_[size_t(index)] = v;
    // The comparison uses the exact float, not the posted integer: going from 50 to 50.5 posts 50,
    // and going on to 50.7 posts 50 again. The owner therefore has to fetch the value with
    // GetValue1 or GetValue2.
    if (v == reported_[size_t(index)]) return;
    // Recorded before the post, so Enter followed by the loss of focus reports one change once.
    reported_[size_t(index)] = v;
    postOwner(index == 0 ? edit_msg::Value1Changed : edit_msg::Value2Changed, int(v));
  });
}

void CEditTextColorItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QPainter p(this);
    paintRowBackground(p, {{layout_.label1, o_.label1},
                           {layout_.unit1, o_.unit1},
                           {layout_.label2, o_.label2},
                           {layout_.unit2, o_.unit2}});
    const QRect s = swatchRect();
    const COLORREF colour = swatchColour();
    p.fillRect(s, controls::qcolor(colour));
    if (!marked_) return;
    // Grey is used when either the row's own flag or the Qt widget state is off; otherwise the ink
    // is chosen against the swatch colour.
    const QColor ink =
        !enabled() || !isEnabled() ? controls::qcolor(GetSysColor(COLOR_GRAYTEXT)) : contrastColour(colour);
    // The 3-pixel pen of the polyline along the swatch's border, centred on it.
    const QRect outer = s.adjusted(-1, -1, 1, 1);
    // Three nested one-pixel frames: the first lies one pixel outside the swatch, the second on
    // its edge pixels, the third one pixel inside.
    for (int i = 0; i < kFrameWidth; ++i) {
      const QRect r = outer.adjusted(i, i, -i, -i);
      p.setPen(ink);
      // With a one-pixel pen drawRect covers one pixel more than the given width and height, hence
      // the reduction.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  });
}

void CEditTextColorItem::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && clickEnabled_ && swatchRect().contains(e->position().toPoint())) {
    // A click can only set the mark, and a second click leaves it set; SetColorMarked clears it.
    // No ColorMarked message goes out from here.
    marked_ = true;
    update();
  }
  CEditRow::mousePressEvent(e);
}

// ---- IEditTextColorItem

HRESULT CEditTextColorItem::SetUserValue(int v) {
  o_.userValue = v;
  return S_OK;
}
HRESULT CEditTextColorItem::GetUserValue(int* out) { return hand(*this, out, o_.userValue); }

HRESULT CEditTextColorItem::setValue(int index, float v) {
  // reported_ follows as well, so a value the owner sets is not posted back to it when the edit is
  // later confirmed.
  values_[size_t(index)] = reported_[size_t(index)] = v;
  if (widgets::CVeyraEdit* e = edit(index)) {
    e->SetValueDb(v);
    e->selectAll();
  }
  return S_OK;
}

HRESULT CEditTextColorItem::setRange(int index, float v, bool maximum) {
  (index == 0 ? (maximum ? o_.max1 : o_.min1) : (maximum ? o_.max2 : o_.min2)) = v;
  // The limit is already stored in o_, so without an edit it simply waits for onInitItem.
  if (widgets::CVeyraEdit* e = edit(index)) maximum ? e->SetMaxRangeDb(v) : e->SetMinRangeDb(v);
  return S_OK;
}

HRESULT CEditTextColorItem::SetValue1(float v) { return setValue(0, v); }
// This is the last confirmed or set value; text still being typed is not included.
HRESULT CEditTextColorItem::GetValue1(float* out) { return hand(*this, out, values_[0]); }
HRESULT CEditTextColorItem::SetMax1(float v) { return setRange(0, v, true); }
HRESULT CEditTextColorItem::SetMin1(float v) { return setRange(0, v, false); }
HRESULT CEditTextColorItem::SetValue2(float v) { return setValue(1, v); }
HRESULT CEditTextColorItem::GetValue2(float* out) { return hand(*this, out, values_[1]); }
HRESULT CEditTextColorItem::SetMax2(float v) { return setRange(1, v, true); }
HRESULT CEditTextColorItem::SetMin2(float v) { return setRange(1, v, false); }

HRESULT CEditTextColorItem::SetPrevWindow(QWidget* w) {
  setPrev(w);
  return S_OK;
}
HRESULT CEditTextColorItem::SetNextWindow(QWidget* w) {
  setNext(w);
  return S_OK;
}
HRESULT CEditTextColorItem::FocusNext() {
  focusNext();
  return S_OK;
}
HRESULT CEditTextColorItem::FocusPrev() {
  focusPrev();
  return S_OK;
}
// The pointer stays the row's property, and it is null before onInitItem has made the edits.
HRESULT CEditTextColorItem::GetEdit1Window(QWidget** out) { return hand<QWidget*>(*this, out, edit(0)); }
HRESULT CEditTextColorItem::GetEdit1Window2(QWidget** out) { return hand<QWidget*>(*this, out, edit(0)); }
HRESULT CEditTextColorItem::GetEdit2Window(QWidget** out) { return hand<QWidget*>(*this, out, edit(1)); }

HRESULT CEditTextColorItem::SetColorXYZ(double x, double y, double z) {
  xyz_ = {x, y, z};
  update();
  return S_OK;
}

HRESULT CEditTextColorItem::GetColorXYZ(double* x, double* y, double* z) {
  VEYRA_COM_TRY
  put(x, xyz_[0]);
  put(y, xyz_[1]);
  put(z, xyz_[2]);
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CEditTextColorItem::EnableColorClick(long enable, int) {
  clickEnabled_ = enable != 0;
  return S_OK;
}

HRESULT CEditTextColorItem::SetColorMarked(long marked, long notify) {
  VEYRA_COM_TRY
  marked_ = marked != 0;
  update();
  // Sent after marked_ is stored, so a list that asks GetColorMarked while handling the message
  // gets the new state.
  if (notify) sendToList(edit_msg::ColorMarked, itemId(), marked_ ? 1 : 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CEditTextColorItem::GetColorMarked(long* out) { return hand(*this, out, long(marked_)); }

HRESULT CEditTextColorItem::EnableEdit1(long enable) {
  // The state is passed straight to the edit and not remembered, so the call takes effect only
  // once onInitItem has run.
  if (widgets::CVeyraEdit* e = edit(0)) e->setEnabled(enable != 0);
  return S_OK;
}
HRESULT CEditTextColorItem::EnableEdit2(long enable) {
  if (widgets::CVeyraEdit* e = edit(1)) e->setEnabled(enable != 0);
  return S_OK;
}

}  // namespace veyra::items
