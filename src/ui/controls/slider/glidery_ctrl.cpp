// The slider's properties, methods and saved set-up; painting and the mouse are in
// glidery_paint.cpp and glidery_mouse.cpp.
#include "glidery_ctrl.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "framework/interfaces/font_manager.h"
#include "framework/out_param.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/property_stream.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::slider {

namespace {
// The persistent properties after the extent.
constexpr int kSavedProperties = 17;
}  // namespace

// Registers the class under its class id and two program ids, the one ending in .1 naming the
// version and the other independent of it.
VEYRA_REGISTER_CONTROL(CGlideryCtrl, CLSID_GlideryCtrl, "Glidery.GlideryCtrl.1", "Glidery.GlideryCtrl")

CGlideryCtrl::CGlideryCtrl(QWidget* parent) : QWidget(parent) {
  // Tells Qt not to erase the background first, so the paint code has to cover every pixel or old
  // contents show through.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt delivers mouse moves only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

CGlideryCtrl::~CGlideryCtrl() = default;

// update() only queues a paint, so the result tells of a failure in earlier painting, not in the
// change just made. A setter can therefore return a failure although its value is stored. The line
// passed in is the setter's own, so the report points there.
HRESULT CGlideryCtrl::redraw(int line) {
  update();
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, line);
}

