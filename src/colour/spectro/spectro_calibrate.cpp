// The calibration dialogue with the operator, the operator's message and the reset.
#include "colour/spectro/spectro_photometer_p.h"

namespace veyra::spectro {

HRESULT CSpectroPhotoMeter::Calibrate(QString* pbstrStatus, char* pbooContinue, char booInit) {
  if (!pbstrStatus || !pbooContinue) return E_POINTER;
  *pbooContinue = 0;
  VEYRA_COM_TRY
  Instrument& in = instrument();
  const std::lock_guard lock(in.lock);
  if (!in.handle) {
    *pbstrStatus = QStringLiteral("Error: no spectrophotometer selected");
    return S_OK;
  }
  if (booInit) in.record[LumetraCalibrationState] = LumetraCalibrationStart;
  const bool ok = in.library->fn().calibrate(in.handle, in.record.data()) != 0;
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
