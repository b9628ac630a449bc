#pragma once
// The pattern: the root object of one design. It owns the design's data objects, its design
// file with the two companions, and the state flags of the document.
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <vector>

#include "document/models/final_destroy_ptr.h"
#include "document/pattern/pattern_apartment.h"
#include "document/pattern/pattern_cmds_impl_p.h"
#include "framework/interfaces/auto_cut_tag.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/polygon_tag.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/rendering_obj.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/simulation.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/observer_impl.h"
#include "platform/class_table.h"
#include "tagfile/header_archiver.h"

namespace veyra::pattern {

class RecordPlaces;

// The scratch folder of the memory settings, empty when none is published.
QString scratchDirectory();

class CPattern : public ComObject<CPattern, IPattern, CQVErrorImpl, CObserverImpl<CPattern>, CPatternCmdsImpl<CPattern>,
                                  IFinalDestroy> {
 public:
  static constexpr int kSelfReferences = 5;

  explicit CPattern(const CLSID& rawDataClass);
  ~CPattern() override;
  // The final construction: the raw data, the design information tags and the lists.
  // Throws what failed; the creation then ends the parts made so far.
  void init();

  // IPattern: the parts the image models use.
  HRESULT GetArchiver(CBinFileArchiver** u_ppArchiver) override;
  HRESULT GetTmpArchiver(CBinFileArchiver** u_ppArchiver) override;
  HRESULT GetTagArchiver(CBinFileArchiver** u_ppArchiver) override;
  HRESULT GetRawData(IRawData** u_ppRawData) override;
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** u_ppHeader) override;
  HRESULT GetImageModelContainer(unsigned short u_usPackage, IImageModelContainer** u_ppContainer) override;
  HRESULT GetNrOfPackages(unsigned short* u_pusCount) override;
  HRESULT SetNrOfPackages(unsigned short u_usCount) override;
  HRESULT GetCurrentPackage(unsigned short* u_pusPackage) override;
  HRESULT SetCurrentPackage(unsigned short u_usPackage, char u_boSendEvent) override;
  HRESULT SetModifiedFlag(char u_boModified) override;
  HRESULT SetPointerOfBitmapFlag(long* u_plFlag) override;
  HRESULT SetFullModelInMemory(char u_boFull) override;
  HRESULT UpdateStructForOverlayCalc(char u_boSendEvent) override;
  HRESULT IsValid(char* u_pboValid) override;
  HRESULT GetName(QString* u_pbstrName) override;
  HRESULT CreateObjInPatternSTA(const CLSID& u_Clsid, IUnknown** u_ppObj) override;
  HRESULT GetVectorObjList(IVectorObjList** u_ppList) override;
  HRESULT GetAnnotationObjList(IVectorObjList** u_ppList) override;

  // State of the document.
  HRESULT GetCreationMode(_ECreationMode* u_peCreationMode) override;
  HRESULT GetPatternAccess(_EPatternAccess* u_pePatternAccess) override;
  HRESULT SetPatternAccess(_EPatternAccess u_ePatternAccess) override;
  HRESULT SetValidImported() override;
  HRESULT GetModifiedFlag(char* u_pboModified) override;
  HRESULT SetReopenFileMode(_EReopenFileMode u_eMode) override;
  HRESULT GetReopenFileMode(_EReopenFileMode* u_peMode) override;
  HRESULT SetOverwriteFlag(char u_boOverwrite, const QString& u_bstrTmpDestName) override;
  HRESULT GetOverwriteFlag(char* u_pboOverwrite, QString* u_pbstrTmpDestName) override;
  HRESULT SetShapeFlag(char u_boShape) override;
  HRESULT SetPrintTiffFlag(char u_boPrintTiff) override;
  HRESULT GetPointerOfBitmapFlag(long** u_pplFlag) override;
  HRESULT SetWriteDirectlyIntoFile(char u_boDirectly) override;
  HRESULT ForceDefaultProjectID(char u_boForce) override;
  HRESULT IsErrStringConversion(char* u_pboError) override;
  HRESULT IsModelFullInMemory(char* u_pboFull) override;

