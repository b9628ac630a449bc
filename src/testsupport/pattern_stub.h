/*
 * Gives a fake design a complete IPattern: the methods return E_NOTIMPL at once, read no argument,
 * write no output and keep no state. A fake derives from it and overrides the calls its subject
 * makes, and a call it did not expect shows up as a failed HRESULT. Since outputs stay as the
 * caller set them, code that ignores the result goes on with its own initial values. Setters fail
 * too, so a getter does not return what was set before unless the fake overrides both.
 */
#pragma once
// IPattern answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Generated from the method list of framework/interfaces/pattern.h.
#include "framework/interfaces/pattern.h"
#include "platform/com_object.h"

namespace veyra::test {

// There are no data members, so what a fake remembers lives in the fake itself. The override on
// each method makes the build fail when a signature in IPattern changes, instead of leaving a
// method that is no longer called through the interface.
class PatternStub : public IPattern {
 public:
  using com_interfaces = veyra::Interfaces<IPattern>;
  // The pointer is not set to null on failure. A caller should start with a null pointer, or it
  // may go on to use whatever the variable held.
  HRESULT GetArchiver(CBinFileArchiver**) override { return E_NOTIMPL; }
  HRESULT GetTmpArchiver(CBinFileArchiver**) override { return E_NOTIMPL; }
  HRESULT GetTagArchiver(CBinFileArchiver**) override { return E_NOTIMPL; }
  // renderOverviewSquare needs this one: without an override it records a test failure and returns
  // early, with the square filled with ground and w and h both 0.
  HRESULT GetRawData(IRawData**) override { return E_NOTIMPL; }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader**) override { return E_NOTIMPL; }
  // PaintDesign shows the usual override: it serves package 0, adds a reference for the caller and
  // answers E_INVALIDARG for other packages.
  HRESULT GetImageModelContainer(unsigned short, IImageModelContainer**) override { return E_NOTIMPL; }
  // The count is not written. A caller that began with 0 and ignores the result loops over no
  // packages, so a test can pass without having exercised anything.
  HRESULT GetNrOfPackages(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetNrOfPackages(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetCurrentPackage(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetCurrentPackage(unsigned short, char) override { return E_NOTIMPL; }
  // Fails like the getters do. Code that checks this result takes its error path, so a fake may
  // need an override returning S_OK even when the test does not care about the flag.
  HRESULT SetModifiedFlag(char) override { return E_NOTIMPL; }
  // The address is not kept, so the caller's flag may go out of scope afterwards, and
  // GetPointerOfBitmapFlag will not hand it back.
  HRESULT SetPointerOfBitmapFlag(long*) override { return E_NOTIMPL; }
  HRESULT SetFullModelInMemory(char) override { return E_NOTIMPL; }
  HRESULT UpdateStructForOverlayCalc(char) override { return E_NOTIMPL; }
  // A failure here is not the answer "invalid": the char stays as it was. A fake that means yes or
  // no has to write it and return S_OK.
  HRESULT IsValid(char*) override { return E_NOTIMPL; }
  // The string is left alone, so a default-constructed QString stays empty and an already filled
  // one keeps its old text.
  HRESULT GetName(QString*) override { return E_NOTIMPL; }
  HRESULT CreateObjInPatternSTA(const CLSID&, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetVectorObjList(IVectorObjList**) override { return E_NOTIMPL; }
  HRESULT GetAnnotationObjList(IVectorObjList**) override { return E_NOTIMPL; }
  HRESULT GetCreationMode(_ECreationMode*) override { return E_NOTIMPL; }
  // This and SetPatternAccess do not form a working pair. A fake whose subject sets the access and
  // reads it back has to hold it in a field and override both.
  HRESULT GetPatternAccess(_EPatternAccess*) override { return E_NOTIMPL; }
  HRESULT SetPatternAccess(_EPatternAccess) override { return E_NOTIMPL; }
  HRESULT SetValidImported() override { return E_NOTIMPL; }
  HRESULT GetModifiedFlag(char*) override { return E_NOTIMPL; }
  HRESULT SetReopenFileMode(_EReopenFileMode) override { return E_NOTIMPL; }
  HRESULT GetReopenFileMode(_EReopenFileMode*) override { return E_NOTIMPL; }
  HRESULT SetOverwriteFlag(char, const QString&) override { return E_NOTIMPL; }
  HRESULT GetOverwriteFlag(char*, QString*) override { return E_NOTIMPL; }
  HRESULT SetShapeFlag(char) override { return E_NOTIMPL; }
  HRESULT SetPrintTiffFlag(char) override { return E_NOTIMPL; }
  HRESULT GetPointerOfBitmapFlag(long**) override { return E_NOTIMPL; }
  HRESULT SetWriteDirectlyIntoFile(char) override { return E_NOTIMPL; }
  HRESULT ForceDefaultProjectID(char) override { return E_NOTIMPL; }
  HRESULT IsErrStringConversion(char*) override { return E_NOTIMPL; }
  HRESULT IsModelFullInMemory(char*) override { return E_NOTIMPL; }
  HRESULT IsArchiverOpen(char*) override { return E_NOTIMPL; }
  HRESULT SetName(const QString&) override { return E_NOTIMPL; }
  HRESULT GetTmpFileName(QString*) override { return E_NOTIMPL; }
  HRESULT GetTagFileName(QString*) override { return E_NOTIMPL; }
  HRESULT GetImportName(QString*) override { return E_NOTIMPL; }
  HRESULT SetImportName(const QString&) override { return E_NOTIMPL; }
  HRESULT GetTitle(QString*) override { return E_NOTIMPL; }
  HRESULT GetFileLength(std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT GetTmpArchiverLength(std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT GetTagArchiverLength(std::uint64_t*) override { return E_NOTIMPL; }
  // Takes the size, repeat and resolution of a design but stores none of it, so GetRawData still
  // fails after this call.
  HRESULT NewFile(unsigned int, unsigned int, double, _EDropKind, double, double, unsigned int, _EHalftoneMode,
                  _ECompressMode, char) override {
    return E_NOTIMPL;
  }
  HRESULT CreateFile() override { return E_NOTIMPL; }
  // The open calls touch no file, so the subject sees a failed open whatever is on disk.
  HRESULT OpenFile(_EPatternAccess) override { return E_NOTIMPL; }
  HRESULT OpenFileWithoutBitmap(_EPatternAccess) override { return E_NOTIMPL; }
  HRESULT OpenFileWithVariableModelSize(_EPatternAccess, _ELoadModelMode) override { return E_NOTIMPL; }
  HRESULT OpenFileForPrintToTiff(_EPatternAccess) override { return E_NOTIMPL; }
  HRESULT FastOpenFile() override { return E_NOTIMPL; }
  HRESULT SaveVariableTags() override { return E_NOTIMPL; }
  // Writes nothing and reports failure. To test what follows a successful save, a fake returns
  // S_OK here and can record the path it was given.
  HRESULT SaveFile(const QString&) override { return E_NOTIMPL; }
  HRESULT SaveFileAs(const QString&) override { return E_NOTIMPL; }
  HRESULT QuickSave() override { return E_NOTIMPL; }
  HRESULT SaveFileInfo() override { return E_NOTIMPL; }
  HRESULT SaveAndCloseExportFile() override { return E_NOTIMPL; }
  // Fails as well, which matters for cleanup code that checks the result of closing: override it
  // when the test expects a clean shutdown path.
  HRESULT CloseFile(char) override { return E_NOTIMPL; }
  HRESULT SaveFileAs_3_00(const QString&) override { return E_NOTIMPL; }
  HRESULT ExtractXML(const QString&, unsigned short, _XMLTagID*) override { return E_NOTIMPL; }
  // Releases nothing, as there is nothing held here. A fake that keeps references to other objects
  // and expects them dropped at this call has to do so itself.
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  // No preview is made and no reference is passed out, so after the failure the caller has nothing
  // to release. The two clone methods below behave the same way.
  HRESULT CreatePreview(IPattern**, int, int, unsigned int, unsigned int, unsigned int, unsigned int) override {
    return E_NOTIMPL;
  }
  HRESULT CloneWithEmptyModels(IPattern**, IRawData*, const QString&, int, char) override { return E_NOTIMPL; }
  HRESULT CloneWithoutModels(IPattern**, IRawData*, const QString&, char) override { return E_NOTIMPL; }
  HRESULT SetRawData(IRawData*) override { return E_NOTIMPL; }
  HRESULT GetOverview(IOverview**) override { return E_NOTIMPL; }
  // The setters for attached objects neither keep the pointer nor add a reference, so the test's
  // object has the same reference count after the call as before.
  HRESULT SetOverview(IOverview*) override { return E_NOTIMPL; }
  HRESULT GetComments(IComments**) override { return E_NOTIMPL; }
  HRESULT SetComments(IComments*) override { return E_NOTIMPL; }
  HRESULT GetPolygonTag(IPolygonTag**) override { return E_NOTIMPL; }
  HRESULT SetPolygonTag(IPolygonTag*) override { return E_NOTIMPL; }
  HRESULT GetAutoCutTag(IAutoCutTag**) override { return E_NOTIMPL; }
  HRESULT SetAutoCutTag(IAutoCutTag*) override { return E_NOTIMPL; }
  HRESULT GetProfile(IZizEmbeddedProfile**) override { return E_NOTIMPL; }
  HRESULT SetProfile(IZizEmbeddedProfile*) override { return E_NOTIMPL; }
  HRESULT SetImageModelContainerHeader(IImageModelContainerHeader*) override { return E_NOTIMPL; }
  // renderOverviewSquare gets by without this: its pointer stays null and it renders colorway 0.
  // Override it when the test depends on another colorway.
  HRESULT GetColorInfo(IColorInfo**) override { return E_NOTIMPL; }
  HRESULT SetColorInfo(IColorInfo*) override { return E_NOTIMPL; }
  // This and GetScreenInfo are asked for separately, yet one object may answer both, as in
  // PaintDesign, so that the two views share the same state.
  HRESULT GetScreenInfoHeader(IScreenInfoHeader**) override { return E_NOTIMPL; }
  HRESULT GetScreenInfo(IScreenInfo**) override { return E_NOTIMPL; }
  HRESULT GetMaskInfoHeader(IMaskInfoHeader**) override { return E_NOTIMPL; }
  HRESULT GetMaskInfo(IMaskInfo**) override { return E_NOTIMPL; }
  HRESULT GetEmbeddedObjList(IZizEmbeddedObjList**) override { return E_NOTIMPL; }
  HRESULT GetRepeater(IRepeater**) override { return E_NOTIMPL; }
  HRESULT SetMinRequiredNrOfFileLines(int) override { return E_NOTIMPL; }
  HRESULT HalftoneInitialize() override { return E_NOTIMPL; }
  HRESULT SelectScreen(unsigned short, unsigned short, _ESelectStatus, char) override { return E_NOTIMPL; }
  HRESULT IsScreenVirtual(unsigned short, unsigned short, char*) override { return E_NOTIMPL; }
  HRESULT IsPackageVirtual(unsigned short, char*) override { return E_NOTIMPL; }
  HRESULT CheckPackageName(const QString&, short, QString*) override { return E_NOTIMPL; }
  HRESULT GetHalftoneMode(unsigned short, unsigned short, _EHalftoneMode*) override { return E_NOTIMPL; }
  HRESULT OverlayInitialize(char) override { return E_NOTIMPL; }
  HRESULT RemovePackage(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetAlternativeBlendOpacity(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetAlternativeDisplayMode(_EDisplayMode) override { return E_NOTIMPL; }
  HRESULT IsModelDeleted(unsigned short, unsigned short, char*) override { return E_NOTIMPL; }
  // As with the other yes-or-no queries, the char is not cleared. A caller that set it to 0
  // beforehand and ignores the result treats the model as not virtual.
  HRESULT IsVirtualModel(unsigned short, unsigned short, char*) override { return E_NOTIMPL; }
  HRESULT GetModelProperties(unsigned short, unsigned short, _EModelType*, _EPixmapType*) override { return E_NOTIMPL; }
  // Neither the count nor the array pointer is written. An override has to set both together,
  // since a count without its array would send the caller through an invalid pointer.
  HRESULT GetModelTypes(unsigned short, unsigned short*, _EModelType**) override { return E_NOTIMPL; }
  // PaintDesign shows the form of an answer: the count, and a block from CoTaskMemAlloc with one
  // char for each model, which the caller frees.
  HRESULT GetUIStates(unsigned short, unsigned short*, char**) override { return E_NOTIMPL; }
  HRESULT GetControlNrFromPosition(unsigned short, unsigned short, _EModelType*, unsigned short*) override {
    return E_NOTIMPL;
  }
  HRESULT IsModelSelected(unsigned short, unsigned short, _ESelectStatus*) override { return E_NOTIMPL; }
  HRESULT IsModelCompressed(unsigned short, _EModelType, unsigned short, char*) override { return E_NOTIMPL; }
  HRESULT SelectMask(unsigned short, _ESelectStatus, char) override { return E_NOTIMPL; }
  // The opacity is dropped, so GetModelOpacity cannot confirm it. A fake that checks what its
  // subject sets can record the package, type, number and value here.
  HRESULT SetModelOpacity(unsigned short, _EModelType, unsigned short, unsigned short) override { return E_NOTIMPL; }
  HRESULT GetModelOpacity(unsigned short, _EModelType, unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetModelRGBColor(unsigned short, unsigned short, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetModelRGBColor(unsigned short, unsigned short, unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetModelTRCColor(unsigned short, unsigned short, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetModelTRCColor(unsigned short, unsigned short, unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetModelL08Value(unsigned short, unsigned short, unsigned char) override { return E_NOTIMPL; }
  HRESULT GetModelL08Value(unsigned short, unsigned short, unsigned char*) override { return E_NOTIMPL; }
  HRESULT SetModelL12Value(unsigned short, unsigned short, unsigned short) override { return E_NOTIMPL; }
  HRESULT GetModelL12Value(unsigned short, unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetScreenL12Value(unsigned short, unsigned short, unsigned short, char) override { return E_NOTIMPL; }
  HRESULT GetScreenL12Value(unsigned short, unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetPictureTRCColor(unsigned short, unsigned int, char) override { return E_NOTIMPL; }
  HRESULT GetPictureTRCColor(unsigned short, unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetScreenL08Value(unsigned short, unsigned short, unsigned char, char) override { return E_NOTIMPL; }
  HRESULT GetScreenL08Value(unsigned short, unsigned short, unsigned char*) override { return E_NOTIMPL; }
  HRESULT SetMaskL08Value(unsigned short, unsigned char, char) override { return E_NOTIMPL; }
  HRESULT GetMaskL08Value(unsigned short, unsigned char*) override { return E_NOTIMPL; }
  HRESULT GetMarkColor(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetMarkColor(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetColorInfoMode(_EColorInfoMode*) override { return E_NOTIMPL; }
  HRESULT SetColorInfoMode(_EColorInfoMode) override { return E_NOTIMPL; }
  HRESULT SwitchEyeDropper(_EEyeDropperMode) override { return E_NOTIMPL; }
  HRESULT SetAverageEyeDropperColorLab(unsigned int, unsigned int, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetAverageEyeDropperColor(unsigned long*, unsigned long*, unsigned long*) override { return E_NOTIMPL; }
  HRESULT SetEyeDropperColorLab(double, double, double) override { return E_NOTIMPL; }
  HRESULT GetEyeDropperColorLab(double*, double*, double*) override { return E_NOTIMPL; }
  // The count and the array belong together as outputs; here both stay untouched, so the caller
  // owns no new memory.
  HRESULT GetEyeDropperStructure(int*, _structEyeDropper**) override { return E_NOTIMPL; }
  HRESULT SetEyeDropperStructure(int, _structEyeDropper*) override { return E_NOTIMPL; }
  HRESULT SetEyeDropperPosition(int, int, char) override { return E_NOTIMPL; }
  HRESULT GetEyeDropperStructureAtPosition(int, int, int*, _structEyeDropper**) override { return E_NOTIMPL; }
  HRESULT SendCMYKEyeDropperStruct(unsigned short, float, float, float) override { return E_NOTIMPL; }
  HRESULT GetEditProperties(unsigned short, unsigned short*, _EditProperties**) override { return E_NOTIMPL; }
  // With this many outputs an override must fill each one its subject reads; here they stay
  // unchanged together, so a caller does not see a half-written answer.
  HRESULT GetSelectedModelProperties(unsigned short*, unsigned short**, unsigned int**, _EPixmapType**, unsigned short*,
                                     short*, unsigned short*, char) override {
    return E_NOTIMPL;
  }
  HRESULT CreateAdditionalRepeater(IRepeater**) override { return E_NOTIMPL; }
  HRESULT CreateAdditionalRepeaterWithSpecialDropKind(IRepeater**, _EDropKind) override { return E_NOTIMPL; }
  HRESULT CreateAdditionalRepeaterWithSpecialRawData(IRepeater**, IRawData*, char) override { return E_NOTIMPL; }
  HRESULT GetQuickMaskMgr(IQuickMaskMgr**) override { return E_NOTIMPL; }
  HRESULT AddPackage(const QString&, const QString&) override { return E_NOTIMPL; }
  HRESULT GetOverlayCalcMethod(_EOverlayCalcMethod*) override { return E_NOTIMPL; }
  HRESULT GetAlternativeOverlayCalcMethod(_EOverlayCalcMethod*) override { return E_NOTIMPL; }
  HRESULT SetOverlayCalcMethod(_EOverlayCalcMethod) override { return E_NOTIMPL; }
  HRESULT SetAlternativeOverlayCalcMethod(_EOverlayCalcMethod) override { return E_NOTIMPL; }
  HRESULT OverlayDestroy() override { return E_NOTIMPL; }
  HRESULT GetHalftoneCalc(unsigned short, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetOverlayCalc(IUnknown**) override { return E_NOTIMPL; }
  // The lengths, the array and the object are left as they were. A caller that frees the array
  // after a failure is fine only if it started from null.
  HRESULT GetOverlayStructForCurrentColorway(int*, int*, int*, int*, _structOverlayCalc**, IUnknown**) override {
    return E_NOTIMPL;
  }
  HRESULT GetOverlayStructForColorway(unsigned short, int*, int*, int*, int*, _structOverlayCalc**,
                                      IUnknown**) override {
    return E_NOTIMPL;
  }
  HRESULT GetAlternativeOverlayStructForColorway(unsigned short, unsigned short, _ModelPosition*, int*, int*, int*,
                                                 int*, _structOverlayCalc**, IUnknown**) override {
    return E_NOTIMPL;
  }
  // Does not take over the array: it is neither copied nor freed, so it still belongs to whoever
  // passed it.
  HRESULT SetStructForOverlayCalc(int, int, int, int, _structOverlayCalc*) override { return E_NOTIMPL; }
  HRESULT GetLengthsOfStructForOverlay(int*, int*, int*, int*) override { return E_NOTIMPL; }
  HRESULT GetLengthOfStructForOverlay(int*) override { return E_NOTIMPL; }
  HRESULT PutAlphaMasksInStructForOverlay(char) override { return E_NOTIMPL; }
  // Switches nothing, and IsUpdateViewEnabled below does not report a state either; a subject that
  // turns updates off and on again gets a failure both times.
  HRESULT EnableUpdateView(char) override { return E_NOTIMPL; }
  HRESULT IsUpdateViewEnabled(char*) override { return E_NOTIMPL; }
  HRESULT GetBlendOpacity(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetBlendOpacity(unsigned short, char) override { return E_NOTIMPL; }
  HRESULT GetAlternativeBlendOpacity(unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetDisplayMode(_EDisplayMode*) override { return E_NOTIMPL; }
  HRESULT SetDisplayMode(_EDisplayMode, char) override { return E_NOTIMPL; }
  HRESULT GetAlternativeDisplayMode(_EDisplayMode*) override { return E_NOTIMPL; }
  // PaintDesign answers this from its overlay field, which is 1 unless the test changes it. Here
  // the char is left unwritten.
  HRESULT GetOverlayProtection(char*) override { return E_NOTIMPL; }
  HRESULT SetOverlayProtection(char, char) override { return E_NOTIMPL; }
  HRESULT ActivateProtectedScreens(char) override { return E_NOTIMPL; }
  HRESULT SetMultipleProtection(int, int, char, char) override { return E_NOTIMPL; }
  HRESULT SetMultipleMark(int, int, char, char) override { return E_NOTIMPL; }
  HRESULT GetQuickMaskDisplayMode(_EQuickMaskDisplayMode*) override { return E_NOTIMPL; }
  HRESULT SetQuickMaskDisplayMode(_EQuickMaskDisplayMode, char) override { return E_NOTIMPL; }
  HRESULT GetAnnotationStatus(char*) override { return E_NOTIMPL; }
  HRESULT SetAnnotationStatus(char) override { return E_NOTIMPL; }
  HRESULT GetBrushGroupMode(_EBrushGroupMode*) override { return E_NOTIMPL; }
  HRESULT SetBrushGroupMode(_EBrushGroupMode) override { return E_NOTIMPL; }
  HRESULT GetMultiplyVectorObjs(char*) override { return E_NOTIMPL; }
  HRESULT SetMultiplyVectorObjs(char) override { return E_NOTIMPL; }
  HRESULT SetTouchFitFocus(unsigned short, short) override { return E_NOTIMPL; }
  HRESULT GetTouchFitFocus(unsigned short, short*) override { return E_NOTIMPL; }
  HRESULT GetUIInstance(char*) override { return E_NOTIMPL; }
  HRESULT SetUIInstance(char) override { return E_NOTIMPL; }
  // The object is not retained and no number is written, so the caller has no valid number to give
  // RemoveRenderingObj. A fake that supports both needs its own list and numbering.
  HRESULT AddRenderingObj(IRenderingObj*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT RemoveRenderingObj(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetRenderingObjList(unsigned int*, IRenderingObj***) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
