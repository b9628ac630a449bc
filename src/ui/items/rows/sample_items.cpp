// The flexo calibration's sample row and the focus optimisation row.
#include "sample_items.h"

#include <QPainter>

#include "framework/catching.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "item_colours.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::items {

namespace {

// Upper limits of the two fields, handed to them in onInitItem; the lower limit of both is 0.
constexpr int kMaxPercent = 100, kMaxSampleValue = 30000;
// The texts of the sample row: percentage label and unit, value label and unit.
constexpr int kPercentLabel = 472, kPercentUnit = 455, kValueLabel = 473, kValueUnit = 445;
constexpr int kFocusLabel = 444;

// Centres a field 20 pixels high in the row. Height 30 with left 85 and right 130 gives x 85, y 5,
// width 45 and height 20.
QRect editPlace(int height, int left, int right) {
  const int h = int(unsigned(height) / 2);
  return {left, h - 10, right - left, 20};
}

}  // namespace

// ---- sample row

CPlintorSampleItem::CPlintorSampleItem(int height, QWidget* owner, int value, int percentage)
    : CEditRow(height, owner), values_{percentage, value}, reported_{percentage, value} {}

CPlintorSampleItem::~CPlintorSampleItem() { ensureReleased(); }

HRESULT CPlintorSampleItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // Interfaces other than the row's own are left to CItem. The pointer is not counted, since
  // AddRef and Release answer a constant.
  if (riid == iid_of<IPlintorSampleItem>()) {
    *ppv = static_cast<IPlintorSampleItem*>(this);
    return S_OK;
  }
  return CItem::QueryInterface(riid, ppv);
}

void CPlintorSampleItem::onInitItem() {
  if (initialised_) return;
  initialised_ = true;
  int h = 0;
  GetHeight(&h);
  // Parallel arrays: position 0 is the percentage and 1 the value, the same index that edit(),
  // values_ and confirmed() use.
  const int lefts[2] = {85, 250}, rights[2] = {130, 300}, maxima[2] = {kMaxPercent, kMaxSampleValue};
  for (int i = 0; i < 2; ++i) {
    widgets::CVeyraEdit* e = addEdit(100 + i, editPlace(h, lefts[i], rights[i]));
    e->setFocusPolicy(Qt::ClickFocus);  // no tab stop: the row chains the focus
    // The limits go in before the value, so the field already knows its range when the value
    // arrives.
    e->SetMinRange(0);
    e->SetMaxRange(maxima[i]);
    e->SetValue(values_[i]);
  }
  const int numbers[4] = {kPercentLabel, kPercentUnit, kValueLabel, kValueUnit};
  // Fetched once and kept, so painting does not look the texts up again.
  for (int i = 0; i < 4; ++i) texts_[i] = singleText(numbers[i]);
}

// Posts a value only when it differs from the last one the owner knows. Starting at 40, confirming
// 40 posts nothing, 55 posts PercentChanged with 55, and a second 55 posts nothing.
void CPlintorSampleItem::confirmed(int index) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    widgets::CVeyraEdit* e = edit(index);
    if (!e || killed()) return;
    const int v = e->GetValue();
    values_[index] = v;
    if (v == reported_[index]) return;
    // Noted before posting, so a repeated confirmation of the same value is not posted twice.
    reported_[index] = v;
    postOwner(index == 0 ? edit_msg::PercentChanged : edit_msg::SampleValueChanged, v);
  });
}

void CPlintorSampleItem::paintEvent(QPaintEvent*) {
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: the sample row's painting"), [&] {
    // The fields take over the row's enabled state here, so a change shows in them with the next
    // repaint.
    for (int i = 0; i < 2; ++i)
      if (widgets::CVeyraEdit* e = edit(i)) e->setEnabled(rowEnabled());
    QPainter p(this);
    // The texts stand around the fields: the percentage field covers 85 to 130 with its unit at
    // 135, the value field 250 to 300 with its unit at 305.
    paintRowBackground(p, {{20, texts_[0]}, {135, texts_[1]}, {180, texts_[2]}, {305, texts_[3]}});
  });
}

HRESULT CPlintorSampleItem::show(int index, int v) {
  // Setting reported_ as well keeps a value that came from the owner from being posted back when
  // the user confirms it unchanged. With no field yet, the value waits in values_ for onInitItem.
  values_[index] = reported_[index] = v;
  if (widgets::CVeyraEdit* e = edit(index)) {
    e->SetValue(v);
    e->selectAll();
  }
  return S_OK;
}

