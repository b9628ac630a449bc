/*
 * Stands in for an output device during CAD setup by answering the queries with built-in values
 * and no hardware. The queries follow one pattern: take mutex_, check or skip the caller's
 * pointers, then write the answers. Name, output type, firmware text and pulse length support come
 * from deviceName(), outputType(), firmware() and pulseLengthAdjustable(); the other values are
 * set here. InitConnection accepts the CAD emulation mode alone, and SetDutyCycleArray discards
 * what it is given. Three device classes are registered at the end.
 */
#include "plugins/outputparams/dialogs/fake_output_device.h"

#include <cstring>

#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::outputparams {
namespace {

constexpr unsigned short kRecordVersion = 100;
// Literal sizes, not sizeof: they do not follow a change to the structs.
constexpr unsigned short kSystemInfoSize = 48, kLaserStateSize = 72;
constexpr unsigned int kDutyCycles = 101;
constexpr unsigned short kMaxDutyCycle = 60;

// Red is the low byte, so rgb(230, 137, 0) is 0x0089E6. Each part has to stay within 0 to 255, or
// it spills into the next one.
constexpr COLORREF rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// Lets the capability queries take null for values the caller does not want.
void put(double* out, double value) {
  if (out) *out = value;
}

}  // namespace

HRESULT CFakeOutputDeviceForCADSetup::GetDeviceName(QString* u_pbstrName) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  VEYRA_REQUIRE_OUT(u_pbstrName);
  *u_pbstrName = deviceName();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFakeOutputDeviceForCADSetup::GetTypeOfOutputDevice(_ETypeOfOutputDevice* u_peType) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  VEYRA_REQUIRE_OUT(u_peType);
  *u_peType = outputType();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFakeOutputDeviceForCADSetup::GetSystemInfo(_SystemInfo* u_pSystemInfo) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  VEYRA_REQUIRE_OUT(u_pSystemInfo);
  _SystemInfo& i = *u_pSystemInfo;
  i = _SystemInfo{};  // stale strings and flags of the caller go
  i.usVersion = kRecordVersion;
  i.usSize = kSystemInfoSize;
  i.eType = DeviceType_Fake;
  i.eSubType = DeviceSubType_SingleBeam;
  i.eTypeOfOutput = outputType();
  i.crNameColor0 = rgb(230, 137, 0);
  i.crNameColor1 = rgb(2, 3, 7);
  // Every flag not listed here stays 0 from the reset above, so a capability added to the struct
  // is reported as missing until it is named in this list.
  for (char* flag : {&i.boSupportsCombinedModes, &i.boSupportsInvert, &i.boSupportsAM, &i.boSupportsOnFlyRastering,
                     &i.boSupportsOnFlyRasteringForAM, &i.boSupportsOnFlyDotGenerating, &i.boSupportsScreens,
                     &i.boSupportsSleeves, &i.boSupportsPlates})
    *flag = 1;
  i.bstrType = deviceName();
  i.bstrFirmware = firmware();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFakeOutputDeviceForCADSetup::GetDeviceCapabilities(double* u_pdbRepeatMin, double* u_pdbRepeatMax,
                                                            double* u_pdbScreenLengthMin, double* u_pdbScreenLengthMax,
                                                            double* u_pdbScreenOffsetLeft,
                                                            double* u_pdbScreenOffsetRight, double* u_pdbCircumference,
                                                            double* u_pdbScreenLength,
                                                            double* u_pdbMaxEngravingDepthAM) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // All nine outputs are optional and independent, so a null pointer is skipped and not reported
  // as an error. The circumference equals the upper repeat limit and the screen length equals the
  // upper length limit; a change to one of a pair concerns the other.
  put(u_pdbRepeatMin, 100.0);
  put(u_pdbRepeatMax, 2400.0);
  put(u_pdbScreenLengthMin, 100.0);
  put(u_pdbScreenLengthMax, 6000.0);
  put(u_pdbScreenOffsetLeft, 0.0);
  put(u_pdbScreenOffsetRight, 0.0);
  put(u_pdbCircumference, 2400.0);
  put(u_pdbScreenLength, 6000.0);
  put(u_pdbMaxEngravingDepthAM, 3.0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFakeOutputDeviceForCADSetup::GetHeadCapabilities(double* u_pdbFocusMin, double* u_pdbFocusMax,
                                                          double* u_pdbPulseLengthMin, double* u_pdbPulseLengthMax,
                                                          double* u_pdbMaxRasterGraphValue) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // The same 10 to 500 that clampedFocus enforces on typed text; the two places have to agree, or
  // the page would accept other values than the device reports.
  put(u_pdbFocusMin, 10.0);
  put(u_pdbFocusMax, 500.0);
  put(u_pdbPulseLengthMin, 0.0);
  put(u_pdbPulseLengthMax, 5100.0);
  put(u_pdbMaxRasterGraphValue, 100.0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFakeOutputDeviceForCADSetup::GetDrumCapabilities(double* u_pdbCutSpeedMin, double* u_pdbCutSpeedMax,
                                                          double* u_pdbDrumSpeedMin, double* u_pdbDrumSpeedMax) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // Put through speedRange, these limits let the drum speed decide up to a circumference of 625
  // mm, where 625 * 2400 / 60000 is exactly 25; on larger drums the cut speed limit takes over.
  put(u_pdbCutSpeedMin, 0.0);
  put(u_pdbCutSpeedMax, 25.0);
  put(u_pdbDrumSpeedMin, 0.0);
  put(u_pdbDrumSpeedMax, 2400.0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Only CAD emulation: the substitutes have no hardware to connect to.
HRESULT CFakeOutputDeviceForCADSetup::InitConnection(_EInitConnectionMode u_eMode, IVeyraFirmwareCB*) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // Any other mode is refused with E_UNEXPECTED, and the callback is ignored.
  return u_eMode == InitConnectionMode_EmulateHardwareForCAD ? S_OK : E_UNEXPECTED;
  VEYRA_COM_CATCH(*this)
}

HRESULT CFakeOutputDeviceForCADSetup::IsHardwareAndFirmwareRevisionOK(_EHardwareFirmwareStatus* u_peStatus) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  VEYRA_REQUIRE_OUT(u_peStatus);
  *u_peStatus = HardwareFirmwareStatus_OK;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The device count is the object's own reference count, so each call has to be paired with a
// ReleaseDevice.
HRESULT CFakeOutputDeviceForCADSetup::AddRefDevice() {
  AddRef();
  return S_OK;
}

HRESULT CFakeOutputDeviceForCADSetup::ReleaseDevice() {
  // This may drop the last reference and destroy the object, so no member is touched afterwards. A
  // lock_guard on mutex_ would have to unlock it after it was gone.
  Release();
  return S_OK;
}

HRESULT CFakeOutputDeviceForCADSetup::GetStatus(unsigned int, _AOMLaserState* u_pState) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  VEYRA_REQUIRE_OUT(u_pState);
  _AOMLaserState& s = *u_pState;
  // Reset first, so that the fields not set below read as zero or empty and not as leftovers of
  // the caller. The first argument has no influence on the answer.
  s = _AOMLaserState{};
  s.usVersion = kRecordVersion;
  s.usSize = kLaserStateSize;
  s.bstrLaserType = QStringLiteral("Unspecified");
  s.boPowerAdjustable = 1;
  s.boPulsLengthAdjustable = pulseLengthAdjustable() ? 1 : 0;
  s.boFocusAdjustable = 1;
  s.boFocusUserAdjustable = 1;
  s.boSupportsMaterials = 1;
  s.boSupportsAnalog = 1;
  s.boSupportsDigital = 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Hands out a new array on each successful call. It comes from CoTaskMemAlloc and belongs to the
// caller, who frees it with CoTaskMemFree. Unlike in the capability queries, all four pointers are
// required.
HRESULT CFakeOutputDeviceForCADSetup::GetDutyCycleArray(unsigned int* u_puiSize, unsigned short** u_ppusDutyCycles,
                                                        unsigned short* u_pusMaxDutyCycle, double* u_pdbPowerRate) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  VEYRA_REQUIRE_OUT(u_puiSize);
  VEYRA_REQUIRE_OUT(u_ppusDutyCycles);
  VEYRA_REQUIRE_OUT(u_pusMaxDutyCycle);
  VEYRA_REQUIRE_OUT(u_pdbPowerRate);
  auto* cycles = static_cast<unsigned short*>(CoTaskMemAlloc(kDutyCycles * sizeof(unsigned short)));
  // The outputs are written only after this test, so a failed allocation leaves them as they were.
  if (!cycles) return E_OUTOFMEMORY;
  // CoTaskMemAlloc does not clear its memory; without this the caller would read random duty
  // cycles. All 101 entries are reported as 0.
  std::memset(cycles, 0, kDutyCycles * sizeof(unsigned short));
  *u_ppusDutyCycles = cycles;
  *u_puiSize = kDutyCycles;
  *u_pusMaxDutyCycle = kMaxDutyCycle;
  *u_pdbPowerRate = 100.0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Reports success but stores nothing: a following GetDutyCycleArray still returns zeros.
HRESULT CFakeOutputDeviceForCADSetup::SetDutyCycleArray(unsigned int, const unsigned short*, unsigned short, double) {
  return S_OK;
}

// Registered as their class names with " Class" (no plug-in kind: the module manager puts them
// at the head of its device list by their ids).
VEYRA_REGISTER_CLASS(CFakeGenericOutputDeviceForCADSetup, "{DB74FC1C-CE51-4041-B86A-2389713CD9C9}",
                     "Brevannic.FakeGenericOutputDeviceForCADSetup.1", "Brevannic.FakeGenericOutputDeviceForCADSetup",
                     "FakeGenericOutputDeviceForCADSetup Class")
VEYRA_REGISTER_CLASS(CFakeEndlessOutputDeviceForCADSetup, "{1F2D1647-7243-471D-A131-C7AD5BB6A378}",
                     "Brevannic.FakeEndlessOutputDeviceForCADSetup.1", "Brevannic.FakeEndlessOutputDeviceForCADSetup",
                     "FakeEndlessOutputDeviceForCADSetup Class")
VEYRA_REGISTER_CLASS(CFakeNoneEndlessOutputDeviceForCADSetup, "{12132406-3855-4405-A85E-975D5F42BB02}",
                     "Brevannic.FakeNoneEndlessOutputDeviceForCADSetup.1",
                     "Brevannic.FakeNoneEndlessOutputDeviceForCADSetup", "FakeNoneEndlessOutputDeviceForCADSetup Class")

}  // namespace veyra::outputparams
