// The calibration dialogue with the operator, the operator's message and the reset.
#include "colour/spectro/spectro_photometer_p.h"

#include <chrono>

namespace veyra::spectro {

namespace {

// A calibration waits this long for the watcher's attempt to end by itself (a refused
// measurement with its status takes a few hundred milliseconds) before it ends the attempt.
constexpr std::chrono::milliseconds kShortAttempt{400};

class Wanted {
 public:
  explicit Wanted(std::atomic<int>& count) : count_(count) { ++count_; }
  ~Wanted() { --count_; }
  Wanted(const Wanted&) = delete;
  Wanted& operator=(const Wanted&) = delete;

 private:
  std::atomic<int>& count_;
};

}  // namespace

CSpectroPhotoMeter::Lock CSpectroPhotoMeter::takeForCalibration(QString* status) {
  Instrument& in = instrument();
  const auto refused = [&] {
    const std::lock_guard text(in.textLock);
    *status = QStringLiteral("Error: ") + in.message;
    return Lock();
  };
  // A device that is not open cannot be calibrated; why is known without waiting.
  if (!open_) return refused();
  Lock lock(in.lock, kShortAttempt);
  const bool ended = !lock.owns_lock();
  if (ended) {
    // The watcher waits for a measurement (up to 16 s): its wait ends, the device with it.
    closeWithoutLock();
    lock.lock();
  }
  if (!in.handle) {
    *status = QStringLiteral("Error: no spectrophotometer selected");
    return {};
  }
  if (ended && open_) {
    open_ = false;
    openAgain();
  }
  if (!open_) return refused();
  return lock;
}

HRESULT CSpectroPhotoMeter::Calibrate(QString* pbstrStatus, char* pbooContinue, char booInit) {
  if (!pbstrStatus || !pbooContinue) return E_POINTER;
  *pbooContinue = 0;
  VEYRA_COM_TRY
  Instrument& in = instrument();
  const Wanted wanted(in.calibrationsWanted);  // the watcher leaves the instrument alone
  const Lock lock = takeForCalibration(pbstrStatus);
  if (!lock) return S_OK;
  if (booInit) in.record[LumetraCalibrationState] = LumetraCalibrationStart;
  const bool ok = in.library->fn().calibrate(in.handle, in.record.data()) != 0;
  // The first step drops the instrument's calibration: from here it is not calibrated until
  // the last step says so (and a refused measurement meanwhile is no lost calibration).
  if (booInit) in.calibrated = false;
  in.recordState = in.record[LumetraCalibrationState];
  in.recordStandard = in.record[LumetraCalibrationStandard];
  bool more = false;
  if (ok) {
    *pbstrStatus = calibrationText(&more);
  } else {
    fetchMessage();
    const std::lock_guard text(in.textLock);
    *pbstrStatus = QStringLiteral("Error: ") + in.message;
  }
  *pbooContinue = more ? 1 : 0;
  cacheErrorState();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

QString CSpectroPhotoMeter::calibrationText(bool* more) {
  Instrument& in = instrument();
  switch (in.record[LumetraCalibrationState]) {
    case LumetraCalibrationNextStep:
      *more = true;
      switch (in.record[LumetraCalibrationStandard]) {
        case 1: return QStringLiteral("Click OK and measure white tile.");
        case 2: return QStringLiteral("Click OK and measure black trap.");
        default: return QStringLiteral("Unknown calibration step.");
      }
    case LumetraCalibrationDone: {
      // The flag of the selection is stale now: ask the driver again.
      LUMETRA_BOOL calibrated = 0;
      in.calibrated = in.library->fn().isCalibrated(in.handle, &calibrated) && calibrated;
      return in.calibrated ? QStringLiteral("Calibration successful.")
                           : QStringLiteral("Device must be calibrated manually.");
    }
    default: return QStringLiteral("Calibration aborted.");
  }
}

HRESULT CSpectroPhotoMeter::GetMessage(QString* bstrName) {
  if (!bstrName) return E_POINTER;
  Instrument& in = instrument();
  {
    const std::lock_guard text(in.textLock);
    // A device that could not be opened keeps telling why.
    if (in.errorCode != 0 || (!open_ && !in.message.isEmpty())) {
      *bstrName = in.message;
      return S_OK;
    }
  }
  if (in.recordState == LumetraCalibrationNextStep) {
    const int standard = in.recordStandard;
    *bstrName = standard == 1   ? moduleText(kTextWhiteTileDue)
                : standard == 2 ? moduleText(kTextBlackTrapDue)
                                : QStringLiteral("Unknown calibration step.");
    return S_OK;
  }
  *bstrName = moduleText(kTextReady);
  return S_OK;
}

HRESULT CSpectroPhotoMeter::Reset() {
  Instrument& in = instrument();
  const std::lock_guard lock(in.lock);
  if (!in.handle) return S_OK;
  in.library->fn().clearError(in.handle);
  cacheErrorState();
  return S_OK;
}

}  // namespace veyra::spectro
