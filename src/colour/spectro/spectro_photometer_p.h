#pragma once
// The spectrophotometer front end object. The instrument (driver library, device handle,
// status, calibration record, spectrum) belongs to the library and so is one per process;
// one mutex serialises every driver call. The error code and text, the status and the
// calibration record are cached after every driver call, so that the getters never wait
// behind a measurement. A calibration asked for ends the watcher's attempt instead of waiting
// for it, and the watcher leaves the instrument to it.
//
// The cached status is the instrument's connection: an area of 0 means no status is known
// (the device is not open, or the instrument stopped answering and was closed).
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "colour/spectro/driver_library_p.h"
#include "colour/spectro/spectral_data_p.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::spectro {

inline constexpr int kTextWhiteTileDue = 101;
inline constexpr int kTextBlackTrapDue = 102;
inline constexpr int kTextReady = 103;
QString moduleText(int id);

struct Instrument {
  std::timed_mutex lock;  // held for every driver call
  std::unique_ptr<DriverLibrary> library;
  LUMETRA_HANDLE handle = nullptr;
  // Held while the handle is made or destroyed: the interruption's close takes no lock that a
  // call waiting for the instrument holds.
  std::mutex handleLock;
  std::atomic<bool> interrupted{false};    // the program ends: nothing is opened any more
  std::atomic<int> calibrationsWanted{0};  // calibration calls waiting for or holding the lock
  std::array<int32_t, 5> masks{};
  std::array<int32_t, LumetraCalibrationFields> record{};
  std::vector<LumetraSample> samples;
  std::string options;  // "port=...", kept for re-opening

  // Cached for the getters.
  std::atomic<int> area{0}, uvLight{0}, specular{0};
  std::atomic<int> errorCode{0};
  std::atomic<int> recordState{LumetraCalibrationFailed}, recordStandard{0};
  std::atomic<bool> calibrated{false};
  std::mutex textLock;
  QString message;

  // The last spectral measurement.
  std::mutex dataLock;
  std::shared_ptr<const SpectralData> spectral;
};
Instrument& instrument();
// From any thread, without the instrument's lock: the device closed, a call waiting for the
// instrument ended.
void closeWithoutLock();

class CSpectroPhotoMeter
    : public ComObject<CSpectroPhotoMeter, ISpectroPhotoMeter, CQVErrorImpl, CObserverImpl<CSpectroPhotoMeter>> {
 public:
  CSpectroPhotoMeter();
  ~CSpectroPhotoMeter() override;
  // Selects the instrument of the settings.
  HRESULT finalConstruct();

  HRESULT Select(const QString& bstrName, const QString& bstrPort, char booForceLoad) override;
  HRESULT GetRGBColor(unsigned long* u_pColor) override;
  HRESULT GetXYZColor(float* u_pColor) override;
  HRESULT GetSpectrum(unsigned short** u_ppWaveLength, unsigned short** u_ppEnergy, int* u_piSize) override;
  HRESULT WatchSerialPort() override;
  HRESULT GetStatusArea(int* u_pinArea) override;
  HRESULT GetStatusUV(int* u_pinUV) override;
  HRESULT GetStatusSpecular(int* u_pinSpecular) override;
  HRESULT IsCalibrated(char* u_pboIsCalibrated) override;
  HRESULT Calibrate(QString* pbstrStatus, char* pbooContinue, char booInit) override;
  HRESULT GetMessage(QString* bstrName) override;
  HRESULT Reset() override;

  // Counted, so that a measurement nobody observes is heard instead.
  HRESULT AddObserver(IObserverSink* sink) override;
  HRESULT RemoveObserver(IObserverSink* sink) override;
  HRESULT TryRemoveObserver(IObserverSink* sink) override;
  HRESULT RemoveAllObservers() override;
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  using Lock = std::unique_lock<std::timed_mutex>;
  // The instrument's lock for a calibration: taken from the watcher's attempt when it holds it
  // (its wait ends: the device is closed and opened again). Null (and *status set) when the
  // instrument cannot be had.
  Lock takeForCalibration(QString* status);
  // Each runs under the instrument's lock.
  HRESULT selectLocked(const QString& type, const QString& port, bool forceLoad);
  bool loadLibrary(const QString& type, bool forceLoad);
  void forgetDevice();
  void refreshStatus();
  void fetchMessage();
  void cacheErrorState();
  // One attempt; the colour when one was measured.
  bool measure(std::array<float, 3>* xyz);
  // Under the instrument's lock, after a refused measurement: the instrument's status asked.
  enum class Refusal { Kept, CalibrationLost, Gone };
  Refusal afterRefusal();
  // The instrument stopped answering: closed, so that it can be plugged back.
  void forgetConnection();
  // Tell the user (on the user-interface thread) and the log; they take no instrument lock.
  void askToCalibrate();
  void tellGone();
  // Opens the selected instrument once more; true when it answers now. An instrument that was
  // calibrated before and is not any more is announced (after the lock, by the caller).
  bool openAgain(bool* lostCalibration = nullptr);
  QString calibrationText(bool* more);

  void publishColour(const std::array<float, 3>& xyz);
  HRESULT informOnUiThread();

  std::atomic<bool> open_{false};
  std::atomic<int> observers_{0};
  std::mutex colourLock_;
  std::array<float, 3> xyz_{};
  unsigned long rgb_ = 0;
};

}  // namespace veyra::spectro
