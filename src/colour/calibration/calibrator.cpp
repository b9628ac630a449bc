// The calibration database object: registration, its shared helpers and the defaults.
#include "calibrator_p.h"

#include "curve_store_p.h"
#include "error_numbers.h"
#include "exchange_files_p.h"
#include "framework/error_numbers.h"
#include "platform/class_table.h"
#include "record_set_p.h"

namespace veyra::calibration {

// Callers outside find the class by these strings: the class id, the versioned program id and the
// program id without a version. Changing one breaks every caller that uses it.
VEYRA_REGISTER_CLASS(CCalibrator, "{650B0964-BE4D-4D49-85DD-36252B63C205}", "Calibration.Calibrator.1",
                     "Calibration.Calibrator", "")

CCalibrator::CCalibrator() : ComObject(true) {}
// Defaulted here because the header only forward-declares ExchangeExport, and the unique_ptr in
// export_ needs the complete type to delete it.
CCalibrator::~CCalibrator() = default;

// The line is a parameter so that the error record points at the failed lookup and not at this
// helper.
HRESULT CCalibrator::notFound(int line) {
  AddError(err::CalibrationNotFound, line, "Calibrator");
  return E_FAIL;
}

// Call this once the caller's own write transaction has ended, since an active one sends the event
// to deferEvent instead. When an outer write calls an inner one, the inner event waits, and the
// outer call then sends the inner event first and its own second.
void CCalibrator::announce(_EObserverEvent event) {
  // A write called by another is announced after the outer one commits.
  if (WriteTransaction::active()) return deferEvent(event);
  announceCommitted();
  (void)InformObservers(event, nullptr, 0);
}

void CCalibrator::announceCommitted() {
  // The list is fetched once, before the first observer runs. Results are dropped, so an observer
  // that returns a failure does not hold back the later events.
  for (const int earlier : takeCommittedEvents())
    (void)InformObservers(static_cast<_EObserverEvent>(earlier), nullptr, 0);
}

int CCalibrator::calibrationKey(const QString& customer, const QString& name) {
  // Stays -1 when GetCalibrationId succeeds without writing a key, which is how a missing
  // calibration differs from a failed lookup.
  int key = -1;
  const HRESULT hr = GetCalibrationId(customer, name, &key);
  if (FAILED(hr)) MakeException(hr, static_cast<ICalibrator*>(this), VEYRA_SOURCE_FILE, __LINE__);
  return key;
}

// All eleven pointers are required and checked before the curve is allocated. The values are
// constants, so neither the lock nor a record set is needed.
HRESULT CCalibrator::GetDefaultRasterProperties(float* u_pflRasterAngle, float* u_pflRasterSize,
                                                _ERasterMode* u_peRasterMode, _ERasterCorr* u_peRasterCorr,
                                                float* u_pflRasterLevel, unsigned char* u_pbyMinDev,
                                                unsigned char* u_pbyMaxDev, unsigned char* u_pbyMinDen,
                                                unsigned char* u_pbyMaxDen, unsigned short** u_ppbyCurveVal,
                                                unsigned int* u_puiNrOfCurveVals) {
  VEYRA_COM_TRY
  for (const void* p : {static_cast<const void*>(u_pflRasterAngle), static_cast<const void*>(u_pflRasterSize),
                        static_cast<const void*>(u_peRasterMode), static_cast<const void*>(u_peRasterCorr),
                        static_cast<const void*>(u_pflRasterLevel), static_cast<const void*>(u_pbyMinDev),
                        static_cast<const void*>(u_pbyMaxDev), static_cast<const void*>(u_pbyMinDen),
                        static_cast<const void*>(u_pbyMaxDen), static_cast<const void*>(u_ppbyCurveVal),
                        static_cast<const void*>(u_puiNrOfCurveVals)})
    VEYRA_REQUIRE_OUT(p);
  // An identity curve of 255 points (0 to 254), as the calibrations have always defaulted.
  constexpr unsigned int kPoints = 255;
  // The buffer belongs to curve until release() hands it to the caller, after which nothing
  // remains that can fail.
  CurveBuffer curve = allocCurve(kPoints);
  // Point 0 holds 0 and point 254 holds 254, so no point reaches 255 although the default maximum
  // density is 255.
  for (unsigned int i = 0; i < kPoints; ++i) curve.get()[i] = static_cast<unsigned short>(i);
  *u_pflRasterAngle = 0;
  *u_pflRasterSize = 0;
  *u_peRasterMode = RasterMode_2Level;
  *u_peRasterCorr = RasterCorr_None;
  *u_pflRasterLevel = 0;
  *u_pbyMinDev = 0;
  *u_pbyMaxDev = 100;
  *u_pbyMinDen = 0;
  *u_pbyMaxDen = 255;
  *u_ppbyCurveVal = curve.release();
  *u_puiNrOfCurveVals = kPoints;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetDefaultOutputProperties(_EScreenType* u_peScreenType, _ETypeOfOutputDevice* u_peOutputDevice,
                                                unsigned short* u_pusMesh, float* u_pflHRes, float* u_pflVRes,
                                                char* u_pboApprovedFlag) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peScreenType);
  VEYRA_REQUIRE_OUT(u_peOutputDevice);
  VEYRA_REQUIRE_OUT(u_pusMesh);
  VEYRA_REQUIRE_OUT(u_pflHRes);
  VEYRA_REQUIRE_OUT(u_pflVRes);
  VEYRA_REQUIRE_OUT(u_pboApprovedFlag);
  *u_peScreenType = ScreenType_Flat;
  *u_peOutputDevice = TypeOfOutputDevice_NoneEndless;
  *u_pusMesh = 125;
  *u_pflHRes = 1.0f;
  *u_pflVRes = 1.0f;
  *u_pboApprovedFlag = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
