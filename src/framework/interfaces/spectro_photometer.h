#pragma once
// The spectrophotometer front end: the configured instrument behind one interface. Select,
// Calibrate and Reset may wait for one instrument attempt (about half a minute with the
// SF600), so callers on the user-interface thread run them on a worker; the colour getters,
// the status getters, IsCalibrated and GetMessage never wait behind a measurement.
#include <QString>

#include "platform/unknown.h"

constexpr CLSID CLSID_SpectroPhotoMeter = GUID::parse("{248CA75D-4781-4E60-B6C3-73D0030B86A6}");

struct ISpectroPhotoMeter : IUnknown {
  VEYRA_INTERFACE(ISpectroPhotoMeter, IUnknown, "{5D028D86-C79E-4363-A12B-5DA549226276}")
  // Loads the driver of device type bstrName and opens the instrument on bstrPort. A port
  // that cannot be opened still answers S_OK; GetMessage tells why.
  virtual HRESULT Select(const QString& bstrName, const QString& bstrPort, char booForceLoad) = 0;
  // The last colour packed as red + 256 green + 65536 blue.
  virtual HRESULT GetRGBColor(unsigned long* u_pColor) = 0;
  // The last colour as XYZ (D65, 10 degree observer, white Y = 100).
  virtual HRESULT GetXYZColor(float* u_pColor) = 0;
  // The last spectral measurement: wavelengths in nm and reflectances in whole percent, two
  // arrays the caller frees with CoTaskMemFree; size 0 (arrays untouched) when there is none.
  virtual HRESULT GetSpectrum(unsigned short** u_ppWaveLength, unsigned short** u_ppEnergy, int* u_piSize) = 0;
  // One measurement attempt; S_FALSE at once when the instrument is not open.
  virtual HRESULT WatchSerialPort() = 0;
  virtual HRESULT GetStatusArea(int* u_pinArea) = 0;
  virtual HRESULT GetStatusUV(int* u_pinUV) = 0;
  virtual HRESULT GetStatusSpecular(int* u_pinSpecular) = 0;
  virtual HRESULT IsCalibrated(char* u_pboIsCalibrated) = 0;
  // One calibration step: the operator text and whether another step follows.
  virtual HRESULT Calibrate(QString* pbstrStatus, char* pbooContinue, char booInit) = 0;
  virtual HRESULT GetMessage(QString* bstrName) = 0;
  // Clears the instrument's error.
  virtual HRESULT Reset() = 0;
};

// Whether the driver's message says the instrument does not answer: its port is gone, its
// line hung up or it gives no answer. One state, whichever step of the dialogue found it.
inline bool spectroDoesNotAnswer(const QString& driverMessage) {
  for (const char* words : {"comport", "connection lost", "no response", "wake up", "check cable"})
    if (driverMessage.contains(QLatin1String(words))) return true;
  return false;
}

// The program's sentence for an instrument that cannot be used, from the driver's message:
// every box and tip that tells the state says it alike.
inline QString spectroNotReadyText(const QString& driverMessage) {
  if (spectroDoesNotAnswer(driverMessage))
    return QStringLiteral("The spectrophotometer does not answer: check its cable and that it is switched on.");
  return QStringLiteral("The spectrophotometer is not ready.\n%1").arg(driverMessage);
}