HRESULT CPlintorSampleItem::SetSampleValue(int v) { return show(1, v); }
// Answers the last value confirmed or set, not text still being typed.
HRESULT CPlintorSampleItem::GetSampleValue(int* out) { return hand(*this, out, values_[1]); }
HRESULT CPlintorSampleItem::SetPercentage(int v) { return show(0, v); }
HRESULT CPlintorSampleItem::GetPercentage(int* out) { return hand(*this, out, values_[0]); }
HRESULT CPlintorSampleItem::SetPrevWindow(QWidget* w) {
  setPrev(w);
  return S_OK;
}
HRESULT CPlintorSampleItem::SetNextWindow(QWidget* w) {
  setNext(w);
  return S_OK;
}
HRESULT CPlintorSampleItem::FocusNext() {
  focusNext();
  return S_OK;
}
HRESULT CPlintorSampleItem::FocusPrev() {
  focusPrev();
  return S_OK;
}
// The template argument is spelled out because edit() gives the derived field type while the
// caller wants a plain QWidget pointer.
HRESULT CPlintorSampleItem::GetPercentageWindow(QWidget** out) { return hand<QWidget*>(*this, out, edit(0)); }
HRESULT CPlintorSampleItem::GetValueWindow(QWidget** out) { return hand<QWidget*>(*this, out, edit(1)); }

// ---- focus optimisation row

CFocusOptItem::CFocusOptItem(int height, QWidget* owner, int number, float value, float maximum)
    : CEditRow(height, owner), number_(number), value_(value), max_(maximum) {}

CFocusOptItem::~CFocusOptItem() { ensureReleased(); }

HRESULT CFocusOptItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IFocusOptItem>()) {
    *ppv = static_cast<IFocusOptItem*>(this);
    return S_OK;
  }
  return CItem::QueryInterface(riid, ppv);
}

void CFocusOptItem::onInitItem() {
  if (initialised_) return;
  initialised_ = true;
  int h = 0;
  GetHeight(&h);
  widgets::CVeyraEdit* e = addEdit(100, editPlace(h, 120, 180));
  // Switched to decimal numbers before the limits and the value, which are set through the Db
  // calls.
  e->UseForDouble(true, 2);
  // Both the point and the comma are allowed, so either decimal mark can be typed.
  e->SetCharSet(QStringLiteral("0123456789.,"));
  e->SetMinRangeDb(0.0);
  e->SetMaxRangeDb(max_);
  e->SetValueDb(value_);
}

// The text is a language text: its number goes in through our own formatter, which reads no
// argument that is not there.
QString CFocusOptItem::label() const {
  return formatValues(singleText(kFocusLabel) + QStringLiteral(" %d"), {QVariant(number_)});
}

// There is one field, so the index is ignored. Nothing is posted to the owner here, who reads the
// value through GetValue.
void CFocusOptItem::confirmed(int) {
  if (widgets::CVeyraEdit* e = edit(0)) value_ = float(e->GetValueDb());
}

void CFocusOptItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QPainter p(this);
    paintRowBackground(p, {{25, label()}, {190, singleText(kValueUnit)}});
  });
}

HRESULT CFocusOptItem::SetNumber(int n) {
  // Asks for no repaint itself; painting builds the label from number_ each time, so the new
  // number appears with the next one.
  number_ = n;
  return S_OK;
}
HRESULT CFocusOptItem::GetNumber(int* out) { return hand(*this, out, number_); }
HRESULT CFocusOptItem::SetValue(float v) {
  value_ = v;
  // Without a field the value waits in value_ until onInitItem puts it in.
  if (widgets::CVeyraEdit* e = edit(0)) e->SetValueDb(v);
  return S_OK;
}
HRESULT CFocusOptItem::GetValue(float* out) { return hand(*this, out, value_); }
HRESULT CFocusOptItem::SetMax(float v) {
  // Changes the limit alone; value_ stays as it is.
  max_ = v;
  if (widgets::CVeyraEdit* e = edit(0)) e->SetMaxRangeDb(v);
  return S_OK;
}
HRESULT CFocusOptItem::SetPrevWindow(QWidget* w) {
  setPrev(w);
  return S_OK;
}
HRESULT CFocusOptItem::SetNextWindow(QWidget* w) {
  setNext(w);
  return S_OK;
}
HRESULT CFocusOptItem::FocusNext() {
  focusNext();
  return S_OK;
}
HRESULT CFocusOptItem::FocusPrev() {
  focusPrev();
  return S_OK;
}
HRESULT CFocusOptItem::GetEditWindow(QWidget** out) { return hand<QWidget*>(*this, out, edit(0)); }

}  // namespace veyra::items
