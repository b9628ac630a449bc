// Reading the fields of one calibration.
#include "calibration_rows_p.h"
#include "calibrator_p.h"
#include "curve_store_p.h"

namespace veyra::calibration {

namespace {
// For the methods that read many columns of the calibration; the smaller getters name just the
// columns they need.
const QString kAll = QStringLiteral("p.*");
}

// Reads the row into locals, then the curve and spline points that hang on its curve id, and
// assigns the outputs last. A calibration that is not found, or a read that throws, therefore
// leaves the caller's variables as they were. The curve and spline outputs are optional; the
// others are required.
HRESULT CCalibrator::GetRasterPropertiesOfCalibration(
    const QString& u_bstrCustomer, const QString& u_bstrName, float* u_pflRasterAngle, float* u_pflRasterSize,
    _ERasterMode* u_peRasterMode, _ERasterCorr* u_peRasterCorr, float* u_pflRasterLevel, float* u_pflRasterFormFactor,
    QString* u_pbstrRasterDotFileName, unsigned char* u_pbyMinDev, unsigned char* u_pbyMaxDev,
    unsigned char* u_pbyMinDen, unsigned char* u_pbyMaxDen, unsigned short** u_ppbyCurveVal,
    unsigned int* u_puiNrOfCurveVals, unsigned int* u_puiMaxValueOfCurve, unsigned int* u_puiNrOfSplineVals,
    unsigned short** u_ppbySplineVal, QString* u_bstrGraphPresetName) {
  VEYRA_COM_TRY
  for (const void* p : {static_cast<const void*>(u_pflRasterAngle), static_cast<const void*>(u_pflRasterSize),
                        static_cast<const void*>(u_peRasterMode), static_cast<const void*>(u_peRasterCorr),
                        static_cast<const void*>(u_pflRasterLevel), static_cast<const void*>(u_pflRasterFormFactor),
                        static_cast<const void*>(u_pbstrRasterDotFileName), static_cast<const void*>(u_pbyMinDev),
                        static_cast<const void*>(u_pbyMaxDev), static_cast<const void*>(u_pbyMinDen),
                        static_cast<const void*>(u_pbyMaxDen), static_cast<const void*>(u_puiMaxValueOfCurve),
                        static_cast<const void*>(u_bstrGraphPresetName)})
    VEYRA_REQUIRE_OUT(p);
  // Taken before the record set is created, so the record set is destroyed while the lock is still
  // held. The lock also covers curveScratch_, a member that calls on the same calibrator share.
  Lock lock(mutex_);
  RecordSet rs;
  if (!openCalibration(rs, u_bstrCustomer, u_bstrName, kAll)) return notFound(__LINE__);
  const float angle = asFloat(rs.field("raster_angle"));
  const float size = asFloat(rs.field("raster_size"));
  const auto mode = static_cast<_ERasterMode>(asInt(rs.field("raster_mode")));
  const auto corr = static_cast<_ERasterCorr>(asInt(rs.field("raster_correction")));
  const float level = asFloat(rs.field("raster_level"));
  const float formFactor = asFloat(rs.field("raster_formfactor"));
  const unsigned char minDev = asByte(rs.field("min_device"));
  const unsigned char maxDev = asByte(rs.field("max_device"));
  const unsigned char minDen = asByte(rs.field("min_density"));
  const unsigned char maxDen = asByte(rs.field("max_density"));
  // SaveCalibration stores this unsigned number as the bit pattern of a signed one, and the cast
  // reverses that: a stored -1 reads as 4294967295.
  const auto maxOfCurve = static_cast<unsigned int>(asInt(rs.field("graph_max_value")));
  // The key to both point lists; it has to be read before the row is closed.
  const int curveId = asInt(rs.field("open_raster_to_density"));
  // For these two texts a stored single blank comes back as a null string and NULL as an empty
  // one; other texts are returned unchanged.
  const QString dotFile = blankRuleText(rs.field("raster_dotfilename"));
  const QString preset = blankRuleText(rs.field("graph_preset_name"));
  // The same record set is used again for the point queries below, so the row is closed once its
  // last field is in a local.
  rs.close();

  CurveBuffer curve;
  unsigned int curveCount = 0;
  // The array is of no use without its length, so both pointers must be given; with only one of
  // them the curve is not loaded and neither output is written.
  const bool wantCurve = u_ppbyCurveVal && u_puiNrOfCurveVals;
  if (wantCurve) {
    // The points are kept in the member and curveArray builds the caller's array from them,
    // setting the count along the way.
    curveScratch_ = loadCurvePoints(rs, curveId);
    curve = curveArray(curveScratch_, &curveCount);
  }
  SplinePoints splines;
  // Same rule as for the curve: array and count together, or neither.
  const bool wantSplines = u_ppbySplineVal && u_puiNrOfSplineVals;
  if (wantSplines) splines = loadSplinePoints(rs, curveId);

  *u_pflRasterAngle = angle;
  *u_pflRasterSize = size;
  *u_peRasterMode = mode;
  *u_peRasterCorr = corr;
  *u_pflRasterLevel = level;
  *u_pflRasterFormFactor = formFactor;
  *u_pbstrRasterDotFileName = dotFile;
  *u_pbyMinDev = minDev;
  *u_pbyMaxDev = maxDev;
  *u_pbyMinDen = minDen;
  *u_pbyMaxDen = maxDen;
  *u_puiMaxValueOfCurve = maxOfCurve;
  *u_bstrGraphPresetName = preset;
  // The buffers own their arrays until this point, so an exception during loading frees them.
  // release() hands the arrays over to the caller, and nothing after it reads the database.
  if (wantCurve) {
    *u_ppbyCurveVal = curve.release();
    *u_puiNrOfCurveVals = curveCount;
  }
  if (wantSplines) {
    *u_ppbySplineVal = splines.pairs.release();
    *u_puiNrOfSplineVals = splines.count;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Unlike the other calibration getters that look up a row by name, this one reports success for an
// unknown calibration and leaves both outputs untouched. A caller that needs to notice this has to
// preset them.
HRESULT CCalibrator::GetRasterResOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                               float* u_pflHRes, float* u_pflVRes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pflHRes);
  VEYRA_REQUIRE_OUT(u_pflVRes);
  Lock lock(mutex_);
  RecordSet rs;
  if (!openCalibration(rs, u_bstrCustomer, u_bstrName, QStringLiteral("p.hres, p.vres"))) return S_OK;
  // Both values are fetched before either output is assigned, so a failing read cannot leave a new
  // horizontal resolution beside an old vertical one.
  const float h = asFloat(rs.field("hres"));
  const float v = asFloat(rs.field("vres"));
  *u_pflHRes = h;
  *u_pflVRes = v;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Works in three passes: check the output pointers, read the whole row into locals, then assign.
// The float outputs go through a table that ties each pointer to its column, and the remaining
// ones are handled by name. No output is assigned until the last field has been read, so a failure
// part way leaves the caller's data as it was.
HRESULT CCalibrator::GetOutputPropertiesOfCalibration(
    const QString& u_pbstrCustomer, const QString& u_bstrName, _EScreenType* u_peScreenType,
    _ETypeOfOutputDevice* u_peOutputDevice, QString* u_bstrDeviceName, unsigned short* u_pusMesh, float* u_pflHRes,
    float* u_pflVRes, char* u_pboApprovedFlag, char* u_boUseBrevannicFlag, float* u_flOutputWidth,
    float* u_flOutputHeight, float* u_flOutputBegin, float* u_flOutputBeginY, float* u_flOutputCircum,
    _EOutputMode* u_eOutputMode, float* u_flOutputSpeed, float* u_flOutputFocus, float* u_flOutputPower,
    float* u_flOutputDepth, float* u_flOutputPulseLenght, float* u_flFlexoDepth, float* u_flFlexoFirstStep,
    float* u_flFlexoPlateau, float* u_flFlexoAngle, float* u_flFlexoDistortX, float* u_flFlexoDistortY,
    unsigned int* u_uiUseOutputFlags, QString* u_bstrPrintMaterial, float* u_flThickness,
    _EEngravingMode* u_eEngravingMode, _EPrintMedium* u_ePrintMedium, _EProductionPreProcessing* u_eStatus) {
  VEYRA_COM_TRY
  struct RealOut {
    // Where the value goes in the end; checked for null before the lock is taken.
    float* out;
    // Column name without a table prefix, as the record set's field() is asked for it.
    const char* column;
    // Holds the number between reading the row and assigning the outputs.
    float value;
  };
  // A further float output needs only another row here: the check, the read and the assignment all
  // loop over the table. The column names must match those SaveCalibration writes letter for
  // letter, including the spelling of output_pulse_lenght.
  RealOut reals[] = {{u_pflHRes, "hres", 0},
                     {u_pflVRes, "vres", 0},
                     {u_flOutputWidth, "output_width", 0},
                     {u_flOutputHeight, "output_height", 0},
                     {u_flOutputBegin, "output_begin", 0},
                     {u_flOutputSpeed, "output_speed", 0},
                     {u_flOutputFocus, "output_focus", 0},
                     {u_flOutputPower, "output_power", 0},
                     {u_flOutputDepth, "output_depth", 0},
                     {u_flOutputPulseLenght, "output_pulse_lenght", 0},
                     {u_flFlexoDepth, "output_flexo_depth", 0},
                     {u_flFlexoFirstStep, "output_flexo_firststep", 0},
                     {u_flFlexoPlateau, "output_flexo_plateau", 0},
                     {u_flFlexoAngle, "output_flexo_angle", 0},
                     {u_flFlexoDistortX, "output_flexo_distort_x", 0},
                     {u_flFlexoDistortY, "output_flexo_distort_y", 0},
                     {u_flThickness, "output_thickness", 0},
                     {u_flOutputBeginY, "output_begin_y", 0},
                     {u_flOutputCircum, "output_circum", 0}};
  for (const RealOut& r : reals) VEYRA_REQUIRE_OUT(r.out);
  // The outputs that are not floats, cast to a common pointer type so that one loop can check
  // them.
  for (const void* p : {static_cast<const void*>(u_peScreenType), static_cast<const void*>(u_peOutputDevice),
                        static_cast<const void*>(u_bstrDeviceName), static_cast<const void*>(u_pusMesh),
                        static_cast<const void*>(u_pboApprovedFlag), static_cast<const void*>(u_boUseBrevannicFlag),
                        static_cast<const void*>(u_eOutputMode), static_cast<const void*>(u_uiUseOutputFlags),
                        static_cast<const void*>(u_bstrPrintMaterial), static_cast<const void*>(u_eEngravingMode),
                        static_cast<const void*>(u_ePrintMedium), static_cast<const void*>(u_eStatus)})
    VEYRA_REQUIRE_OUT(p);
  Lock lock(mutex_);
  RecordSet rs;
  if (!openCalibration(rs, u_pbstrCustomer, u_bstrName, kAll)) return notFound(__LINE__);
  const auto screenType = static_cast<_EScreenType>(asInt(rs.field("screen_type")));
  // Callers of the output parameters know only endless and non-endless devices.
  const int device = asInt(rs.field("output_device"));
  // The device number is kept as a plain int until it is assigned: 0 and 1 pass unchanged, while 2
  // or 5 would be reported as TypeOfOutputDevice_Endless.
  const auto mesh = static_cast<unsigned short>(asInt(rs.field("mesh")));
  const char approved = asFlag(rs.field("approved"));
  // This column is what u_boUseBrevannicFlag carries, here as in SaveCalibration.
  const char useParameters = asFlag(rs.field("output_use_parameter"));
  const auto outputMode = static_cast<_EOutputMode>(asInt(rs.field("output_mode")));
  // Stored as a signed bit pattern like graph_max_value; the cast restores flags that use the top
  // bit.
  const auto flags = static_cast<unsigned int>(asInt(rs.field("output_device_details_flags")));
  const auto status = static_cast<_EProductionPreProcessing>(asInt(rs.field("preprocessing_mode")));
  const auto engraving = static_cast<_EEngravingMode>(asInt(rs.field("output_engrave_mode")));
  const auto medium = static_cast<_EPrintMedium>(asInt(rs.field("output_printmedium")));
  // Iterates by non-const reference, since a copy would lose the values that the assignment loop
  // reads later.
  for (RealOut& r : reals) r.value = asFloat(rs.field(r.column));
  const QString deviceName = blankRuleText(rs.field("device_name"));
  const QString material = blankRuleText(rs.field("output_printmaterial"));
  // The texts and numbers are all in locals by now, so the assignments below no longer depend on
  // the row.
  rs.close();

  // Must run before the thickness rule that follows, because this loop assigns u_flThickness from
  // its column. For a sleeve stored with 1.7 the loop writes 1.7 and the next statement turns it
  // into 0; in the other order the 1.7 would come back.
  for (const RealOut& r : reals) *r.out = r.value;
  // Screens and sleeves have no thickness of their own.
  if (medium == PrintMedium_Screen || medium == PrintMedium_Sleeve) *u_flThickness = 0;
  *u_peScreenType = screenType;
  *u_peOutputDevice = device > 1 ? TypeOfOutputDevice_Endless : static_cast<_ETypeOfOutputDevice>(device);
  *u_bstrDeviceName = deviceName;
  *u_pusMesh = mesh;
  *u_pboApprovedFlag = approved;
  *u_boUseBrevannicFlag = useParameters;
  *u_eOutputMode = outputMode;
  *u_uiUseOutputFlags = flags;
  *u_bstrPrintMaterial = material;
  *u_eEngravingMode = engraving;
  *u_ePrintMedium = medium;
  *u_eStatus = status;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Returns the device type as stored, without folding numbers above 1 into
// TypeOfOutputDevice_Endless as GetOutputPropertiesOfCalibration does. The two can therefore
// differ for the same calibration.
HRESULT CCalibrator::GetTypeOfOutputDeviceOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                                        _ETypeOfOutputDevice* u_pbstrOutputDevice) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrOutputDevice);
  Lock lock(mutex_);
  RecordSet rs;
  if (!openCalibration(rs, u_bstrCustomer, u_bstrName, QStringLiteral("p.output_device"))) return notFound(__LINE__);
  *u_pbstrOutputDevice = static_cast<_ETypeOfOutputDevice>(asInt(rs.field("output_device")));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The description is a plain text: SaveCalibration stores it as given, and neither the blank rule
// nor the rule for CMYK texts is applied on the way back.
HRESULT CCalibrator::GetDescriptionOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                                 QString* u_pbstrDescription) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrDescription);
  Lock lock(mutex_);
  RecordSet rs;
  if (!openCalibration(rs, u_bstrCustomer, u_bstrName, QStringLiteral("p.description"))) return notFound(__LINE__);
  *u_pbstrDescription = asText(rs.field("description"));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {
// The calibration's flag column, or the customer's default flag for an empty name; -1 when
// there is no such row.
int flagOf(RecordSet& rs, const QString& customer, const QString& name, const char* column) {
  // The column name becomes part of the statement's text, so it must be a literal from the code,
  // while customer and name are bound as values. The calibration query joins two tables and needs
  // the "p." prefix; the customer query reads one table and does without.
  const bool found = name.isEmpty() ? openCustomer(rs, customer, QStringLiteral("customer_isdefault"))
                                    : openCalibration(rs, customer, name, QStringLiteral("p.") + QLatin1String(column));
  // Kept apart from a cleared flag so that each caller can choose its own answer for a missing
  // row.
  if (!found) return -1;
  // The field is looked up without the "p." that the select used.
  return asFlag(rs.field(name.isEmpty() ? "customer_isdefault" : column));
}
}  // namespace

