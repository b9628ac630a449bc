// The colour row: its colours, its interfaces and the colour picker.
#include "color_item.h"

#include <QCheckBox>
#include <algorithm>

#include "error_numbers.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/screen_info.h"
#include "framework/out_param.h"
#include "framework/scope_exit.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/display_colours.h"
#include "item_colours.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items {

namespace {

// Asks for the picker anew at each use and may return null, so callers test the pointer before
// using it.
ComPtr<IColorPicker> picker() {
  ComPtr<IColorPicker> p;
  DllGetColorPicker(p.ReleaseAndGetAddressOf());
  return p;
}

// The table a display-colour function handed out, as a vector; the table is freed.
std::vector<unsigned int> takeTable(int count, unsigned int* table) {
  std::vector<unsigned int> v;
  // The values are copied before the table is freed. A null table or a count of 0 gives an empty
  // vector, and CoTaskMemFree accepts null.
  if (table && count > 0) v.assign(table, table + count);
  CoTaskMemFree(table);
  return v;
}

}  // namespace

CColorItem::CColorItem(int height, QWidget* notify, const Options& o)
    : CItem(height, o.option, notify),
      model_(o.model),
      package_(o.package),
      screen_(o.screen),
      first_(o.first),
      second_(o.second),
      hasCheck_(o.hasCheck),
      showFocusFrame_(o.showFocusFrame) {
  // Stores the design only; the colours are first computed in onInitItem.
  setPattern(o.design);
}

CColorItem::~CColorItem() { ensureReleased(); }

HRESULT CColorItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // No AddRef is needed on the pointer handed out, since the row's count is fixed at 1 and its
  // lifetime is managed elsewhere.
  if (riid == iid_of<IColorItem>()) return *ppv = static_cast<IColorItem*>(this), S_OK;
  if (riid == iid_of<IColorPickTarget>()) return *ppv = static_cast<IColorPickTarget*>(this), S_OK;
  return CItem::QueryInterface(riid, ppv);
}

void CColorItem::onInitItem() {
  computeColours();
  if (hasCheck_) createCheckControl();
  setItemKind(drag::ItemKind_Color);
}

// Two pictures give the toggle, otherwise a plain check box is made. Both kinds end in check_ and
// report through checkClicked, so the rest of the row needs to tell them apart only when it sets
// the state.
void CColorItem::createCheckControl() {
  if (!first_.isNull() && !second_.isNull()) {
    ICustomFlipmoreCtrl* custom = nullptr;
    if (FAILED(controls::createControl(CLSID_FlipmoreCtrl, this, iid_of<ICustomFlipmoreCtrl>(),
                                       reinterpret_cast<void**>(&custom))) ||
        !custom)
      VEYRA_THROW(err::CheckControlFailed);
    custom->SetStateBitmaps(first_, second_);
    auto* toggle = static_cast<controls::flipmore::CFlipmoreCtrl*>(custom);
    toggle->stateChanged().connect([this](long state) { checkClicked(state); });
    check_ = toggle;
  } else {
    auto* box = new QCheckBox(this);
    box->setFocusPolicy(Qt::NoFocus);
    // The new state is derived from checkState_, which still holds the old value at this point: 0
    // becomes 1, anything else becomes 0. Qt emits clicked for user action and not for setChecked,
    // so SetCheckState does not come back through here.
    QObject::connect(box, &QCheckBox::clicked, box, [this] { checkClicked(checkState_ ? 0 : 1); });
    check_ = box;
  }
  check_->setObjectName(QStringLiteral("17008"));
  // The swatch must make room for the control, which the next paint does through layOut.
  laidOut_ = false;
}

QWidget* CColorItem::checkControl() const { return check_; }

void CColorItem::checkClicked(long state) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // SetCheckState stores the state before passing it to the control, so a toggle that reports
    // the same state back ends here and sends no second message.
    if (state == checkState_) return;
    SetCheckState(state);
    sendToNotify(color_msg::CheckChanged, itemId(), state);
  });
}

