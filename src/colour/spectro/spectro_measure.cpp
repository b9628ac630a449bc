// Measuring: one attempt per WatchSerialPort, spectral first and CIELAB when the driver has
// no spectrum; the colour and the spectrum that callers read afterwards.
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "colour/spectro/notification_sound.h"
#include "colour/spectro/spectro_photometer_p.h"
#include "framework/interfaces/text_manager.h"
#include "framework/observer_events.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::spectro {
namespace {

unsigned long packedRgb(const std::array<float, 3>& xyz) {
  float rgb[3] = {};
  XYZToRGB(xyz.data(), rgb);
  const auto channel = [&](int i) { return static_cast<unsigned long>(static_cast<int>(rgb[i])) & 0xFFu; };
  return channel(0) + 256u * channel(1) + 65536u * channel(2);
}

unsigned short wholeNanometres(float wavelength) {
  return static_cast<unsigned short>(std::clamp(std::trunc(wavelength), 0.0f, 65535.0f));
}

}  // namespace

HRESULT CSpectroPhotoMeter::WatchSerialPort() {
  VEYRA_COM_TRY
  Instrument& in = instrument();
  // A calibration asked for has the instrument; the watcher waits its second.
  if (in.calibrationsWanted > 0) return S_FALSE;
  std::array<float, 3> xyz{};
  bool measured = false, lostCalibration = false;
  Refusal refusal = Refusal::Kept;
  {
    const std::lock_guard lock(in.lock);
    if (!in.handle || in.calibrationsWanted > 0) return S_FALSE;
    // An instrument that did not answer when it was selected, or stopped answering, is ready
    // once it answers: this attempt measures already.
    if (!open_ && !openAgain(&lostCalibration)) return S_FALSE;
    if (lostCalibration) {
      refusal = Refusal::CalibrationLost;
    } else {
      measured = measure(&xyz);
      cacheErrorState();
      // A measurement that a calibration or the program's end cut short is no refusal.
      if (!measured && in.calibrationsWanted == 0 && !in.interrupted) refusal = afterRefusal();
    }
  }
  if (refusal == Refusal::CalibrationLost) askToCalibrate();
  if (refusal == Refusal::Gone) tellGone();
  // An instrument that is not calibrated refuses every measurement at once: the watcher waits
  // before it asks again, as long as a ready instrument's attempt takes, instead of asking its
  // status many times a second.
  if (!measured) return in.calibrated && open_ ? S_OK : S_FALSE;
  publishColour(xyz);
  if (observers_ > 0) return informOnUiThread();
  playNotificationSound();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool CSpectroPhotoMeter::measure(std::array<float, 3>* xyz) {
  Instrument& in = instrument();
  const DriverEntryPoints& fn = in.library->fn();
  LUMETRA_BOOL measured = 0;
  int32_t count = 1;
  LumetraSpectrum spectrum{static_cast<int32_t>(in.samples.size()), in.samples.data()};
  if (fn.readSpectrum(in.handle, &measured, &spectrum, &count)) {
    if (!measured) {
      fetchMessage();
      return false;
    }
    auto data = std::make_shared<SpectralData>(in.samples.size());
    for (std::size_t i = 0; i < in.samples.size(); ++i)
      (*data)[i] = {static_cast<float>(in.samples[i].wavelength), in.samples[i].reflectance * 0.01f};
    *xyz = data->xyz();
    const std::lock_guard data_(in.dataLock);
    in.spectral = std::move(data);
    return true;
  }
  count = 1;
  measured = 0;
  float lab[3] = {};
  if (!fn.read(in.handle, &measured, lab, &count)) {
    fetchMessage();
    return false;
  }
  if (!measured) return false;
  LabToXYZ(lab, xyz->data());
  return true;
}

// A measurement the driver refused: its status asked. An instrument that does not answer it
// (the cable pulled, the line hung up, switched off) is closed, to be opened again once it is
// back. One that was calibrated and says now that it is not (it was switched off and on) is
// shown so, and its user asked once to calibrate it.
CSpectroPhotoMeter::Refusal CSpectroPhotoMeter::afterRefusal() {
  Instrument& in = instrument();
  LUMETRA_BOOL calibrated = 0;
  if (!in.library->fn().isCalibrated(in.handle, &calibrated)) {
    fetchMessage();
    cacheErrorState();
    forgetConnection();
    return Refusal::Gone;
  }
  if (!in.calibrated || calibrated) return Refusal::Kept;
  in.calibrated = false;
  return Refusal::CalibrationLost;
}

namespace {

// A warning in the log and, on the user-interface thread, in a box of the text manager.
void tellUser(const QString& text, bool box) {
  VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: ") + text);
  if (!box) return;
  const auto tell = [text] {
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
    if (texts) texts->SetCustomDialog(QStringLiteral("Spectrophotometer"), text, MB_ICONWARNING);
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread())
    tell();
  else
    QMetaObject::invokeMethod(app, tell, Qt::QueuedConnection);
}

QString currentMessage() {
  const std::lock_guard lock(instrument().textLock);
  return instrument().message;
}

}  // namespace

// The cause is the instrument's answer now (it says it is not calibrated), never the message
// of an earlier failure (a pulled cable, a port that was gone before it was plugged back).
void CSpectroPhotoMeter::askToCalibrate() {
  tellUser(QStringLiteral("The spectrophotometer lost its calibration: it says it is not calibrated (switched off "
                          "and on?). Calibrate it before measuring again: click its picture in the status bar."),
           true);
}

// Whoever measures (an observer waits for a colour) is told; the log always.
void CSpectroPhotoMeter::tellGone() {
  VEYRA_LOG(LogLevel::Info, QStringLiteral("The spectrophotometer's driver: ") + currentMessage());
  tellUser(spectroNotReadyText(currentMessage()) + QStringLiteral(" It is used again as soon as it answers."),
           observers_ > 0);
}

// The watcher measures on its own thread; observers, dialogs among them, hear of the colour on
// the user-interface thread. A failure there stays in the error records.
HRESULT CSpectroPhotoMeter::informOnUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread())
    return InformObservers(ObserverEvent_LumetraNewColor, nullptr, 0);
  ComPtr<CSpectroPhotoMeter> self(this);
  QMetaObject::invokeMethod(
      app, [self] { self->InformObservers(ObserverEvent_LumetraNewColor, nullptr, 0); }, Qt::QueuedConnection);
  return S_OK;
}

