// The single colour field's state, its interfaces and the rules shared by every way of
// changing the colour.
#include "single_color_ctrl.h"

#include <QMenu>
#include <QToolButton>
#include <cmath>

#include "framework/interfaces/pattern.h"
#include "framework/out_param.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/model_queries_design.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "settings/managers/cursor_manager.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::huemark {

// Keeps one colour in two forms, colour_ (0x00BBGGRR) and xyz_, and a setter that is given one
// form derives the other from it. The usual sequence is to store the value, convert, let
// followBackground compare it with the design's background, switch the pipette off, refresh the
// tooltip and end in redraw. Steps that read a result must follow the step that makes it. Shades
// sit beside the colour: shading_ hides it from some getters, while colour_ and xyz_ stay kept
// underneath.
VEYRA_REGISTER_CONTROL(CSingleColorCtrl, CLSID_SingleColor, "Huemark.SingleColor.1", "Huemark.SingleColor")

namespace {

// A colour that arrives with this set name counts as unnamed; takeNames drops both of its names.
constexpr const char* kClipboardSet = "Clipboard";

// A channel of the display RGB as the field keeps it: truncated, its low 8 bits.
unsigned channel(float v) { return std::isfinite(v) ? static_cast<unsigned>(static_cast<int>(v)) & 0xFFu : 0u; }

}  // namespace

CSingleColorCtrl::CSingleColorCtrl(QWidget* parent) : QWidget(parent) {
  // Qt does not erase the background for an opaque widget, so the paint has to cover the whole
  // area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends move events only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // The default style is a drag source and a drop target, as a field that never gets a
  // style of its own shows (without this, Qt would refuse every drop on it).
  setAcceptDrops(style_ & (SCStyle_DragSource | SCStyle_DropTarget));
  // The widget is the menu's parent, so Qt deletes the menu with it.
  menu_ = new QMenu(this);
  QAction* add = menu_->addAction(QStringLiteral("Add to Colour Clipboard"));
  add->setData(kClipboardCommand);
  QObject::connect(add, &QAction::triggered, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { clipboardCommand(); }); });
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The default style observes the cursor manager (the pipette follows its cursor type);
    // the tooltip follows the colour model.
    observe(GCursorManager::Instance()->identity(), observingCursor_, true);
    // observe takes the flag by reference; each watched object has its own flag, which the
    // destructor tests before it lets go.
    observe(GColorModelManager::Instance()->identity(), observingColourModel_, true);
  });
}

// The colour focus and the design go first, while the observers are still in place. Detach may
// already have run, so the cursor manager and the spectro are left only if their flags are still
// set. The colour model is not let go by Detach itself, so its observation normally lasts until
// here.
CSingleColorCtrl::~CSingleColorCtrl() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    colourFocus(false, false);
    releaseDesign();
    if (observingCursor_) observe(GCursorManager::Instance()->identity(), observingCursor_, false);
    if (observingSpectro_) leaveSpectro();
    if (observingColourModel_) observe(GColorModelManager::Instance()->identity(), observingColourModel_, false);
  });
}

// ---- colour rules

void CSingleColorCtrl::colourFromXyz() {
  // Red goes into the low byte. Display values 255.0, 128.7 and 0.0 become 255, 128 and 0, which
  // gives 0x000080FF.
  float rgb[3] = {};
  XYZToRGB(xyz_.data(), rgb);
  colour_ = channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}

// The fractions that channel() cut off are not recovered, so going from XYZ to colour_ and back
// can give a slightly different XYZ. For that reason setters that receive an XYZ keep it and do
// not rebuild it from colour_.
void CSingleColorCtrl::xyzFromColour() {
  const float rgb[3] = {float(colour_ & 0xFF), float((colour_ >> 8) & 0xFF), float((colour_ >> 16) & 0xFF)};
  RGBToXYZ(rgb, xyz_.data());
}

// Without a design the background counts as white.
COLORREF CSingleColorCtrl::backgroundColour() const {
  return design_ ? GetRGBBackgroundColor(design_.Get()) : 0x00FFFFFFu;
}

// Must run after colour_ has its new value, since it compares just that. Without a design the flag
// keeps its earlier value.
void CSingleColorCtrl::followBackground() {
  if (design_) bgColour_ = colour_ == backgroundColour();
}

void CSingleColorCtrl::clearNames() {
  name_.clear();
  setName_.clear();
}