// ---- colours

void CColorItem::computeColours() {
  if (pattern())
    coloursFromDesign();
  else
    coloursFromOwn();
}

void CColorItem::coloursFromDesign() {
  int count = 0;
  unsigned int* table = nullptr;
  // Covers a failure inside the call below. Once the call has returned, takeTable does the
  // freeing, so the guard must be dismissed first or the table would be freed twice.
  ScopeExit freeTable([&] { CoTaskMemFree(table); });  // a table handed out before a failure
  GetRGBArrayFromScreenNr(pattern(), static_cast<unsigned short>(screen_), 1, &count, &table);
  freeTable.dismiss();
  std::vector<unsigned int> levels = takeTable(count, table);
  // Paper white and the full colour are one colour; a screen without colours shows none.
  colourShown_ = !levels.empty();
  // Two levels count as one colour, and single_ takes the last of them. With five levels multi_ is
  // set and all five go to shades_, while single_ still holds the fifth. levels is read for
  // single_ before it is moved from.
  multi_ = levels.size() > 2;
  single_ = levels.empty() ? GetSysColor(COLOR_BTNFACE) : levels.back();
  shades_ = multi_ ? std::move(levels) : std::vector<unsigned int>{};
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern()->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern());
  VEYRA_REQUIRE_IN(info.Get());
  VEYRA_CHECK(info->GetName(static_cast<unsigned short>(screen_), &name_), info.Get());
}

void CColorItem::coloursFromOwn() {
  colourShown_ = true;
  // Without a design multi_ is kept from earlier calls such as SetShadeCount, and the shades are
  // derived again from single_. The name shown is the screen number.
  if (multi_) shadesFrom(single_);
  name_ = QString::number(screen_);
}

// Makes colour the row's single colour and, when multi_ is set, derives the shades from it. It
// changes neither the design nor ownXYZ_.
void CColorItem::shadesFrom(unsigned int colour) {
  single_ = colour;
  if (!multi_) return;
  // Red is in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255.
  const float rgb[3] = {float(colour & 0xFF), float((colour >> 8) & 0xFF), float((colour >> 16) & 0xFF)};
  float xyz[3] = {};
  RGBToXYZ(rgb, xyz);
  int count = 0;
  unsigned int* table = nullptr;
  GetRGBArrayFromXYZColor(xyz[0], xyz[1], xyz[2], OverlayCalcMethod_AlphaBlend,
                          static_cast<unsigned short>(std::clamp(designlessShades_, 0, 4096)), 0, &count, &table);
  shades_ = takeTable(count, table);
  // Keeps the rule that multi_ goes with a filled shades_. contrastSource, GetColor and the mouse
  // handlers index or call back() on shades_ without testing for empty.
  if (shades_.empty()) multi_ = false;
}

// The middle shade stands for the whole ramp, for example index 2 of five. The name is painted
// across the full swatch, so its contrast is judged by the middle.
unsigned int CColorItem::contrastSource() const { return multi_ ? shades_[shades_.size() / 2] : single_; }

// Needs a design, since pattern() is used without a test. It goes from the colour info to the
// current colourway and from there to the colour numbered screen_. Nothing is cached, so a change
// of the current colourway is seen at the next call.
ComPtr<IBaseColor> CColorItem::colourOfScreen() const {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(pattern()->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern());
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short current = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&current), info.Get());
  ComPtr<IColorwayHeader> colorway;
  VEYRA_CHECK(info->GetColorwayHeader(current, colorway.ReleaseAndGetAddressOf()), info.Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(queryInterface(colorway.Get(), colours.ReleaseAndGetAddressOf()), colorway.Get());
  VEYRA_REQUIRE_IN(colours.Get());
  ComPtr<IBaseColor> colour;
  VEYRA_CHECK(colours->GetColor(static_cast<unsigned short>(screen_), colour.ReleaseAndGetAddressOf()), colours.Get());
  VEYRA_REQUIRE_IN(colour.Get());
  return colour;
}

