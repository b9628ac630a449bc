/*
 * Declares two abstract interfaces through which callers reach the screens of a design, without
 * seeing the class behind them. A caller typically starts at the list: it counts screens or looks
 * one up by name, by model and package, or by four-colour property, and then hands the number it
 * got to the per-screen calls. Results travel through out-pointers while the HRESULT carries
 * success or failure, so an out-value is meaningful only after the HRESULT has been checked.
 * Lookups answer in a signed short but the per-screen calls take an unsigned short, so a negative
 * answer has to be caught in between.
 */
#pragma once
// The screens of a design: IScreenInfoHeader keeps the list, IScreenInfo reads and changes
// one screen addressed by its number (the overlay methods address an overlay instead).
// Both are answered by the screen information header of the design.
#include <QString>
#include <cstdint>

#include "framework/interfaces/screen_info_types.h"
#include "platform/guid.h"
#include "platform/unknown.h"

// Forward declarations are enough here because these types appear only as pointers; code that
// calls a method on one of them needs the header that defines it.
struct IBaseColor;
struct IOutputParam;
struct IPattern;
struct IColorInfo;
struct IFinalDestroy;

// One object serves all screens: nothing is selected beforehand, and the first argument of each
// method says which screen or overlay is meant. The methods are pure virtual and their order fixes
// the vtable, so inserting, moving or changing one requires rebuilding the implementer and all
// callers together.
struct IScreenInfo : IUnknown {
  // The id is what QueryInterface matches, so it has to stay unique to this interface and must not
  // be copied to another one.
  VEYRA_INTERFACE(IScreenInfo, IUnknown, "{13304481-AED7-11D3-AB89-00902788CDDD}")
  virtual HRESULT SetName(unsigned short s, const QString& u_strName) = 0;
  // Fills a QString of the caller's, so there is no buffer to free, unlike the array getters
  // further down.
  virtual HRESULT GetName(unsigned short s, QString* u_pstrName) = 0;
  // Customer and name form one key and travel together. The device is set in the same call but
  // read back separately: GetProductionName returns the two strings, GetTypeOfDevice the device.
  virtual HRESULT SetProductionNameAndDevice(unsigned short s, _ETypeOfOutputDevice u_eOutputDevice,
                                             const QString& u_strCustomer, const QString& u_strName) = 0;
  virtual HRESULT SetPPDataFromCalibrator(unsigned short s, const QString& u_strCustomer, const QString& u_strName) = 0;
  virtual HRESULT GetProductionName(unsigned short s, QString* u_pstrCustomer, QString* u_pstrName) = 0;
  virtual HRESULT GetPPStatus(unsigned short s, _EPPStatus* u_pePPStatus) = 0;
  virtual HRESULT SetPPStatus(unsigned short s, _EPPStatus u_ePPStatus) = 0;
  // 2, 256 or 4096.
  virtual HRESULT GetNrOfShades(unsigned short u_usScreen, unsigned short* u_pusShades) = 0;
  // The count bounds the shade numbers used by Protect, Mark and GetHalftoneValue, so loops over
  // shades should ask GetNrOfShades instead of assuming 256.
  virtual HRESULT SetNrOfShades(unsigned short s, unsigned short u_usNrOfShades) = 0;
  virtual HRESULT SelectForPrinting(unsigned short s, char u_boSelect) = 0;
  virtual HRESULT IsSelectedForPrinting(unsigned short s, char* u_pboSelect) = 0;
  // Addresses a single shade; SetProtect and GetProtect exchange the flags of many shades as one
  // array with a char per entry.
  virtual HRESULT Protect(unsigned short s, int u_inShadeNr, char u_boProtect) = 0;
  virtual HRESULT IsProtected(unsigned short s, int u_inShadeNr, char* u_pboProtect) = 0;
  virtual HRESULT Mark(unsigned short s, int u_inShadeNr, char u_boMarkColor) = 0;
  virtual HRESULT IsMarked(unsigned short s, int u_inShadeNr, char* u_pboMarkColor) = 0;
  // Takes no shade number: the answer concerns the screen as a whole, where IsMarked answers for
  // one shade.
  virtual HRESULT IsScreenMarked(unsigned short s, char* u_pboMarked) = 0;
  virtual HRESULT SetProtect(unsigned short s, char u_boTransparency, int u_inSize, char* u_paboProtect) = 0;
  // Unlike SetProtect this takes an update flag as its last argument; SetShowMark differs from
  // SetShowProtect in the same way.
  virtual HRESULT SetMark(unsigned short s, char u_boTransparency, int u_inSize, char* u_paboMark, char u_boUpdate) = 0;
  // The arrays come from CoTaskMemAlloc; an empty one is null.
  virtual HRESULT GetProtect(unsigned short s, char u_boTransparency, int* u_pinSize, char** u_ppboProtect) = 0;
  // Release the array with CoTaskMemFree, not delete or free. The null that stands for an empty
  // array may be passed to CoTaskMemFree as well, so the cleanup needs no special case.
  virtual HRESULT GetMark(unsigned short s, char u_boTransparency, int* u_pinSize, char** u_ppboMark) = 0;
  virtual HRESULT GetTypeOfDevice(unsigned short s, _ETypeOfOutputDevice* u_peOutputDevice) = 0;
  virtual HRESULT SetTypeOfDevice(unsigned short s, _ETypeOfOutputDevice u_eOutputDevice) = 0;
  virtual HRESULT SetPPApproved(unsigned short s, char u_boApprouved) = 0;
  virtual HRESULT GetPPApproved(unsigned short s, char* u_pboApprouved) = 0;
  // Type and mesh are set in one call but read by two, GetScreenType and GetMesh. To change one of
  // them, read the other first and pass it back.
  virtual HRESULT SetScreen(unsigned short s, _EScreenType u_ScreenType, unsigned int u_uiMesh) = 0;
  virtual HRESULT GetScreenType(unsigned short s, _EScreenType* u_pScreenType) = 0;
  virtual HRESULT GetMesh(unsigned short s, unsigned int* u_puiMesh) = 0;
  // Sets five values at once, and each has a getter of its own below. To change only the angle,
  // read size, mode, correction and level first and hand them back unchanged, or they are
  // overwritten with whatever is passed.
  virtual HRESULT SetRasterParameter(unsigned short s, double u_dbAngle, double u_dbSize, _ERasterMode u_eMode,
                                     _ERasterCorr u_eCorrMode, double u_dbLevel) = 0;
  virtual HRESULT GetRasterAngle(unsigned short s, double* u_pdbRasterAngle) = 0;
  virtual HRESULT GetRasterSize(unsigned short s, double* u_pdbRasterSize) = 0;
  virtual HRESULT GetRasterCorrection(unsigned short s, _ERasterCorr* u_peRasterCorr) = 0;
  virtual HRESULT GetRasterLevel(unsigned short s, double* u_pdbRasterLevel) = 0;
  virtual HRESULT GetRasterMode(unsigned short s, _ERasterMode* u_peRasterMode) = 0;
  // The length comes back as an int, while the spline point methods count in an unsigned short and
  // so cannot express more than 65535.
  virtual HRESULT GetRasterGraph(unsigned short s, int* u_pinSize, unsigned short** u_ppusRasterGraph) = 0;
  virtual HRESULT SetRasterGraph(unsigned short s, int u_inSize, unsigned short* u_pusRasterGraph) = 0;
  virtual HRESULT SetRasterGraphMode(unsigned short s, _ERasterGraphMode u_eRasterGraphMode) = 0;
  virtual HRESULT GetRasterGraphMode(unsigned short s, _ERasterGraphMode* u_peRasterGraphMode) = 0;
  virtual HRESULT SetSplinePointsForRaster(unsigned short s, unsigned short u_usNrOfPoints,
                                           unsigned short* u_pusSplinePoints) = 0;
  virtual HRESULT GetSplinePointsForRaster(unsigned short s, unsigned short* u_pusNrOfPoints,
                                           unsigned short** u_ppusSplinePoints) = 0;
  // Takes a size but no values: the implementation supplies the contents of the graph, whereas
  // SetRasterGraph takes them from the caller.
  virtual HRESULT SetDefaultRasterGraph(unsigned short s, int u_inSize) = 0;
  virtual HRESULT SetMeshlow(unsigned short s, double u_dbMeshlow) = 0;
  virtual HRESULT GetMeshlow(unsigned short s, double* u_pdbMeshlow) = 0;
  // A value of its own beside the one of SetMeshlow. Both are plain doubles with the same
  // signature, so calling the wrong one compiles without a warning.
  virtual HRESULT SetOutputCAMMeshlow(unsigned short s, double u_dbMeshlow) = 0;
  virtual HRESULT GetOutputCAMMeshlow(unsigned short s, double* u_pdbMeshlow) = 0;
  virtual HRESULT SetOutputDefault(unsigned short s) = 0;
  virtual HRESULT SetOutputable(unsigned short s, char u_boOutputable) = 0;
  // The answer is an unsigned short although SetOutputable takes a char; the caller's variable has
  // to be two bytes wide.
  virtual HRESULT GetOutputable(unsigned short s, unsigned short* u_pboOutputable) = 0;
  // The output settings from here on are read and written one value per call. A caller that needs
  // a matching set has to make all the calls before anything changes the screen.
  virtual HRESULT GetOutputRepeatsInCircumference(unsigned short s, unsigned int* u_puiRepeatsInCircum) = 0;
  virtual HRESULT GetOutputCircumference(unsigned short s, double* u_pdbCircumference) = 0;
  virtual HRESULT GetOutputRepeatWidth(unsigned short s, double* u_pdbRepeatWidth) = 0;
  virtual HRESULT GetOutputRepeatHeight(unsigned short s, double* u_pdbRepeatHeight) = 0;
  virtual HRESULT GetOutputDrop(unsigned short s, double* u_pdbDrop) = 0;
  // Drop kinds: 0 none, 1 side, 2 head.
  virtual HRESULT GetOutputDropKind(unsigned short s, int* u_peDropKind) = 0;
  virtual HRESULT GetOutputHRes(unsigned short s, double* u_pdbHRes) = 0;
  virtual HRESULT GetOutputVRes(unsigned short s, double* u_pdbVRes) = 0;
  virtual HRESULT GetOutputWidth(unsigned short s, double* u_pdbWidth) = 0;
  virtual HRESULT GetOutputHeight(unsigned short s, double* u_pdbHeight) = 0;
  virtual HRESULT GetOutputStart(unsigned short s, double* u_pdbStart) = 0;
  virtual HRESULT GetOutputSpeed(unsigned short s, double* u_pdbSpeed) = 0;
  virtual HRESULT GetOutputFocus(unsigned short s, double* u_pdbFocus) = 0;
  virtual HRESULT GetOutputMode(unsigned short s, _EOutputMode* u_peOutputMode) = 0;
  virtual HRESULT GetOutputPower(unsigned short s, double* u_pdbPower) = 0;
  virtual HRESULT GetOutputPulsLength(unsigned short s, double* u_pdbPulsLength) = 0;
  virtual HRESULT GetOutputTime(unsigned short s, unsigned int* u_puiTime) = 0;
  virtual HRESULT SetOutputRepeatsInCircumference(unsigned short s, unsigned int u_uiRepeatsInCircum) = 0;
  virtual HRESULT SetOutputCircumference(unsigned short s, double u_dbCircumference) = 0;
  virtual HRESULT SetOutputRepeatWidth(unsigned short s, double u_dbRepeatWidth) = 0;
  virtual HRESULT SetOutputRepeatHeight(unsigned short s, double u_dbRepeatHeight) = 0;
  virtual HRESULT SetOutputDrop(unsigned short s, double u_dbDrop) = 0;
  // Uses the codes given at GetOutputDropKind. The parameter is a plain int, so the compiler
  // accepts other numbers too and the caller has to keep to 0, 1 and 2.
  virtual HRESULT SetOutputDropKind(unsigned short s, int u_eDropKind) = 0;
  virtual HRESULT SetOutputHRes(unsigned short s, double u_dbHRes) = 0;
  virtual HRESULT SetOutputVRes(unsigned short s, double u_dbVRes) = 0;
  virtual HRESULT SetOutputWidth(unsigned short s, double u_dbWidth) = 0;
  virtual HRESULT SetOutputHeight(unsigned short s, double u_dbHeight) = 0;
  virtual HRESULT SetOutputStart(unsigned short s, double u_dbStart) = 0;
  virtual HRESULT SetOutputSpeed(unsigned short s, double u_dbSpeed) = 0;
  // The X and Y start positions are two further values beside the single one of SetOutputStart;
  // setting one does not stand in for the other.
  virtual HRESULT SetOutputStartPositionX(unsigned short s, double u_dbStartPosX) = 0;
  virtual HRESULT GetOutputStartPositionX(unsigned short s, double* u_pdbStartPosX) = 0;
  virtual HRESULT SetOutputStartPositionY(unsigned short s, double u_dbStartPosY) = 0;
  virtual HRESULT GetOutputStartPositionY(unsigned short s, double* u_pdbStartPosY) = 0;
  virtual HRESULT SetOutputFocus(unsigned short s, double u_dbFocus) = 0;
  virtual HRESULT SetOutputPower(unsigned short s, double u_dbPower) = 0;
  virtual HRESULT SetOutputPulsLength(unsigned short s, double u_dbPulsLength) = 0;
  virtual HRESULT SetOutputMode(unsigned short s, _EOutputMode u_OutputMode) = 0;
  virtual HRESULT SetOutputTime(unsigned short s, unsigned int u_uiTime) = 0;
  // Works together with the header's GetOffsetToFirstScreenInfo, which gives the offset of the
  // first record, while this one belongs to a single screen and leads to the next. Keep the values
  // in 64 bits: an unsigned int would cut off offsets from 4 GiB up.
  virtual HRESULT SetOffsetToNext(unsigned short s, std::uint64_t u_ui64OffsetToNextScreenInfo) = 0;
  virtual HRESULT GetOffsetToNext(unsigned short s, std::uint64_t* u_pui64OffsetToNextScreenInfo) = 0;
  // Takes the colour as an object, but the interface has no matching getter for that object;
  // GetXYZColor reads the colour as three floats.
  virtual HRESULT SetBaseColor(unsigned short s, IBaseColor* u_pIBaseColor) = 0;
  virtual HRESULT SetShowProtect(unsigned short s, char u_boShowProtect) = 0;
  virtual HRESULT SetShowMark(unsigned short s, char u_boShowMark, char u_boUpdate) = 0;
  virtual HRESULT GetShowProtect(unsigned short s, char* u_pboShowProtect) = 0;
  virtual HRESULT GetShowMark(unsigned short s, char* u_pboShowMark) = 0;
  virtual HRESULT IsBackground(unsigned short s, char* u_pboBackground) = 0;
  // The answer is signed while SetImageModelPosition takes an unsigned short, so only 0 to 32767
  // reads back as it was set: 40000 would come back as -25536 in a 16-bit short.
  virtual HRESULT GetImageModelPosition(unsigned short s, unsigned short u_usPackageNr, short* u_pshModelNr) = 0;
  virtual HRESULT SetImageModelPosition(unsigned short s, unsigned short u_usPackageNr, unsigned short u_usModelNr) = 0;
  // Membership is kept per package: a screen can belong to several packages, and has one model
  // number in each. That is why RemoveScreenFromPackage needs only the package, and why
  // GetImageModelPosition asks for it.
  virtual HRESULT AddScreenToPackage(unsigned short s, unsigned short u_usPackageNr, unsigned short u_usModelNr) = 0;
  virtual HRESULT RemoveScreenFromPackage(unsigned short s, unsigned short u_usPackageNr) = 0;
  // Addressed to one screen, so renumbering a package means a call for each screen that belongs to
  // it; GetScreensFromSecondaryPackage lists those of a package other than 0.
  virtual HRESULT ReplacePackageNr(unsigned short s, unsigned short u_usOldPackageNr,
                                   unsigned short u_usNewPackageNr) = 0;
  // Floats, as in IColorItem::SetXYZ; IScreenColorItem::SetColor takes doubles, so values going
  // from there to here are narrowed.
  virtual HRESULT GetXYZColor(unsigned short s, float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetEndless(unsigned short s, IOutputParam** u_ppIEndlessOutputParam) = 0;
  virtual HRESULT GetNoneEndless(unsigned short s, IOutputParam** u_ppINoneEndlessOutputParam) = 0;
  virtual HRESULT GetHalftoneValue(unsigned short s, unsigned short u_usShade, unsigned short* u_pusValue) = 0;
  // The packages the screen belongs to; the array comes from CoTaskMemAlloc.
  virtual HRESULT GetInvolvedPackages(unsigned short u_usScreen, unsigned short* u_pusCount,
                                      unsigned short** u_ppusPackages) = 0;
  virtual HRESULT GetCMYKProperty(unsigned short s, _ECMYKProperty* u_peCMYKPropety) = 0;
  // Has the same signature as IScreenInfoCMYK::SetCMYKProperty, so in a class derived from both
  // interfaces one override serves both. Change the two declarations together, or that override
  // stops matching one of them.
  virtual HRESULT SetCMYKProperty(unsigned short s, _ECMYKProperty u_eCMYKPropety, char u_boSendEvent,
                                  char u_boCopyOnlyFeature) = 0;
  virtual HRESULT GetScreenIdentification(unsigned short s, GUID* u_pScreenIdentication) = 0;
  // From here to GetIndices the first argument is an overlay number, to be taken from the range
  // GetNrOfOverlays reports. It has the same type as a screen number, so the compiler cannot
  // notice a mix-up.
  virtual HRESULT GetNrOfScreensForOverlay(unsigned short o, unsigned short* u_pusNrOfScreensForOverlay) = 0;
  virtual HRESULT GetNrOfPixelValues(unsigned short o, unsigned short* u_pusNrOfPixelValues) = 0;
  virtual HRESULT GetScreens(unsigned short o, unsigned short* u_pusNrOfScreensForOverlay,
                             unsigned short** u_ppusScreens) = 0;
  virtual HRESULT GetPixelValues(unsigned short o, unsigned short* u_pusNrOfPixelValues,
                                 unsigned short** u_ppusPixelValues) = 0;
  // Densities, like indices, are counted in pixel values, the same unit GetPixelValues uses, so
  // entries of the three arrays are matched by position. Compare the returned counts before
  // walking them together.
  virtual HRESULT GetDensities(unsigned short o, unsigned short* u_pusNrOfPixelValues,
                               unsigned short** u_ppusDensities) = 0;
  virtual HRESULT GetIndices(unsigned short o, unsigned short* u_pusNrOfPixelValues,
                             unsigned short** u_ppusIndices) = 0;
  // The simulation settings that follow are separate from the output ones. Several mirror them
  // exactly, GetSimRasterGraph and GetRasterGraph for example, so only the name shows which set a
  // call touches.
  virtual HRESULT GetSimulationStatus(unsigned short s, char* u_pboSimulationStatus) = 0;
  virtual HRESULT SetSimulationStatus(unsigned short s, char u_boSimulationStatus) = 0;
  virtual HRESULT GetSimulationName(unsigned short s, QString* u_pstrSimCustomer, QString* u_pstrSimName) = 0;
  virtual HRESULT SetSimulationName(unsigned short s, const QString& u_strSimCustomer, const QString& u_strSimName) = 0;
  virtual HRESULT GetRasterSimulationParameter(unsigned short s, char* u_pboRasterSimStatus, double* u_pdbRasterAngle,
                                               double* u_pdbRasterSize, _ERasterMode* u_peRasterMode,
                                               double* u_pdblevel, int* u_pinStructurRandomLow,
                                               int* u_pinRandomHigh) = 0;
  // Replaces all seven values, so read them with GetRasterSimulationParameter before changing one.
  // The order is not that of SetRasterParameter: there a correction mode stands between mode and
  // level, here the level follows the mode directly.
  virtual HRESULT SetRasterSimulationParameter(unsigned short s, char u_boRasterSimStatus, double u_dbRasterAngle,
                                               double u_dbRasterSize, _ERasterMode u_eRasterMode, double u_dbLevel,
                                               int u_inStructurRandomLow, int u_inRandomHigh) = 0;
  virtual HRESULT GetSimRasterGraphMode(unsigned short s, _ERasterGraphMode* u_peRasterGraphMode) = 0;
  virtual HRESULT SetSimRasterGraphMode(unsigned short s, _ERasterGraphMode u_eRasterGraphMode) = 0;
  virtual HRESULT GetSimRasterGraph(unsigned short s, int* u_pinSize, unsigned short** u_ppusRasterGraph) = 0;
  virtual HRESULT SetSimRasterGraph(unsigned short s, int u_inSize, unsigned short* u_pusRasterGraph) = 0;
  virtual HRESULT GetSimSplinePointsForRaster(unsigned short s, unsigned short* u_pusNrOfPoints,
                                              unsigned short** u_ppusSplinePoints) = 0;
  virtual HRESULT SetSimSplinePointsForRaster(unsigned short s, unsigned short u_usNrOfPoints,
                                              unsigned short* u_pusSplinePoints) = 0;
  virtual HRESULT GetContourSimulationParameter(unsigned short s, char* u_pboContourStatus,
                                                double* u_pdbContourWidening) = 0;
  virtual HRESULT SetContourSimulationParameter(unsigned short s, char u_boContourStatus,
                                                double u_dbContourWidening) = 0;
  virtual HRESULT SetExtendedRasterParameter(unsigned short s, float u_flRasterFormFactor,
                                             const QString& u_bstrRasterDotFileName) = 0;
  virtual HRESULT GetExtendedRasterParameter(unsigned short s, float* u_pflRasterFormFactor,
                                             QString* u_pbstrRasterDotFileName) = 0;
  // Minimum first, then maximum. Both are floats, so swapped arguments compile unnoticed.
  virtual HRESULT SetDotSize(unsigned short s, float u_flMinDotSize, float u_flMaxDotSize) = 0;
  virtual HRESULT GetDotSize(unsigned short s, float* u_pflMinDotSize, float* u_pflMaxDotSize) = 0;
  // The medium is free text with a thickness; SetOutputPrintMedium below sets a different,
  // enumerated value.
  virtual HRESULT SetOutputMediumType(unsigned short s, const QString& u_bstrMedium, double u_dbThickness) = 0;
  virtual HRESULT GetOutputMediumType(unsigned short s, QString* u_pbstrMedium, double* u_pdbThickness) = 0;
  virtual HRESULT SetOutputEngravingMode(unsigned short s, _EEngravingMode u_eEngravingMode) = 0;
  virtual HRESULT GetOutputEngravingMode(unsigned short s, _EEngravingMode* u_peEngravingMode) = 0;
  virtual HRESULT SetOutputPrintMedium(unsigned short s, _EPrintMedium u_ePrintMedium) = 0;
  virtual HRESULT GetOutputPrintMedium(unsigned short s, _EPrintMedium* u_pePrintMedium) = 0;
  // Six floats told apart by position alone; the getter returns them in the same order. Check each
  // argument against this list when editing a call.
  virtual HRESULT SetOutputFlexoParameter(unsigned short s, float u_flFlexoDepth, float u_flFlexoFirstStep,
                                          float u_flFlexoPlateau, float u_flFlexoAngle, float u_flDistortionHorz,
                                          float u_flDistortionVert) = 0;
  virtual HRESULT GetOutputFlexoParameter(unsigned short s, float* u_pflFlexoDepth, float* u_pflFlexoFirstStep,
                                          float* u_pflFlexoPlateau, float* u_pflFlexoAngle, float* u_pflDistortionHorz,
                                          float* u_pflDistortionVert) = 0;
  // The findings are in the 64-bit flags, not in the HRESULT, so a successful call still requires
  // looking at them. Keep them in a 64-bit variable, as an int would lose the upper half.
  virtual HRESULT CheckCalibration(unsigned short s, std::uint64_t* u_puiValidityFlags) = 0;
  virtual HRESULT SetProductionPreProcessing(unsigned short s,
                                             _EProductionPreProcessing u_eProductionPreProcessing) = 0;
  virtual HRESULT GetProductionPreProcessing(unsigned short s,
                                             _EProductionPreProcessing* u_peProductionPreProcessing) = 0;
  virtual HRESULT SetOutputEngravingDepth(unsigned short s, float u_flEngravingDepth) = 0;
  virtual HRESULT GetOutputEngravingDepth(unsigned short s, float* u_pflEngravingDepth) = 0;
};

// Covers what concerns the list as a whole: counts, adding and removing, copying, lookups and the
// printer driver. The settings of a single screen are reached by asking the same object for
// IScreenInfo through QueryInterface.
struct IScreenInfoHeader : IUnknown {
  VEYRA_INTERFACE(IScreenInfoHeader, IUnknown, "{2A9DF771-AED7-11D3-AB89-00902788CDDD}")
  virtual HRESULT GetNrOfScreens(unsigned short u_usPackage, unsigned short* u_pusCount) = 0;
  // The screens of a package other than 0; the array comes from CoTaskMemAlloc.
  virtual HRESULT GetScreensFromSecondaryPackage(unsigned short u_usPackage, unsigned short* u_pusCount,
                                                 unsigned short** u_ppusScreens) = 0;
  virtual HRESULT SetNrOfScreens(unsigned short u_usCount) = 0;
  virtual HRESULT GetNrOfOverlays(unsigned short* u_pusCount) = 0;
  virtual HRESULT GetOffsetToFirstScreenInfo(std::uint64_t* u_pui64Offset) = 0;
  virtual HRESULT SetOffsetToFirstScreenInfo(std::uint64_t u_ui64Offset) = 0;
  // No out-parameter gives the number of the new screen; a caller that needs it has to look it up
  // afterwards, for example with GetScreenNrFromPosition.
  virtual HRESULT AddScreen(int u_eHalftoneMode, unsigned short u_usModelNr) = 0;
  // Screens are addressed by number, and a removal may change which screen a number means. Look
  // numbers up again after this call instead of reusing stored ones.
  virtual HRESULT RemoveScreen(unsigned short u_usScreen) = 0;
  // Writes into a header that already exists, while Clone makes a new one and takes the design and
  // colour information it is to belong to.
  virtual HRESULT CopyTo(IScreenInfoHeader* u_pDestination) = 0;
  virtual HRESULT Clone(IScreenInfoHeader** u_ppNew, IPattern* u_pPattern, IColorInfo* u_pColorInfo) = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  // The number comes back signed, but IScreenInfo takes it unsigned: a -1 passed straight on would
  // arrive as 65535. Test for a negative value first.
  virtual HRESULT GetScreenNr(const QString& u_strName, short* u_pshScreen) = 0;
  // The reverse of IScreenInfo::GetImageModelPosition. Here the model comes before the package,
  // while the IScreenInfo methods take the package first; both are unsigned short, so swapped
  // arguments compile.
  virtual HRESULT GetScreenNrFromPosition(unsigned short u_usModelNr, unsigned short u_usPackage,
                                          short* u_pshScreen) = 0;
  virtual HRESULT IsAnythingProtected(char* u_pboProtected) = 0;
  // The array comes from CoTaskMemAlloc; the caller destroys its entries and frees it.
  virtual HRESULT GetWrongPPs(char* u_pboCalibratorPresent, unsigned short* u_pusCount, _WrongPP** u_ppWrongPPs) = 0;
  virtual HRESULT GetPrinterDriverName(QString* u_pstrName, double* u_pdbResolution, int* u_pinSpotSizeFactor) = 0;
  // Besides the HRESULT there is a separate answer about the screens in u_pboAllScreensOK; a
  // caller has to read both.
  virtual HRESULT SetPrinterDriverName(const QString& u_strName, double u_dbResolution, int u_inSpotSizeFactor,
                                       char* u_pboAllScreensOK) = 0;
  // The same lookup as in IScreenInfoHeaderCMYK, where -1 means that no screen has the property.
  virtual HRESULT GetScreenNrForCMYKProperty(_ECMYKProperty u_eProperty, short* u_pshScreen) = 0;
  // The [4] in a parameter is only a pointer to the compiler, so the caller must really provide
  // four entries in both arrays. Entry i of one belongs to entry i of the other, and only the
  // first *u_puiCount are to be read. The two-argument overload below leaves out the properties
  // and counts in an unsigned short.
  virtual HRESULT GetAllCMYKProperties(unsigned short u_ausScreens[4], _ECMYKProperty u_aeProperties[4],
                                       unsigned int* u_puiCount) = 0;
  virtual HRESULT GetNrOfCMYKs(unsigned short* u_pusCount) = 0;
  // Takes no screen number, unlike GetScreenIdentification, which reads the GUID of one screen.
  // Identifications read before this call should be fetched again.
  virtual HRESULT ChangeScreenIdentification() = 0;
  virtual HRESULT IsErrStringConversion(char* u_pboError) = 0;
  // The four-colour screens: their number (at most 4) and their screen numbers.
  virtual HRESULT GetAllCMYKProperties(unsigned short* u_pusCount, unsigned short u_usScreens[4]) = 0;
};

// The screen information header component.
constexpr CLSID CLSID_ScreenInfoHeader = GUID::parse("{C44486CB-AECE-11D3-AB89-00902788CDDD}");