  // Files and names.
  HRESULT IsArchiverOpen(char* u_pboOpen) override;
  HRESULT SetName(const QString& u_bstrName) override;
  HRESULT GetTmpFileName(QString* u_pbstrName) override;
  HRESULT GetTagFileName(QString* u_pbstrName) override;
  HRESULT GetImportName(QString* u_pbstrName) override;
  HRESULT SetImportName(const QString& u_bstrName) override;
  HRESULT GetTitle(QString* u_pbstrTitle) override;
  HRESULT GetFileLength(std::uint64_t* u_pui64Length) override;
  HRESULT GetTmpArchiverLength(std::uint64_t* u_pui64Length) override;
  HRESULT GetTagArchiverLength(std::uint64_t* u_pui64Length) override;

  // New, open, save and close.
  HRESULT NewFile(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, _EDropKind u_eDropKind,
                  double u_dbResX, double u_dbResY, unsigned int u_uiColor, _EHalftoneMode u_eHalftoneMode,
                  _ECompressMode u_eCompressMode, char u_boVirtual) override;
  HRESULT CreateFile() override;
  HRESULT OpenFile(_EPatternAccess u_ePatternAccess) override;
  HRESULT OpenFileWithoutBitmap(_EPatternAccess u_ePatternAccess) override;
  HRESULT OpenFileWithVariableModelSize(_EPatternAccess u_ePatternAccess, _ELoadModelMode u_eLoadModelMode) override;
  HRESULT OpenFileForPrintToTiff(_EPatternAccess u_ePatternAccess) override;
  HRESULT FastOpenFile() override;
  HRESULT SaveVariableTags() override;
  HRESULT SaveFile(const QString& u_bstrFileName) override;
  HRESULT SaveFileAs(const QString& u_bstrFileName) override;
  HRESULT QuickSave() override;
  HRESULT SaveFileInfo() override;
  HRESULT SaveAndCloseExportFile() override;
  HRESULT CloseFile(char u_boSave) override;
  HRESULT SaveFileAs_3_00(const QString& u_bstrFileName) override;
  HRESULT ExtractXML(const QString& u_bstrFileName, unsigned short u_usNrOfTags, _XMLTagID* u_pIDs) override;
  HRESULT Destroy() override;
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT FinalDestroy() override;