// For name "Red" in set "Clipboard" both names end up empty, so a caller that picks the kind from
// name_ afterwards gets a plain colour value.
void CSingleColorCtrl::takeNames(const QString& name, const QString& setName) {
  name_ = name;
  setName_ = setName;
  if (setName_ == QLatin1String(kClipboardSet)) clearNames();
}

// update() only queues a paint, so the flag tested here cannot belong to the paint just requested.
// E_FAIL therefore tells of an earlier drawing; whatever the caller stored before the call stays
// stored.
HRESULT CSingleColorCtrl::redraw(int line) {
  update();
  if (lastDrawOk_) return S_OK;
  recordPending(line);
  return E_FAIL;
}

void CSingleColorCtrl::recordPending(int line) {
  if (lastDrawOk_) return;
  // Set back before the error is added, so one failed drawing is reported once and the next redraw
  // starts with a good state.
  lastDrawOk_ = true;
  AddError(CVeyraException::Unexpected, line, VEYRA_SOURCE_FILE);
}

// The colour value set by its XYZ (SetColorXYZ and every drop of a colour): the shading ends,
// the kind becomes a colour value when the value changed, and the control shows it.
HRESULT CSingleColorCtrl::setByXyz(float x, float y, float z) {
  shading_ = false;
  // The comparison needs the old xyz_, so it comes before the assignment. An equal XYZ leaves the
  // kind alone; callers that want a certain kind set type_ after this method returns.
  if (x != xyz_[0] || y != xyz_[1] || z != xyz_[2]) type_ = SCColorType_ColorValue;
  xyz_ = {x, y, z};
  colourFromXyz();
  // Needs the colour_ that colourFromXyz has just derived.
  followBackground();
  switchPipette(false);
  refreshTooltip();
  return redraw(__LINE__);
}

// Sends the current colour with its names and properties, so these must be set before the call.
// Without the colour focus, its style bit or a picker nothing is sent.
void CSingleColorCtrl::passToPicker() {
  if (!colourFocus_ || !(style_ & SCStyle_ColorFocus)) return;
  ComPtr<IColorPicker> picker;
  DllGetColorPicker(picker.ReleaseAndGetAddressOf());
  if (picker) VEYRA_CHECK(picker->SetColorXYZ(xyz_[0], xyz_[1], xyz_[2], name_, setName_, properties_), picker.Get());
}

// ---- ISingleColor

HRESULT CSingleColorCtrl::put_BorderStyle(long v) {
  borderStyle_ = v;
  update();
  return S_OK;
}
HRESULT CSingleColorCtrl::get_BorderStyle(long* out) { return putOut(*this, out, borderStyle_); }
HRESULT CSingleColorCtrl::get_Text(QString* out) { return putOut(*this, out, text_); }