// Writes to the design's colour if there is one, otherwise to ownXYZ_. With a design only single_
// is refreshed here, because shades_ then come from the design and are read again by UpdateShades.
void CColorItem::writeColour(float x, float y, float z) {
  if (pattern()) {
    const ComPtr<IBaseColor> colour = colourOfScreen();
    VEYRA_CHECK(colour->SetXYZ(x, y, z), colour.Get());
  } else {
    ownXYZ_ = {x, y, z};
  }
  const float xyz[3] = {x, y, z};
  if (multi_ && !pattern())
    shadesFrom(colourRefOfXYZ(xyz));
  else
    single_ = colourRefOfXYZ(xyz);
  update();
}

// For a row without a design: ownKey_ is consulted only then. Key and colour are both stored
// before the message goes out, so a receiver that asks back finds the new values.
void CColorItem::takeOwnColour(float x, float y, float z, const _ItemColorKey& key, bool notify) {
  ownKey_ = key;
  writeColour(x, y, z);
  if (notify) sendToNotify(color_msg::ColourChanged, itemId(), 0);
}

// ---- IColorItem

HRESULT CColorItem::SetScreenNr(short screen) {
  // Stores the number only; colours and name follow when UpdateShades computes them again.
  screen_ = screen;
  return S_OK;
}

HRESULT CColorItem::GetScreenNr(short* out) { return putOrPointer(out, screen_); }

HRESULT CColorItem::SetCheckVisible(long visible) {
  // Compares truth values, so going from 1 to 5 is no change and causes no repaint.
  if ((visible != 0) != checkVisible_) {
    checkVisible_ = visible != 0;
    update();
  }
  return S_OK;
}

HRESULT CColorItem::GetCheckVisible(long* out) { return putOrPointer(out, checkVisible_); }