void CSpectroPhotoMeter::publishColour(const std::array<float, 3>& xyz) {
  const unsigned long rgb = packedRgb(xyz);  // a failed conversion changes nothing
  const std::lock_guard lock(colourLock_);
  xyz_ = xyz;
  rgb_ = rgb;
}

HRESULT CSpectroPhotoMeter::GetRGBColor(unsigned long* u_pColor) {
  if (!u_pColor) return E_POINTER;
  const std::lock_guard lock(colourLock_);
  *u_pColor = rgb_;
  return S_OK;
}

HRESULT CSpectroPhotoMeter::GetXYZColor(float* u_pColor) {
  if (!u_pColor) return E_POINTER;
  const std::lock_guard lock(colourLock_);
  std::copy(xyz_.begin(), xyz_.end(), u_pColor);
  return S_OK;
}

HRESULT CSpectroPhotoMeter::GetSpectrum(unsigned short** u_ppWaveLength, unsigned short** u_ppEnergy, int* u_piSize) {
  if (!u_ppWaveLength || !u_ppEnergy || !u_piSize) return E_POINTER;
  std::shared_ptr<const SpectralData> data;
  {
    const std::lock_guard lock(instrument().dataLock);
    data = instrument().spectral;
  }
  *u_piSize = 0;
  if (!data || data->size() == 0) return S_OK;
  const std::size_t n = data->size();
  auto* waves = static_cast<unsigned short*>(CoTaskMemAlloc(n * sizeof(unsigned short)));
  auto* energy = static_cast<unsigned short*>(CoTaskMemAlloc(n * sizeof(unsigned short)));
  if (!waves || !energy) {
    CoTaskMemFree(waves);
    CoTaskMemFree(energy);
    return E_OUTOFMEMORY;
  }
  for (std::size_t i = 0; i < n; ++i) {
    waves[i] = wholeNanometres((*data)[i].wavelength);
    energy[i] = wholePercent((*data)[i].value);
  }
  *u_ppWaveLength = waves;
  *u_ppEnergy = energy;
  *u_piSize = static_cast<int>(n);
  return S_OK;
}

}  // namespace veyra::spectro
