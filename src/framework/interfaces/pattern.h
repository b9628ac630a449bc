#pragma once
// The design document: the root of one design, owner of its data objects, its design file
// and its two companions. It answers IObserving too; events sent through it have the
// design as their source.
#include <QString>
#include <cstdint>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/overlay_calc.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/simulation.h"
#include "platform/guid.h"
#include "platform/unknown.h"

class CBinFileArchiver;
struct _XMLTagID;
struct IAutoCutTag;
struct IComments;
struct IFinalDestroy;
struct IImageModelContainer;
struct IImageModelContainerHeader;
struct IMaskInfo;
struct IMaskInfoHeader;
struct IOverview;
struct IPolygonTag;
struct IQuickMaskMgr;
struct IRenderingObj;
struct IRepeater;
struct IScreenInfo;
struct IScreenInfoHeader;
struct IVectorObjList;
struct IZizEmbeddedObjList;
struct IZizEmbeddedProfile;

enum _EReopenFileMode : int {
  ReopenFileMode_FileClosed = 0,
  ReopenFileMode_ReopenAllowed = 1,
  ReopenFileMode_ReopenDenied = 2,
};

enum _EEyeDropperMode : int {
  EyeDropperMode_None = 0,
  EyeDropperMode_ColorInfo = 1,
  EyeDropperMode_SingleColor = 2,
  EyeDropperMode_SingleAverageColor = 3,
  EyeDropperMode_LayerAverageColor = 4,
};

// One model under a picked position (40 bytes across the interface). usModelPos is
// 0xFFFF for the background entry and 0xFFFE for the blotch entry.
struct _structEyeDropper {
  unsigned short usPackageNr;
  unsigned short usModelPos;
  _EModelType eModelType;
  unsigned short usControlNr;
  unsigned int uiColor;
  char boState;
  char boSelected;
  double dbRasterSize;
  double dbRasterAngle;
};
static_assert(sizeof(_structEyeDropper) == 40);

// One model as the edit lists show it.
struct _EditProperties {
  _EModelType eModelType;
  unsigned short usControlNr;
  char boUIState;
  char boSelected;
  char boTemporary;
  char boVirtual;
};

enum _EQuickMaskDisplayMode : int {
  QuickMaskDisplayMode_Contour = 0,
  QuickMaskDisplayMode_Transparent = 1,
  QuickMaskDisplayMode_Opaque = 2,
};

enum _EBrushGroupMode : int {
  BrushGroupMode_Stroke = 0,
  BrushGroupMode_Group = 1,
  // How the vector tools apply the selected models: to the fill only, or to stroke and fill.
  BrushGroupMode_Fill = 2,
  BrushGroupMode_Both = 3,
};