HRESULT CColorItem::SetHasCheckControl(unsigned char has) {
  VEYRA_COM_TRY
  hasCheck_ = has != 0;
  // The control is created at most once. Switching it off leaves check_ in place, and painting
  // hides it, so switching it on again reuses the same control.
  if (hasCheck_ && !check_) createCheckControl();
  laidOut_ = false;
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::GetHasCheckControl(unsigned char* out) { return putOrPointer(out, hasCheck_); }

HRESULT CColorItem::SetCheckState(long state) {
  // The state is kept even when there is no control, and no message is sent from here;
  // CheckChanged comes from checkClicked.
  checkState_ = state;
  if (hasCheck_ && check_) {
    // check_ holds either a QCheckBox or the toggle, so a failed cast means the toggle and the
    // static_cast below is valid.
    if (auto* box = qobject_cast<QCheckBox*>(check_))
      box->setChecked(state != 0);
    else
      static_cast<controls::flipmore::CFlipmoreCtrl*>(check_)->put_State(state);
  }
  return S_OK;
}

HRESULT CColorItem::GetCheckState(long* out) { return putOrPointer(out, checkState_); }

HRESULT CColorItem::SetFocused(long focused) {
  focused_ = focused != 0;
  update();
  return S_OK;
}

HRESULT CColorItem::GetFocused(long* out) { return putOrPointer(out, focused_); }

HRESULT CColorItem::SetShowFocusFrame(unsigned char show) {
  showFocusFrame_ = show != 0;
  return S_OK;
}

HRESULT CColorItem::UpdateShades() {
  if (killed()) return E_FAIL;
  VEYRA_COM_TRY
  computeColours();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::SetShadeColors(unsigned short count, const unsigned int* colours) {
  if (count < 1) return E_INVALIDARG;
  if (!colours) return E_POINTER;
  // With a design the call succeeds without effect, since the shades belong to the design.
  if (pattern()) return S_OK;
  shades_.assign(colours, colours + count);
  // One colour gives a plain swatch, two or more give shades. The last one becomes single_, as in
  // coloursFromDesign.
  multi_ = count >= 2;
  single_ = shades_.back();
  update();
  return S_OK;
}

HRESULT CColorItem::SetXYZ(float x, float y, float z) {
  VEYRA_COM_TRY
  writeColour(x, y, z);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::GetXYZ(float* x, float* y, float* z) {
  if (!x || !y || !z) return E_POINTER;
  VEYRA_COM_TRY
  if (pattern()) {
    const ComPtr<IBaseColor> colour = colourOfScreen();
    VEYRA_CHECK(colour->GetXYZ(x, y, z), colour.Get());
  } else {
    *x = ownXYZ_[0], *y = ownXYZ_[1], *z = ownXYZ_[2];
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::SetColorKey(const _ItemColorKey& key) {
  VEYRA_COM_TRY
  if (pattern()) {
    const ComPtr<IBaseColor> colour = colourOfScreen();
    // The design's colour keeps name and book apart from the property, so the key is written in
    // two calls; GetColorKey puts it together again from two reads.
    VEYRA_CHECK(colour->SetColorKey(_ColorKey{key.bstrName, key.bstrBook}), colour.Get());
    VEYRA_CHECK(colour->SetProperty(static_cast<_EBaseColorProperties>(key.property)), colour.Get());
  } else {
    ownKey_ = key;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::GetColorKey(_ItemColorKey* out) {
  if (!out) return E_POINTER;
  VEYRA_COM_TRY
  if (!pattern()) {
    *out = ownKey_;
    return S_OK;
  }
  const ComPtr<IBaseColor> colour = colourOfScreen();
  _ColorKey key;
  VEYRA_CHECK(colour->GetColorKey(&key), colour.Get());
  _EBaseColorProperties property{};
  VEYRA_CHECK(colour->GetProperty(&property), colour.Get());
  *out = {key.bstrName, key.bstrBook, int(property)};
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::SetPickerMarkShown(long shown) {
  pickerMark_ = shown != 0;
  return S_OK;
}

// Returns the count last requested, which can differ from shades_.size(): shadesFrom limits it to
// 0 to 4096, and a design brings its own number of shades.
HRESULT CColorItem::GetShadeCount(int* out) { return putOrPointer(out, designlessShades_); }

HRESULT CColorItem::SetShadeCount(int count) {
  VEYRA_COM_TRY
  designlessShades_ = count;
  // A count of 2 means one colour. Both members are set before shadesFrom, which reads them. The
  // start colour is the last shade if there are any, otherwise single_.
  multi_ = count != 2;
  if (!pattern()) shadesFrom(multi_ && !shades_.empty() ? shades_.back() : single_);
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::IsPickTarget(long* out) {
  if (!out) return E_POINTER;
  *out = 0;
  const ComPtr<IColorPicker> p = picker();
  char is = 0;
  // Without a picker, or when the question fails, the answer stays 0 and the call still succeeds.
  if (p && SUCCEEDED(p->IsPickTarget(this, &is))) *out = is != 0;
  return S_OK;
}

HRESULT CColorItem::SetPickTarget(long target) {
  const ComPtr<IColorPicker> p = picker();
  if (!p) return S_OK;
  return target ? p->SetPickTarget(this) : p->ReleasePickTarget(this);
}

// ---- IColorPickTarget

HRESULT CColorItem::SetColor(unsigned long colour) {
  VEYRA_COM_TRY
  shadesFrom(static_cast<unsigned int>(colour & 0xFFFFFF));
  update();
  sendToNotify(color_msg::ColourChanged, itemId(), 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::GetColor(unsigned long* out) {
  if (!out) return E_POINTER;
  *out = multi_ ? shades_.back() : single_;
  return S_OK;
}

HRESULT CColorItem::SetColorPickerFocus(char focus) {
  if (!acceptsPickerFocus_) return S_OK;
  pickerActive_ = focus != 0;
  // The list's colour focus holds a row's item id, and -1 stands for no row.
  setListColorFocus(pickerActive_ ? short(itemId()) : short(-1));
  update();
  return S_OK;
}

HRESULT CColorItem::SetColorXYZ(float x, float y, float z, const QString& name, const QString& book, long property) {
  VEYRA_COM_TRY
  SetColorKey({name, book, int(property)});
  writeColour(x, y, z);
  sendToNotify(color_msg::ColourChanged, itemId(), 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorItem::GetColorXYZ(float* x, float* y, float* z, QString* name, QString* book, long* property) {
  if (!name || !book || !property) return E_POINTER;
  HRESULT hr = GetXYZ(x, y, z);
  if (FAILED(hr)) return hr;
  _ItemColorKey key;
  hr = GetColorKey(&key);
  if (FAILED(hr)) return hr;
  *name = key.bstrName, *book = key.bstrBook, *property = key.property;
  return S_OK;
}

// ---- the picker and the list's colour focus

void CColorItem::setListColorFocus(short id) {
  ComPtr<IHarrowgateCtrl> l;
  // A row without a list, or in a list that does not answer this interface, skips the call
  // silently.
  if (list() && SUCCEEDED(queryInterface(list(), l.ReleaseAndGetAddressOf())) && l) l->put_ColorFocus(id);
}

// True when some row of the list has the focus, not necessarily this one. That is why a plain
// click on another row can take over the picker.
bool CColorItem::listHasColorFocus() const {
  ComPtr<IHarrowgateCtrl> l;
  short focus = -1;
  return list() && SUCCEEDED(queryInterface(list(), l.ReleaseAndGetAddressOf())) && l &&
         SUCCEEDED(l->get_ColorFocus(&focus)) && focus != -1;
}

// Connects the row to the picker or disconnects it, depending on whether it is the pick target
// now. Without a picker nothing happens.
void CColorItem::togglePicker(bool doubleClick) {
  const ComPtr<IColorPicker> p = picker();
  if (!p) return;
  char shown = 0;
  VEYRA_CHECK(p->IsWindowShown(&shown), p.Get());
  float x = 0, y = 0, z = 0;
  _ItemColorKey key;
  // Colour and key are read before the row becomes the target, so a failed read leaves the
  // picker's target as it was. The target is set before the colour is sent.
  auto hand = [&] {
    VEYRA_CHECK(GetXYZ(&x, &y, &z), static_cast<IColorItem*>(this));
    VEYRA_CHECK(GetColorKey(&key), static_cast<IColorItem*>(this));
    VEYRA_CHECK(p->SetPickTarget(this), p.Get());
    VEYRA_CHECK(p->SetColorXYZ(x, y, z, key.bstrName, key.bstrBook, key.property), p.Get());
  };
  // A double click that opens the hidden window hands over the colour and leaves, so a row that is
  // already the target is not released by the toggle below.
  if (doubleClick && !shown) {
    VEYRA_CHECK(p->ShowWindow(1), p.Get());
    hand();
    return;
  }
  char is = 0;
  VEYRA_CHECK(p->IsPickTarget(this, &is), p.Get());
  if (is) {
    VEYRA_CHECK(p->ReleasePickTarget(this), p.Get());
    pickerActive_ = false;
    setListColorFocus(-1);
  } else {
    hand();
    pickerActive_ = true;
    setListColorFocus(short(itemId()));
  }
}

void CColorItem::onReleaseAllComPointer() {
  const ComPtr<IColorPicker> p = picker();
  char is = 0;
  // The picker must let go of the row before it ends: AddRef does not keep the row alive, so a
  // target left in place would be a dangling pointer.
  if (p && SUCCEEDED(p->IsPickTarget(this, &is)) && is) {
    pickerActive_ = false;
    p->ReleasePickTarget(this);
  }
}

}  // namespace veyra::items