HRESULT CSingleColorCtrl::put_Text(const QString& v) {
  VEYRA_COM_TRY
  text_ = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::put_Style(unsigned long v) {
  VEYRA_COM_TRY
  dropTargetEnabled_ = v & SCStyle_DropTarget;
  dragSourceEnabled_ = v & SCStyle_DragSource;
  // The answer to the last drag is replaced too, so it does not outlive the style it was given
  // under.
  dropAccepted_ = dropTargetEnabled_;
  observe(GCursorManager::Instance()->identity(), observingCursor_, v & SCStyle_Pipette);
  // A field that is only a drag source also gets Qt's drop events; whether a drag is taken is
  // decided in enterDrag.
  setAcceptDrops(v & (SCStyle_DragSource | SCStyle_DropTarget));
  style_ = v;
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Reads the mark as drawn, whereas put_Focus writes colourFocus_; get_ColorFocus returns the
// latter.
HRESULT CSingleColorCtrl::get_Focus(long* out) { return putOut(*this, out, focusMarkDrawn_ ? 1 : 0); }

HRESULT CSingleColorCtrl::put_Focus(long v) {
  VEYRA_COM_TRY
  colourFocus_ = v != 0;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::put_EnableControl(long enable, long showAsEnabled) {
  VEYRA_COM_TRY
  enabled_ = enable != 0;
  evaluatePictures();
  if (enabled_) {
    // Lifts the block that enterDrag sets on a refused field. With neither style bit the flag
    // stays as it was.
    if (style_ & (SCStyle_DragSource | SCStyle_DropTarget)) dropTargetEnabled_ = true;
  } else {
    dropTargetEnabled_ = false;
  }
  // Comes after enabled_ and the picture check have been brought up to date.
  setPipettePicture();
  showAsEnabled_ = showAsEnabled != 0;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::get_ColorTypePermission(_ESCColorTypePermission* out) {
  return putOut(*this, out, permission_);
}

// Only a permission for a single kind moves type_ to that kind; the others leave it. The colour,
// its key and its names are untouched.
HRESULT CSingleColorCtrl::put_ColorTypePermission(_ESCColorTypePermission v) {
  permission_ = v;
  if (v == SCColorTypePermission_DensityValue || v == SCColorTypePermission_DensityValueColorItem)
    type_ = SCColorType_DensityValue;
  else if (v == SCColorTypePermission_ColorValue)
    type_ = SCColorType_ColorValue;
  return S_OK;
}

HRESULT CSingleColorCtrl::get_ColorType(_ESCColorType* out) { return putOut(*this, out, type_); }

HRESULT CSingleColorCtrl::get_color(unsigned long* out) {
  // While shades are shown there is no single colour to report.
  if (shading_) return E_FAIL;
  return putOut(*this, out, colour_ & 0x00FFFFFFu);
}

HRESULT CSingleColorCtrl::put_color(unsigned long v) {
  VEYRA_COM_TRY
  if (v == colour_) return S_OK;
  // The top byte is cleared so that followBackground can find the colour equal to the background.
  colour_ = v & 0x00FFFFFFu;
  shading_ = false;
  followBackground();
  xyzFromColour();
  type_ = SCColorType_ColorValue;
  switchPipette(false);
  refreshTooltip();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::get_BGColor(long* out) {
  return putOut(*this, out, (style_ & SCStyle_BGColor) && design_ && bgColour_);
}

// A nonzero value also overwrites the colour with the background's; zero only clears the flag and
// the colour stays. Without the style bit or a design neither happens.
HRESULT CSingleColorCtrl::put_BGColor(long v) {
  VEYRA_COM_TRY
  if ((style_ & SCStyle_BGColor) && design_) {
    if (v) {
      colour_ = backgroundColour();
      xyzFromColour();
      type_ = SCColorType_ColorValue;
    }
    bgColour_ = v != 0;
  }
  refreshTooltip();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::get_PictureMode(_ESCPictureMode* out) { return putOut(*this, out, pictureMode_); }

HRESULT CSingleColorCtrl::put_PictureMode(_ESCPictureMode v) {
  VEYRA_COM_TRY
  pictureMode_ = v;
  // Before the field is created, or without a pipette button, the mode is only stored;
  // put_EnableControl and examineDrop evaluate the pictures again later.
  if (created_ && pipette_) {
    evaluatePictures();
    setPipettePicture();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::get_SendAlwaysColorChangedEvent(long* out) { return putOut(*this, out, sendAlways_ ? 1 : 0); }
HRESULT CSingleColorCtrl::put_SendAlwaysColorChangedEvent(long v) {
  sendAlways_ = v != 0;
  return S_OK;
}
HRESULT CSingleColorCtrl::get_SwitchPipette(long* out) { return putOut(*this, out, pipetteOn_ ? 1 : 0); }

HRESULT CSingleColorCtrl::put_SwitchPipette(long v) {
  VEYRA_COM_TRY
  switchPipette(v != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::get_Opacity(unsigned short* out) { return putOut(*this, out, opacity_); }

HRESULT CSingleColorCtrl::put_Opacity(unsigned short v) {
  VEYRA_COM_TRY
  opacity_ = v;
  // The value is kept in any case, but without the opacity style it needs no repaint.
  return style_ & SCStyle_Opacity ? redraw(__LINE__) : S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::get_MLeaveEnable(long* out) { return putOut(*this, out, mouseLeaveEnabled_ ? 1 : 0); }

HRESULT CSingleColorCtrl::put_MLeaveEnable(long v) {
  if (v) leaveArmed_ = false;
  // No point inside the widget has this position, so the next mouse position differs from it.
  lastPos_ = {-1, -1};
  mouseLeaveEnabled_ = v != 0;
  return S_OK;
}

HRESULT CSingleColorCtrl::get_EnableSlider(long* out) {
  update();
  return putOut(*this, out, sliderEnabled_ ? 1 : 0);
}
HRESULT CSingleColorCtrl::put_EnableSlider(long v) {
  sliderEnabled_ = v != 0;
  return S_OK;
}
HRESULT CSingleColorCtrl::get_ColorFocus(long* out) { return putOut(*this, out, colourFocus_ ? 1 : 0); }

HRESULT CSingleColorCtrl::put_ColorFocus(long v) {
  VEYRA_COM_TRY
  colourFocus(false, v == 1);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::get_EnableShadingText(long* out) { return putOut(*this, out, shadingText_ ? 1 : 0); }

HRESULT CSingleColorCtrl::put_EnableShadingText(long v) {
  VEYRA_COM_TRY
  shadingText_ = v != 0;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// ---- ICustomSingleColor

HRESULT CSingleColorCtrl::GetPattern(IPattern** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = design_.Get();
  // The caller receives its own reference and must release it. Without a design it gets null
  // together with S_OK.
  if (*out) (*out)->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::GetColorXYZ(double* x, double* y, double* z) {
  if (shading_) return E_FAIL;
  VEYRA_COM_TRY
  put(x, double(xyz_[0]));
  put(y, double(xyz_[1]));
  put(z, double(xyz_[2]));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Names and properties are kept as they are and go to the picker with the colour. If redraw
// reports a failure the new colour is already stored, but the picker is not told. This overload
// does not itself fire colorChanged_; the float one does.
HRESULT CSingleColorCtrl::SetColorXYZ(double x, double y, double z) {
  VEYRA_COM_TRY
  if (FAILED(setByXyz(float(x), float(y), float(z)))) return E_FAIL;
  passToPicker();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::GetColorLab(double* l, double* a, double* b) {
  if (shading_) return E_FAIL;
  VEYRA_COM_TRY
  float lab[3] = {};
  XYZToLab(xyz_.data(), lab);
  put(l, double(lab[0]));
  put(a, double(lab[1]));
  put(b, double(lab[2]));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::SetColorLab(double l, double a, double b) {
  VEYRA_COM_TRY
  shading_ = false;
  const float lab[3] = {float(l), float(a), float(b)};
  // Writes directly into xyz_, so colour_ is out of date until the next line has run.
  LabToXYZ(lab, xyz_.data());
  colourFromXyz();
  followBackground();
  switchPipette(false);
  refreshTooltip();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// Swaps red and blue for callers that want 0x00RRGGBB: 0x000080FF is returned as 0x00FF8000.
// SetColorRGB is the inverse, and both drop the top byte.
HRESULT CSingleColorCtrl::GetColorRGB(unsigned long* out) {
  return putOut(*this, out, (colour_ & 0xFF) << 16 | (colour_ & 0xFF00) | ((colour_ >> 16) & 0xFF));
}

HRESULT CSingleColorCtrl::SetColorRGB(unsigned long v) {
  VEYRA_COM_TRY
  colour_ = (v & 0xFF) << 16 | (v & 0xFF00) | ((v >> 16) & 0xFF);
  shading_ = false;
  xyzFromColour();
  followBackground();
  switchPipette(false);
  refreshTooltip();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// The three coordinates are ignored, so the shown colour stays; only the key and the kind change.
// GetColorKey likewise leaves its coordinate arguments unwritten.
HRESULT CSingleColorCtrl::SetColorKey(double, double, double, _SingleColorKey key) {
  key_ = key;
  type_ = SCColorType_ColorSetValue;
  return S_OK;
}

HRESULT CSingleColorCtrl::GetColorKey(double*, double*, double*, _SingleColorKey* key) {
  return putOut(*this, key, key_);
}

HRESULT CSingleColorCtrl::SetColorXYZWithName(double x, double y, double z, const QString& name, const QString& setName,
                                              long properties) {
  VEYRA_COM_TRY
  takeNames(name, setName);
  properties_ = properties;
  const HRESULT hr = SetColorXYZ(x, y, z);
  // Set after the colour, since a changed XYZ makes the kind a colour value even when a name was
  // given. The tooltip is then refreshed again for the final kind.
  type_ = name_.isEmpty() ? SCColorType_ColorValue : SCColorType_ColorSetValue;
  refreshTooltip();
  update();
  return hr;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::GetColorXYZWithName(double* x, double* y, double* z, _SingleColorName* n) {
  VEYRA_COM_TRY
  put(x, double(xyz_[0]));
  put(y, double(xyz_[1]));
  put(z, double(xyz_[2]));
  put(n, _SingleColorName{name_, setName_, properties_});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// style_ is kept, so a later put_Style can turn drops and the cursor observation on again.
HRESULT CSingleColorCtrl::Detach() {
  VEYRA_COM_TRY
  colourFocus(false, false);
  switchPipette(false);
  releaseDesign();
  observe(GCursorManager::Instance()->identity(), observingCursor_, false);
  setAcceptDrops(false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::SetShades(short count, const float* xyz) {
  VEYRA_COM_TRY
  // The paint reads the middle shade: without one there is nothing to show.
  if (count < 1) return E_INVALIDARG;
  if (!xyz) return E_POINTER;
  // xyz must hold three floats for each shade: a count of 2 reads xyz[0] to xyz[5]. The copy is
  // built aside, so a failed allocation leaves the shades shown so far intact.
  std::vector<std::array<float, 3>> shades(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < shades.size(); ++i) shades[i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
  shades_ = std::move(shades);
  shading_ = true;
  refreshTooltip();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::SetSliderPos(short pos) {
  sliderPos_ = pos;
  update();
  return S_OK;
}

HRESULT CSingleColorCtrl::GetClickedShade(short* out) { return putOut(*this, out, clickedShade_); }

// ---- IColorPickTarget

HRESULT CSingleColorCtrl::SetColor(unsigned long v) {
  VEYRA_COM_TRY
  const bool differs = v != colour_;
  if (differs) {
    colour_ = v;
    xyzFromColour();
    followBackground();
    type_ = SCColorType_ColorValue;
    switchPipette(false);
  }
  refreshTooltip();
  if (FAILED(redraw(__LINE__))) return E_FAIL;
  if (sendAlways_ || differs) colorChanged_.fire(colour_ & 0x00FFFFFFu);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::GetColor(unsigned long* out) { return get_color(out); }

HRESULT CSingleColorCtrl::SetColorPickerFocus(char focus) {
  VEYRA_COM_TRY
  if (focus == 0) {
    colourFocus_ = false;
    update();
  } else {
    // Giving up the focus is accepted under any style, but taking it needs the style bit; S_FALSE
    // means nothing changed and no event was fired.
    if (!(style_ & SCStyle_ColorFocus)) return S_FALSE;
    colourFocus_ = true;
    update();
  }
  colorFocusChanged_.fire(focus);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Does not call passToPicker, so a colour set by the picker is not sent back to it.
HRESULT CSingleColorCtrl::SetColorXYZ(float x, float y, float z, const QString& name, const QString& setName,
                                      long properties) {
  VEYRA_COM_TRY
  const std::array<float, 3> before = xyz_;
  const bool hadName = !name_.isEmpty();
  xyz_ = {x, y, z};
  name_ = name;
  setName_ = setName;
  properties_ = properties;
  type_ = name.isEmpty() ? SCColorType_ColorValue : SCColorType_ColorSetValue;
  const bool changed = before != xyz_;
  if (changed) {
    colourFromXyz();
    followBackground();
    // switchPipette can change the colour focus; putting it back keeps the field focused while the
    // picker sets one colour after another.
    const bool focus = colourFocus_;
    switchPipette(false);
    colourFocus_ = focus;
  }
  refreshTooltip();
  if (FAILED(redraw(__LINE__))) return E_FAIL;
  // Names count as a change of their own. With the same XYZ, going from "Red" to no name still
  // fires, because hadName is true.
  if (sendAlways_ || changed || hadName || !name.isEmpty()) colorChanged_.fire(colour_ & 0x00FFFFFFu);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::GetColorXYZ(float* x, float* y, float* z, QString* name, QString* setName, long* properties) {
  VEYRA_COM_TRY
  // In shading mode the kept XYZ (the colour shown before the shades).
  put(x, xyz_[0]);
  put(y, xyz_[1]);
  put(z, xyz_[2]);
  put(name, name_);
  put(setName, setName_);
  put(properties, properties_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- the trash and the drag objects

HRESULT CSingleColorCtrl::OnRemoveItem() {
  VEYRA_COM_TRY
  if (!(style_ & SCStyle_BGColor)) return S_OK;
  bgColour_ = true;
  type_ = SCColorType_ColorValue;
  colour_ = backgroundColour();
  xyzFromColour();
  refreshTooltip();
  if (FAILED(redraw(__LINE__))) return E_FAIL;
  colorDeleted_.fire();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSingleColorCtrl::OnQueryRemoveItem(int* allowed) {
  // A field already showing the background has nothing left to remove.
  return putOut(*this, allowed, (style_ & SCStyle_DragSource) && (style_ & SCStyle_BGColor) && !bgColour_ ? 1 : 0);
}

HRESULT CSingleColorCtrl::GetDragObject(unsigned long id, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The field hands out only itself, so no other id is valid; ppv is already null by then. On
  // success the reference belongs to the caller.
  if (id != observerId()) return E_INVALIDARG;
  return QueryInterface(riid, ppv);
}

}  // namespace veyra::controls::huemark
