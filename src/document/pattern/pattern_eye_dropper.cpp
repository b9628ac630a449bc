// The eye dropper's state: its mode, the picked or measured colour and the records of the
// models under a position. One pick ends the eye dropper.
#include "pattern_p.h"

#include <cstring>

#include "document/pattern/pattern_packages_p.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/colorref.h"

namespace veyra::pattern {

namespace {

unsigned char toByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<unsigned char>(v);
}

}  // namespace

void CPattern::announcePick() {
  const int mode = eyeMode_;
  inform(ObserverEvent_EyeDropperColorChanged, &mode, sizeof mode);
  eyeMode_ = EyeDropperMode_None;
  const int none = eyeMode_;
  inform(ObserverEvent_EyeDropperChanged, &none, sizeof none);
}

HRESULT CPattern::SwitchEyeDropper(_EEyeDropperMode mode) {
  VEYRA_COM_TRY
  Call call(*this);
  eyeMode_ = mode;
  const int value = mode;
  inform(ObserverEvent_EyeDropperChanged, &value, sizeof value);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetAverageEyeDropperColorLab(unsigned int lab, unsigned int darkest, unsigned int lightest) {
  VEYRA_COM_TRY
  Call call(*this);
  eyeLab_[0] = static_cast<float>(((lab >> 16) & 0xFF) * 0.3921568627450981);
  eyeLab_[1] = static_cast<float>(static_cast<int>((lab >> 8) & 0xFF) - 127);
  eyeLab_[2] = static_cast<float>(static_cast<int>(lab & 0xFF) - 127);
  // Three packed pixels in one buffer, converted in place.
  unsigned int pixels[3] = {lab, darkest, lightest};
  baLXToBGRA(reinterpret_cast<const unsigned char*>(pixels), pixels, 3);
  eyeAverage_ = ColorRefFromRgb(pixels[0]);
  eyeDarkest_ = ColorRefFromRgb(pixels[1]);
  eyeLightest_ = ColorRefFromRgb(pixels[2]);
  announcePick();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetAverageEyeDropperColor(unsigned long* average, unsigned long* darkest, unsigned long* lightest) {
  Call call(*this);
  if (average) *average = eyeAverage_;
  if (darkest) *darkest = eyeDarkest_;
  if (lightest) *lightest = eyeLightest_;
  return S_OK;
}

HRESULT CPattern::SetEyeDropperColorLab(double l, double a, double b) {
  VEYRA_COM_TRY
  Call call(*this);
  eyeLab_[0] = static_cast<float>(l);
  eyeLab_[1] = static_cast<float>(a);
  eyeLab_[2] = static_cast<float>(b);
  float xyz[3], rgb[3];
  LabToXYZ(eyeLab_, xyz);
  XYZToRGB(xyz, rgb);
  const unsigned int color = toByte(rgb[0]) | (toByte(rgb[1]) << 8) | (toByte(rgb[2]) << 16);
  eyeAverage_ = eyeDarkest_ = eyeLightest_ = color;
  announcePick();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetEyeDropperColorLab(double* l, double* a, double* b) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(l);
  VEYRA_REQUIRE_OUT(a);
  VEYRA_REQUIRE_OUT(b);
  Call call(*this);
  *l = eyeLab_[0];
  *a = eyeLab_[1];
  *b = eyeLab_[2];
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetEyeDropperStructure(int* count, _structEyeDropper** records) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(records);
  *count = 0;
  *records = nullptr;
  Call call(*this);
  if (eyeRecords_.empty()) VEYRA_THROW(CVeyraException::NullPointer);
  TaskMem<_structEyeDropper> out(taskArray<_structEyeDropper>(eyeRecords_.size()));
  std::memcpy(out.get(), eyeRecords_.data(), eyeRecords_.size() * sizeof(_structEyeDropper));
  *count = static_cast<int>(eyeRecords_.size());
  *records = out.release();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A negative count, or records announced without an array, are refused before anything is copied.
HRESULT CPattern::SetEyeDropperStructure(int count, _structEyeDropper* records) {
  VEYRA_COM_TRY
  Call call(*this);
  if (count < 0 || (count > 0 && !records)) VEYRA_THROW(CVeyraException::NullPointer);
  eyeRecords_.assign(records, records + count);
  const int mode = eyeMode_;
  inform(ObserverEvent_EyeDropperSelectionChanged, &mode, sizeof mode);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
