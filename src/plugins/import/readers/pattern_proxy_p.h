/*
 * Declares the class that gives import readers one flat interface to a design whose data is spread
 * over raw data, comments, colour, screen and mask objects. A typical call requires its out
 * pointers, resolves and checks its number, fetches the object concerned from the design and
 * forwards to it. Private helpers report failure by throwing, and the public method around them
 * turns that into an HRESULT. Line access keeps state between calls: a read chooses the image
 * model that the following write or discard works on. The PDF part keeps its own memory of models
 * already assigned to colours.
 */
#pragma once
// The pattern proxy: a facade over one design through which readers build it. Readers pass
// screen and colorway numbers taken from files, so every number is checked against the design
// before anything is called or written.
#include <map>
#include <optional>
#include <vector>

#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_proxy.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

// Forward declarations are enough here, as these types appear only inside ComPtr in declarations.
// A source file that calls their methods includes the full header itself.
struct IColorInfo;
struct IColorwayHeader;
struct IComments;
struct IOutputParam;
struct IRawData;
struct IScreenInfo;
struct IImageModelContainer;

namespace veyra::import {

// Refuses a screen, mask or colorway number from a file that the design does not have.
[[noreturn]] void refuseNumber(const char* what, int line);

// The separation names of a PDF text object, one per run, split at U+0001.
std::vector<QString> SplitSeparationNames(const QString& names);

// A PDF colour mapped onto at most four models.
struct PdfMappedColour {
  // Starts at 0, so a fresh object names no model. It bounds how many entries of the three arrays
  // are in use.
  unsigned short count = 0;
  unsigned short models[4] = {};
  unsigned int pixmapTypes[4] = {};
  unsigned int values[4] = {};
};

// The private helpers return values or references and have no room for an error code. A new public
// method that uses them therefore needs the VEYRA_COM_TRY and VEYRA_COM_CATCH pair, or must
// delegate to one that has it, so that no exception crosses the interface.
class CPatternProxy : public ComObject<CPatternProxy, IPatternProxy, CQVErrorImpl> {
 public:
  HRESULT SetData(IPattern* u_pPattern) override;
  HRESULT GetData(IPattern** u_ppPattern) override;
  HRESULT SetPatternOpacity(unsigned short u_usOpacity, char u_boUpdate) override;
  HRESULT GetNrOfScreens(unsigned short* u_pusCount) override;
  HRESULT AddScreen(IBaseColor* u_pColor, _EHalftoneMode u_eHalftoneMode, _ECompressMode u_eCompressMode,
                    _ECMYKProperty u_eCMYKProperty) override;
  HRESULT SetNrOfShades(unsigned short u_usScreen, unsigned short u_usCount) override;
  HRESULT GetNrOfShades(unsigned short u_usScreen, unsigned short* u_pusCount) override;
  HRESULT GetNrOfColorways(unsigned short* u_pusCount) override;
  HRESULT GetCurrentColorway(unsigned short* u_pusColorway) override;
  HRESULT SetCurrentColorway(unsigned short u_usColorway, char u_boUpdate) override;
  HRESULT SetColor(unsigned short u_usScreen, IBaseColor* u_pColor, unsigned short u_usColorway) override;
  HRESULT ReadLines(int u_inStart, int u_inWidth, unsigned short u_usScreen, ILineData** u_ppLines) override;
  // Takes no screen number; the screen is the one in the line cache, lineScreen_ and lineModel_,
  // so lines have to be read first. The same holds for DiscardLines.
  HRESULT WriteLines(int u_inStart, int u_inWidth) override;
  HRESULT DiscardLines(int u_inStart, int u_inWidth) override;
  // The number stored here can be passed to ReadMaskLines. Calling this again does not add a
  // second alpha mask.
  HRESULT AddAlphaMask(char u_boSelect, short* u_pshMaskNr) override;
  // Besides reading, this decides which mask WriteMaskLines and DiscardMaskLines act on.
  // Interleaving two masks therefore needs a read before each write.
  HRESULT ReadMaskLines(int u_inStart, int u_inWidth, unsigned short u_usMask, ILineData** u_ppLines) override;
  HRESULT WriteMaskLines(int u_inStart, int u_inWidth) override;
  HRESULT DiscardMaskLines(int u_inStart, int u_inWidth) override;
  HRESULT GetRenderedBlockAsTRC(int u_inStartX, int u_inStartY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                unsigned int* u_puiSize, unsigned int** u_ppBuffer) override;
  // Replaces the whole geometry; to change one value, read the others with GetAllPixel and pass
  // them back.
  HRESULT SetAllPixel(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, _EDropKind u_eDropKind,
                      double u_dbResX, double u_dbResY) override;
  HRESULT GetAllPixel(unsigned int* u_puiWidth, unsigned int* u_puiHeight, double* u_pdbDrop, _EDropKind* u_peDropKind,
                      double* u_pdbResX, double* u_pdbResY) override;
  HRESULT SetPixel(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, double u_dbResX,
                   double u_dbResY) override;
  HRESULT GetProjectID(GUID* u_pID) override;
  HRESULT SetProjectID(GUID u_ID) override;
  // The twelve text accessors from here to SetOrder are defined by a macro in
  // pattern_proxy_design.cpp, so a search for a full name such as CPatternProxy::GetRemarks finds
  // no definition.
  HRESULT GetRemarks(QString* u_pstrText) override;
  HRESULT GetCustomer(QString* u_pstrText) override;
  HRESULT GetDate(QString* u_pstrText) override;
  HRESULT GetDesign(QString* u_pstrText) override;
  HRESULT GetChartRemarks(QString* u_pstrText) override;
  HRESULT GetOrder(QString* u_pstrText) override;
  HRESULT SetRemarks(const QString& u_strText) override;
  HRESULT SetCustomer(const QString& u_strText) override;
  HRESULT SetDate(const QString& u_strText) override;
  HRESULT SetDesign(const QString& u_strText) override;
  HRESULT SetChartRemarks(const QString& u_strText) override;
  HRESULT SetOrder(const QString& u_strText) override;
  HRESULT GetScreenName(unsigned short u_usScreen, QString* u_pstrName) override;
  HRESULT SetScreenName(unsigned short u_usScreen, const QString& u_strName) override;
  HRESULT SetCMYKProperty(unsigned short u_usScreen, _ECMYKProperty u_eProperty) override;
  HRESULT GetScreenType(unsigned short u_usScreen, _EScreenType* u_peType) override;
  HRESULT GetMesh(unsigned short u_usScreen, unsigned int* u_puiMesh) override;
  HRESULT SetScreen(unsigned short u_usScreen, _EScreenType u_eType, unsigned int u_uiMesh) override;
  HRESULT GetTypeOfDevice(unsigned short u_usScreen, _ETypeOfOutputDevice* u_peDevice) override;
  HRESULT SetTypeOfDevice(unsigned short u_usScreen, _ETypeOfOutputDevice u_eDevice) override;
  // In this group the screen comes last, after the values, while most screen methods take it
  // first. Check the order when adding a call.
  HRESULT GetProductionProcess(QString* u_pstrCustomer, QString* u_pstrName, unsigned short u_usScreen) override;
  HRESULT SetProductionProcess(_ETypeOfOutputDevice u_eDevice, const QString& u_strCustomer, const QString& u_strName,
                               unsigned short u_usScreen) override;
  HRESULT GetPPApproved(char* u_pboApproved, unsigned short u_usScreen) override;
  HRESULT SetPPApproved(char u_boApproved, unsigned short u_usScreen) override;
  HRESULT GetOutputable(unsigned short u_usScreen, unsigned short* u_pusOutputable) override;
  // Takes the screen as an int and in second place, unlike GetOutputable, which has it first as an
  // unsigned short.
  HRESULT SetOutputable(char u_boOutputable, int u_inScreen) override;
  HRESULT GetMeshlow(unsigned short u_usScreen, double* u_pdbMeshlow) override;
  HRESULT SetMeshlow(unsigned short u_usScreen, double u_dbMeshlow) override;
  HRESULT GetStartPixelValue(unsigned short u_usScreen, unsigned int* u_puiValue) override;
  HRESULT DensityToPixelValue(unsigned short u_usScreen, double u_dbDensity) override;
  HRESULT SetRasterParameter(unsigned short u_usScreen, double u_dbAngle, double u_dbSize, _ERasterMode u_eMode,
                             _ERasterCorr u_eCorr, double u_dbLevel) override;
  HRESULT GetRasterMode(unsigned short u_usScreen, _ERasterMode* u_peMode) override;
  HRESULT GetRasterCorr(unsigned short u_usScreen, _ERasterCorr* u_peCorr) override;
  HRESULT GetRasterLevel(unsigned short u_usScreen, double* u_pdbLevel) override;
  HRESULT GetRasterAngle(unsigned short u_usScreen, double* u_pdbAngle) override;
  HRESULT GetRasterSize(unsigned short u_usScreen, double* u_pdbSize) override;
  HRESULT GetRasterGraph(unsigned short u_usScreen, unsigned short** u_ppusGraph, int* u_pinSize) override;
  HRESULT SetRasterGraph(unsigned short u_usScreen, unsigned short* u_pusGraph, int u_inSize) override;
  // The methods from here to GetFlexoParameter are thin calls of onScreen. Its template body lives
  // in pattern_proxy_on_screen.h, so a source file that adds another one must include that header
  // and not just this one.
  HRESULT SetOutputRepeatsInCircumference(unsigned short u_usScreen, unsigned int u_uiValue) override;
  HRESULT GetOutputRepeatsInCircumference(unsigned short u_usScreen, unsigned int* u_puiValue) override;
  HRESULT SetOutputCircumference(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputCircumference(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputRepeatWidth(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputRepeatWidth(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputRepeatHeight(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputRepeatHeight(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputDrop(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputDrop(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputPulseLength(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputPulseLength(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputVRes(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputVRes(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputHRes(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputHRes(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputWidth(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputWidth(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputHeight(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputHeight(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputStart(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputStart(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputSpeed(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputSpeed(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputPower(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputPower(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputFocus(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputFocus(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputMode(unsigned short u_usScreen, _EOutputMode u_eValue) override;
  HRESULT GetOutputMode(unsigned short u_usScreen, _EOutputMode* u_peValue) override;
  HRESULT SetOutputTime(unsigned short u_usScreen, unsigned int u_uiValue) override;
  HRESULT GetOutputTime(unsigned short u_usScreen, unsigned int* u_puiValue) override;
  HRESULT SetOutputStartPositionX(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputStartPositionX(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputStartPositionY(unsigned short u_usScreen, double u_dbValue) override;
  HRESULT GetOutputStartPositionY(unsigned short u_usScreen, double* u_pdbValue) override;
  HRESULT SetOutputEngravingDepth(unsigned short u_usScreen, float u_flValue) override;
  HRESULT GetOutputEngravingDepth(unsigned short u_usScreen, float* u_pflValue) override;
  HRESULT SetFlexoParameter(unsigned short u_usScreen, float u_flDepth, float u_flFirstStep, float u_flPlateau,
                            float u_flAngle, float u_flHorizDistortion, float u_flVertDistortion) override;
  HRESULT GetFlexoParameter(unsigned short u_usScreen, float* u_pflDepth, float* u_pflFirstStep, float* u_pflPlateau,
                            float* u_pflAngle, float* u_pflHorizDistortion, float* u_pflVertDistortion) override;
  // Goes to the parameter set of the screen's device kind and not directly to the screen
  // information, as the methods above do.
  HRESULT SetNrOfOutputs(unsigned int u_uiCount, unsigned short u_usScreen) override;
  HRESULT GetNrOfOutputs(unsigned short u_usScreen, unsigned int* u_puiCount) override;
  HRESULT AddColorway(const QString& u_strName) override;
  HRESULT SortColorways() override;
  HRESULT GetNameOfColorway(unsigned short u_usColorway, QString* u_pstrName) override;
  HRESULT SetNameOfColorway(unsigned short u_usColorway, const QString& u_strName) override;
  HRESULT ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, unsigned short u_usColorway) override;
  HRESULT SetSequence(unsigned short u_usColorway, unsigned short u_usCount, unsigned short* u_pusSequence) override;
  HRESULT SetBlotch(char u_boBlotch, unsigned short u_usColorway) override;
  HRESULT GetBlotch(char* u_pboBlotch, unsigned short u_usColorway) override;
  HRESULT SetColorwayProperty(_EColorwayProperty u_eProperty, unsigned short u_usColorway, char u_boUnused) override;
  // The model numbers of these three methods are positions in package 0, not screen numbers; a
  // screen's image model position is looked up through the screen information.
  HRESULT IsModelDeleted(unsigned short u_usModel, char* u_pboDeleted) override;
  HRESULT IsModelSelected(unsigned short u_usModel, char* u_pboSelected) override;
  HRESULT GetModelType(unsigned short u_usModel, _EModelType* u_peType) override;
  HRESULT GetColor(unsigned short u_usScreen, IBaseColor** u_ppColor, unsigned short u_usColorway) override;
  HRESULT RemovePicture() override;
  HRESULT ReadPictureLines(int u_inStart, int u_inWidth, ILineData** u_ppLines) override;
  HRESULT WritePictureLines(int u_inStart, int u_inWidth) override;
  HRESULT DiscardPictureLines(int u_inStart, int u_inWidth) override;
  HRESULT GetPixmapType(unsigned short u_usScreen, _EPixmapType* u_peType) override;
  HRESULT ReadLineBuffer(unsigned int u_uiLine, void* u_pvBuffer, unsigned int* u_puiLength, char u_boForceUncompress,
                         unsigned short u_usScreen) override;
  HRESULT GetLineLengths(unsigned int u_uiStart, unsigned int u_uiCount, unsigned int* u_puiLengths,
                         char u_boForceUncompress, unsigned short u_usScreen) override;
  HRESULT GetOverviewTRC(unsigned int* u_puiSize, unsigned int** u_ppuiOverview) override;
  HRESULT GetOverviewScreen(unsigned short u_usScreen, unsigned int* u_puiSize,
                            unsigned char** u_ppbyOverview) override;

  // The PDF vector objects (pattern_proxy_pdf.cpp, colours in pattern_proxy_pdf_colour.cpp).
  ~CPatternProxy() override;
  HRESULT SetPDFSupportCallback(IPDFSupportCallback* u_pPDFSupportCB) override;
  // Stroke and fill each bring a colour space, values, a separation name and XYZ values, in that
  // order. The pointers share types, so a swap of the two groups compiles unnoticed.
  HRESULT AppendPathObject(_EVectorPDFPathOpFlags u_eOpFlags, unsigned char* u_pbyPathBuffer,
                           unsigned int u_uiBufferSize, unsigned char* u_pbyMatrix, unsigned int u_uiMatrixSize,
                           _SimpleGraphicStateStruct* u_pGState, _EPDFColorSpace u_eStrokeSpace,
                           float* u_pflStrokeValues, const QString& u_bstrStrokeSeparation, float* u_pflStrokeXYZ,
                           _EPDFColorSpace u_eFillSpace, float* u_pflFillValues, const QString& u_bstrFillSeparation,
                           float* u_pflFillXYZ, unsigned int u_uiParent, unsigned int* u_puiHowAdded,
                           std::uint64_t* u_pui64ParseErrors) override;
  // Here the colour spaces are arrays and the separation names of all runs share one string, which
  // SplitSeparationNames takes apart: "A", U+0001, "B" names A for the first run and B for the
  // second.
  HRESULT AppendTextObject(const QString& u_bstrText, _SimpleTextStyleStruct* u_pStyles,
                           _SimpleGraphicStateStruct* u_pGStates, _EPDFColorSpace* u_peStrokeSpaces,
                           float* u_pflStrokeValues, const QString& u_bstrStrokeSeparations, float* u_pflStrokeXYZ,
                           _EPDFColorSpace* u_peFillSpaces, float* u_pflFillValues,
                           const QString& u_bstrFillSeparations, float* u_pflFillXYZ, unsigned int u_uiNrOfRuns,
                           double* u_pdbMatrix, unsigned int u_uiParent, unsigned int* u_puiHowAdded,
                           std::uint64_t* u_pui64ParseErrors) override;

 private:
  // A const method that hands out a changeable design: constness covers the pointer held by the
  // proxy, not the object behind it.
  IPattern& design() const;
  // These getters return owning pointers. Keep the result in a local for as long as a raw pointer
  // taken from it is in use.
  ComPtr<IColorInfo> colorInfo() const;
  ComPtr<IScreenInfo> screenInfo() const;
  ComPtr<IImageModelContainer> container0() const;
  // A count of 3 therefore covers the numbers 0, 1 and 2, of which 0 is the background.
  unsigned short screenCount() const;  // with the background screen 0
  // -1 becomes the screen added last; the result is a screen with a pixel plane.
  unsigned short planeScreen(unsigned short screen) const;
  // -1 becomes the screen added last; 0 (the background) is allowed.
  unsigned short anyScreen(unsigned short screen) const;
  unsigned short colorway(unsigned short colorway) const;
  // Returns the number unchanged after the check, so it can stand directly in an argument list;
  // otherwise it throws.
  unsigned short model(unsigned short model) const;  // of package 0
  IImageModel& readModel() const;
  // Not const, because a lookup may replace the cached screen. That also changes where the next
  // WriteLines goes.
  IImageModel& screenModel(unsigned short screen);  // through the screen line cache
  IImageModel& pictureModel();                      // fetched once
  // Throws when no mask lines were read before, so the returned reference is valid. A later
  // ReadMaskLines of another mask can release the model behind it.
  IImageModel& readMaskModel() const;
  // One call on the screen information for a checked screen (-1 resolved, 0 allowed); every
  // pointer argument is required.
  template <class... P, class... A>
  HRESULT onScreen(unsigned short screen, HRESULT (IScreenInfo::*call)(unsigned short, P...), A... args);
  ComPtr<IColorwayHeader> colorwayHeader(unsigned short colorway) const;
  ComPtr<IComments> comments() const;
  // Null is a regular answer and means that the device kind has no set; the screen must have been
  // checked by the caller.
  ComPtr<IOutputParam> outputSet(unsigned short screen) const;
  ComPtr<IRawData> rawData() const;

  // Owns a reference, so the design stays alive at least as long as it is held here.
  ComPtr<IPattern> design_;
  // -2 marks the empty cache. It differs from -1, which in a call stands for the screen added last
  // and is resolved before a number is kept here.
  short lineScreen_ = -2;  // the screen whose model the line cache holds, resolved
  ComPtr<IImageModel> lineModel_;
  // An int, so that -1 lies outside the mask numbers 0 to 65535 and matches none of them. It is
  // valid only together with maskModel_; change or clear both at once.
  int lineMask_ = -1;  // the mask whose model the mask line cache holds
  ComPtr<IImageModel> maskModel_;
  // Separate from the screen and mask caches, so reading mask lines does not move the target of
  // the other write methods.
  ComPtr<IImageModel> pictureModel_;

  // The PDF vector objects: a model with its pixel type, as the colour mapping caches it.
  struct PdfModel {
    // -1 means that no model is assigned; real model numbers start at 0.
    short number = -1;
    unsigned int pixmapType = PixmapType_None;
  };
  IVectorObjList& pdfList();
  IVectorObj& pdfTemplate(CFinalDestroyPtr<IPlugIn>& slot, const CLSID& clsid);
  void appendPdfObject(IVectorObj& object, unsigned int parent);
  // Being noexcept, it can run during destruction, but an exception escaping from it would end the
  // program. Steps added to it must handle their own failures.
  void releasePdfObjects() noexcept;
  // A colour on its models; bits of how-added flags set, parsing errors replaced by 4 when
  // the colour space maps nowhere.
  PdfMappedColour mapPdfColour(_EPDFColorSpace space, const float* values, const QString& separation, const float* xyz,
                               unsigned int& howAdded, std::uint64_t& parseErrors);
  // Takes a single component, while pdfPictureValue gets the pointer to all values of the colour
  // space.
  unsigned int pdfGreyValue(_EPDFColorSpace space, float c0);
  unsigned int pdfPictureValue(_EPDFColorSpace space, const float* values);
  // This and the next three return references to remembered entries. Copy the result if it has to
  // outlive a reset of the caches.
  const PdfModel& pdfGreyModel();
  // The plate is an index into processModels_ and so must lie between 0 and 3.
  const PdfModel& pdfProcessModel(int plate);
  const PdfModel& pdfPictureModel();
  const PdfModel& pdfSeparationModel(const QString& name, const float* xyz);
  // Returns a copy, unlike the four lookups above, so the caller has to store it for the result to
  // be remembered.
  PdfModel findOrAddPdfScreen(IBaseColor* colour, _ECMYKProperty property, const QString& name);
  IPDFSupportCallback& pdfCallback();

  ComPtr<IVectorObjList> pdfList_;
  CFinalDestroyPtr<IPlugIn> pathTemplate_;
  CFinalDestroyPtr<IPlugIn> textTemplate_;
  ComPtr<IPDFSupportCallback> pdfCallback_;
  // An empty optional means "not determined yet", which differs from a stored PdfModel whose
  // number is -1. pictureModelPdf_ holds only a number and a pixel type; the image model for
  // picture lines is pictureModel_.
  std::optional<PdfModel> greyModel_, pictureModelPdf_;
  // One slot for each of four plates, filled independently, so a design can have some of them and
  // lack others.
  std::optional<PdfModel> processModels_[4];
  // The key is compared exactly, including case, so "Red" and "red" are two entries. Adding names
  // leaves references to existing entries valid, as std::map does not move its elements.
  std::map<QString, PdfModel> separationModels_;
};

}  // namespace veyra::import
