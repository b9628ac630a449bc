/*
 * Declares one COM object that holds a design's screen list and also serves as the interface to
 * each screen in it. Screen methods take the screen number as their first argument; onScreen()
 * turns that number into a record owned by screens_ and runs the work inside the COM error guard.
 * The object is constructed empty and receives its design and colour information through Create(),
 * so that call comes before work that depends on either. Calibration data and the output device
 * come from replaceable service functions, not from the object itself. On saving, the header's
 * body goes first and the screen records follow it, linked by 64-bit offsets.
 */
#pragma once
// The screen information header: the screens of one design (screen 0 is the background),
// the simulation printer all screens share, and the overlays of older files. It answers
// IScreenInfoHeader for the list and IScreenInfo for each screen.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "document/designdata/screens/production_calibration.h"
#include "document/designdata/screens/screen_info_record.h"
#include "document/designdata/screens/screen_overlay.h"
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_tint_curve.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"

// A forward declaration is enough because the type appears here only as a pointer in a callback
// signature. Code that uses the colour's members needs the full definition.
struct IColorwayColor;

namespace veyra::designdata {

// Incomplete on purpose at this point: a function returning std::vector<PackageView> may be
// declared with it, but the type must be complete where that function is defined or called.
struct PackageView;

// Where the screens find the calibration database and the output device in use: the
// services the application publishes at start-up (the calibrator and the module manager),
// unless a test replaces them. Either answers nothing while its service is not published.
struct ScreenServices {
  // Held as a std::function so that it can be swapped at run time. A replacement must be callable:
  // invoking an empty std::function throws std::bad_function_call. To simulate an absent
  // calibrator, install a function that returns a null pointer, not an empty function.
  std::function<std::shared_ptr<CalibrationSource>()> calibrations = publishedCalibrations;
  // An empty optional is the normal answer while no device is known, so test it before reading the
  // value. Calling value() on an empty optional throws, and dereferencing one is undefined.
  std::function<std::optional<OutputDeviceInfo>()> outputDevice = selectedOutputDevice;
};
// Returns a reference to the shared set, so an assignment through it changes what later lookups
// see for the whole process. A test that replaces a function has to put the former one back, or
// the replacement carries over into the next test.
ScreenServices& screenServices();
// What the installed services answer now.
std::shared_ptr<CalibrationSource> screenCalibrations();
// Asks again at each call instead of handing out a stored answer, so two calls in one operation
// can differ if the device changes between them. Take the result once and keep it when several
// steps must agree.
std::optional<OutputDeviceInfo> screenOutputDevice();

// One object plays both roles: IScreenInfo is not a separate object per screen, so a screen is
// addressed by interface pointer plus number. A number is a position in the list rather than a
// lasting identity; do not keep one across a change of the list. Several bases take the class
// itself as template argument, which lets them reach its members without virtual calls.
class CScreenInfoHeader : public ComObject<CScreenInfoHeader, IScreenInfoHeader, CQVErrorImpl,
                                           CObserverImpl<CScreenInfoHeader>, IVeyraCreate, IScreenInfo,
                                           IScreenInfoPackages, IScreenTintCurve, CTagObjectFrame<CScreenInfoHeader>> {
 public:
  // The identity of the tag this class stores. These are compile-time constants, so UpdateMainID()
  // cannot alter them; whatever it changes lives in the object.
  static constexpr short kMainID = 17084;
  static constexpr short kSubID = 0;
  static constexpr short kVersion = 102;
  // The limit on the list is lower than the 66 slots of screens_ and in300_. Test a new screen
  // against this constant, not against the array size, which would let two more through.
  static constexpr int kMaxScreens = 64;
  // Upper bound for the spot size factor that accompanies the printer driver name and resolution.
  // The starting value of spotSizeFactor_, 1, lies below it.
  static constexpr int kMaxSpotSizeFactor = 7;

  // Takes no arguments, so pattern_ and colorInfo_ start as null pointers. Until Create() has
  // supplied them, forEachColorway() has nothing to visit and calls its function zero times.
  CScreenInfoHeader();
  ~CScreenInfoHeader() override;

  // IVeyraCreate: the design and the colour information, two interface pointers.
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // --- IScreenInfoHeader ---
  HRESULT GetNrOfScreens(unsigned short u_usPackage, unsigned short* u_pusCount) override;
  // The array comes back through the second level of pointer and carries no length of its own; the
  // count is the only bound for reading it.
  HRESULT GetScreensFromSecondaryPackage(unsigned short u_usPackage, unsigned short* u_pusCount,
                                         unsigned short** u_ppusScreens) override;
  HRESULT SetNrOfScreens(unsigned short u_usCount) override;
  HRESULT GetNrOfOverlays(unsigned short* u_pusCount) override;
  HRESULT GetOffsetToFirstScreenInfo(std::uint64_t* u_pui64Offset) override;
  HRESULT SetOffsetToFirstScreenInfo(std::uint64_t u_ui64Offset) override;
  HRESULT AddScreen(int u_eHalftoneMode, unsigned short u_usModelNr) override;
  HRESULT RemoveScreen(unsigned short u_usScreen) override;
  // The destination is known only by its interface, so copying has to go through public interface
  // methods and cannot touch the private fields of the target. A new per-screen value is therefore
  // copied only when an interface method carries it.
  HRESULT CopyTo(IScreenInfoHeader* u_pDestination) override;
  // The design and colour information are passed in because a copy belongs to its own design;
  // reusing this object's pointers would tie the new header to the old one. By COM rules the
  // caller receives a reference in u_ppNew and has to release it.
  HRESULT Clone(IScreenInfoHeader** u_ppNew, IPattern* u_pPattern, IColorInfo* u_pColorInfo) override;
  HRESULT Destroy() override;
  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  HRESULT GetScreenNr(const QString& u_strName, short* u_pshScreen) override;
  HRESULT GetScreenNrFromPosition(unsigned short u_usModelNr, unsigned short u_usPackage, short* u_pshScreen) override;
  HRESULT IsAnythingProtected(char* u_pboProtected) override;
  // Read the calibrator flag before the count. Without a calibrator there is nothing to compare
  // with, so a count of zero then says nothing about whether the production calibrations are
  // right.
  HRESULT GetWrongPPs(char* u_pboCalibratorPresent, unsigned short* u_pusCount, _WrongPP** u_ppWrongPPs) override;
  HRESULT GetPrinterDriverName(QString* u_pstrName, double* u_pdbResolution, int* u_pinSpotSizeFactor) override;
  // Name, resolution and factor form one setting for the whole header and travel together. A
  // caller that wants to change just the factor first reads the other two with
  // GetPrinterDriverName() and passes them back.
  HRESULT SetPrinterDriverName(const QString& u_strName, double u_dbResolution, int u_inSpotSizeFactor,
                               char* u_pboAllScreensOK) override;
  HRESULT GetScreenNrForCMYKProperty(_ECMYKProperty u_eProperty, short* u_pshScreen) override;
  // An array parameter written with [4] is really a pointer, so the compiler does not check the
  // size. The caller must provide room for four entries in both arrays, and the count says how
  // many are meaningful. The overload below has two parameters instead of three, which is how a
  // call is told apart.
  HRESULT GetAllCMYKProperties(unsigned short u_ausScreens[4], _ECMYKProperty u_aeProperties[4],
                               unsigned int* u_puiCount) override;
  HRESULT GetAllCMYKProperties(unsigned short* u_pusCount, unsigned short u_usScreens[4]) override;
  HRESULT GetNrOfCMYKs(unsigned short* u_pusCount) override;
  HRESULT ChangeScreenIdentification() override;
  HRESULT IsErrStringConversion(char* u_pboError) override;

  // --- IScreenInfo ---
  HRESULT SetName(unsigned short s, const QString& u_strName) override;
  HRESULT GetName(unsigned short s, QString* u_pstrName) override;
  HRESULT SetProductionNameAndDevice(unsigned short s, _ETypeOfOutputDevice u_eOutputDevice,
                                     const QString& u_strCustomer, const QString& u_strName) override;
  HRESULT SetPPDataFromCalibrator(unsigned short s, const QString& u_strCustomer, const QString& u_strName) override;
  HRESULT GetProductionName(unsigned short s, QString* u_pstrCustomer, QString* u_pstrName) override;
  HRESULT GetPPStatus(unsigned short s, _EPPStatus* u_pePPStatus) override;
  HRESULT SetPPStatus(unsigned short s, _EPPStatus u_ePPStatus) override;
  HRESULT GetNrOfShades(unsigned short u_usScreen, unsigned short* u_pusShades) override;
  HRESULT SetNrOfShades(unsigned short s, unsigned short u_usNrOfShades) override;
  HRESULT SelectForPrinting(unsigned short s, char u_boSelect) override;
  HRESULT IsSelectedForPrinting(unsigned short s, char* u_pboSelect) override;
  HRESULT Protect(unsigned short s, int u_inShadeNr, char u_boProtect) override;
  HRESULT IsProtected(unsigned short s, int u_inShadeNr, char* u_pboProtect) override;
  HRESULT Mark(unsigned short s, int u_inShadeNr, char u_boMarkColor) override;
  HRESULT IsMarked(unsigned short s, int u_inShadeNr, char* u_pboMarkColor) override;
  HRESULT IsScreenMarked(unsigned short s, char* u_pboMarked) override;
  // Here the char pointer is an array of u_inSize flags, whereas in IsProtected() and similar
  // getters it is the address of a single flag. The size argument is the only thing that tells the
  // method how far it may read.
  HRESULT SetProtect(unsigned short s, char u_boTransparency, int u_inSize, char* u_paboProtect) override;
  HRESULT SetMark(unsigned short s, char u_boTransparency, int u_inSize, char* u_paboMark, char u_boUpdate) override;
  HRESULT GetProtect(unsigned short s, char u_boTransparency, int* u_pinSize, char** u_ppboProtect) override;
  HRESULT GetMark(unsigned short s, char u_boTransparency, int* u_pinSize, char** u_ppboMark) override;
  HRESULT GetTypeOfDevice(unsigned short s, _ETypeOfOutputDevice* u_peOutputDevice) override;
  HRESULT SetTypeOfDevice(unsigned short s, _ETypeOfOutputDevice u_eOutputDevice) override;
  HRESULT SetPPApproved(unsigned short s, char u_boApprouved) override;
  HRESULT GetPPApproved(unsigned short s, char* u_pboApprouved) override;
  HRESULT SetScreen(unsigned short s, _EScreenType u_ScreenType, unsigned int u_uiMesh) override;
  HRESULT GetScreenType(unsigned short s, _EScreenType* u_pScreenType) override;
  HRESULT GetMesh(unsigned short s, unsigned int* u_puiMesh) override;
  HRESULT SetRasterParameter(unsigned short s, double u_dbAngle, double u_dbSize, _ERasterMode u_eMode,
                             _ERasterCorr u_eCorrMode, double u_dbLevel) override;
  HRESULT GetRasterAngle(unsigned short s, double* u_pdbRasterAngle) override;
  HRESULT GetRasterSize(unsigned short s, double* u_pdbRasterSize) override;
  HRESULT GetRasterCorrection(unsigned short s, _ERasterCorr* u_peRasterCorr) override;
  HRESULT GetRasterLevel(unsigned short s, double* u_pdbRasterLevel) override;
  HRESULT GetRasterMode(unsigned short s, _ERasterMode* u_peRasterMode) override;
  HRESULT GetRasterGraph(unsigned short s, int* u_pinSize, unsigned short** u_ppusRasterGraph) override;
  HRESULT SetRasterGraph(unsigned short s, int u_inSize, unsigned short* u_pusRasterGraph) override;
  HRESULT SetRasterGraphMode(unsigned short s, _ERasterGraphMode u_eRasterGraphMode) override;
  HRESULT GetRasterGraphMode(unsigned short s, _ERasterGraphMode* u_peRasterGraphMode) override;
  HRESULT SetSplinePointsForRaster(unsigned short s, unsigned short u_usNrOfPoints,
                                   unsigned short* u_pusSplinePoints) override;
  HRESULT GetSplinePointsForRaster(unsigned short s, unsigned short* u_pusNrOfPoints,
                                   unsigned short** u_ppusSplinePoints) override;
  HRESULT SetDefaultRasterGraph(unsigned short s, int u_inSize) override;
  HRESULT SetMeshlow(unsigned short s, double u_dbMeshlow) override;
  HRESULT GetMeshlow(unsigned short s, double* u_pdbMeshlow) override;
  HRESULT SetOutputCAMMeshlow(unsigned short s, double u_dbMeshlow) override;
  HRESULT GetOutputCAMMeshlow(unsigned short s, double* u_pdbMeshlow) override;
  HRESULT SetOutputDefault(unsigned short s) override;
  HRESULT SetOutputable(unsigned short s, char u_boOutputable) override;
  // The flag is returned as an unsigned short although SetOutputable() takes a char. The variable
  // passed in must be two bytes wide, otherwise the write would run over its neighbour.
  HRESULT GetOutputable(unsigned short s, unsigned short* u_pboOutputable) override;
  HRESULT GetOutputRepeatsInCircumference(unsigned short s, unsigned int* u_puiRepeatsInCircum) override;
  HRESULT GetOutputCircumference(unsigned short s, double* u_pdbCircumference) override;
  HRESULT GetOutputRepeatWidth(unsigned short s, double* u_pdbRepeatWidth) override;
  HRESULT GetOutputRepeatHeight(unsigned short s, double* u_pdbRepeatHeight) override;
  HRESULT GetOutputDrop(unsigned short s, double* u_pdbDrop) override;
  HRESULT GetOutputDropKind(unsigned short s, int* u_peDropKind) override;
  HRESULT GetOutputHRes(unsigned short s, double* u_pdbHRes) override;
  HRESULT GetOutputVRes(unsigned short s, double* u_pdbVRes) override;
  HRESULT GetOutputWidth(unsigned short s, double* u_pdbWidth) override;
  HRESULT GetOutputHeight(unsigned short s, double* u_pdbHeight) override;
  HRESULT GetOutputStart(unsigned short s, double* u_pdbStart) override;
  HRESULT GetOutputSpeed(unsigned short s, double* u_pdbSpeed) override;
  HRESULT GetOutputFocus(unsigned short s, double* u_pdbFocus) override;
  HRESULT GetOutputMode(unsigned short s, _EOutputMode* u_peOutputMode) override;
  HRESULT GetOutputPower(unsigned short s, double* u_pdbPower) override;
  HRESULT GetOutputPulsLength(unsigned short s, double* u_pdbPulsLength) override;
  HRESULT GetOutputTime(unsigned short s, unsigned int* u_puiTime) override;
  HRESULT SetOutputRepeatsInCircumference(unsigned short s, unsigned int u_uiRepeatsInCircum) override;
  HRESULT SetOutputCircumference(unsigned short s, double u_dbCircumference) override;
  HRESULT SetOutputRepeatWidth(unsigned short s, double u_dbRepeatWidth) override;
  HRESULT SetOutputRepeatHeight(unsigned short s, double u_dbRepeatHeight) override;
  HRESULT SetOutputDrop(unsigned short s, double u_dbDrop) override;
  HRESULT SetOutputDropKind(unsigned short s, int u_eDropKind) override;
  HRESULT SetOutputHRes(unsigned short s, double u_dbHRes) override;
  HRESULT SetOutputVRes(unsigned short s, double u_dbVRes) override;
  HRESULT SetOutputWidth(unsigned short s, double u_dbWidth) override;
  HRESULT SetOutputHeight(unsigned short s, double u_dbHeight) override;
  HRESULT SetOutputStart(unsigned short s, double u_dbStart) override;
  HRESULT SetOutputSpeed(unsigned short s, double u_dbSpeed) override;
  HRESULT SetOutputStartPositionX(unsigned short s, double u_dbStartPosX) override;
  HRESULT GetOutputStartPositionX(unsigned short s, double* u_pdbStartPosX) override;
  HRESULT SetOutputStartPositionY(unsigned short s, double u_dbStartPosY) override;
  HRESULT GetOutputStartPositionY(unsigned short s, double* u_pdbStartPosY) override;
  HRESULT SetOutputFocus(unsigned short s, double u_dbFocus) override;
  HRESULT SetOutputPower(unsigned short s, double u_dbPower) override;
  HRESULT SetOutputPulsLength(unsigned short s, double u_dbPulsLength) override;
  HRESULT SetOutputMode(unsigned short s, _EOutputMode u_OutputMode) override;
  HRESULT SetOutputTime(unsigned short s, unsigned int u_uiTime) override;
  // The offset chain starts at the header's offset to the first screen and continues from each
  // record to the next. When the size of a record changes, the offsets behind it move too, so they
  // have to be set again before writing.
  HRESULT SetOffsetToNext(unsigned short s, std::uint64_t u_ui64OffsetToNextScreenInfo) override;
  HRESULT GetOffsetToNext(unsigned short s, std::uint64_t* u_pui64OffsetToNextScreenInfo) override;
  HRESULT SetBaseColor(unsigned short s, IBaseColor* u_pIBaseColor) override;
  HRESULT SetShowProtect(unsigned short s, char u_boShowProtect) override;
  HRESULT SetShowMark(unsigned short s, char u_boShowMark, char u_boUpdate) override;
  HRESULT GetShowProtect(unsigned short s, char* u_pboShowProtect) override;
  HRESULT GetShowMark(unsigned short s, char* u_pboShowMark) override;
  HRESULT IsBackground(unsigned short s, char* u_pboBackground) override;
  HRESULT GetImageModelPosition(unsigned short s, unsigned short u_usPackageNr, short* u_pshModelNr) override;
  HRESULT SetImageModelPosition(unsigned short s, unsigned short u_usPackageNr, unsigned short u_usModelNr) override;
  HRESULT AddScreenToPackage(unsigned short s, unsigned short u_usPackageNr, unsigned short u_usModelNr) override;
  // Also IScreenInfoPackages: the container header renumbers the screens' packages when one goes.
  HRESULT RemoveScreenFromPackage(unsigned short s, unsigned short u_usPackageNr) override;
  // When numbers are closed up after a removal, work upwards. If package 2 goes, replace 3 by 2
  // and then 4 by 3. Doing 4 by 3 first would leave a screen that is in both packages with two
  // entries numbered 3, and the next step could not tell them apart.
  HRESULT ReplacePackageNr(unsigned short s, unsigned short u_usOldPackageNr, unsigned short u_usNewPackageNr) override;

  // --- IScreenTintCurve ---
  HRESULT SetTintCurve(unsigned short s, unsigned short u_usSamples, const float* u_pflXYZ) override;
  // Unlike the array getters that hand back a pointer, this one writes into a buffer the caller
  // owns. The capacity is what limits the write, and u_pusSamples reports the count of samples.
  HRESULT GetTintCurve(unsigned short s, unsigned short u_usCapacity, float* u_pflXYZ,
                       unsigned short* u_pusSamples) override;
  HRESULT GetXYZColor(unsigned short s, float* u_pflX, float* u_pflY, float* u_pflZ) override;
  // Both this and GetNoneEndless() hand out an interface pointer; by COM rules the caller holds a
  // reference and has to release it after use.
  HRESULT GetEndless(unsigned short s, IOutputParam** u_ppIEndlessOutputParam) override;
  HRESULT GetNoneEndless(unsigned short s, IOutputParam** u_ppINoneEndlessOutputParam) override;
  HRESULT GetHalftoneValue(unsigned short s, unsigned short u_usShade, unsigned short* u_pusValue) override;
  HRESULT GetInvolvedPackages(unsigned short u_usScreen, unsigned short* u_pusCount,
                              unsigned short** u_ppusPackages) override;
  HRESULT GetCMYKProperty(unsigned short s, _ECMYKProperty* u_peCMYKPropety) override;
  HRESULT SetCMYKProperty(unsigned short s, _ECMYKProperty u_eCMYKPropety, char u_boSendEvent,
                          char u_boCopyOnlyFeature) override;
  HRESULT GetScreenIdentification(unsigned short s, GUID* u_pScreenIdentication) override;
  // From here to GetIndices() the first argument is an overlay number, not a screen number. It
  // counts through overlays_, so a valid screen number may be out of range here and the other way
  // round.
  HRESULT GetNrOfScreensForOverlay(unsigned short o, unsigned short* u_pusNrOfScreensForOverlay) override;
  HRESULT GetNrOfPixelValues(unsigned short o, unsigned short* u_pusNrOfPixelValues) override;
  HRESULT GetScreens(unsigned short o, unsigned short* u_pusNrOfScreensForOverlay,
                     unsigned short** u_ppusScreens) override;
  HRESULT GetPixelValues(unsigned short o, unsigned short* u_pusNrOfPixelValues,
                         unsigned short** u_ppusPixelValues) override;
  HRESULT GetDensities(unsigned short o, unsigned short* u_pusNrOfPixelValues,
                       unsigned short** u_ppusDensities) override;
  HRESULT GetIndices(unsigned short o, unsigned short* u_pusNrOfPixelValues, unsigned short** u_ppusIndices) override;
  HRESULT GetSimulationStatus(unsigned short s, char* u_pboSimulationStatus) override;
  HRESULT SetSimulationStatus(unsigned short s, char u_boSimulationStatus) override;
  HRESULT GetSimulationName(unsigned short s, QString* u_pstrSimCustomer, QString* u_pstrSimName) override;
  HRESULT SetSimulationName(unsigned short s, const QString& u_strSimCustomer, const QString& u_strSimName) override;
  HRESULT GetRasterSimulationParameter(unsigned short s, char* u_pboRasterSimStatus, double* u_pdbRasterAngle,
                                       double* u_pdbRasterSize, _ERasterMode* u_peRasterMode, double* u_pdblevel,
                                       int* u_pinStructurRandomLow, int* u_pinRandomHigh) override;
  // Replaces the whole group in one call. To change a single value, read the group with
  // GetRasterSimulationParameter() first and pass the remaining values back unchanged.
  HRESULT SetRasterSimulationParameter(unsigned short s, char u_boRasterSimStatus, double u_dbRasterAngle,
                                       double u_dbRasterSize, _ERasterMode u_eRasterMode, double u_dbLevel,
                                       int u_inStructurRandomLow, int u_inRandomHigh) override;
  // The six Sim methods for graph mode, graph and spline points have the same shape as the raster
  // methods above without Sim. A call to the wrong one compiles without complaint, so check the
  // name when copying code between the two groups.
  HRESULT GetSimRasterGraphMode(unsigned short s, _ERasterGraphMode* u_peRasterGraphMode) override;
  HRESULT SetSimRasterGraphMode(unsigned short s, _ERasterGraphMode u_eRasterGraphMode) override;
  HRESULT GetSimRasterGraph(unsigned short s, int* u_pinSize, unsigned short** u_ppusRasterGraph) override;
  HRESULT SetSimRasterGraph(unsigned short s, int u_inSize, unsigned short* u_pusRasterGraph) override;
  HRESULT GetSimSplinePointsForRaster(unsigned short s, unsigned short* u_pusNrOfPoints,
                                      unsigned short** u_ppusSplinePoints) override;
  HRESULT SetSimSplinePointsForRaster(unsigned short s, unsigned short u_usNrOfPoints,
                                      unsigned short* u_pusSplinePoints) override;
  HRESULT GetContourSimulationParameter(unsigned short s, char* u_pboContourStatus,
                                        double* u_pdbContourWidening) override;
  HRESULT SetContourSimulationParameter(unsigned short s, char u_boContourStatus, double u_dbContourWidening) override;
  HRESULT SetExtendedRasterParameter(unsigned short s, float u_flRasterFormFactor,
                                     const QString& u_bstrRasterDotFileName) override;
  HRESULT GetExtendedRasterParameter(unsigned short s, float* u_pflRasterFormFactor,
                                     QString* u_pbstrRasterDotFileName) override;
  HRESULT SetDotSize(unsigned short s, float u_flMinDotSize, float u_flMaxDotSize) override;
  HRESULT GetDotSize(unsigned short s, float* u_pflMinDotSize, float* u_pflMaxDotSize) override;
  HRESULT SetOutputMediumType(unsigned short s, const QString& u_bstrMedium, double u_dbThickness) override;
  HRESULT GetOutputMediumType(unsigned short s, QString* u_pbstrMedium, double* u_pdbThickness) override;
  HRESULT SetOutputEngravingMode(unsigned short s, _EEngravingMode u_eEngravingMode) override;
  HRESULT GetOutputEngravingMode(unsigned short s, _EEngravingMode* u_peEngravingMode) override;
  HRESULT SetOutputPrintMedium(unsigned short s, _EPrintMedium u_ePrintMedium) override;
  HRESULT GetOutputPrintMedium(unsigned short s, _EPrintMedium* u_pePrintMedium) override;
  // Six floats in a row: swapped arguments compile silently. Keep the order depth, first step,
  // plateau, angle, then horizontal and vertical distortion, as GetOutputFlexoParameter() has it.
  HRESULT SetOutputFlexoParameter(unsigned short s, float u_flFlexoDepth, float u_flFlexoFirstStep,
                                  float u_flFlexoPlateau, float u_flFlexoAngle, float u_flDistortionHorz,
                                  float u_flDistortionVert) override;
  HRESULT GetOutputFlexoParameter(unsigned short s, float* u_pflFlexoDepth, float* u_pflFlexoFirstStep,
                                  float* u_pflFlexoPlateau, float* u_pflFlexoAngle, float* u_pflDistortionHorz,
                                  float* u_pflDistortionVert) override;
  // The flags are 64 bits wide even though the u_pui prefix elsewhere goes with unsigned int. The
  // caller must pass the address of a std::uint64_t.
  HRESULT CheckCalibration(unsigned short s, std::uint64_t* u_puiValidityFlags) override;
  HRESULT SetProductionPreProcessing(unsigned short s, _EProductionPreProcessing u_eProductionPreProcessing) override;
  HRESULT GetProductionPreProcessing(unsigned short s, _EProductionPreProcessing* u_peProductionPreProcessing) override;
  HRESULT SetOutputEngravingDepth(unsigned short s, float u_flEngravingDepth) override;
  HRESULT GetOutputEngravingDepth(unsigned short s, float* u_pflEngravingDepth) override;

  // --- the tag ---
  void UpdateMainID(short use64BitLength) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override;
  std::uint64_t GetDeepSavedBytes() override;
  std::uint64_t GetDeepSavedBytes_3_00() override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;
  // The screens follow the body: the saves write them right behind.
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  // Forwards to the same save, so both entry points write the same data and a change to
  // SaveTagObj_COM() reaches both.
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave v) override { return SaveTagObj_COM(a, v); }