// A missing row counts as not read-only: flagOf's -1 becomes 0 and the call succeeds. With an
// empty name the answer is the customer's default flag.
HRESULT CCalibrator::GetCalibrationReadOnlyStatus(const QString& u_bstrCustomer, const QString& u_bstrName,
                                                  long* u_boStatus) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_boStatus);
  Lock lock(mutex_);
  RecordSet rs;
  const int flag = flagOf(rs, u_bstrCustomer, u_bstrName, "read_only");
  *u_boStatus = flag < 0 ? 0 : flag;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Has three answers: cleared, set, or 0xFF when there is no row, which is -1 where char is signed.
// The call succeeds in each case, so a caller has to compare with 0xFF before it treats a nonzero
// value as true.
HRESULT CCalibrator::GetCalibrationIsCMYK(const QString& u_bstrCustomer, const QString& u_bstrName, char* u_boIsCMYK) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_boIsCMYK);
  Lock lock(mutex_);
  RecordSet rs;
  const int flag = flagOf(rs, u_bstrCustomer, u_bstrName, "is_cmyk");
  *u_boIsCMYK = flag < 0 ? static_cast<char>(0xFF) : static_cast<char>(flag);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Reads the profile names and the customer and calibration names of the four inks. Each output is
// optional, so a null pointer is skipped instead of being refused, and a caller can ask for a
// single text.
HRESULT CCalibrator::GetCMYKPropertiesOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                                    QString* u_bstrProfileName, QString* u_bstrProfileFileName,
                                                    QString* u_bstrCyanCustomer, QString* u_bstrCyanCalibration,
                                                    QString* u_bstrMagentaCustomer, QString* u_bstrMagentaCalibration,
                                                    QString* u_bstrYellowCustomer, QString* u_bstrYellowCalibration,
                                                    QString* u_bstrBlackCustomer, QString* u_bstrBlackCalibration) {
  VEYRA_COM_TRY
  struct TextOut {
    // Null when the caller does not want this text.
    QString* out;
    const char* column;
    // Filled from the row first, so that the outputs are assigned only after all wanted fields
    // were read.
    QString value;
  };
  TextOut texts[] = {
      {u_bstrCyanCustomer, "cmyk_c_customer", {}},    {u_bstrCyanCalibration, "cmyk_c_calib", {}},
      {u_bstrMagentaCustomer, "cmyk_m_customer", {}}, {u_bstrMagentaCalibration, "cmyk_m_calib", {}},
      {u_bstrYellowCustomer, "cmyk_y_customer", {}},  {u_bstrYellowCalibration, "cmyk_y_calib", {}},
      {u_bstrBlackCustomer, "cmyk_k_customer", {}},   {u_bstrBlackCalibration, "cmyk_k_calib", {}},
      {u_bstrProfileName, "cmyk_profile_name", {}},   {u_bstrProfileFileName, "cmyk_profile_file_name", {}}};
  Lock lock(mutex_);
  RecordSet rs;
  if (!openCalibration(rs, u_bstrCustomer, u_bstrName, kAll)) return notFound(__LINE__);
  // By reference, as the values have to stay in the table for the second loop. NULL gives an empty
  // text, and a single blank stays a blank, unlike with blankRuleText.
  for (TextOut& t : texts)
    if (t.out) t.value = textOrEmpty(rs.field(t.column));
  rs.close();
  for (const TextOut& t : texts)
    if (t.out) *t.out = t.value;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