struct IPattern : IUnknown {
  VEYRA_INTERFACE(IPattern, IUnknown, "{8C5F9E3C-E44E-4446-B440-A0B1A2F34A38}")
  // The design file, its temporary companion and its tag companion; owned by the design
  // document and valid while it lives.
  virtual HRESULT GetArchiver(CBinFileArchiver** u_ppArchiver) = 0;
  virtual HRESULT GetTmpArchiver(CBinFileArchiver** u_ppArchiver) = 0;
  virtual HRESULT GetTagArchiver(CBinFileArchiver** u_ppArchiver) = 0;
  virtual HRESULT GetRawData(IRawData** u_ppRawData) = 0;
  virtual HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** u_ppHeader) = 0;
  virtual HRESULT GetImageModelContainer(unsigned short u_usPackage, IImageModelContainer** u_ppContainer) = 0;
  virtual HRESULT GetNrOfPackages(unsigned short* u_pusCount) = 0;
  virtual HRESULT SetNrOfPackages(unsigned short u_usCount) = 0;
  virtual HRESULT GetCurrentPackage(unsigned short* u_pusPackage) = 0;
  virtual HRESULT SetCurrentPackage(unsigned short u_usPackage, char u_boSendEvent) = 0;
  virtual HRESULT SetModifiedFlag(char u_boModified) = 0;
  // The design document keeps the address of the header's save-bitmap flag and sets it
  // before a save that writes the pixel data.
  virtual HRESULT SetPointerOfBitmapFlag(long* u_plFlag) = 0;
  virtual HRESULT SetFullModelInMemory(char u_boFull) = 0;
  virtual HRESULT UpdateStructForOverlayCalc(char u_boSendEvent) = 0;
  virtual HRESULT IsValid(char* u_pboValid) = 0;
  // The design file's path.
  virtual HRESULT GetName(QString* u_pbstrName) = 0;
  // Creates an object of the class where the design's objects live, asking for IUnknown.
  virtual HRESULT CreateObjInPatternSTA(const CLSID& u_Clsid, IUnknown** u_ppObj) = 0;
  // The design's two vector object lists, with a reference added.
  virtual HRESULT GetVectorObjList(IVectorObjList** u_ppList) = 0;
  virtual HRESULT GetAnnotationObjList(IVectorObjList** u_ppList) = 0;

  // State of the document.
  virtual HRESULT GetCreationMode(_ECreationMode* u_peCreationMode) = 0;
  virtual HRESULT GetPatternAccess(_EPatternAccess* u_pePatternAccess) = 0;
  virtual HRESULT SetPatternAccess(_EPatternAccess u_ePatternAccess) = 0;
  virtual HRESULT SetValidImported() = 0;
  virtual HRESULT GetModifiedFlag(char* u_pboModified) = 0;
  virtual HRESULT SetReopenFileMode(_EReopenFileMode u_eMode) = 0;
  virtual HRESULT GetReopenFileMode(_EReopenFileMode* u_peMode) = 0;
  virtual HRESULT SetOverwriteFlag(char u_boOverwrite, const QString& u_bstrTmpDestName) = 0;
  virtual HRESULT GetOverwriteFlag(char* u_pboOverwrite, QString* u_pbstrTmpDestName) = 0;
  virtual HRESULT SetShapeFlag(char u_boShape) = 0;
  virtual HRESULT SetPrintTiffFlag(char u_boPrintTiff) = 0;
  virtual HRESULT GetPointerOfBitmapFlag(long** u_pplFlag) = 0;
  virtual HRESULT SetWriteDirectlyIntoFile(char u_boDirectly) = 0;
  virtual HRESULT ForceDefaultProjectID(char u_boForce) = 0;
  virtual HRESULT IsErrStringConversion(char* u_pboError) = 0;
  virtual HRESULT IsModelFullInMemory(char* u_pboFull) = 0;

  // Files and names.
  virtual HRESULT IsArchiverOpen(char* u_pboOpen) = 0;
  virtual HRESULT SetName(const QString& u_bstrName) = 0;
  virtual HRESULT GetTmpFileName(QString* u_pbstrName) = 0;
  virtual HRESULT GetTagFileName(QString* u_pbstrName) = 0;
  virtual HRESULT GetImportName(QString* u_pbstrName) = 0;
  virtual HRESULT SetImportName(const QString& u_bstrName) = 0;
  virtual HRESULT GetTitle(QString* u_pbstrTitle) = 0;
  virtual HRESULT GetFileLength(std::uint64_t* u_pui64Length) = 0;
  virtual HRESULT GetTmpArchiverLength(std::uint64_t* u_pui64Length) = 0;
  virtual HRESULT GetTagArchiverLength(std::uint64_t* u_pui64Length) = 0;

  // New, open, save and close.
  virtual HRESULT NewFile(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, _EDropKind u_eDropKind,
                          double u_dbResX, double u_dbResY, unsigned int u_uiColor, _EHalftoneMode u_eHalftoneMode,
                          _ECompressMode u_eCompressMode, char u_boVirtual) = 0;
  virtual HRESULT CreateFile() = 0;
  virtual HRESULT OpenFile(_EPatternAccess u_ePatternAccess) = 0;
  virtual HRESULT OpenFileWithoutBitmap(_EPatternAccess u_ePatternAccess) = 0;
  virtual HRESULT OpenFileWithVariableModelSize(_EPatternAccess u_ePatternAccess, _ELoadModelMode u_eLoadModelMode) = 0;
  virtual HRESULT OpenFileForPrintToTiff(_EPatternAccess u_ePatternAccess) = 0;
  virtual HRESULT FastOpenFile() = 0;
  virtual HRESULT SaveVariableTags() = 0;
  // Writes the whole design into the named file (its own file when empty); the file is
  // replaced only once the new one is complete.
  virtual HRESULT SaveFile(const QString& u_bstrFileName) = 0;
  virtual HRESULT SaveFileAs(const QString& u_bstrFileName) = 0;
  virtual HRESULT QuickSave() = 0;
  virtual HRESULT SaveFileInfo() = 0;
  virtual HRESULT SaveAndCloseExportFile() = 0;
  virtual HRESULT CloseFile(char u_boSave) = 0;
  virtual HRESULT SaveFileAs_3_00(const QString& u_bstrFileName) = 0;
  // Writes the design's records named by the (main id, sub id) list as an XML document.
  virtual HRESULT ExtractXML(const QString& u_bstrFileName, unsigned short u_usNrOfTags,
                             _XMLTagID* u_pStructXMLTagID) = 0;
  // Closes the files and ends every owned object.
  virtual HRESULT Destroy() = 0;
  // The design's final-destroy part, with a reference to the design; its FinalDestroy gives
  // back the five references the design takes on itself when the part is first handed out.
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  // No unmarshalled form of the part: E_NOTIMPL.
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  // A preview (the file rectangle scaled to the preview size) or a clone (the destination
  // design of a command): a new design with files of its own, handed out with one reference.
  virtual HRESULT CreatePreview(IPattern** u_ppIPattern, int u_inFileStartX, int u_inFileStartY,
                                unsigned int u_uiWidthInFile, unsigned int u_uiHeightInFile,
                                unsigned int u_uiWidthPreview, unsigned int u_uiHeightPreview) = 0;
  virtual HRESULT CloneWithEmptyModels(IPattern** u_ppIPattern, IRawData* u_pIRawData, const QString& u_bstrFileName,
                                       int inMinNrOfLines, char u_boWriteDirectlyIntoFile) = 0;
  virtual HRESULT CloneWithoutModels(IPattern** u_ppIPattern, IRawData* u_pIRawData, const QString& u_bstrFileName,
                                     char u_boWriteDirectlyIntoFile) = 0;

  // The parts of the design, each handed out with a reference.
  virtual HRESULT SetRawData(IRawData* u_pRawData) = 0;
  virtual HRESULT GetOverview(IOverview** u_ppOverview) = 0;
  virtual HRESULT SetOverview(IOverview* u_pOverview) = 0;
  virtual HRESULT GetComments(IComments** u_ppComments) = 0;
  virtual HRESULT SetComments(IComments* u_pComments) = 0;
  virtual HRESULT GetPolygonTag(IPolygonTag** u_ppPolygonTag) = 0;
  virtual HRESULT SetPolygonTag(IPolygonTag* u_pPolygonTag) = 0;
  virtual HRESULT GetAutoCutTag(IAutoCutTag** u_ppAutoCutTag) = 0;
  virtual HRESULT SetAutoCutTag(IAutoCutTag* u_pAutoCutTag) = 0;
  virtual HRESULT GetProfile(IZizEmbeddedProfile** u_ppProfile) = 0;
  virtual HRESULT SetProfile(IZizEmbeddedProfile* u_pProfile) = 0;
  virtual HRESULT SetImageModelContainerHeader(IImageModelContainerHeader* u_pHeader) = 0;
  // Null while the design has none.
  virtual HRESULT GetColorInfo(IColorInfo** u_ppColorInfo) = 0;
  virtual HRESULT SetColorInfo(IColorInfo* u_pColorInfo) = 0;
  virtual HRESULT GetScreenInfoHeader(IScreenInfoHeader** u_ppHeader) = 0;
  virtual HRESULT GetScreenInfo(IScreenInfo** u_ppScreenInfo) = 0;
  virtual HRESULT GetMaskInfoHeader(IMaskInfoHeader** u_ppHeader) = 0;
  virtual HRESULT GetMaskInfo(IMaskInfo** u_ppMaskInfo) = 0;
  virtual HRESULT GetEmbeddedObjList(IZizEmbeddedObjList** u_ppList) = 0;
  // The design's repeater, created on first use.
  virtual HRESULT GetRepeater(IRepeater** u_ppRepeater) = 0;
  virtual HRESULT SetMinRequiredNrOfFileLines(int u_inLines) = 0;

  // What the colour and package objects ask of their design.
  virtual HRESULT HalftoneInitialize() = 0;
  virtual HRESULT SelectScreen(unsigned short u_usPackage, unsigned short u_usScreen, _ESelectStatus u_eStatus,
                               char u_boUpdate) = 0;
  virtual HRESULT IsScreenVirtual(unsigned short u_usPackage, unsigned short u_usScreen, char* u_pboVirtual) = 0;
  virtual HRESULT IsPackageVirtual(unsigned short u_usPackage, char* u_pboVirtual) = 0;
  // Trimmed, at most 20 characters, unique among the design's packages (u_shExclude left out; -1 none).
  virtual HRESULT CheckPackageName(const QString& u_bstrName, short u_shExclude, QString* u_pbstrChecked) = 0;
  virtual HRESULT GetHalftoneMode(unsigned short u_usPackage, unsigned short u_usModel,
                                  _EHalftoneMode* u_peHalftoneMode) = 0;
  // Rebuilds the overlay structure; u_boCreate also makes the overlay objects anew.
  virtual HRESULT OverlayInitialize(char u_boCreate) = 0;
  // Package 0 stays; the number of packages and the current package are not changed.
  virtual HRESULT RemovePackage(unsigned short u_usPackageNr) = 0;
  // The second display set, used when a chosen set of models is rendered.
  virtual HRESULT SetAlternativeBlendOpacity(unsigned short u_usOpacity) = 0;
  virtual HRESULT SetAlternativeDisplayMode(_EDisplayMode u_eDisplayMode) = 0;

  // The models of one package; arrays from CoTaskMemAlloc, null when there are none.
  virtual HRESULT IsModelDeleted(unsigned short u_usPackageNr, unsigned short u_usModelNr, char* u_pboDeleted) = 0;
  virtual HRESULT IsVirtualModel(unsigned short u_usPackageNr, unsigned short u_usModelNr, char* u_pboVirtual) = 0;
  virtual HRESULT GetModelProperties(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                     _EModelType* u_peModelType, _EPixmapType* u_pePixmapType) = 0;
  virtual HRESULT GetModelTypes(unsigned short u_usPackageNr, unsigned short* u_pusCount, _EModelType** u_ppeTypes) = 0;
  virtual HRESULT GetUIStates(unsigned short u_usPackageNr, unsigned short* u_pusCount, char** u_ppboStates) = 0;
  virtual HRESULT GetControlNrFromPosition(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                           _EModelType* u_peModelType, unsigned short* u_pusControlNr) = 0;
  virtual HRESULT IsModelSelected(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                  _ESelectStatus* u_peStatus) = 0;
  virtual HRESULT IsModelCompressed(unsigned short u_usPackageNr, _EModelType u_eModelType,
                                    unsigned short u_usControlNr, char* u_pboCompressed) = 0;
  virtual HRESULT SelectMask(unsigned short u_usMaskNr, _ESelectStatus u_eStatus, char u_boUpdate) = 0;
  // The display values of the models: opacity, colour, grey level; the mark colour.
  virtual HRESULT SetModelOpacity(unsigned short u_usPackageNr, _EModelType u_eModelType, unsigned short u_usControlNr,
                                  unsigned short u_usOpacity) = 0;
  virtual HRESULT GetModelOpacity(unsigned short u_usPackageNr, _EModelType u_eModelType, unsigned short u_usControlNr,
                                  unsigned short* u_pusOpacity) = 0;
  virtual HRESULT SetModelRGBColor(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                   unsigned int u_uiColor) = 0;
  virtual HRESULT GetModelRGBColor(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                   unsigned int* u_puiColor) = 0;
  virtual HRESULT SetModelTRCColor(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                   unsigned int u_uiColor) = 0;
  virtual HRESULT GetModelTRCColor(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                   unsigned int* u_puiColor) = 0;
  virtual HRESULT SetModelL08Value(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                   unsigned char u_ucValue) = 0;
  virtual HRESULT GetModelL08Value(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                   unsigned char* u_pucValue) = 0;
  virtual HRESULT SetModelL12Value(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                   unsigned short u_usValue) = 0;
  virtual HRESULT GetModelL12Value(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                                   unsigned short* u_pusValue) = 0;
  virtual HRESULT SetScreenL12Value(unsigned short u_usPackageNr, unsigned short u_usScreenNr, unsigned short u_usValue,
                                    char u_boUpdate) = 0;
  virtual HRESULT GetScreenL12Value(unsigned short u_usPackageNr, unsigned short u_usScreenNr,
                                    unsigned short* u_pusValue) = 0;
  virtual HRESULT SetPictureTRCColor(unsigned short u_usPackageNr, unsigned int u_uiColor, char u_boUpdate) = 0;
  virtual HRESULT GetPictureTRCColor(unsigned short u_usPackageNr, unsigned int* u_puiColor) = 0;
  virtual HRESULT SetScreenL08Value(unsigned short u_usPackageNr, unsigned short u_usScreenNr, unsigned char u_ucValue,
                                    char u_boUpdate) = 0;
  virtual HRESULT GetScreenL08Value(unsigned short u_usPackageNr, unsigned short u_usScreenNr,
                                    unsigned char* u_pucValue) = 0;
  virtual HRESULT SetMaskL08Value(unsigned short u_usMaskNr, unsigned char u_ucValue, char u_boUpdate) = 0;
  virtual HRESULT GetMaskL08Value(unsigned short u_usMaskNr, unsigned char* u_pucValue) = 0;
  virtual HRESULT GetMarkColor(unsigned int* u_puiColor) = 0;
  virtual HRESULT SetMarkColor(unsigned int u_uiColor) = 0;
  virtual HRESULT GetColorInfoMode(_EColorInfoMode* u_peMode) = 0;
  virtual HRESULT SetColorInfoMode(_EColorInfoMode u_eMode) = 0;

  // The eye dropper: its mode, the picked colour and the models sampled at a position.
  virtual HRESULT SwitchEyeDropper(_EEyeDropperMode u_eMode) = 0;
  virtual HRESULT SetAverageEyeDropperColorLab(unsigned int u_uiLab, unsigned int u_uiDarkestLab,
                                               unsigned int u_uiLightestLab) = 0;
  virtual HRESULT GetAverageEyeDropperColor(unsigned long* u_pulAverage, unsigned long* u_pulDarkest,
                                            unsigned long* u_pulLightest) = 0;
  virtual HRESULT SetEyeDropperColorLab(double u_dbL, double u_dbA, double u_dbB) = 0;
  virtual HRESULT GetEyeDropperColorLab(double* u_pdbL, double* u_pdbA, double* u_pdbB) = 0;
  virtual HRESULT GetEyeDropperStructure(int* u_pinCount, _structEyeDropper** u_ppStruct) = 0;
  virtual HRESULT SetEyeDropperStructure(int u_inCount, _structEyeDropper* u_pStruct) = 0;
  // Samples every model at (x, y), folded into the repeat.
  virtual HRESULT SetEyeDropperPosition(int u_inX, int u_inY, char u_boUpdate) = 0;
  virtual HRESULT GetEyeDropperStructureAtPosition(int u_inX, int u_inY, int* u_pinCount,
                                                   _structEyeDropper** u_ppStruct) = 0;
  // Four records, one per CMYK screen, from an XYZ colour; package 0xFFFF: the current one.
  virtual HRESULT SendCMYKEyeDropperStruct(unsigned short u_usPkg, float u_flX, float u_flY, float u_flZ) = 0;

  // More of the models of one package, and the parts made on request.
  virtual HRESULT GetEditProperties(unsigned short u_usPackageNr, unsigned short* u_pusCount,
                                    _EditProperties** u_ppProperties) = 0;
  // The selected models of the current package; arrays from CoTaskMemAlloc, null when none.
  virtual HRESULT GetSelectedModelProperties(unsigned short* u_pusCurrentPackage, unsigned short** u_ppusModelNrs,
                                             unsigned int** u_ppuiModelValues, _EPixmapType** u_ppePixmapTypes,
                                             unsigned short* u_pusCount, short* u_pshAlphaMaskModel,
                                             unsigned short* u_pusNrOfNonTemporary, char u_boIncludingVirtual) = 0;
  // New repeaters, not kept by the design.
  virtual HRESULT CreateAdditionalRepeater(IRepeater** u_ppRepeater) = 0;
  virtual HRESULT CreateAdditionalRepeaterWithSpecialDropKind(IRepeater** u_ppRepeater, _EDropKind u_eDropKind) = 0;
  virtual HRESULT CreateAdditionalRepeaterWithSpecialRawData(IRepeater** u_ppRepeater, IRawData* u_pRawData,
                                                             char u_boDoNotAddToObserver) = 0;
  // The design's quick mask manager, made and bound on first use.
  virtual HRESULT GetQuickMaskMgr(IQuickMaskMgr** u_ppMgr) = 0;
  virtual HRESULT AddPackage(const QString& u_bstrName, const QString& u_bstrDescription) = 0;

  // The overlay structure: the layers the renderers lay on top of each other. Copies come
  // from CoTaskMemAlloc with a reference on each colour; the caller frees the mark arrays
  // (CoTaskMemAlloc too). The overlay and halftone objects are those of the simulation.
  virtual HRESULT GetOverlayCalcMethod(_EOverlayCalcMethod* u_peMethod) = 0;
  virtual HRESULT GetAlternativeOverlayCalcMethod(_EOverlayCalcMethod* u_peMethod) = 0;
  virtual HRESULT SetOverlayCalcMethod(_EOverlayCalcMethod u_eMethod) = 0;
  virtual HRESULT SetAlternativeOverlayCalcMethod(_EOverlayCalcMethod u_eMethod) = 0;
  virtual HRESULT OverlayDestroy() = 0;
  virtual HRESULT GetHalftoneCalc(unsigned short u_usScreen, IUnknown** u_ppHalftone) = 0;
  virtual HRESULT GetOverlayCalc(IUnknown** u_ppOverlay) = 0;
  virtual HRESULT GetOverlayStructForCurrentColorway(int* u_pinEntire, int* u_pinScreen, int* u_pinPicture,
                                                     int* u_pinMask, _structOverlayCalc** u_ppStruct,
                                                     IUnknown** u_ppOverlay) = 0;
  virtual HRESULT GetOverlayStructForColorway(unsigned short u_usColorway, int* u_pinEntire, int* u_pinScreen,
                                              int* u_pinPicture, int* u_pinMask, _structOverlayCalc** u_ppStruct,
                                              IUnknown** u_ppOverlay) = 0;
  // Only the listed models (and background and blotch); colorway 0xFFFF: the current one.
  virtual HRESULT GetAlternativeOverlayStructForColorway(unsigned short u_usColorway, unsigned short u_usCount,
                                                         _ModelPosition* u_pstructModelPos, int* u_pinEntire,
                                                         int* u_pinScreen, int* u_pinPicture, int* u_pinMask,
                                                         _structOverlayCalc** u_ppStruct, IUnknown** u_ppOverlay) = 0;
  // Keeps a copy of the entries; no references are taken on their colours.
  virtual HRESULT SetStructForOverlayCalc(int u_inEntire, int u_inScreen, int u_inPicture, int u_inMask,
                                          _structOverlayCalc* u_pStruct) = 0;
  virtual HRESULT GetLengthsOfStructForOverlay(int* u_pinEntire, int* u_pinScreen, int* u_pinPicture,
                                               int* u_pinMask) = 0;
  virtual HRESULT GetLengthOfStructForOverlay(int* u_pinEntire) = 0;
  virtual HRESULT PutAlphaMasksInStructForOverlay(char u_boPut) = 0;
  virtual HRESULT EnableUpdateView(char u_boEnable) = 0;
  virtual HRESULT IsUpdateViewEnabled(char* u_pboEnabled) = 0;

  // How the design is shown and edited; not stored in the design file.
  virtual HRESULT GetBlendOpacity(unsigned short* u_pusOpacity) = 0;
  virtual HRESULT SetBlendOpacity(unsigned short u_usOpacity, char u_boUpdate) = 0;
  virtual HRESULT GetAlternativeBlendOpacity(unsigned short* u_pusOpacity) = 0;
  virtual HRESULT GetDisplayMode(_EDisplayMode* u_peMode) = 0;
  virtual HRESULT SetDisplayMode(_EDisplayMode u_eMode, char u_boUpdate) = 0;
  virtual HRESULT GetAlternativeDisplayMode(_EDisplayMode* u_peMode) = 0;
  virtual HRESULT GetOverlayProtection(char* u_pboProtection) = 0;
  virtual HRESULT SetOverlayProtection(char u_boProtection, char u_boUpdate) = 0;
  virtual HRESULT ActivateProtectedScreens(char u_boActivate) = 0;
  // Inverts the protection (or mark) of the shades under (x, y) in every visible screen.
  virtual HRESULT SetMultipleProtection(int u_inX, int u_inY, char u_boCollectingCursor, char u_boWholeScreen) = 0;
  virtual HRESULT SetMultipleMark(int u_inX, int u_inY, char u_boCollectingCursor, char u_boWholeScreen) = 0;
  virtual HRESULT GetQuickMaskDisplayMode(_EQuickMaskDisplayMode* u_peMode) = 0;
  virtual HRESULT SetQuickMaskDisplayMode(_EQuickMaskDisplayMode u_eMode, char u_boUpdate) = 0;
  virtual HRESULT GetAnnotationStatus(char* u_pboStatus) = 0;
  virtual HRESULT SetAnnotationStatus(char u_boStatus) = 0;
  virtual HRESULT GetBrushGroupMode(_EBrushGroupMode* u_peMode) = 0;
  virtual HRESULT SetBrushGroupMode(_EBrushGroupMode u_eMode) = 0;
  virtual HRESULT GetMultiplyVectorObjs(char* u_pboMultiply) = 0;
  virtual HRESULT SetMultiplyVectorObjs(char u_boMultiply) = 0;
  virtual HRESULT SetTouchFitFocus(unsigned short u_usPackage, short u_shScreen) = 0;
  virtual HRESULT GetTouchFitFocus(unsigned short u_usPackage, short* u_pshScreen) = 0;
  virtual HRESULT GetUIInstance(char* u_pboUIInstance) = 0;
  virtual HRESULT SetUIInstance(char u_boUIInstance) = 0;
  // Extra rendering objects of the views; an index stays the object's until it is removed.
  virtual HRESULT AddRenderingObj(IRenderingObj* u_pObj, unsigned int* u_puiIndex) = 0;
  virtual HRESULT RemoveRenderingObj(unsigned int u_uiIndex) = 0;
  // One pointer per slot (null for an empty one), each with a reference; from CoTaskMemAlloc.
  virtual HRESULT GetRenderingObjList(unsigned int* u_puiCount, IRenderingObj*** u_pppObjs) = 0;
};

// A design answers E_NOTIMPL for an operation it does not carry; the design's objects that
// can do without one then leave that part alone.
inline bool patternCarries(HRESULT hr) { return hr != E_NOTIMPL; }

constexpr CLSID CLSID_Pattern = GUID::parse("{C9523B54-CF65-11D3-8230-00508B03223A}");
constexpr CLSID CLSID_PatternInAnySTA = GUID::parse("{CC5B4455-5D24-44DD-8FE5-3C55416E753F}");