  // The parts of the design.
  HRESULT SetRawData(IRawData* u_pRawData) override;
  HRESULT GetOverview(IOverview** u_ppOverview) override;
  HRESULT SetOverview(IOverview* u_pOverview) override;
  HRESULT GetComments(IComments** u_ppComments) override;
  HRESULT SetComments(IComments* u_pComments) override;
  HRESULT GetPolygonTag(IPolygonTag** u_ppPolygonTag) override;
  HRESULT SetPolygonTag(IPolygonTag* u_pPolygonTag) override;
  HRESULT GetAutoCutTag(IAutoCutTag** u_ppAutoCutTag) override;
  HRESULT SetAutoCutTag(IAutoCutTag* u_pAutoCutTag) override;
  HRESULT GetProfile(IZizEmbeddedProfile** u_ppProfile) override;
  HRESULT SetProfile(IZizEmbeddedProfile*) override { return S_OK; }
  HRESULT SetImageModelContainerHeader(IImageModelContainerHeader* u_pHeader) override;
  HRESULT GetColorInfo(IColorInfo** u_ppColorInfo) override;
  HRESULT SetColorInfo(IColorInfo* u_pColorInfo) override;
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** u_ppHeader) override;
  HRESULT GetScreenInfo(IScreenInfo** u_ppScreenInfo) override;
  HRESULT GetMaskInfoHeader(IMaskInfoHeader** u_ppHeader) override;
  HRESULT GetMaskInfo(IMaskInfo** u_ppMaskInfo) override;
  HRESULT GetEmbeddedObjList(IZizEmbeddedObjList** u_ppList) override;
  HRESULT GetRepeater(IRepeater** u_ppRepeater) override;
  HRESULT SetMinRequiredNrOfFileLines(int u_inLines) override;

  // The overlay, package removal and the second display set (pattern_overlay.cpp).
  HRESULT HalftoneInitialize() override;
  HRESULT OverlayInitialize(char u_boCreate) override;
  HRESULT RemovePackage(unsigned short u_usPackageNr) override;
  HRESULT SetAlternativeBlendOpacity(unsigned short u_usOpacity) override;
  HRESULT SetAlternativeDisplayMode(_EDisplayMode u_eDisplayMode) override;

  // What the colour and package objects ask; built with the content operations.
  HRESULT SelectScreen(unsigned short u_usPackageNr, unsigned short u_usScreenNr, _ESelectStatus u_eStatus,
                       char u_boUpdate) override;
  HRESULT IsScreenVirtual(unsigned short u_usPackage, unsigned short u_usScreen, char* u_pboVirtual) override;
  HRESULT IsPackageVirtual(unsigned short u_usPackage, char* u_pboVirtual) override;
  HRESULT CheckPackageName(const QString& u_bstrName, short u_shExclude, QString* u_pbstrChecked) override;
  HRESULT GetHalftoneMode(unsigned short u_usPackage, unsigned short u_usModel, _EHalftoneMode* u_peMode) override;

  // The models of one package and their display values (pattern_packages.cpp, pattern_values.cpp).
  HRESULT IsModelDeleted(unsigned short u_usPackageNr, unsigned short u_usModelNr, char* u_pboDeleted) override;
  HRESULT IsVirtualModel(unsigned short u_usPackageNr, unsigned short u_usModelNr, char* u_pboVirtual) override;
  HRESULT GetModelProperties(unsigned short u_usPackageNr, unsigned short u_usModelNr, _EModelType* u_peModelType,
                             _EPixmapType* u_pePixmapType) override;
  HRESULT GetModelTypes(unsigned short u_usPackageNr, unsigned short* u_pusCount, _EModelType** u_ppeTypes) override;
  HRESULT GetUIStates(unsigned short u_usPackageNr, unsigned short* u_pusCount, char** u_ppboStates) override;
  HRESULT GetControlNrFromPosition(unsigned short u_usPackageNr, unsigned short u_usModelNr, _EModelType* u_peModelType,
                                   unsigned short* u_pusControlNr) override;
  HRESULT IsModelSelected(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                          _ESelectStatus* u_peStatus) override;
  HRESULT IsModelCompressed(unsigned short u_usPackageNr, _EModelType u_eModelType, unsigned short u_usControlNr,
                            char* u_pboCompressed) override;
  HRESULT SelectMask(unsigned short u_usMaskNr, _ESelectStatus u_eStatus, char u_boUpdate) override;
  HRESULT SetModelOpacity(unsigned short u_usPackageNr, _EModelType u_eModelType, unsigned short u_usControlNr,
                          unsigned short u_usOpacity) override;
  HRESULT GetModelOpacity(unsigned short u_usPackageNr, _EModelType u_eModelType, unsigned short u_usControlNr,
                          unsigned short* u_pusOpacity) override;
  HRESULT SetModelRGBColor(unsigned short u_usPackageNr, unsigned short u_usModelNr, unsigned int u_uiColor) override;
  HRESULT GetModelRGBColor(unsigned short u_usPackageNr, unsigned short u_usModelNr, unsigned int* u_puiColor) override;
  HRESULT SetModelTRCColor(unsigned short u_usPackageNr, unsigned short u_usModelNr, unsigned int u_uiColor) override;
  HRESULT GetModelTRCColor(unsigned short u_usPackageNr, unsigned short u_usModelNr, unsigned int* u_puiColor) override;
  HRESULT SetModelL08Value(unsigned short u_usPackageNr, unsigned short u_usModelNr, unsigned char u_ucValue) override;
  HRESULT GetModelL08Value(unsigned short u_usPackageNr, unsigned short u_usModelNr,
                           unsigned char* u_pucValue) override;
  // The 12-bit value forms are not offered: model and screen values are set in their 8-bit
  // and colour forms.
  HRESULT SetModelL12Value(unsigned short, unsigned short, unsigned short) override { return E_NOTIMPL; }
  HRESULT GetModelL12Value(unsigned short, unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetScreenL12Value(unsigned short, unsigned short, unsigned short, char) override { return E_NOTIMPL; }
  HRESULT GetScreenL12Value(unsigned short, unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetPictureTRCColor(unsigned short u_usPackageNr, unsigned int u_uiColor, char u_boUpdate) override;
  HRESULT GetPictureTRCColor(unsigned short u_usPackageNr, unsigned int* u_puiColor) override;
  HRESULT SetScreenL08Value(unsigned short u_usPackageNr, unsigned short u_usScreenNr, unsigned char u_ucValue,
                            char u_boUpdate) override;
  HRESULT GetScreenL08Value(unsigned short u_usPackageNr, unsigned short u_usScreenNr,
                            unsigned char* u_pucValue) override;
  HRESULT SetMaskL08Value(unsigned short u_usMaskNr, unsigned char u_ucValue, char u_boUpdate) override;
  HRESULT GetMaskL08Value(unsigned short u_usMaskNr, unsigned char* u_pucValue) override;
  HRESULT GetMarkColor(unsigned int* u_puiColor) override;
  HRESULT SetMarkColor(unsigned int u_uiColor) override;
  HRESULT GetColorInfoMode(_EColorInfoMode* u_peMode) override;
  HRESULT SetColorInfoMode(_EColorInfoMode u_eMode) override;

  // The eye dropper (pattern_eye_dropper.cpp); its state is not stored in the design file.
  HRESULT SwitchEyeDropper(_EEyeDropperMode u_eMode) override;
  HRESULT SetAverageEyeDropperColorLab(unsigned int u_uiLab, unsigned int u_uiDarkestLab,
                                       unsigned int u_uiLightestLab) override;
  HRESULT GetAverageEyeDropperColor(unsigned long* u_pulAverage, unsigned long* u_pulDarkest,
                                    unsigned long* u_pulLightest) override;
  HRESULT SetEyeDropperColorLab(double u_dbL, double u_dbA, double u_dbB) override;
  HRESULT GetEyeDropperColorLab(double* u_pdbL, double* u_pdbA, double* u_pdbB) override;
  HRESULT GetEyeDropperStructure(int* u_pinCount, _structEyeDropper** u_ppStruct) override;
  HRESULT SetEyeDropperStructure(int u_inCount, _structEyeDropper* u_pStruct) override;
  HRESULT SetEyeDropperPosition(int u_inX, int u_inY, char u_boUpdate) override;
  HRESULT GetEyeDropperStructureAtPosition(int u_inX, int u_inY, int* u_pinCount,
                                           _structEyeDropper** u_ppStruct) override;
  HRESULT SendCMYKEyeDropperStruct(unsigned short u_usPkg, float u_flX, float u_flY, float u_flZ) override;

  // Edit lists, selected models, repeaters and the quick mask manager (pattern_packages_edit.cpp).
  HRESULT GetEditProperties(unsigned short u_usPackageNr, unsigned short* u_pusCount,
                            _EditProperties** u_ppProperties) override;
  HRESULT GetSelectedModelProperties(unsigned short* u_pusCurrentPackage, unsigned short** u_ppusModelNrs,
                                     unsigned int** u_ppuiModelValues, _EPixmapType** u_ppePixmapTypes,
                                     unsigned short* u_pusCount, short* u_pshAlphaMaskModel,
                                     unsigned short* u_pusNrOfNonTemporary, char u_boIncludingVirtual) override;
  HRESULT CreateAdditionalRepeater(IRepeater** u_ppRepeater) override;
  HRESULT CreateAdditionalRepeaterWithSpecialDropKind(IRepeater** u_ppRepeater, _EDropKind u_eDropKind) override;
  HRESULT CreateAdditionalRepeaterWithSpecialRawData(IRepeater** u_ppRepeater, IRawData* u_pRawData,
                                                     char u_boDoNotAddToObserver) override;
  HRESULT GetQuickMaskMgr(IQuickMaskMgr** u_ppMgr) override;
  // Packages are not added by name: the colour information builds them.
  HRESULT AddPackage(const QString&, const QString&) override { return E_NOTIMPL; }

  // The overlay structure (pattern_overlay*.cpp).
  HRESULT GetOverlayCalcMethod(_EOverlayCalcMethod* u_peMethod) override;
  HRESULT GetAlternativeOverlayCalcMethod(_EOverlayCalcMethod* u_peMethod) override;
  // The overlay methods follow the display mode (SetDisplayMode) and are not set directly.
  HRESULT SetOverlayCalcMethod(_EOverlayCalcMethod) override { return E_NOTIMPL; }
  HRESULT SetAlternativeOverlayCalcMethod(_EOverlayCalcMethod) override { return E_NOTIMPL; }
  HRESULT OverlayDestroy() override;
  HRESULT GetHalftoneCalc(unsigned short u_usScreen, IUnknown** u_ppHalftone) override;
  HRESULT GetOverlayCalc(IUnknown** u_ppOverlay) override;
  HRESULT GetOverlayStructForCurrentColorway(int* u_pinEntire, int* u_pinScreen, int* u_pinPicture, int* u_pinMask,
                                             _structOverlayCalc** u_ppStruct, IUnknown** u_ppOverlay) override;
  HRESULT GetOverlayStructForColorway(unsigned short u_usColorway, int* u_pinEntire, int* u_pinScreen,
                                      int* u_pinPicture, int* u_pinMask, _structOverlayCalc** u_ppStruct,
                                      IUnknown** u_ppOverlay) override;
  HRESULT GetAlternativeOverlayStructForColorway(unsigned short u_usColorway, unsigned short u_usCount,
                                                 _ModelPosition* u_pstructModelPos, int* u_pinEntire, int* u_pinScreen,
                                                 int* u_pinPicture, int* u_pinMask, _structOverlayCalc** u_ppStruct,
                                                 IUnknown** u_ppOverlay) override;
  HRESULT SetStructForOverlayCalc(int u_inEntire, int u_inScreen, int u_inPicture, int u_inMask,
                                  _structOverlayCalc* u_pStruct) override;
  HRESULT GetLengthsOfStructForOverlay(int* u_pinEntire, int* u_pinScreen, int* u_pinPicture, int* u_pinMask) override;
  HRESULT GetLengthOfStructForOverlay(int* u_pinEntire) override;
  HRESULT PutAlphaMasksInStructForOverlay(char u_boPut) override;
  HRESULT EnableUpdateView(char u_boEnable) override;
  HRESULT IsUpdateViewEnabled(char* u_pboEnabled) override;

  // Display state, protection and marks, rendering objects (pattern_display*.cpp).
  HRESULT GetBlendOpacity(unsigned short* u_pusOpacity) override;
  HRESULT SetBlendOpacity(unsigned short u_usOpacity, char u_boUpdate) override;
  HRESULT GetAlternativeBlendOpacity(unsigned short* u_pusOpacity) override;
  HRESULT GetDisplayMode(_EDisplayMode* u_peMode) override;
  HRESULT SetDisplayMode(_EDisplayMode u_eMode, char u_boUpdate) override;
  HRESULT GetAlternativeDisplayMode(_EDisplayMode* u_peMode) override;
  HRESULT GetOverlayProtection(char* u_pboProtection) override;
  HRESULT SetOverlayProtection(char u_boProtection, char u_boUpdate) override;
  HRESULT ActivateProtectedScreens(char u_boActivate) override;
  HRESULT SetMultipleProtection(int u_inX, int u_inY, char u_boCollectingCursor, char u_boWholeScreen) override;
  HRESULT SetMultipleMark(int u_inX, int u_inY, char u_boCollectingCursor, char u_boWholeScreen) override;
  HRESULT GetQuickMaskDisplayMode(_EQuickMaskDisplayMode* u_peMode) override;
  HRESULT SetQuickMaskDisplayMode(_EQuickMaskDisplayMode u_eMode, char u_boUpdate) override;
  HRESULT GetAnnotationStatus(char* u_pboStatus) override;
  HRESULT SetAnnotationStatus(char u_boStatus) override;
  HRESULT GetBrushGroupMode(_EBrushGroupMode* u_peMode) override;
  HRESULT SetBrushGroupMode(_EBrushGroupMode u_eMode) override;
  HRESULT GetMultiplyVectorObjs(char* u_pboMultiply) override;
  HRESULT SetMultiplyVectorObjs(char u_boMultiply) override;
  HRESULT SetTouchFitFocus(unsigned short u_usPackage, short u_shScreen) override;
  HRESULT GetTouchFitFocus(unsigned short u_usPackage, short* u_pshScreen) override;
  HRESULT GetUIInstance(char* u_pboUIInstance) override;
  HRESULT SetUIInstance(char u_boUIInstance) override;
  HRESULT AddRenderingObj(IRenderingObj* u_pObj, unsigned int* u_puiIndex) override;
  HRESULT RemoveRenderingObj(unsigned int u_uiIndex) override;
  HRESULT GetRenderingObjList(unsigned int* u_puiCount, IRenderingObj*** u_pppObjs) override;

  // Only the settings store's change of the rendering colour space is taken.
  HRESULT InformedAction(unsigned long, _EObserverEvent u_eEvent, unsigned char* u_pvData, int u_inSize) override;

  // Previews and clones (pattern_preview.cpp): a new design of class Pattern with files of
  // its own, handed out with one reference; on failure the error is this design's.
  HRESULT CreatePreview(IPattern** u_ppIPattern, int u_inFileStartX, int u_inFileStartY, unsigned int u_uiWidthInFile,
                        unsigned int u_uiHeightInFile, unsigned int u_uiWidthPreview,
                        unsigned int u_uiHeightPreview) override;
  HRESULT CloneWithEmptyModels(IPattern** u_ppIPattern, IRawData* u_pIRawData, const QString& u_bstrFileName,
                               int inMinNrOfLines, char u_boWriteDirectlyIntoFile) override;
  HRESULT CloneWithoutModels(IPattern** u_ppIPattern, IRawData* u_pIRawData, const QString& u_bstrFileName,
                             char u_boWriteDirectlyIntoFile) override;

  // The design document's own calls run one at a time under its call lock (not the design
  // lock its models share); the process-wide dispatch counter counts them.
  class Call {
   public:
    explicit Call(CPattern& p);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    std::unique_lock<std::recursive_mutex> lock_;
  };

 private:
  // The boundary of the file methods: a failure carries the additional information.
  template <class Body>
  HRESULT fileGuard(int info, int line, Body&& body);

  void inform(_EObserverEvent e, const void* data, int size);
  void informDrop(IRawData* raw);
  void informValidity();
  void setModified(char flag);
  void closeArchivers();
  bool designFileIsOld();
  void nameCompanions(const QString& name);
  QString designName() const;

  // A header of the colour information, or the interface of one screen or mask it answers.
  template <class Header, class I>
  HRESULT colorInfoPart(HRESULT (IColorInfo::*get)(Header**), I** out);

  // The models of one package: their properties, and one model by number or by kind.
  struct ModelRef {
    ComPtr<IImageModel> model;
    unsigned short number = 0;
  };
  std::vector<_ModelProperties> modelProperties(unsigned short package);
  static std::vector<_ModelProperties> containerProperties(IImageModelContainer* container);
  ComPtr<IImageModel> modelAt(unsigned short package, unsigned short model);
  ModelRef modelOf(unsigned short package, _EModelType kind, unsigned short control);
  // The blend opacity an opening shows the design with, from the one the screens' count gave.
  unsigned short shownAtOpening(unsigned short opacity);
  ComPtr<IColorwayColor> currentColorwayColor();
  ComPtr<IColorwayColor> colorwayColor(unsigned short colorway);
  ComPtr<IColorwayHeader> colorwayHeader(unsigned short colorway);
  ComPtr<IColorwayHeader> currentColorwayHeader();
  // Null while the colour information holds no colorway (or carries none).
  ComPtr<IColorwayHeader> currentColorwayHeaderIfAny();
  unsigned short currentColorway();
  // The print order of package 0 with the blotch, checked against the colorway's limit.
  static std::vector<unsigned short> printSequence(IColorwayHeader* colorway);
  // The alpha mask model of a package, null when it has none.
  ComPtr<IImageModel> alphaMaskModel(IMaskInfoHeader* header, IMaskInfo* masks, unsigned short package);
  void modelState(unsigned short package, unsigned short model, _EModelType kind, unsigned short* control,
                  _ESelectStatus* visible, _ESelectStatus* selected);
  unsigned int markColor_ = 0xFF000000;
  void announcePick();
  _EEyeDropperMode eyeMode_ = EyeDropperMode_None;
  std::vector<_structEyeDropper> eyeRecords_;
  unsigned int eyeAverage_ = 0, eyeDarkest_ = 0, eyeLightest_ = 0;
  float eyeLab_[3] = {0, 0, 0};
  // One record of the eye dropper and the model its value is read from (none: the record's
  // colour stands), with what blends it.
  enum class EyeBlend { Plain, Picture, LaidOver };
  struct EyeProbe {
    _structEyeDropper record{};
    ComPtr<IImageModel> model, alpha;
    EyeBlend blend = EyeBlend::Plain;
    unsigned int background = 0;  // a picture fades towards it under its alpha mask
    unsigned short shades = 0;
  };
  std::vector<EyeProbe> eyeProbes(int x, int y, int* fx, int* fy);
  static unsigned int eyeValue(const EyeProbe& probe, int x, int y);
  // Takes the call lock itself, and not while it reads the models.
  std::vector<_structEyeDropper> sampleAt(int x, int y);
  ComPtr<IRepeater> newRepeater(_EDropKind kind, IRawData* raw, char noObserver);

  // The overlay structure and its builder (pattern_overlay*.cpp).
  struct OverlayLayers {
    std::vector<_structOverlayCalc> entries;
    std::vector<ComPtr<IBaseColor>> colors;  // the references the built entries hold
    int screen = 0, picture = 0, mask = 0;
  };
  OverlayLayers buildOverlay(unsigned short colorway, bool force);
  // What the three phases of one build share: the colorway, the parts and the models asked.
  struct OverlayBuild;
  void layScreens(OverlayBuild& b, const std::vector<unsigned short>& sequence, bool blotch);
  void layScreen(OverlayBuild& b, unsigned short screen);
  void layPictures(OverlayBuild& b);
  void layQuickMask(OverlayBuild& b);
  void layAlphaMasks(OverlayBuild& b);
  void linkAlphaMasks(OverlayLayers& layers, std::size_t firstAlpha);
  HRESULT handOutOverlay(const OverlayLayers& layers, bool marks, int* entire, int* screen, int* picture, int* mask,
                         _structOverlayCalc** out, IUnknown** overlay);
  void addMarks(_structOverlayCalc* entries, std::size_t count);
  _EOverlayCalcMethod overlayMethod_ = OverlayCalcMethod_AlphaBlend;
  ICOMSimulation* simulation_ = nullptr;  // the process keeps it; no reference of ours
  ComPtr<ICOMOverlay> overlay_;
  std::vector<ComPtr<ICOMHalftone>> halftones_;  // one per screen of the current colorway
  void destroyHalftones();
  OverlayLayers overlayLayers_;
  char updateView_ = 1, alphaMasksInOverlay_ = 0;

  // Display state (pattern_display*.cpp).
  void toggleShades(int x, int y, char collecting, char wholeScreen, bool marks);
  _EDisplayMode displayMode_ = DisplayMode_Normal;
  char overlayProtection_ = 0, protectedScreensActive_ = 0, annotationStatus_ = 1, multiplyVectors_ = 0;
  char uiInstance_ = 0;
  _EQuickMaskDisplayMode quickMaskMode_ = QuickMaskDisplayMode_Contour;
  _EBrushGroupMode brushGroupMode_ = BrushGroupMode_Stroke;
  std::vector<short> touchFitFocus_;
  std::vector<ComPtr<IRenderingObj>> renderingObjs_;
  int renderingColorSpace_ = 0;
  ComPtr<IQuickMaskMgr> quickMaskMgr_;

  // Creation of owned objects.
  template <class I>
  ComPtr<I> create(const CLSID& clsid);
  template <class I, class Record>
  ComPtr<I> createWith(const CLSID& clsid, const Record& record);
  void createFixedParts();
  void createLists();
  void endOwned();
  void endColorInfo();
  void newColorInfo();
  void newHeader(_ELoadModelMode mode, char writeDirectly);
  void addFirstScreens(IImageModelContainer* container, unsigned int color, _EHalftoneMode halftone,
                       _ECompressMode compress, char virtualModel);

  // Open.
  void openProcedure(_EPatternAccess access, bool progress);
  void openDesignFile();
  bool openCompanion(CBinFileArchiver& archiver, const QString& path, bool existing);
  void openCompanions(bool* tmpExisted, QStringList* created);
  void loadOptionalParts(CBinFileArchiver* variable, const RecordPlaces& places);
  void identificationCheck();

  // Previews and clones.
  ComPtr<CPattern> newDesign();
  void copyCmykProfileTo(CPattern& preview);
  QString cloneDestination(const QString& given);
  void fillClone(CPattern& c, IRawData* raw, bool withModels, char writeDirectly);
  void fillCloneModels(CPattern& c, int minLines, char writeDirectly);

  // Save.
  void writeDesign(CHeaderBinFileArchiver& out);
  void prepareRecords();
  void writeLeadingRecords(CHeaderBinFileArchiver& out);
  void writeTrailingRecords(CHeaderBinFileArchiver& out);
  bool saveInPlace(const QString& target);
  void moveDesignFile(const QString& target);
  void saveComplete(const QString& target);
  void moveCompanions(const QString& target);
  void emptyTagCompanion();
  void copy3_00(const QString& name);
  void write3_00(CHeaderBinFileArchiver& out);

  ModuleLock moduleLock_;  // the library stays in use while the design lives
  // The call lock: taken before the design lock, never held while waiting for a lent line.
  std::recursive_mutex callLock_;
  mutable std::mutex namesLock_;  // a leaf: held only to copy the names
  CLSID rawDataClass_;

  QString name_, tmpName_, tagName_, importName_, tmpDestName_;
  CHeaderBinFileArchiver main_;
  CBinFileArchiver tmp_, tag_;
  // The tag companion was emptied and synced by a save and written nothing since.
  bool tagEmptyOnDisk_ = false;
  // The design file was made by this design's direct writing and holds no saved design
  // yet: its first save completes it where it stands.
  bool directFresh_ = false;

  CFinalDestroyPtr<IRawData> raw_;
  ComPtr<IOverview> overview_;
  CFinalDestroyPtr<IComments> comments_;
  ComPtr<IPolygonTag> polygon_;
  ComPtr<IAutoCutTag> autoCut_;
  CFinalDestroyPtr<IZizEmbeddedProfile> profile_;
  CFinalDestroyPtr<IVectorObjList> annotations_, vectors_;
  CFinalDestroyPtr<IZizEmbeddedObjList> embedded_;
  CFinalDestroyPtr<IImageModelContainerHeader> header_;
  ComPtr<IColorInfo> colorInfo_;
  ComPtr<IRepeater> repeater_;

  std::atomic<int> access_{PatternAccess_Create};
  std::atomic<int> creation_{CreationMode_None};
  std::atomic<int> reopen_{ReopenFileMode_FileClosed};
  _ELoadModelMode loadMode_ = LoadModelMode_MatchToMemory;
  std::atomic<unsigned short> packages_{0}, currentPackage_{0};
  unsigned short blendOpacity_ = 0;
  unsigned short alternativeOpacity_ = 0;
  _EDisplayMode alternativeMode_ = DisplayMode_Normal;
  _EOverlayCalcMethod alternativeOverlayMethod_ = OverlayCalcMethod_AlphaBlend;
  std::atomic<char> modified_{0};
  char shape_ = 0, printTiff_ = 0, overwrite_ = 0, writeDirectly_ = 0, forceDefaultProject_ = 0;
  char stringConversionError_ = 0, copy3_00_ = 0, fullModelInMemory_ = 0;
  std::atomic<long*> bitmapFlag_{nullptr};
  std::atomic<bool> holdsSelf_{false};  // the five references FinalDestroy gives back
};

// Renders the design's thumbnail again before a save writes it (the 3.00 form without vector
// objects); pattern_save_3_00.cpp.
void refreshOverview(IOverview* overview, IPattern* design, bool form3_00);

template <class I>
ComPtr<I> CPattern::create(const CLSID& clsid) {
  ComPtr<I> p;
  const HRESULT hr = createInstance<I>(clsid, p.ReleaseAndGetAddressOf());
  if (hr == E_OUTOFMEMORY) VEYRA_THROW(CVeyraException::OutOfMemory);
  if (FAILED(hr)) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QString::fromStdString(clsid.toString()));
  return p;
}

// A failure of a file method carries its additional information in the first free slot.
template <class Body>
HRESULT CPattern::fileGuard(int info, int line, Body&& body) {
  return veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    try {
      body();
    } catch (...) {
      try {
        veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, line);
      } catch (CVeyraException& e) {
        const auto& given = e.additionalInfo();
        for (std::size_t i = 0; i < given.size(); ++i) {
          if (given[i] != 0) continue;
          e.setAdditionalInfo(static_cast<int>(i), info);
          break;
        }
        throw;
      }
    }
  });
}

}  // namespace veyra::pattern
