// The display values of the models (opacity, colour, grey level) and the mark colour; each
// change that views draw is announced.
#include "pattern_p.h"

#include "document/pattern/error_numbers.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/pixel_maths/colorref.h"

namespace veyra::pattern {

namespace {

// Handed to observers as raw bytes with its size, so the order and width of the fields are part of
// what they read. The reserved field fills the two bytes before the four-byte enum; because it is
// named, the initialiser in SetModelOpacity sets it to zero. The sum 2 + 2 + 4 + 2 + 2 gives the
// 12 bytes asserted below.
struct OpacityEvent {
  unsigned short usPackageNr;
  unsigned short reserved;
  _EModelType eModelType;
  unsigned short usOpacity;
  unsigned short usControlNr;
};
static_assert(sizeof(OpacityEvent) == 12);

struct PictureColorEvent {
  unsigned short usPackageNr;
  unsigned short reserved;
  unsigned int uiColor;
};
static_assert(sizeof(PictureColorEvent) == 8);

// The reserved field after usValue puts uiShades at offset 8, on a four-byte boundary.
// SetScreenL08Value fills this struct by position, so a field moved here has to move there too.
struct ShadingEvent {
  unsigned short usPackageNr;
  unsigned short usScreenNr;
  unsigned short usValue;
  unsigned short reserved;
  unsigned int uiShades;
};
static_assert(sizeof(ShadingEvent) == 12);

struct MaskValueEvent {
  unsigned short usMaskNr;
  unsigned char ucValue;
  unsigned char unused;
};
static_assert(sizeof(MaskValueEvent) == 4);

}  // namespace

// Works on the model found by kind and control number. SetModelOpacity calls it to learn the
// present value before it writes.
HRESULT CPattern::GetModelOpacity(unsigned short package, _EModelType kind, unsigned short control,
                                  unsigned short* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  const ModelRef ref = modelOf(package, kind, control);
  VEYRA_CHECK(ref.model->GetModelOpacity(out), ref.model.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Models of the main package always stay fully opaque.
HRESULT CPattern::SetModelOpacity(unsigned short package, _EModelType kind, unsigned short control,
                                  unsigned short opacity) {
  VEYRA_COM_TRY
  Call call(*this);
  unsigned short current = 0;
  if (const HRESULT hr = GetModelOpacity(package, kind, control, &current); FAILED(hr)) return hr;
  // Package 0 gets 100 whatever was asked, and the comparison below uses that value: asking 30 for
  // a model of package 0 that stands at 100 returns S_OK with no write and no event.
  const unsigned short written = package == 0 ? 100 : opacity;
  if (current == written) return S_OK;
  const ModelRef ref = modelOf(package, kind, control);
  VEYRA_CHECK(ref.model->SetModelOpacity(written), ref.model.Get());
  // The event follows the write and reports the value stored, not the one asked for, so observers
  // of package 0 are told 100.
  const OpacityEvent e{package, 0, kind, written, control};
  inform(ObserverEvent_ModelOpacityChanged, &e, sizeof e);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Here model is a position within the package, unlike the kind and control number that modelOf
// takes. This method informs no observer itself, and neither do the TRC and L08 setters that go
// through it.
HRESULT CPattern::SetModelRGBColor(unsigned short package, unsigned short model, unsigned int color) {
  VEYRA_COM_TRY
  Call call(*this);
  const ComPtr<IImageModel> m = modelAt(package, model);
  VEYRA_CHECK(m->SetModelColor(color), m.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetModelRGBColor(unsigned short package, unsigned short model, unsigned int* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  const ComPtr<IImageModel> m = modelAt(package, model);
  VEYRA_CHECK(m->GetModelColor(out), m.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The TRC form keeps the colour's blue and red bytes in the other order.
HRESULT CPattern::SetModelTRCColor(unsigned short package, unsigned short model, unsigned int color) {
  return SetModelRGBColor(package, model, ColorRefFromRgb(color));
}

HRESULT CPattern::GetModelTRCColor(unsigned short package, unsigned short model, unsigned int* out) {
  const HRESULT hr = GetModelRGBColor(package, model, out);
  // The null test for out is left to GetModelRGBColor, so out may be read back and converted in
  // place only once that call has succeeded.
  if (SUCCEEDED(hr)) *out = RgbFromColorRef(*out, 0);
  return hr;
}

// The grey level sits in the lowest byte of the model's colour and the upper bytes are zero: 200
// is stored as 0x000000C8.
HRESULT CPattern::SetModelL08Value(unsigned short package, unsigned short model, unsigned char value) {
  return SetModelRGBColor(package, model, value);
}

HRESULT CPattern::GetModelL08Value(unsigned short package, unsigned short model, unsigned char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  // A local takes the full colour because out has room for one byte. The upper bytes are dropped,
  // so a model coloured 0x112233 reads as 0x33, which is 51.
  unsigned int color = 0;
  if (const HRESULT hr = GetModelRGBColor(package, model, &color); FAILED(hr)) return hr;
  *out = static_cast<unsigned char>(color & 0xFF);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetPictureTRCColor(unsigned short package, unsigned int color, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  const ModelRef ref = modelOf(package, ModelType_Picture, 0);
  // The colour goes to the model as given, without the conversion SetModelTRCColor makes.
  // GetPictureTRCColor reads it back equally unconverted, so a change to one of the two needs the
  // same change in the other.
  VEYRA_CHECK(ref.model->SetModelColor(color), ref.model.Get());
  if (update) {
    const PictureColorEvent e{package, 0, color};
    inform(ObserverEvent_PictureEditColorChanged, &e, sizeof e);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetPictureTRCColor(unsigned short package, unsigned int* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  const ModelRef ref = modelOf(package, ModelType_Picture, 0);
  VEYRA_CHECK(ref.model->GetModelColor(out), ref.model.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A bitmap screen (two shades) knows only off and full.
HRESULT CPattern::SetScreenL08Value(unsigned short package, unsigned short screen, unsigned char value, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(GetScreenInfo(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  if (!screens) VEYRA_THROW(CVeyraException::Unexpected);
  short position = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(screen, package, &position), screens.Get());
  // A negative position means the screen has no model in this package. The test has to come before
  // the cast further down, which would turn -1 into position 65535.
  if (position < 0) VEYRA_THROW(err::ModelOutOfRange);
  unsigned short shades = 0;
  VEYRA_CHECK(screens->GetNrOfShades(screen, &shades), screens.Get());
  // With two shades, a value of 1 or 40 becomes 255 and 0 stays 0; with any other number of
  // shades, 40 is stored as 40.
  const unsigned char written = shades == 2 ? (value ? 255 : 0) : value;
  const ComPtr<IImageModel> m = modelAt(package, static_cast<unsigned short>(position));
  VEYRA_CHECK(m->SetModelColor(written), m.Get());
  if (update) {
    // Observers get the value after the rounding to off or full, so what they draw agrees with
    // what the model holds.
    const ShadingEvent e{package, screen, written, 0, shades};
    inform(ObserverEvent_ScreenShadingChanged, &e, sizeof e);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetScreenL08Value(unsigned short package, unsigned short screen, unsigned char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  const ModelRef ref = modelOf(package, ModelType_Screen, screen);
  unsigned int color = 0;
  VEYRA_CHECK(ref.model->GetModelColor(&color), ref.model.Get());
  *out = static_cast<unsigned char>(color & 0xFF);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetMaskL08Value(unsigned short mask, unsigned char value, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  // Masks are looked up in package 0, which is why neither mask method takes a package number.
  const ModelRef ref = modelOf(0, ModelType_Mask, mask);
  VEYRA_CHECK(ref.model->SetModelColor(value), ref.model.Get());
  if (update) {
    const MaskValueEvent e{mask, value, 0};
    inform(ObserverEvent_PatternChanged, &e, sizeof e);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetMaskL08Value(unsigned short mask, unsigned char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  const ModelRef ref = modelOf(0, ModelType_Mask, mask);
  unsigned int color = 0;
  VEYRA_CHECK(ref.model->GetModelColor(&color), ref.model.Get());
  *out = static_cast<unsigned char>(color & 0xFF);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetMarkColor(unsigned int* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  *out = markColor_;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetMarkColor(unsigned int color) {
  VEYRA_COM_TRY
  Call call(*this);
  if (color == markColor_) return S_OK;
  // The order matters: the first event goes out while markColor_ still holds the old colour, and
  // the other two once the new one is in place. Setting the same colour again returns above and
  // sends none of the three.
  inform(ObserverEvent_BeforeDocChanged, nullptr, 0);
  markColor_ = color;
  inform(ObserverEvent_MarkColorChanged, &color, sizeof color);
  inform(ObserverEvent_DocChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetColorInfoMode(_EColorInfoMode* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  // A design may still lack this part, for instance before its first new or open; the call then
  // fails instead of reporting a default mode.
  if (!colorInfo_) VEYRA_THROW(CVeyraException::Unexpected);
  unsigned int mode = 0;
  VEYRA_CHECK(colorInfo_->GetColorInfoMode(&mode), colorInfo_.Get());
  *out = static_cast<_EColorInfoMode>(mode);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetColorInfoMode(_EColorInfoMode mode) {
  VEYRA_COM_TRY
  Call call(*this);
  if (!colorInfo_) VEYRA_THROW(CVeyraException::Unexpected);
  VEYRA_CHECK(colorInfo_->SetColorInfoMode(mode), colorInfo_.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