HRESULT CGlideryCtrl::SetDescriptionColor(COLORREF l, COLORREF r) {
  VEYRA_COM_TRY
  p_.leftColour = l;
  p_.rightColour = r;
  // The last SetDescription call decides which kind is shown; the texts and bitmaps set before
  // stay stored.
  p_.descriptions = Descriptions::Colours;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::GetDescriptionLColor(COLORREF* out) { return putOut(*this, out, p_.leftColour); }
HRESULT CGlideryCtrl::GetDescriptionRColor(COLORREF* out) { return putOut(*this, out, p_.rightColour); }
HRESULT CGlideryCtrl::GetDescriptionLText(QString* out) { return putOut(*this, out, p_.leftText); }
HRESULT CGlideryCtrl::GetDescriptionRText(QString* out) { return putOut(*this, out, p_.rightText); }

HRESULT CGlideryCtrl::SetDescriptionText(const QString& l, const QString& r, short lw, short rw) {
  VEYRA_COM_TRY
  // A null and an empty text are the same text here.
  if (l == p_.leftText && r == p_.rightText) return S_OK;
  p_.leftText = l;
  p_.rightText = r;
  // Stored as unsigned 16-bit widths, so a negative width becomes a large one: -1 turns into
  // 65535.
  p_.leftTextWidth = static_cast<unsigned short>(lw);
  p_.rightTextWidth = static_cast<unsigned short>(rw);
  p_.descriptions = Descriptions::Texts;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::SetEnableControl(bool enable) {
  VEYRA_COM_TRY
  p_.enabled = enable;
  // An edit may not have been made, or Qt may have destroyed it, in which case its QPointer is
  // null.
  for (widgets::CVeyraEdit* e : {rightEdit_.data(), leftEdit_.data()})
    if (e) e->setEnabled(enable);
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_EnableFocus(bool* out) { return putOut(*this, out, p_.enableFocus); }
HRESULT CGlideryCtrl::put_EnableFocus(bool v) {
  p_.enableFocus = v;
  return S_OK;
}

HRESULT CGlideryCtrl::get_MinRange(int* out) { return putOut(*this, out, p_.minimum); }
HRESULT CGlideryCtrl::put_MinRange(int v) {
  VEYRA_COM_TRY
  if (v == p_.minimum) return S_OK;
  p_.minimum = v;
  const int before = p_.value;
  // A value below the new minimum moves up to it: 30 in 0 to 100 becomes 50 when the minimum
  // becomes 50. The text is marked stale only if the value moved, and no valueChanged event is
  // fired here. An unchanged minimum returns earlier, without a redraw, so a pending paint failure
  // waits for another setter.
  p_.value = clampMinFirst(p_.value, p_.minimum, p_.maximum);
  if (rightEdit_) rightEdit_->SetMinRange(v);
  if (p_.value != before) stale_ = true;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_MaxRange(int* out) { return putOut(*this, out, p_.maximum); }
HRESULT CGlideryCtrl::put_MaxRange(int v) {
  VEYRA_COM_TRY
  if (v == p_.maximum) return S_OK;
  p_.maximum = v;
  const int before = p_.value;
  p_.value = clampMinFirst(p_.value, p_.minimum, p_.maximum);
  if (rightEdit_) rightEdit_->SetMaxRange(v);
  if (p_.value != before) stale_ = true;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_Value(int* out) { return putOut(*this, out, p_.value); }
HRESULT CGlideryCtrl::put_Value(int v) {
  VEYRA_COM_TRY
  if (v == p_.value) return S_OK;
  // The ends may be in either order here, unlike in the range setters. The early return compares
  // the value as asked for: 150 on a slider already at its maximum of 100 is clamped to 100 again
  // and still redraws.
  p_.value = clampInto(v, p_.minimum, p_.maximum);
  stale_ = true;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_TypeOfValueText(_EGlideryShowValueStyle* out) { return putOut(*this, out, p_.valueText); }
HRESULT CGlideryCtrl::put_TypeOfValueText(_EGlideryShowValueStyle v) {
  VEYRA_COM_TRY
  p_.valueText = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_SliderType(_EGlideryType* out) { return putOut(*this, out, p_.type); }
// Choosing a type overwrites other properties, even if the type is the same as before. The colour
// type forces both colours, the 3D style and a line height of 10; the other types reset only the
// line height, to 5. A height given to SetColorArray survives only if that call comes later.
HRESULT CGlideryCtrl::put_SliderType(_EGlideryType v) {
  VEYRA_COM_TRY
  p_.type = v;
  if (v == SliderType_Color) {
    p_.thumbColour = p_.trackColour = GetSysColor(COLOR_BTNFACE);
    p_.style = SliderStyle_3D;
    p_.lineHeight = 10;
  } else {
    p_.lineHeight = 5;
  }
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_SliderStyle(_EGlideryStyle* out) { return putOut(*this, out, p_.style); }
HRESULT CGlideryCtrl::put_SliderStyle(_EGlideryStyle v) {
  VEYRA_COM_TRY
  p_.style = v;
  // A style change replaces both colours: the system button colour for 3D, black otherwise. Own
  // colours must be set after the style. The colour type keeps its button-coloured thumb in every
  // style.
  p_.thumbColour = p_.trackColour = v == SliderStyle_3D ? GetSysColor(COLOR_BTNFACE) : 0;
  if (p_.type == SliderType_Color) p_.thumbColour = GetSysColor(COLOR_BTNFACE);
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_SliderColor(COLORREF* out) { return putOut(*this, out, p_.thumbColour); }
HRESULT CGlideryCtrl::put_SliderColor(COLORREF v) {
  VEYRA_COM_TRY
  if (v == p_.thumbColour || p_.style == SliderStyle_3D) return S_OK;
  p_.thumbColour = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_SliderBGColor(COLORREF* out) { return putOut(*this, out, p_.trackColour); }
HRESULT CGlideryCtrl::put_SliderBGColor(COLORREF v) {
  VEYRA_COM_TRY
  if (v == p_.trackColour || p_.style == SliderStyle_3D) return S_OK;
  p_.trackColour = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_NoDesription(bool* out) { return putOut(*this, out, p_.descriptions == Descriptions::None); }
HRESULT CGlideryCtrl::put_NoDesription(bool v) {
  VEYRA_COM_TRY
  if (!v) return S_OK;
  p_.descriptions = Descriptions::None;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_CtrlFocus(bool* out) { return putOut(*this, out, p_.ctrlFocus); }
HRESULT CGlideryCtrl::put_CtrlFocus(bool v) {
  VEYRA_COM_TRY
  if (!p_.enableFocus) return S_OK;
  p_.ctrlFocus = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_SendAlwaysValueChangedEvent(bool* out) { return putOut(*this, out, p_.continuousEvents); }
HRESULT CGlideryCtrl::put_SendAlwaysValueChangedEvent(bool v) {
  p_.continuousEvents = v;
  return S_OK;
}

// A single slider answers 100 whatever sub value is stored, and saveProperties writes that same
// 100.
HRESULT CGlideryCtrl::get_SubValue(int* out) { return putOut(*this, out, p_.doubleSlider ? p_.subValue : 100); }
// Stored as given, without clamping and in single mode too. loadProperties relies on this, as it
// sets the sub value before it turns the double slider on.
HRESULT CGlideryCtrl::put_SubValue(int v) {
  VEYRA_COM_TRY
  if (v == p_.subValue) return S_OK;
  p_.subValue = v;
  stale_ = true;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_DoubleSlider(bool* out) { return putOut(*this, out, p_.doubleSlider); }
HRESULT CGlideryCtrl::put_DoubleSlider(bool v) {
  VEYRA_COM_TRY
  p_.doubleSlider = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_SubMinRange(int* out) { return putOut(*this, out, p_.subMinimum); }
HRESULT CGlideryCtrl::put_SubMinRange(int v) {
  // Ignored unless the double slider is on, so put_DoubleSlider has to come first.
  VEYRA_COM_TRY
  if (!p_.doubleSlider || v == p_.subMinimum) return S_OK;
  p_.subMinimum = v;
  const int before = p_.subValue;
  p_.subValue = clampMinFirst(p_.subValue, p_.subMinimum, p_.subMaximum);
  if (leftEdit_) leftEdit_->SetMinRange(v);
  if (p_.subValue == before) stale_ = true;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_SubMaxRange(int* out) { return putOut(*this, out, p_.subMaximum); }
HRESULT CGlideryCtrl::put_SubMaxRange(int v) {
  VEYRA_COM_TRY
  if (!p_.doubleSlider || v == p_.subMaximum) return S_OK;
  p_.subMaximum = v;
  const int before = p_.subValue;
  p_.subValue = clampMinFirst(p_.subValue, p_.subMinimum, p_.subMaximum);
  if (leftEdit_) leftEdit_->SetMaxRange(v);
  if (p_.subValue == before) stale_ = true;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::get_VSlider(bool* out) { return putOut(*this, out, p_.vertical); }
HRESULT CGlideryCtrl::put_VSlider(bool v) {
  // A double slider keeps the direction it has; the call still answers S_OK.
  if (p_.doubleSlider) return S_OK;
  p_.vertical = v;
  update();
  return S_OK;
}

// Only the pointers are kept, so the caller's pixmaps must live as long as the slider may paint
// them.
HRESULT CGlideryCtrl::SetDescriptionBitmap(const QPixmap* l, const QPixmap* r) {
  VEYRA_COM_TRY
  p_.leftBitmap = l;
  p_.rightBitmap = r;
  p_.descriptions = Descriptions::Bitmaps;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::SetColorArray(unsigned short count, const COLORREF* colours, unsigned short lineHeight) {
  VEYRA_COM_TRY
  // A count without its colours would be read from nowhere: the array stays.
  if (count > 0 && !colours) return E_POINTER;
  // A count of 0 is allowed with a null pointer and empties the array; the line height is taken in
  // that case too.
  p_.colours.assign(colours, colours + count);
  p_.lineHeight = lineHeight;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// The caller gets its own copy and frees it with CoTaskMemFree. An empty array gives a count of 0
// and a null pointer. The count fits 16 bits because SetColorArray takes no more than that.
HRESULT CGlideryCtrl::GetColorArray(unsigned short* count, COLORREF** colours) {
  VEYRA_COM_TRY
  if (!count || !colours) return E_POINTER;
  *colours = nullptr;
  *count = static_cast<unsigned short>(p_.colours.size());
  if (p_.colours.empty()) return S_OK;
  const std::size_t bytes = p_.colours.size() * sizeof(COLORREF);
  auto* copy = static_cast<COLORREF*>(CoTaskMemAlloc(bytes));
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, p_.colours.data(), bytes);
  *colours = copy;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::saveProperties(QDataStream& out) {
  VEYRA_COM_TRY
  int sub = 0;
  // Taken through the getter and not from the field, so a single slider saves 100.
  get_SubValue(&sub);
  PropertyWriter w(out, size());
  // These 17 values must match kSavedProperties and the order in loadProperties; adding or moving
  // one changes the stream for both. Description texts, colours and bitmaps and the colour array
  // are not saved.
  w << p_.enableFocus << p_.minimum << p_.maximum << p_.value << p_.valueText << p_.type << p_.style
    << int(p_.thumbColour) << int(p_.trackColour) << (p_.descriptions == Descriptions::None) << p_.ctrlFocus
    << p_.continuousEvents << sub << p_.doubleSlider << p_.subMinimum << p_.subMaximum << p_.vertical;
  return w.ok() ? S_OK : E_FAIL;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGlideryCtrl::loadProperties(QDataStream& in) {
  VEYRA_COM_TRY
  // Read whole before any is set: a stream that ends early changes nothing.
  PropertyReader r(in);
  std::array<int, kSavedProperties> v{};
  for (int& x : v) x = r.next();
  resize(r.extent());
  // Through the setters in their order, so each setter's effects apply as they always have.
  int i = 0;
  put_EnableFocus(v[i++] != 0);
  // The range goes in before the value, which is clamped to it. With a saved range of 0 to 500 and
  // a value of 300, setting the value first against an old maximum of 100 would cut it to 100.
  put_MinRange(v[i++]);
  put_MaxRange(v[i++]);
  put_Value(v[i++]);
  put_TypeOfValueText(static_cast<_EGlideryShowValueStyle>(v[i++]));
  // Type, then style, then colours: the first two overwrite the colours, so the saved ones must
  // come last. In 3D style they are ignored and the system colour stays.
  put_SliderType(static_cast<_EGlideryType>(v[i++]));
  put_SliderStyle(static_cast<_EGlideryStyle>(v[i++]));
  put_SliderColor(COLORREF(v[i++]));
  put_SliderBGColor(COLORREF(v[i++]));
  put_NoDesription(v[i++] != 0);
  // Works only because put_EnableFocus has already run; with focus not enabled the flag is
  // ignored.
  put_CtrlFocus(v[i++] != 0);
  put_SendAlwaysValueChangedEvent(v[i++] != 0);
  put_SubValue(v[i++]);
  put_DoubleSlider(v[i++] != 0);
  // The sub range is accepted only on a double slider, so it follows put_DoubleSlider.
  put_SubMinRange(v[i++]);
  put_SubMaxRange(v[i++]);
  put_VSlider(v[i++] != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::controls::slider
