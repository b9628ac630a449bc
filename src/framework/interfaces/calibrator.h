/*
 * Reads, stores, checks, copies and exchanges calibrations, which are addressed by a customer name
 * together with a calibration name. Two kinds share that naming: single calibrations with raster,
 * output and curve data, and CMYK bundles that refer to one calibration for each of four inks.
 * Results come back through pointers while the HRESULT carries success or failure. A typical path
 * lists the customers, then one customer's calibrations, and passes the chosen pair of names to
 * the property getters. Exchange through XML files follows the same two steps before an import.
 */
#pragma once
// The calibration database: production calibrations, their customers and CMYK bundles.
#include <QString>
#include <QStringList>

#include "framework/interfaces/output_modes.h"
#include "framework/interfaces/output_param_reg.h"   // also _ETypeOfOutputDevice
#include "framework/interfaces/screen_info_types.h"  // _EProductionPreProcessing
#include "platform/unknown.h"

// Strings travel as QString (a null QString stands for a null string); name lists as
// QStringList with their count, both assigned only on success. Curve and spline arrays come
// from CoTaskMemAlloc and belong to the caller; spline arrays hold x, y pairs and their
// counts count pairs.
struct ICalibrator : IUnknown {
  // The order of the methods below fixes the layout of the virtual table. Inserting, removing or
  // reordering one shifts the later slots, so implementation and callers must be rebuilt together.
  VEYRA_INTERFACE(ICalibrator, IUnknown, "{FF7D103D-B5E0-45C7-88CF-54A8C89281F9}")
  virtual HRESULT GetTypeOfOutputDeviceOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                                     _ETypeOfOutputDevice* u_pbstrOutputDevice) = 0;
  virtual HRESULT GetAllCustomers(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) = 0;
  virtual HRESULT GetAllCustomersWithProdProcesses(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) = 0;
  virtual HRESULT GetAllCustomersWithCMYKCalibrations(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) = 0;
  virtual HRESULT GetAllCalibrationsOfCustomer(const QString& u_bstrCustomer, QStringList* u_ppbstrProdCalibName,
                                               unsigned int* u_puiNrOfCustomer) = 0;
  // Returns calibrations and bundles in one list of names, with nothing to mark which is which;
  // GetCalibrationIsCMYK answers that for a single name.
  virtual HRESULT GetAllCalibrationsAndCMYKsOfCustomer(const QString& u_bstrCustomer,
                                                       QStringList* u_ppbstrProdCalibName,
                                                       unsigned int* u_puiNrOfCalibrations) = 0;
  virtual HRESULT GetAllCMYKCalibrationsOfCustomer(const QString& u_bstrCustomer, QStringList* u_ppbstrCMYKCalibName,
                                                   unsigned int* u_puiNrOfCustomer) = 0;
  // Goes from the pair of names to the number; GetCalibrationNamesFromID goes the other way.
  virtual HRESULT GetCalibrationId(const QString& u_bstrCustomer, const QString& u_bstrName, int* u_pintId) = 0;
  // Each ink is given as its own customer and calibration name, so the four parts of a bundle may
  // belong to different customers. The eight ink strings have one type, so a swapped pair still
  // compiles.
  virtual HRESULT GetCMYKPropertiesOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                                 QString* u_bstrProfileName, QString* u_bstrProfileFileName,
                                                 QString* u_bstrCyanCustomer, QString* u_bstrCyanCalibration,
                                                 QString* u_bstrMagentaCustomer, QString* u_bstrMagentaCalibration,
                                                 QString* u_bstrYellowCustomer, QString* u_bstrYellowCalibration,
                                                 QString* u_bstrBlackCustomer, QString* u_bstrBlackCalibration) = 0;
  // Both arrays hold unsigned shorts, although their names suggest bytes: 256 curve values take
  // 512 bytes. The curve's array comes before its count, the spline's after it, and 5 spline pairs
  // mean 10 shorts. After success the caller frees both arrays with CoTaskMemFree.
  virtual HRESULT GetRasterPropertiesOfCalibration(
      const QString& u_bstrCustomer, const QString& u_bstrName, float* u_pflRasterAngle, float* u_pflRasterSize,
      _ERasterMode* u_peRasterMode, _ERasterCorr* u_peRasterCorr, float* u_pflRasterLevel, float* u_pflRasterFormFactor,
      QString* u_pbstrRasterDotFileName, unsigned char* u_pbyMinDev, unsigned char* u_pbyMaxDev,
      unsigned char* u_pbyMinDen, unsigned char* u_pbyMaxDen, unsigned short** u_ppbyCurveVal,
      unsigned int* u_puiNrOfCurveVals, unsigned int* u_puiMaxValueOfCurve, unsigned int* u_puiNrOfSplineVals,
      unsigned short** u_ppbySplineVal, QString* u_bstrGraphPresetName) = 0;
  virtual HRESULT GetRasterResOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName, float* u_pflHRes,
                                            float* u_pflVRes) = 0;
  // Begin, begin Y and circumference stand side by side here, but SaveCalibration takes the last
  // two much later, after the engraving mode. With so many floats in a row a misplaced argument
  // compiles without complaint, so match each call to its own list when passing values from one to
  // the other.
  virtual HRESULT GetOutputPropertiesOfCalibration(
      const QString& u_pbstrCustomer, const QString& u_bstrName, _EScreenType* u_peScreenType,
      _ETypeOfOutputDevice* u_peOutputDevice, QString* u_bstrDeviceName, unsigned short* u_pusMesh, float* u_pflHRes,
      float* u_pflVRes, char* u_pboApprovedFlag, char* u_boUseBrevannicFlag, float* u_flOutputWidth,
      float* u_flOutputHeight, float* u_flOutputBegin, float* u_flOutputBeginY, float* u_flOutputCircum,
      _EOutputMode* u_eOutputMode, float* u_flOutputSpeed, float* u_flOutputFocus, float* u_flOutputPower,
      float* u_flOutputDepth, float* u_flOutputPulseLenght, float* u_flFlexoDepth, float* u_flFlexoFirstStep,
      float* u_flFlexoPlateau, float* u_flFlexoAngle, float* u_flFlexoDistortX, float* u_flFlexoDistortY,
      unsigned int* u_uiUseOutputFlags, QString* u_bstrPrintMaterial, float* u_flThickness,
      _EEngravingMode* u_eEngravingMode, _EPrintMedium* u_ePrintMedium, _EProductionPreProcessing* u_eStatus) = 0;
  // Returns less than GetRasterPropertiesOfCalibration: no form factor, dot file, curve maximum,
  // spline or preset name. The curve array still becomes the caller's to free.
  virtual HRESULT GetDefaultRasterProperties(float* u_pflRasterAngle, float* u_pflRasterSize,
                                             _ERasterMode* u_peRasterMode, _ERasterCorr* u_peRasterCorr,
                                             float* u_pflRasterLevel, unsigned char* u_pbyMinDev,
                                             unsigned char* u_pbyMaxDev, unsigned char* u_pbyMinDen,
                                             unsigned char* u_pbyMaxDen, unsigned short** u_ppbyCurveVal,
                                             unsigned int* u_puiNrOfCurveVals) = 0;
  // The device comes back only as its type; unlike GetOutputPropertiesOfCalibration there is no
  // device name.
  virtual HRESULT GetDefaultOutputProperties(_EScreenType* u_peScreenType, _ETypeOfOutputDevice* u_peOutputDevice,
                                             unsigned short* u_pusMesh, float* u_pflHRes, float* u_pflVRes,
                                             char* u_pboApprovedFlag) = 0;
  // The count is in pairs, so a count of 4 needs 8 shorts behind the pointer: x0, y0, x1, y1 and
  // so on. Passing the number of shorts instead would describe an array twice as long as the real
  // one.
  virtual HRESULT SetSplineValues(const QString& u_bstrCustomer, const QString& u_bstrName, int u_inNrOfSplineVals,
                                  unsigned short* u_pusSplineVals) = 0;
  // Counts pairs like SetSplineValues, but in an unsigned int, where the setter takes an int and
  // SaveCalibration a short. The array is freed by the caller.
  virtual HRESULT GetSplineValues(const QString& u_bstrCustomer, const QString& u_bstrName,
                                  unsigned int* u_puiNrOfSplineVals, unsigned short** u_ppusSplineVals) = 0;
  // Takes the four ink references but no colour profile; the profile has its own call,
  // AppendCMYKProfileBLOB, under the same customer and bundle name.
  virtual HRESULT SaveCMYKCalibration(const QString& u_bstrCustomer, const QString& u_bstrName, char u_boReadOnlyFlag,
                                      const QString& u_bstrDescription, char u_boIsCMYKCalib,
                                      const QString& u_bstrCyanCustomer, const QString& u_bstrCyanCalib,
                                      const QString& u_bstrMagentaCustomer, const QString& u_bstrMagentaCalib,
                                      const QString& u_bstrYellowCustomer, const QString& u_bstrYellowCalib,
                                      const QString& u_bstrBlackCustomer, const QString& u_bstrBlackCalib) = 0;
  // The buffer's length comes from the size argument alone. The file time is split into two signed
  // longs; when joining them into 64 bits, convert the low half to an unsigned 32-bit value first,
  // or a set top bit is extended over the high half.
  virtual HRESULT AppendCMYKProfileBLOB(const QString& u_bstrCustomer, const QString& u_bstrName,
                                        const QString& u_strProfileName, const QString& u_strProfileFileName,
                                        char* u_pProfileFileBuffer, unsigned int u_uiSizeOfBuffer, long u_lFileTimeLow,
                                        long u_lFileTimeHigh) = 0;
  // Some prefixes mislead: the form factor, the dot file name and the curve maximum are plain
  // inputs, not pointers to results. The spline count is a short counting pairs, so it cannot
  // exceed 32767, and a larger int passed here would be narrowed. Begin Y and circumference follow
  // the engraving mode instead of standing next to the begin value as in the getter.
  virtual HRESULT SaveCalibration(
      const QString& u_bstrCustomer, const QString& u_bstrName, char u_boReadOnlyFlag, const QString& u_bstrDescription,
      _EScreenType u_eScreenType, _ETypeOfOutputDevice u_eOutputDevice, const QString& u_bstrOutputDeviceName,
      unsigned short u_usMesh, float u_flRasterAngle, float u_flRasterSize, _ERasterMode u_eRasterMode,
      _ERasterCorr u_eRasterCorr, float u_flRasterLevel, float u_pflRasterFormFactor,
      const QString& u_pbstrRasterDotFileName, float u_flHRes, float u_flVRes, char u_boApprovedFlag,
      unsigned char u_byMinDev, unsigned char u_byMaxDev, unsigned char u_byMinDen, unsigned char u_byMaxDen,
      unsigned short* u_pbyCurveVal, unsigned int u_uiNrOfCurveVals, unsigned int u_puiMaxValueOfCurve,
      char u_boUseBrevannicFlag, float u_flOutputWidth, float u_flOutputHeight, float u_flOutputBegin,
      _EOutputMode u_eOutputMode, float u_flOutputSpeed, float u_flOutputFocus, float u_flOutputPower,
      float u_flOutputDepth, float u_flOutputPulseLenght, float u_flFlexoDepth, float u_flFlexoFirstStep,
      float u_flFlexoPlateau, float u_flFlexoAngle, float u_flFlexoDistortX, float u_flFlexoDistortY,
      unsigned int u_uiUseOutputFlags, unsigned short* u_pusSplineVal, short u_shNrOfSplineVals,
      const QString& u_bstrGraphPresetName, const QString& u_bstrPrintMaterial, float u_flThickness,
      _EEngravingMode u_eEngravingMode, float u_flBeginY, float u_flCircum, _EPrintMedium u_ePrintMedium,
      _EProductionPreProcessing u_eStatus) = 0;
  virtual HRESULT ExportCalibrationSingle(const QString& u_bstrCustomer, const QString& u_bstrName,
                                          const QString& u_bstrFileName) = 0;
  virtual HRESULT ExportCalibrations(const QString& u_bstrCustomer, const QString& u_bstrName,
                                     const QString& u_bstrFileName) = 0;
  // First step of choosing from a file: one of the names returned here goes to
  // GetCalibNamesFromXMLFile. Both put the count before the list, the reverse of the GetAll
  // methods.
  virtual HRESULT GetCustomerNamesFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfCustomer,
                                              QStringList* u_pbstrCustomerNames) = 0;
  virtual HRESULT GetCalibNamesFromXMLFile(const QString& u_bstrFileName, const QString& u_bstrCustomerName,
                                           unsigned int* u_uiNrOfCalibrations,
                                           QStringList* u_pbstrCalibrationNames) = 0;
  // Takes a separate new calibration name, so the imported entry can be named differently from the
  // one in the file; ImportCalibrations has no such argument.
  virtual HRESULT ImportCalibrationSingle(const QString& u_bstrCustomer, const QString& u_bstrCalibration,
                                          const QString& u_bstrNewCalibrationName, const QString& u_bstrFileName) = 0;
  virtual HRESULT ImportCalibrations(const QString& u_bstrCustomer, const QString& u_bstrFileName) = 0;
  // Changes the name within one customer. CopyCalibration also takes a target customer, so it can
  // place the copy under another one.
  virtual HRESULT RenameCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                    const QString& u_bstrNewName) = 0;
  virtual HRESULT CopyCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                  const QString& u_bstrCustomerNew, const QString& u_bstrNewName) = 0;
  // The customer name is half of the address of each calibration, so names a caller has kept from
  // earlier lists must be replaced after a rename.
  virtual HRESULT RenameCustomer(const QString& u_bstrCustomer, const QString& u_bstrNewName) = 0;
  virtual HRESULT RemoveCalibration(const QString& u_bstrCustomer, const QString& u_bstrName) = 0;
  // Answers in a long, while GetCalibrationIsCMYK and the two Exists methods write a char. The
  // pointer types do not convert, so each needs a variable of its own type.
  virtual HRESULT GetCalibrationReadOnlyStatus(const QString& u_bstrCustomer, const QString& u_bstrName,
                                               long* u_boStatus) = 0;
  virtual HRESULT GetCalibrationNamesFromID(int u_inProdID, QString* u_bstrCustomer, QString* u_bstrName) = 0;
  virtual HRESULT GetCalibrationIsCMYK(const QString& u_bstrCustomer, const QString& u_bstrName, char* u_boIsCMYK) = 0;
  virtual HRESULT GetCustomerReadOnlyStatus(const QString& u_bstrCustomer, long* u_boStatus) = 0;
  // This and the next three methods return names only. No enum value comes with them, so a
  // position in the list must not be taken for a value of _EScreenType, _ERasterMode or
  // _ERasterCorr.
  virtual HRESULT GetAllProductionDevices(QStringList* u_ppbstrProdDeviceName, unsigned int* u_puiNrOfProdDevice) = 0;
  virtual HRESULT GetAllScreenTypes(QStringList* u_ppbstrScreenTypesName, unsigned int* u_puiNrOfScreenTypes) = 0;
  virtual HRESULT GetAllRasterModes(QStringList* u_ppbstrRasterModesName, unsigned int* u_puiNrOfRasterModes) = 0;
  virtual HRESULT GetAllRasterCorrections(QStringList* u_ppbstrRasterCorrectionName,
                                          unsigned int* u_puiNrOfRasterCorrection) = 0;
  virtual HRESULT GetDescriptionOfCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                              QString* u_pbstrDescription) = 0;
  virtual HRESULT AddCustomer(const QString& u_bstrCustomer) = 0;
  // The answer is in the char; the HRESULT only tells whether the question could be answered, so
  // test both.
  virtual HRESULT CustomerExists(const QString& u_bstrCustomer, char* pbooYesNo) = 0;
  virtual HRESULT CalibrationExists(const QString& u_bstrCustomer, const QString& u_bstrCalibration,
                                    char* pbooYesNo) = 0;
  // Gives three separate counts of records tied to the customer, which a caller can look at before
  // DeleteCustomer.
  virtual HRESULT GetNrOfRelatedRecordsForCustomer(const QString& u_bstrCustomer,
                                                   unsigned int* u_puiNrOfSimulationProcesses,
                                                   unsigned int* u_puiNrOfProductionProcesses,
                                                   unsigned int* u_puiNrOfProjects) = 0;
  virtual HRESULT DeleteCustomer(const QString& u_bstrCustomer) = 0;
  // The two longs carry the halves that AppendCMYKProfileBLOB takes as file time. The flag says
  // whether the profile's bytes are wanted too, so name and time can be asked for without them.
  virtual HRESULT GetCMYKProfileData(const QString& u_bstrCustomer, const QString& u_bstrName, QString* u_bstrFileName,
                                     long* u_lLowValue, long* u_lHighValue, char u_boGetBuffer, char** u_ppBuffer,
                                     unsigned int* u_puiSize) = 0;
  // Works on the values passed in, so settings can be checked before SaveCalibration stores them.
  // The order is again its own: begin Y and circumference follow the begin value, and there is no
  // curve maximum, spline or preset name. The result has 64 bits, so a test of a high bit needs a
  // 64-bit constant, such as 1ULL << 40 instead of 1 << 40.
  virtual HRESULT GetValidityFlags(
      const QString& u_bstrCustomer, const QString& u_bstrName, const QString& u_bstrDescription,
      _EScreenType u_eScreenType, _ETypeOfOutputDevice u_eOutputDevice, const QString& u_bstrOutputDeviceName,
      unsigned short u_usMesh, float u_flRasterAngle, float u_flRasterSize, _ERasterMode u_eRasterMode,
      _ERasterCorr u_eRasterCorr, float u_flRasterLevel, float u_flRasterFormFactor,
      const QString& u_bstrRasterDotFileName, float u_flHRes, float u_flVRes, char u_boApprovedFlag,
      unsigned char u_byMinDev, unsigned char u_byMaxDev, unsigned char u_byMinDen, unsigned char u_byMaxDen,
      unsigned short* u_pbyCurveVal, unsigned int u_uiNrOfCurveVals, char u_boUseBrevannicFlag, float u_flOutputWidth,
      float u_flOutputHeight, float u_flOutputBegin, float u_flBeginY, float u_flCircum, _EOutputMode u_eOutputMode,
      float u_flOutputSpeed, float u_flOutputFocus, float u_flOutputPower, float u_flOutputDepth,
      float u_flOutputPulseLength, float u_flFlexoDepth, float u_flFlexoFirstStep, float u_flFlexoPlateau,
      float u_flFlexoAngle, float u_flFlexoDistortX, float u_flFlexoDistortY, unsigned int u_uiDeviceDetailsFlags,
      const QString& u_bstrPrinterMedium, float u_flThickness, _EEngravingMode u_eEngravingMode,
      _EPrintMedium u_ePrintMedium, unsigned long long* u_pin64ValidityFlags, _EProductionPreProcessing u_eStatus,
      double u_dbResForSize, char u_boUseForRastering, char u_boUseForDotGenerating) = 0;
  // Tells whether a bundle uses this calibration as one of its inks, a question to ask before
  // RemoveCalibration or RenameCalibration touches the name.
  virtual HRESULT IsCalibrationInCMYKBundle(const QString& u_bstrCustomer, const QString& u_bstrName,
                                            long* u_boStatus) = 0;
  virtual HRESULT RemoveCalibrationFromCMYKBundle(const QString& u_bstrCustomer, const QString& u_bstrName) = 0;

 protected:
  // Protected and not virtual: deleting through an ICalibrator pointer does not compile, so
  // holders give up their reference with Release and the object ends its own life.
  ~ICalibrator() = default;
};

// Names the class to create, and differs from the interface id above, which is used to query an
// existing object.
constexpr CLSID CLSID_Calibrator = GUID::parse("{650B0964-BE4D-4D49-85DD-36252B63C205}");
