#pragma once
// IScreenInfo answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Mirrors framework/interfaces/screen_info.h.
#include "framework/interfaces/screen_info.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

class ScreenInfoStub : public IScreenInfo {
 public:
  using com_interfaces = veyra::Interfaces<IScreenInfo>;
  HRESULT SetName(unsigned short s, const QString& u_strName) override { return E_NOTIMPL; }
  HRESULT GetName(unsigned short s, QString* u_pstrName) override { return E_NOTIMPL; }
  HRESULT SetProductionNameAndDevice(unsigned short s, _ETypeOfOutputDevice u_eOutputDevice,
                                     const QString& u_strCustomer, const QString& u_strName) override {
    return E_NOTIMPL;
  }
  HRESULT SetPPDataFromCalibrator(unsigned short s, const QString& u_strCustomer, const QString& u_strName) override {
    return E_NOTIMPL;
  }
  HRESULT GetProductionName(unsigned short s, QString* u_pstrCustomer, QString* u_pstrName) override {
    return E_NOTIMPL;
  }
  HRESULT GetPPStatus(unsigned short s, _EPPStatus* u_pePPStatus) override { return E_NOTIMPL; }
  HRESULT SetPPStatus(unsigned short s, _EPPStatus u_ePPStatus) override { return E_NOTIMPL; }
  HRESULT GetNrOfShades(unsigned short u_usScreen, unsigned short* u_pusShades) override { return E_NOTIMPL; }
  HRESULT SetNrOfShades(unsigned short s, unsigned short u_usNrOfShades) override { return E_NOTIMPL; }
  HRESULT SelectForPrinting(unsigned short s, char u_boSelect) override { return E_NOTIMPL; }
  HRESULT IsSelectedForPrinting(unsigned short s, char* u_pboSelect) override { return E_NOTIMPL; }
  HRESULT Protect(unsigned short s, int u_inShadeNr, char u_boProtect) override { return E_NOTIMPL; }
  HRESULT IsProtected(unsigned short s, int u_inShadeNr, char* u_pboProtect) override { return E_NOTIMPL; }
  HRESULT Mark(unsigned short s, int u_inShadeNr, char u_boMarkColor) override { return E_NOTIMPL; }
  HRESULT IsMarked(unsigned short s, int u_inShadeNr, char* u_pboMarkColor) override { return E_NOTIMPL; }
  HRESULT IsScreenMarked(unsigned short s, char* u_pboMarked) override { return E_NOTIMPL; }
  HRESULT SetProtect(unsigned short s, char u_boTransparency, int u_inSize, char* u_paboProtect) override {
    return E_NOTIMPL;
  }
  HRESULT SetMark(unsigned short s, char u_boTransparency, int u_inSize, char* u_paboMark, char u_boUpdate) override {
    return E_NOTIMPL;
  }
  HRESULT GetProtect(unsigned short s, char u_boTransparency, int* u_pinSize, char** u_ppboProtect) override {
    return E_NOTIMPL;
  }
  HRESULT GetMark(unsigned short s, char u_boTransparency, int* u_pinSize, char** u_ppboMark) override {
    return E_NOTIMPL;
  }
  HRESULT GetTypeOfDevice(unsigned short s, _ETypeOfOutputDevice* u_peOutputDevice) override { return E_NOTIMPL; }
  HRESULT SetTypeOfDevice(unsigned short s, _ETypeOfOutputDevice u_eOutputDevice) override { return E_NOTIMPL; }
  HRESULT SetPPApproved(unsigned short s, char u_boApprouved) override { return E_NOTIMPL; }
  HRESULT GetPPApproved(unsigned short s, char* u_pboApprouved) override { return E_NOTIMPL; }
  HRESULT SetScreen(unsigned short s, _EScreenType u_ScreenType, unsigned int u_uiMesh) override { return E_NOTIMPL; }
  HRESULT GetScreenType(unsigned short s, _EScreenType* u_pScreenType) override { return E_NOTIMPL; }
  HRESULT GetMesh(unsigned short s, unsigned int* u_puiMesh) override { return E_NOTIMPL; }
  HRESULT SetRasterParameter(unsigned short s, double u_dbAngle, double u_dbSize, _ERasterMode u_eMode,
                             _ERasterCorr u_eCorrMode, double u_dbLevel) override {
    return E_NOTIMPL;
  }
  HRESULT GetRasterAngle(unsigned short s, double* u_pdbRasterAngle) override { return E_NOTIMPL; }
  HRESULT GetRasterSize(unsigned short s, double* u_pdbRasterSize) override { return E_NOTIMPL; }
  HRESULT GetRasterCorrection(unsigned short s, _ERasterCorr* u_peRasterCorr) override { return E_NOTIMPL; }
  HRESULT GetRasterLevel(unsigned short s, double* u_pdbRasterLevel) override { return E_NOTIMPL; }
  HRESULT GetRasterMode(unsigned short s, _ERasterMode* u_peRasterMode) override { return E_NOTIMPL; }
  HRESULT GetRasterGraph(unsigned short s, int* u_pinSize, unsigned short** u_ppusRasterGraph) override {
    return E_NOTIMPL;
  }
  HRESULT SetRasterGraph(unsigned short s, int u_inSize, unsigned short* u_pusRasterGraph) override {
    return E_NOTIMPL;
  }
  HRESULT SetRasterGraphMode(unsigned short s, _ERasterGraphMode u_eRasterGraphMode) override { return E_NOTIMPL; }
  HRESULT GetRasterGraphMode(unsigned short s, _ERasterGraphMode* u_peRasterGraphMode) override { return E_NOTIMPL; }
  HRESULT SetSplinePointsForRaster(unsigned short s, unsigned short u_usNrOfPoints,
                                   unsigned short* u_pusSplinePoints) override {
    return E_NOTIMPL;
  }
  HRESULT GetSplinePointsForRaster(unsigned short s, unsigned short* u_pusNrOfPoints,
                                   unsigned short** u_ppusSplinePoints) override {
    return E_NOTIMPL;
  }
  HRESULT SetDefaultRasterGraph(unsigned short s, int u_inSize) override { return E_NOTIMPL; }
  HRESULT SetMeshlow(unsigned short s, double u_dbMeshlow) override { return E_NOTIMPL; }
  HRESULT GetMeshlow(unsigned short s, double* u_pdbMeshlow) override { return E_NOTIMPL; }
  HRESULT SetOutputCAMMeshlow(unsigned short s, double u_dbMeshlow) override { return E_NOTIMPL; }
  HRESULT GetOutputCAMMeshlow(unsigned short s, double* u_pdbMeshlow) override { return E_NOTIMPL; }
  HRESULT SetOutputDefault(unsigned short s) override { return E_NOTIMPL; }
  HRESULT SetOutputable(unsigned short s, char u_boOutputable) override { return E_NOTIMPL; }
  HRESULT GetOutputable(unsigned short s, unsigned short* u_pboOutputable) override { return E_NOTIMPL; }
  HRESULT GetOutputRepeatsInCircumference(unsigned short s, unsigned int* u_puiRepeatsInCircum) override {
    return E_NOTIMPL;
  }
  HRESULT GetOutputCircumference(unsigned short s, double* u_pdbCircumference) override { return E_NOTIMPL; }
  HRESULT GetOutputRepeatWidth(unsigned short s, double* u_pdbRepeatWidth) override { return E_NOTIMPL; }
  HRESULT GetOutputRepeatHeight(unsigned short s, double* u_pdbRepeatHeight) override { return E_NOTIMPL; }
  HRESULT GetOutputDrop(unsigned short s, double* u_pdbDrop) override { return E_NOTIMPL; }
  HRESULT GetOutputDropKind(unsigned short s, int* u_peDropKind) override { return E_NOTIMPL; }
  HRESULT GetOutputHRes(unsigned short s, double* u_pdbHRes) override { return E_NOTIMPL; }
  HRESULT GetOutputVRes(unsigned short s, double* u_pdbVRes) override { return E_NOTIMPL; }
  HRESULT GetOutputWidth(unsigned short s, double* u_pdbWidth) override { return E_NOTIMPL; }
  HRESULT GetOutputHeight(unsigned short s, double* u_pdbHeight) override { return E_NOTIMPL; }
  HRESULT GetOutputStart(unsigned short s, double* u_pdbStart) override { return E_NOTIMPL; }
  HRESULT GetOutputSpeed(unsigned short s, double* u_pdbSpeed) override { return E_NOTIMPL; }
  HRESULT GetOutputFocus(unsigned short s, double* u_pdbFocus) override { return E_NOTIMPL; }
  HRESULT GetOutputMode(unsigned short s, _EOutputMode* u_peOutputMode) override { return E_NOTIMPL; }
  HRESULT GetOutputPower(unsigned short s, double* u_pdbPower) override { return E_NOTIMPL; }
  HRESULT GetOutputPulsLength(unsigned short s, double* u_pdbPulsLength) override { return E_NOTIMPL; }
  HRESULT GetOutputTime(unsigned short s, unsigned int* u_puiTime) override { return E_NOTIMPL; }
  HRESULT SetOutputRepeatsInCircumference(unsigned short s, unsigned int u_uiRepeatsInCircum) override {
    return E_NOTIMPL;
  }
  HRESULT SetOutputCircumference(unsigned short s, double u_dbCircumference) override { return E_NOTIMPL; }
  HRESULT SetOutputRepeatWidth(unsigned short s, double u_dbRepeatWidth) override { return E_NOTIMPL; }
  HRESULT SetOutputRepeatHeight(unsigned short s, double u_dbRepeatHeight) override { return E_NOTIMPL; }
  HRESULT SetOutputDrop(unsigned short s, double u_dbDrop) override { return E_NOTIMPL; }
  HRESULT SetOutputDropKind(unsigned short s, int u_eDropKind) override { return E_NOTIMPL; }
  HRESULT SetOutputHRes(unsigned short s, double u_dbHRes) override { return E_NOTIMPL; }
  HRESULT SetOutputVRes(unsigned short s, double u_dbVRes) override { return E_NOTIMPL; }
  HRESULT SetOutputWidth(unsigned short s, double u_dbWidth) override { return E_NOTIMPL; }
  HRESULT SetOutputHeight(unsigned short s, double u_dbHeight) override { return E_NOTIMPL; }
  HRESULT SetOutputStart(unsigned short s, double u_dbStart) override { return E_NOTIMPL; }
  HRESULT SetOutputSpeed(unsigned short s, double u_dbSpeed) override { return E_NOTIMPL; }
  HRESULT SetOutputStartPositionX(unsigned short s, double u_dbStartPosX) override { return E_NOTIMPL; }
  HRESULT GetOutputStartPositionX(unsigned short s, double* u_pdbStartPosX) override { return E_NOTIMPL; }
  HRESULT SetOutputStartPositionY(unsigned short s, double u_dbStartPosY) override { return E_NOTIMPL; }
  HRESULT GetOutputStartPositionY(unsigned short s, double* u_pdbStartPosY) override { return E_NOTIMPL; }
  HRESULT SetOutputFocus(unsigned short s, double u_dbFocus) override { return E_NOTIMPL; }
  HRESULT SetOutputPower(unsigned short s, double u_dbPower) override { return E_NOTIMPL; }
  HRESULT SetOutputPulsLength(unsigned short s, double u_dbPulsLength) override { return E_NOTIMPL; }
  HRESULT SetOutputMode(unsigned short s, _EOutputMode u_OutputMode) override { return E_NOTIMPL; }
  HRESULT SetOutputTime(unsigned short s, unsigned int u_uiTime) override { return E_NOTIMPL; }
  HRESULT SetOffsetToNext(unsigned short s, std::uint64_t u_ui64OffsetToNextScreenInfo) override { return E_NOTIMPL; }
  HRESULT GetOffsetToNext(unsigned short s, std::uint64_t* u_pui64OffsetToNextScreenInfo) override { return E_NOTIMPL; }
  HRESULT SetBaseColor(unsigned short s, IBaseColor* u_pIBaseColor) override { return E_NOTIMPL; }
  HRESULT SetShowProtect(unsigned short s, char u_boShowProtect) override { return E_NOTIMPL; }
  HRESULT SetShowMark(unsigned short s, char u_boShowMark, char u_boUpdate) override { return E_NOTIMPL; }
  HRESULT GetShowProtect(unsigned short s, char* u_pboShowProtect) override { return E_NOTIMPL; }
  HRESULT GetShowMark(unsigned short s, char* u_pboShowMark) override { return E_NOTIMPL; }
  HRESULT IsBackground(unsigned short s, char* u_pboBackground) override { return E_NOTIMPL; }
  HRESULT GetImageModelPosition(unsigned short s, unsigned short u_usPackageNr, short* u_pshModelNr) override {
    return E_NOTIMPL;
  }
  HRESULT SetImageModelPosition(unsigned short s, unsigned short u_usPackageNr, unsigned short u_usModelNr) override {
    return E_NOTIMPL;
  }
  HRESULT AddScreenToPackage(unsigned short s, unsigned short u_usPackageNr, unsigned short u_usModelNr) override {
    return E_NOTIMPL;
  }
  HRESULT RemoveScreenFromPackage(unsigned short s, unsigned short u_usPackageNr) override { return E_NOTIMPL; }
  HRESULT ReplacePackageNr(unsigned short s, unsigned short u_usOldPackageNr,
                           unsigned short u_usNewPackageNr) override {
    return E_NOTIMPL;
  }
  HRESULT GetXYZColor(unsigned short s, float* u_pflX, float* u_pflY, float* u_pflZ) override { return E_NOTIMPL; }
  HRESULT GetEndless(unsigned short s, IOutputParam** u_ppIEndlessOutputParam) override { return E_NOTIMPL; }
  HRESULT GetNoneEndless(unsigned short s, IOutputParam** u_ppINoneEndlessOutputParam) override { return E_NOTIMPL; }
  HRESULT GetHalftoneValue(unsigned short s, unsigned short u_usShade, unsigned short* u_pusValue) override {
    return E_NOTIMPL;
  }
  HRESULT GetInvolvedPackages(unsigned short u_usScreen, unsigned short* u_pusCount,
                              unsigned short** u_ppusPackages) override {
    return E_NOTIMPL;
  }
  HRESULT GetCMYKProperty(unsigned short s, _ECMYKProperty* u_peCMYKPropety) override { return E_NOTIMPL; }
  HRESULT SetCMYKProperty(unsigned short s, _ECMYKProperty u_eCMYKPropety, char u_boSendEvent,
                          char u_boCopyOnlyFeature) override {
    return E_NOTIMPL;
  }
  HRESULT GetScreenIdentification(unsigned short s, GUID* u_pScreenIdentication) override { return E_NOTIMPL; }
  HRESULT GetNrOfScreensForOverlay(unsigned short o, unsigned short* u_pusNrOfScreensForOverlay) override {
    return E_NOTIMPL;
  }
  HRESULT GetNrOfPixelValues(unsigned short o, unsigned short* u_pusNrOfPixelValues) override { return E_NOTIMPL; }
  HRESULT GetScreens(unsigned short o, unsigned short* u_pusNrOfScreensForOverlay,
                     unsigned short** u_ppusScreens) override {
    return E_NOTIMPL;
  }
  HRESULT GetPixelValues(unsigned short o, unsigned short* u_pusNrOfPixelValues,
                         unsigned short** u_ppusPixelValues) override {
    return E_NOTIMPL;
  }
  HRESULT GetDensities(unsigned short o, unsigned short* u_pusNrOfPixelValues,
                       unsigned short** u_ppusDensities) override {
    return E_NOTIMPL;
  }
  HRESULT GetIndices(unsigned short o, unsigned short* u_pusNrOfPixelValues, unsigned short** u_ppusIndices) override {
    return E_NOTIMPL;
  }
  HRESULT GetSimulationStatus(unsigned short s, char* u_pboSimulationStatus) override { return E_NOTIMPL; }
  HRESULT SetSimulationStatus(unsigned short s, char u_boSimulationStatus) override { return E_NOTIMPL; }
  HRESULT GetSimulationName(unsigned short s, QString* u_pstrSimCustomer, QString* u_pstrSimName) override {
    return E_NOTIMPL;
  }
  HRESULT SetSimulationName(unsigned short s, const QString& u_strSimCustomer, const QString& u_strSimName) override {
    return E_NOTIMPL;
  }
  HRESULT GetRasterSimulationParameter(unsigned short s, char* u_pboRasterSimStatus, double* u_pdbRasterAngle,
                                       double* u_pdbRasterSize, _ERasterMode* u_peRasterMode, double* u_pdblevel,
                                       int* u_pinStructurRandomLow, int* u_pinRandomHigh) override {
    return E_NOTIMPL;
  }
  HRESULT SetRasterSimulationParameter(unsigned short s, char u_boRasterSimStatus, double u_dbRasterAngle,
                                       double u_dbRasterSize, _ERasterMode u_eRasterMode, double u_dbLevel,
                                       int u_inStructurRandomLow, int u_inRandomHigh) override {
    return E_NOTIMPL;
  }
  HRESULT GetSimRasterGraphMode(unsigned short s, _ERasterGraphMode* u_peRasterGraphMode) override { return E_NOTIMPL; }
  HRESULT SetSimRasterGraphMode(unsigned short s, _ERasterGraphMode u_eRasterGraphMode) override { return E_NOTIMPL; }
  HRESULT GetSimRasterGraph(unsigned short s, int* u_pinSize, unsigned short** u_ppusRasterGraph) override {
    return E_NOTIMPL;
  }
  HRESULT SetSimRasterGraph(unsigned short s, int u_inSize, unsigned short* u_pusRasterGraph) override {
    return E_NOTIMPL;
  }
  HRESULT GetSimSplinePointsForRaster(unsigned short s, unsigned short* u_pusNrOfPoints,
                                      unsigned short** u_ppusSplinePoints) override {
    return E_NOTIMPL;
  }
  HRESULT SetSimSplinePointsForRaster(unsigned short s, unsigned short u_usNrOfPoints,
                                      unsigned short* u_pusSplinePoints) override {
    return E_NOTIMPL;
  }
  HRESULT GetContourSimulationParameter(unsigned short s, char* u_pboContourStatus,
                                        double* u_pdbContourWidening) override {
    return E_NOTIMPL;
  }
  HRESULT SetContourSimulationParameter(unsigned short s, char u_boContourStatus, double u_dbContourWidening) override {
    return E_NOTIMPL;
  }
  HRESULT SetExtendedRasterParameter(unsigned short s, float u_flRasterFormFactor,
                                     const QString& u_bstrRasterDotFileName) override {
    return E_NOTIMPL;
  }
  HRESULT GetExtendedRasterParameter(unsigned short s, float* u_pflRasterFormFactor,
                                     QString* u_pbstrRasterDotFileName) override {
    return E_NOTIMPL;
  }
  HRESULT SetDotSize(unsigned short s, float u_flMinDotSize, float u_flMaxDotSize) override { return E_NOTIMPL; }
  HRESULT GetDotSize(unsigned short s, float* u_pflMinDotSize, float* u_pflMaxDotSize) override { return E_NOTIMPL; }
  HRESULT SetOutputMediumType(unsigned short s, const QString& u_bstrMedium, double u_dbThickness) override {
    return E_NOTIMPL;
  }
  HRESULT GetOutputMediumType(unsigned short s, QString* u_pbstrMedium, double* u_pdbThickness) override {
    return E_NOTIMPL;
  }
  HRESULT SetOutputEngravingMode(unsigned short s, _EEngravingMode u_eEngravingMode) override { return E_NOTIMPL; }
  HRESULT GetOutputEngravingMode(unsigned short s, _EEngravingMode* u_peEngravingMode) override { return E_NOTIMPL; }
  HRESULT SetOutputPrintMedium(unsigned short s, _EPrintMedium u_ePrintMedium) override { return E_NOTIMPL; }
  HRESULT GetOutputPrintMedium(unsigned short s, _EPrintMedium* u_pePrintMedium) override { return E_NOTIMPL; }
  HRESULT SetOutputFlexoParameter(unsigned short s, float u_flFlexoDepth, float u_flFlexoFirstStep,
                                  float u_flFlexoPlateau, float u_flFlexoAngle, float u_flDistortionHorz,
                                  float u_flDistortionVert) override {
    return E_NOTIMPL;
  }
  HRESULT GetOutputFlexoParameter(unsigned short s, float* u_pflFlexoDepth, float* u_pflFlexoFirstStep,
                                  float* u_pflFlexoPlateau, float* u_pflFlexoAngle, float* u_pflDistortionHorz,
                                  float* u_pflDistortionVert) override {
    return E_NOTIMPL;
  }
  HRESULT CheckCalibration(unsigned short s, std::uint64_t* u_puiValidityFlags) override { return E_NOTIMPL; }
  HRESULT SetProductionPreProcessing(unsigned short s, _EProductionPreProcessing u_eProductionPreProcessing) override {
    return E_NOTIMPL;
  }
  HRESULT GetProductionPreProcessing(unsigned short s,
                                     _EProductionPreProcessing* u_peProductionPreProcessing) override {
    return E_NOTIMPL;
  }
  HRESULT SetOutputEngravingDepth(unsigned short s, float u_flEngravingDepth) override { return E_NOTIMPL; }
  HRESULT GetOutputEngravingDepth(unsigned short s, float* u_pflEngravingDepth) override { return E_NOTIMPL; }
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
