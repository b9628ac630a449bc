/*
 * Declares one COM object with two interfaces: ICalibrator for calibrations, addressed by customer
 * and name, and IDovovIdazurator for flexo materials and their curves, addressed by number or
 * material name. Results leave through output pointers while the HRESULT reports success or
 * failure. A customer and name pair becomes a numeric key through GetCalibrationId, which
 * calibrationKey wraps for internal use; on the flexo side GetMaterialID and
 * GetCurveIDOfParameters supply the ids that the curve methods take. Changes reach observers
 * through announce, which holds them back while a write transaction is open. The calls share the
 * mutex, the curve scratch map and the export in progress.
 */
#pragma once
// The calibration database object: calibrations and customers in the system database.
// It keeps nothing of the database between calls; each method works through record sets
// of its own. Any thread may call it: a recursive lock serialises the methods (they call
// each other), and observers hear of a change after its commit, outside the lock.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::calibration {

// Forward declarations are enough here, since one type is held through a unique_ptr and the other
// is just named as a return type. Code that calls exchangeRecord or destroys the object needs the
// full definitions.
struct ExchangeExport;
struct ExchangeRecord;

// The class passes itself to ComObject and CObserverImpl, so those templates can reach it at
// compile time. Both interfaces live on the same object and therefore share one lock and one set
// of observers. Where a plain interface pointer is wanted, the cast has to name the interface, as
// calibrationKey does with ICalibrator.
class CCalibrator
    : public ComObject<CCalibrator, ICalibrator, IDovovIdazurator, CQVErrorImpl, CObserverImpl<CCalibrator>> {
 public:
  CCalibrator();
  ~CCalibrator() override;

  // Events sent to this object are accepted and ignored: it informs others but does not react to
  // them itself. S_OK keeps the sender from seeing a failure.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  // The result is an enum value and not a text, although the parameter name has the prefix used
  // for strings.
  HRESULT GetTypeOfOutputDeviceOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                             _ETypeOfOutputDevice* u_pbstrOutputDevice) override;
  HRESULT GetAllCustomers(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) override;
  HRESULT GetAllCustomersWithProdProcesses(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) override;
  HRESULT GetAllCustomersWithCMYKCalibrations(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) override;
  // The list takes calibration names, so the count beside it belongs to calibrations even though
  // its name speaks of customers.
  HRESULT GetAllCalibrationsOfCustomer(const QString& u_bstrCustomer, QStringList* u_ppbstrProdCalibName,
                                       unsigned int* u_puiNrOfCustomer) override;
  HRESULT GetAllCalibrationsAndCMYKsOfCustomer(const QString& u_bstrCustomer, QStringList* u_ppbstrProdCalibName,
                                               unsigned int* u_puiNrOfCalibrations) override;
  HRESULT GetAllCMYKCalibrationsOfCustomer(const QString& u_bstrCustomer, QStringList* u_ppbstrCMYKCalibName,
                                           unsigned int* u_puiNrOfCustomer) override;
  // calibrationKey relies on how this reports a missing calibration: the call has to succeed and
  // leave the id at -1. A failure code would go to MakeException there, and callers that test for
  // -1 would no longer see it.
  HRESULT GetCalibrationId(const QString& u_bstrCustomer, const QString& u_bstrName, int* u_pintId) override;
  // Each of the four colours is described by a customer and a calibration name, so the four may
  // belong to different customers. The order is cyan, magenta, yellow, black, with the customer
  // first in each pair, as in SaveCMYKCalibration. All ten outputs are QString pointers, so the
  // compiler does not notice two that are swapped.
  HRESULT GetCMYKPropertiesOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                         QString* u_bstrProfileName, QString* u_bstrProfileFileName,
                                         QString* u_bstrCyanCustomer, QString* u_bstrCyanCalibration,
                                         QString* u_bstrMagentaCustomer, QString* u_bstrMagentaCalibration,
                                         QString* u_bstrYellowCustomer, QString* u_bstrYellowCalibration,
                                         QString* u_bstrBlackCustomer, QString* u_bstrBlackCalibration) override;
  // Two arrays come back, with their counts on opposite sides: the curve pointer precedes its
  // count, while the spline pointer follows its count. Between them stand three unsigned int
  // pointers in a row, for the curve count, the curve maximum and the spline count, which the
  // compiler cannot tell apart.
  HRESULT GetRasterPropertiesOfCalibration(
      const QString& u_bstrCustomer, const QString& u_bstrName, float* u_pflRasterAngle, float* u_pflRasterSize,
      _ERasterMode* u_peRasterMode, _ERasterCorr* u_peRasterCorr, float* u_pflRasterLevel, float* u_pflRasterFormFactor,
      QString* u_pbstrRasterDotFileName, unsigned char* u_pbyMinDev, unsigned char* u_pbyMaxDev,
      unsigned char* u_pbyMinDen, unsigned char* u_pbyMaxDen, unsigned short** u_ppbyCurveVal,
      unsigned int* u_puiNrOfCurveVals, unsigned int* u_puiMaxValueOfCurve, unsigned int* u_puiNrOfSplineVals,
      unsigned short** u_ppbySplineVal, QString* u_bstrGraphPresetName) override;
  // Gives the same two resolutions as GetOutputPropertiesOfCalibration, for callers that would
  // otherwise have to supply that method's whole list of outputs.
  HRESULT GetRasterResOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName, float* u_pflHRes,
                                    float* u_pflVRes) override;
  // Begin, begin Y and circumference stand next to each other here, but SaveCalibration takes the
  // last two near its end. Match the values by name when a calibration is read, changed and saved
  // again, because the neighbouring parameters are floats as well and a shifted one still
  // compiles.
  HRESULT GetOutputPropertiesOfCalibration(
      const QString& u_pbstrCustomer, const QString& u_bstrName, _EScreenType* u_peScreenType,
      _ETypeOfOutputDevice* u_peOutputDevice, QString* u_bstrDeviceName, unsigned short* u_pusMesh, float* u_pflHRes,
      float* u_pflVRes, char* u_pboApprovedFlag, char* u_boUseBrevannicFlag, float* u_flOutputWidth,
      float* u_flOutputHeight, float* u_flOutputBegin, float* u_flOutputBeginY, float* u_flOutputCircum,
      _EOutputMode* u_eOutputMode, float* u_flOutputSpeed, float* u_flOutputFocus, float* u_flOutputPower,
      float* u_flOutputDepth, float* u_flOutputPulseLenght, float* u_flFlexoDepth, float* u_flFlexoFirstStep,
      float* u_flFlexoPlateau, float* u_flFlexoAngle, float* u_flFlexoDistortX, float* u_flFlexoDistortY,
      unsigned int* u_uiUseOutputFlags, QString* u_bstrPrintMaterial, float* u_flThickness,
      _EEngravingMode* u_eEngravingMode, _EPrintMedium* u_ePrintMedium, _EProductionPreProcessing* u_eStatus) override;
  // Covers fewer fields than GetRasterPropertiesOfCalibration: there is no form factor, dot file,
  // curve maximum, spline or graph preset. A caller that builds a new calibration from these
  // defaults has to choose those values itself before it calls SaveCalibration.
  HRESULT GetDefaultRasterProperties(float* u_pflRasterAngle, float* u_pflRasterSize, _ERasterMode* u_peRasterMode,
                                     _ERasterCorr* u_peRasterCorr, float* u_pflRasterLevel, unsigned char* u_pbyMinDev,
                                     unsigned char* u_pbyMaxDev, unsigned char* u_pbyMinDen, unsigned char* u_pbyMaxDen,
                                     unsigned short** u_ppbyCurveVal, unsigned int* u_puiNrOfCurveVals) override;
  HRESULT GetDefaultOutputProperties(_EScreenType* u_peScreenType, _ETypeOfOutputDevice* u_peOutputDevice,
                                     unsigned short* u_pusMesh, float* u_pflHRes, float* u_pflVRes,
                                     char* u_pboApprovedFlag) override;
  // The count is an int here, an unsigned int in GetSplineValues and a short in SaveCalibration. A
  // count above 32767 therefore does not survive the way through SaveCalibration: 40000 would
  // arrive there as -25536.
  HRESULT SetSplineValues(const QString& u_bstrCustomer, const QString& u_bstrName, int u_inNrOfSplineVals,
                          unsigned short* u_pusSplineVals) override;
  HRESULT GetSplineValues(const QString& u_bstrCustomer, const QString& u_bstrName, unsigned int* u_puiNrOfSplineVals,
                          unsigned short** u_ppusSplineVals) override;
  // Saves the references to the four colour calibrations but takes no profile; the profile file
  // goes in through AppendCMYKProfileBLOB, which names the calibration by the same customer and
  // name.
  HRESULT SaveCMYKCalibration(const QString& u_bstrCustomer, const QString& u_bstrName, char u_boReadOnlyFlag,
                              const QString& u_bstrDescription, char u_boIsCMYKCalib, const QString& u_bstrCyanCustomer,
                              const QString& u_bstrCyanCalib, const QString& u_bstrMagentaCustomer,
                              const QString& u_bstrMagentaCalib, const QString& u_bstrYellowCustomer,
                              const QString& u_bstrYellowCalib, const QString& u_bstrBlackCustomer,
                              const QString& u_bstrBlackCalib) override;
  // The file time is split into two signed halves, low half first. Code that joins them must turn
  // the low half into an unsigned 32-bit value before combining: a low half of -1 would otherwise
  // be sign-extended and overwrite the high half with ones.
  HRESULT AppendCMYKProfileBLOB(const QString& u_bstrCustomer, const QString& u_bstrName,
                                const QString& u_strProfileName, const QString& u_strProfileFileName,
                                char* u_pProfileFileBuffer, unsigned int u_uiSizeOfBuffer, long u_lFileTimeLow,
                                long u_lFileTimeHigh) override;
  // The curve has an unsigned int count and the spline a short one, each following its pointer.
  // Begin Y and circumference come after the engraving mode, away from the output begin they
  // belong with. With this many float and char parameters in sequence, an argument in the wrong
  // place usually converts silently, so check a changed call against this list name by name.
  HRESULT SaveCalibration(const QString& u_bstrCustomer, const QString& u_bstrName, char u_boReadOnlyFlag,
                          const QString& u_bstrDescription, _EScreenType u_eScreenType,
                          _ETypeOfOutputDevice u_eOutputDevice, const QString& u_bstrOutputDeviceName,
                          unsigned short u_usMesh, float u_flRasterAngle, float u_flRasterSize,
                          _ERasterMode u_eRasterMode, _ERasterCorr u_eRasterCorr, float u_flRasterLevel,
                          float u_pflRasterFormFactor, const QString& u_pbstrRasterDotFileName, float u_flHRes,
                          float u_flVRes, char u_boApprovedFlag, unsigned char u_byMinDev, unsigned char u_byMaxDev,
                          unsigned char u_byMinDen, unsigned char u_byMaxDen, unsigned short* u_pbyCurveVal,
                          unsigned int u_uiNrOfCurveVals, unsigned int u_puiMaxValueOfCurve, char u_boUseBrevannicFlag,
                          float u_flOutputWidth, float u_flOutputHeight, float u_flOutputBegin,
                          _EOutputMode u_eOutputMode, float u_flOutputSpeed, float u_flOutputFocus,
                          float u_flOutputPower, float u_flOutputDepth, float u_flOutputPulseLenght,
                          float u_flFlexoDepth, float u_flFlexoFirstStep, float u_flFlexoPlateau, float u_flFlexoAngle,
                          float u_flFlexoDistortX, float u_flFlexoDistortY, unsigned int u_uiUseOutputFlags,
                          unsigned short* u_pusSplineVal, short u_shNrOfSplineVals,
                          const QString& u_bstrGraphPresetName, const QString& u_bstrPrintMaterial, float u_flThickness,
                          _EEngravingMode u_eEngravingMode, float u_flBeginY, float u_flCircum,
                          _EPrintMedium u_ePrintMedium, _EProductionPreProcessing u_eStatus) override;
  // Customer, calibration and file name are all strings, so their order is the only thing that
  // tells them apart. The files being written are kept in export_, a single slot, so one object
  // can have one export open at a time.
  HRESULT ExportCalibrationSingle(const QString& u_bstrCustomer, const QString& u_bstrName,
                                  const QString& u_bstrFileName) override;
  HRESULT ExportCalibrations(const QString& u_bstrCustomer, const QString& u_bstrName,
                             const QString& u_bstrFileName) override;
  // The count comes before the list here and in the other methods that read names from a file,
  // whereas the GetAll methods put the list first.
  HRESULT GetCustomerNamesFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfCustomer,
                                      QStringList* u_pbstrCustomerNames) override;
  HRESULT GetCalibNamesFromXMLFile(const QString& u_bstrFileName, const QString& u_bstrCustomerName,
                                   unsigned int* u_uiNrOfCalibrations, QStringList* u_pbstrCalibrationNames) override;
  // Takes both the calibration's name and a new name, so an import can store it under another name
  // than the file uses. ImportCalibrations has no such parameter.
  HRESULT ImportCalibrationSingle(const QString& u_bstrCustomer, const QString& u_bstrCalibration,
                                  const QString& u_bstrNewCalibrationName, const QString& u_bstrFileName) override;
  HRESULT ImportCalibrations(const QString& u_bstrCustomer, const QString& u_bstrFileName) override;
  // There is no parameter for a new customer, so a rename stays within the customer.
  // CopyCalibration takes a target customer as well as a target name.
  HRESULT RenameCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                            const QString& u_bstrNewName) override;
  HRESULT CopyCalibration(const QString& u_bstrCustomer, const QString& u_bstrName, const QString& u_bstrCustomerNew,
                          const QString& u_bstrNewName) override;
  HRESULT RenameCustomer(const QString& u_bstrCustomer, const QString& u_bstrNewName) override;
  HRESULT RemoveCalibration(const QString& u_bstrCustomer, const QString& u_bstrName) override;
  // This status, the customer's and IsCalibrationInCMYKBundle are written through a long pointer,
  // while GetCalibrationIsCMYK and the two Exists methods write a char. The caller's variable must
  // have the matching type, since a cast pointer would let a long be written over a single char.
  HRESULT GetCalibrationReadOnlyStatus(const QString& u_bstrCustomer, const QString& u_bstrName,
                                       long* u_boStatus) override;
  // The reverse of GetCalibrationId: it leads from the numeric key back to the customer and name
  // that the other methods expect.
  HRESULT GetCalibrationNamesFromID(int u_inProdID, QString* u_bstrCustomer, QString* u_bstrName) override;
  HRESULT GetCalibrationIsCMYK(const QString& u_bstrCustomer, const QString& u_bstrName, char* u_boIsCMYK) override;
  HRESULT GetCustomerReadOnlyStatus(const QString& u_bstrCustomer, long* u_boStatus) override;
  HRESULT GetAllProductionDevices(QStringList* u_ppbstrProdDeviceName, unsigned int* u_puiNrOfProdDevice) override;
  HRESULT GetAllScreenTypes(QStringList* u_ppbstrScreenTypesName, unsigned int* u_puiNrOfScreenTypes) override;
  HRESULT GetAllRasterModes(QStringList* u_ppbstrRasterModesName, unsigned int* u_puiNrOfRasterModes) override;
  HRESULT GetAllRasterCorrections(QStringList* u_ppbstrRasterCorrectionName,
                                  unsigned int* u_puiNrOfRasterCorrection) override;
  HRESULT GetDescriptionOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                      QString* u_pbstrDescription) override;
  HRESULT AddCustomer(const QString& u_bstrCustomer) override;
  HRESULT CustomerExists(const QString& u_bstrCustomer, char* pbooYesNo) override;
  HRESULT CalibrationExists(const QString& u_bstrCustomer, const QString& u_bstrCalibration, char* pbooYesNo) override;
  HRESULT GetNrOfRelatedRecordsForCustomer(const QString& u_bstrCustomer, unsigned int* u_puiNrOfSimulationProcesses,
                                           unsigned int* u_puiNrOfProductionProcesses,
                                           unsigned int* u_puiNrOfProjects) override;
  HRESULT DeleteCustomer(const QString& u_bstrCustomer) override;
  // u_boGetBuffer is an input in the middle of outputs and governs the buffer request. The time
  // halves come before the buffer here but after it in AppendCMYKProfileBLOB.
  HRESULT GetCMYKProfileData(const QString& u_bstrCustomer, const QString& u_bstrName, QString* u_bstrFileName,
                             long* u_lLowValue, long* u_lHighValue, char u_boGetBuffer, char** u_ppBuffer,
                             unsigned int* u_puiSize) override;
  // The field values come in as arguments, so values that have not been saved can be examined too.
  // Compared with SaveCalibration there is no read-only flag, curve maximum, spline or graph
  // preset. The output pointer is not last: four more inputs follow it. Test the result with
  // 64-bit masks, for example 1ULL << 40, because shifting a plain int that far is undefined.
  HRESULT GetValidityFlags(const QString& u_bstrCustomer, const QString& u_bstrName, const QString& u_bstrDescription,
                           _EScreenType u_eScreenType, _ETypeOfOutputDevice u_eOutputDevice,
                           const QString& u_bstrOutputDeviceName, unsigned short u_usMesh, float u_flRasterAngle,
                           float u_flRasterSize, _ERasterMode u_eRasterMode, _ERasterCorr u_eRasterCorr,
                           float u_flRasterLevel, float u_flRasterFormFactor, const QString& u_bstrRasterDotFileName,
                           float u_flHRes, float u_flVRes, char u_boApprovedFlag, unsigned char u_byMinDev,
                           unsigned char u_byMaxDev, unsigned char u_byMinDen, unsigned char u_byMaxDen,
                           unsigned short* u_pbyCurveVal, unsigned int u_uiNrOfCurveVals, char u_boUseBrevannicFlag,
                           float u_flOutputWidth, float u_flOutputHeight, float u_flOutputBegin, float u_flBeginY,
                           float u_flCircum, _EOutputMode u_eOutputMode, float u_flOutputSpeed, float u_flOutputFocus,
                           float u_flOutputPower, float u_flOutputDepth, float u_flOutputPulseLength,
                           float u_flFlexoDepth, float u_flFlexoFirstStep, float u_flFlexoPlateau, float u_flFlexoAngle,
                           float u_flFlexoDistortX, float u_flFlexoDistortY, unsigned int u_uiDeviceDetailsFlags,
                           const QString& u_bstrPrinterMedium, float u_flThickness, _EEngravingMode u_eEngravingMode,
                           _EPrintMedium u_ePrintMedium, unsigned long long* u_pin64ValidityFlags,
                           _EProductionPreProcessing u_eStatus, double u_dbResForSize, char u_boUseForRastering,
                           char u_boUseForDotGenerating) override;
  HRESULT IsCalibrationInCMYKBundle(const QString& u_bstrCustomer, const QString& u_bstrName,
                                    long* u_boStatus) override;
  HRESULT RemoveCalibrationFromCMYKBundle(const QString& u_bstrCustomer, const QString& u_bstrName) override;

  // IDovovIdazurator.
  HRESULT GetMaterialList(QStringList* u_pbstrMaterials, unsigned int* u_puiNrOfMaterials) override;
  HRESULT GetDefaultThickness(const QString& u_bstrMaterial, double* u_pdbThickness) override;
  // Bridges the two ways of addressing a material: the curve methods take the number, while
  // default thickness, removal and the power and depth lookups take the name.
  HRESULT GetMaterialID(const QString& u_bstrMaterial, int* u_pinMaterialID) override;
  // One count serves all three arrays, so they have equal lengths and an index refers to the same
  // curve in each. No curve id is returned; to get one, pass a curve's speed, circumference and
  // resolution to GetCurveIDOfParameters.
  HRESULT GetParametersOfMaterialCurves(int u_inMaterialID, double** u_ppdbSpeeds, double** u_ppdbCircumferences,
                                        double** u_ppdbResolutions, unsigned int* u_puiNrOfCurves) override;
  // Each value is followed directly by its own tolerance. Since all six are doubles, passing the
  // three values first and the tolerances afterwards would compile and search for the wrong curve.
  HRESULT GetCurveIDOfParameters(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance,
                                 double u_dbCircumference, double u_dbCircumferenceTolerance, double u_dbResolution,
                                 double u_dbResolutionTolerance, int* u_pinCurveID) override;
  HRESULT GetMaterialCurve(int u_inCurveID, unsigned short** u_ppusValues, unsigned int* u_puiNrOfValues) override;
  // The const pointer keeps this method from changing the caller's array. SetSplineValues and
  // SaveCalibration take theirs without const.
  HRESULT SetMaterialCurve(int u_inCurveID, const unsigned short* u_pusValues, unsigned int u_uiNrOfValues) override;
  HRESULT GetSpeedOfCurve(int u_inCurveID, double* u_pdbSpeed) override;
  HRESULT GetCircumferenceOfCurve(int u_inCurveID, double* u_pdbCircumference) override;
  HRESULT GetResXOfCurve(int u_inCurveID, double* u_pdbResolution) override;
  HRESULT GetMaxDepthOfCurve(int u_inCurveID, double* u_pdbMaxDepth) override;
  HRESULT GetSamplePositions(int u_inCurveID, unsigned short** u_ppusPositions,
                             unsigned int* u_puiNrOfPositions) override;
  HRESULT SetSamplePositions(int u_inCurveID, const unsigned short* u_pusPositions,
                             unsigned int u_uiNrOfPositions) override;
  HRESULT AddMaterial(const QString& u_bstrMaterial, double u_dbDefaultThickness) override;
  // Addresses the material by number because the name is one of the things it can change; the
  // number stays valid across a rename.
  HRESULT UpdateMaterial(int u_inMaterialID, const QString& u_bstrMaterial, double u_dbThickness) override;
  HRESULT RemoveMaterial(const QString& u_bstrMaterial) override;
  // Takes tolerances beside the three parameters and returns the new curve's id.
  // UpdateMaterialCurve has no tolerances and needs that id together with the material's.
  HRESULT AddMaterialCurve(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance, double u_dbCircumference,
                           double u_dbCircumferenceTolerance, double u_dbResolution, double u_dbResolutionTolerance,
                           double u_dbMaxDepth, int* u_pinCurveID) override;
  HRESULT RemoveMaterialCurve(int u_inMaterialID, int u_inCurveID) override;
  HRESULT UpdateMaterialCurve(int u_inMaterialID, int u_inCurveID, double u_dbSpeed, double u_dbCircumference,
                              double u_dbResolution, double u_dbMaxDepth) override;
  // The warning is a separate output, so a caller should look at it even when the HRESULT reports
  // success. GetInterpolationAxisRelations reads the factors for the same material id.
  HRESULT CalcAndStoreInterpolationAxisRelations(int u_inMaterialID, int* u_pinWarning) override;
  HRESULT GetInterpolationAxisRelations(int u_inMaterialID, double* u_pdbSpeedFactor, double* u_pdbCircumferenceFactor,
                                        double* u_pdbResolutionFactor) override;
  HRESULT GetInterpolatedCurveOfMaterial(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance,
                                         double u_dbCircumference, double u_dbCircumferenceTolerance,
                                         double u_dbResolution, double u_dbResolutionTolerance,
                                         unsigned short** u_ppusValues, unsigned int* u_puiNrOfValues) override;
  HRESULT GetInterpolatedPowerLUTOfMaterial(const QString& u_bstrMaterial, double u_dbSpeed, double u_dbSpeedTolerance,
                                            double u_dbCircumference, double u_dbCircumferenceTolerance,
                                            double u_dbResolution, double u_dbResolutionTolerance,
                                            unsigned short** u_ppusLUT, unsigned int* u_puiNrOfValues) override;
  // Depth goes in and power comes out; the next method runs the other way with an otherwise equal
  // parameter list. Both quantities are doubles, so calling the wrong one of the pair gives no
  // type error.
  HRESULT GetInterpolatedPowerforMaterialAtDepth(const QString& u_bstrMaterial, double u_dbSpeed,
                                                 double u_dbSpeedTolerance, double u_dbCircumference,
                                                 double u_dbCircumferenceTolerance, double u_dbResolution,
                                                 double u_dbResolutionTolerance, double u_dbDepth,
                                                 double* u_pdbPower) override;
  HRESULT GetInterpolatedDepthforMaterialAtPower(const QString& u_bstrMaterial, double u_dbSpeed,
                                                 double u_dbSpeedTolerance, double u_dbCircumference,
                                                 double u_dbCircumferenceTolerance, double u_dbResolution,
                                                 double u_dbResolutionTolerance, double u_dbPower,
                                                 double* u_pdbDepth) override;
  HRESULT GetInterpolatedMaxDepthforMaterial(const QString& u_bstrMaterial, double u_dbSpeed, double u_dbSpeedTolerance,
                                             double u_dbCircumference, double u_dbCircumferenceTolerance,
                                             double u_dbResolution, double u_dbResolutionTolerance,
                                             double* u_pdbDepth) override;
  // The list knows its own length, yet the count is passed separately. Pass the list's size so
  // that the two cannot disagree.
  HRESULT ExportFlexoXML(const QStringList& u_bstrMaterial, unsigned int u_uiNrOfMaterials,
                         const QString& u_bstrFileName) override;
  HRESULT GetMaterialNamesFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfMaterials,
                                      QStringList* u_pbstrMaterialNames) override;
  HRESULT ImportFlexoXML(const QString& u_bstrMaterial, const QString& u_bstrMaterialNew,
                         const QString& u_bstrFileName) override;

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;

  // Error record 29 (calibration not found) and E_FAIL.
  HRESULT notFound(int line);
  // Tells the observers of a committed change; the outcome does not change the method's.
  void announce(_EObserverEvent event);
  // Tells the observers of the changes a write committed.
  void announceCommitted();
  // The calibration's key through the object's own interface: -1 when it does not exist.
  int calibrationKey(const QString& customer, const QString& name);

  // The exchange: the database's exchange version, one calibration as the exchange file
  // carries it, and the names an exchange file holds (its customers, or the calibrations
  // of one customer).
  int exchangeVersion();
  ExchangeRecord exchangeRecord(const QString& customer, const QString& name);
  // The customer is a pointer so that it can be left out: without one the names are the file's
  // customers, with one they are that customer's calibrations. This lets one reader serve both
  // GetCustomerNamesFromXMLFile and GetCalibNamesFromXMLFile.
  HRESULT namesFromExchangeFile(const QString& file, const QString* customer, unsigned int* count, QStringList* names);

  // The flexo curve derived for a request from a material's curves (by id or by name).
  std::vector<unsigned short> derivedCurve(int material, double s, double ts, double c, double tc, double r, double tr);
  // Returns the points by value. A method that hands them out through an unsigned short** must
  // copy them into a buffer the caller can keep, because the vector's own storage is gone once the
  // vector is destroyed.
  std::vector<unsigned short> derivedCurveOf(const QString& material, double s, double ts, double c, double tc,
                                             double r, double tr);

  // Must stay recursive: a method holding it may reach GetCalibrationId through calibrationKey,
  // and locking a plain mutex twice on one thread is undefined. The mutex becomes free only when
  // the outermost Lock ends, so leaving a nested method does not yet let other threads in. It also
  // guards the two members below, which outlive a single call.
  std::recursive_mutex mutex_;
  // The points of the curve loaded last, kept until the next load.
  std::map<unsigned short, short> curveScratch_;
  // The files of the export in progress; none between exports.
  std::unique_ptr<ExchangeExport> export_;
};

}  // namespace veyra::calibration