  // Gives a reference into a record owned by screens_, so it is valid only while that slot keeps
  // the record. Do not hold it across a removal.
  CScreenInfo& screen(unsigned short nr);
  // A count, not the highest number: since the numbering begins with 0 for the background, a count
  // of 5 means the numbers 0 to 4.
  unsigned short screenCount() const { return n_; }

 private:
  ScreenSetup setupForNewScreen() const;
  UnlistedScreen newRecord(unsigned short nr, unsigned short shades, int model);
  // anythingProtected_ covers the screens together, so one screen losing its protection is not
  // enough to clear it. If screens 2 and 4 are protected and 2 is released, the answer must stay
  // true because of 4; hence a refresh over the list instead of a simple assignment.
  void refreshProtection();
  void modified();
  void inform(_EObserverEvent e, unsigned short screen);
  void informShading(unsigned short screen, unsigned short shades);
  unsigned short nrOfPackages() const;
  // Calls f with every colorway of the design's colour information and whether it is the
  // current one; nothing without colour information.
  void forEachColorway(const std::function<void(IColorwayHeader*, IColorwayColor*, bool)>& f) const;
  // Moves the screen to sequence position `to` (clamped to the last) in every colorway.
  void moveInColorways(unsigned short screen, unsigned short to) const;
  // The screen's colour in every colorway becomes the standard colour of the property, as the
  // design's colour profile gives it; a design without a profile keeps its colours.
  void giveStandardColour(unsigned short screen, _ECMYKProperty property);
  std::uint64_t bodyBytes() const;
  // The count is an argument, so a save can write a number other than n_, for instance when a
  // format takes only part of the list. bodyBytes() has to stay in step with the fields written
  // here.
  void saveBody(CBinFileArchiver* a, unsigned short count);
  void saveScreens(CBinFileArchiver* a, _EVersionToSave v);
  // The announced count is an unsigned short and can be as large as 65535, while screens_ has 66
  // slots. It has to be bounded before it serves as an index.
  void loadScreens(CBinFileArchiver* a, std::uint64_t first, unsigned short announced);
  void loadOverlays(CBinFileArchiver* a, std::uint64_t first, unsigned short announced);
  ScreenOverlay& overlay(unsigned short nr);
  // The raw pointers are two interfaces for the destination: the header for list-wide matters, the
  // screen interface for the values of one screen. They are borrowed for the duration of the call.
  void copyScreen(unsigned short nr, IScreenInfoHeader* to, IScreenInfo* dst);
  std::vector<PackageView> packageViews(IPattern* design, unsigned short screen);
  // The method envelope around one screen; a number outside the list is error 3.
  template <class F>
  HRESULT onScreen(unsigned short nr, int line, F&& f);
  // A call of the current output parameter set: nothing happens without one.
  template <class F>
  HRESULT onSet(unsigned short nr, int line, F&& f);
  // A call of the current output parameter set: error 4260 without one.
  template <class F>
  HRESULT onRequiredSet(unsigned short nr, int line, F&& f);
  // A value of the current set, or the fallback without one.
  template <class T, class F>
  HRESULT getOr(unsigned short nr, int line, T* out, T fallback, F&& f);

  // An owning pointer: the design stays alive as long as this member holds it. If the design in
  // turn holds this header, neither is freed until one side lets go.
  ComPtr<IPattern> pattern_;
  ComPtr<IColorInfo> colorInfo_;
  unsigned short n_ = 0;
  bool anythingProtected_ = false;
  double simulationResolution_ = 0;
  int spotSizeFactor_ = 1;
  QString printerDriver_;
  std::uint64_t firstScreen_ = 0;
  // Only 32 bits wide, unlike firstScreen_, so it reaches offsets up to 4294967295. It widens
  // without loss when passed to loadOverlays().
  std::uint32_t firstOverlay_ = 0;
  unsigned short overlayCount_ = 0;
  // Owns the records. Because the slots hold pointers, records can move to other positions without
  // being copied, and their addresses stay the same. A slot without a record is null, so go
  // through screen() instead of indexing directly.
  std::array<std::unique_ptr<CScreenInfo>, 66> screens_;
  // Growing the vector moves the pointers but not the overlays, so a reference obtained from
  // overlay() survives later additions.
  std::vector<std::unique_ptr<ScreenOverlay>> overlays_;
  bool stringConversion_ = false;
  // Has the same length as screens_, so an index that fits one fits the other. The braces matter:
  // without them the flags would start with indeterminate values.
  std::array<bool, 66> in300_{};
  unsigned short count300_ = 0;
};

// The lookup runs inside the guard, so an error it raises for a bad number becomes the returned
// HRESULT instead of escaping through the COM boundary. Whatever f returns is discarded: a failure
// inside f must be raised, because returning an error code would have no effect. The line is a
// parameter because the many callers share this one body and each reports its own position.
template <class F>
HRESULT CScreenInfoHeader::onScreen(unsigned short nr, int line, F&& f) {
  return veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] { f(screen(nr)); });
}

}  // namespace veyra::designdata
