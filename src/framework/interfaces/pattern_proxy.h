#pragma once
// The flat facade through which import readers build one design: screens, colours and their
// lines, all of package 0. Screen arguments take -1 for the screen added last; colorway
// arguments take -1 for the current colorway where noted.
#include <QString>

#include "framework/interfaces/colorway.h"
#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pdf_vector_obj.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/screen_info_types.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IBaseColor;
struct ILineData;
struct IPattern;

struct IPatternProxy : IUnknown {
  VEYRA_INTERFACE(IPatternProxy, IUnknown, "{995D5B31-5C7A-11D4-9355-00D0B73F5F86}")
  // Attaches the design (a reference is held); null is refused.
  virtual HRESULT SetData(IPattern* u_pPattern) = 0;
  // The attached design without a reference.
  virtual HRESULT GetData(IPattern** u_ppPattern) = 0;

  virtual HRESULT SetPatternOpacity(unsigned short u_usOpacity, char u_boUpdate) = 0;
  // Screens including the background screen 0.
  virtual HRESULT GetNrOfScreens(unsigned short* u_pusCount) = 0;
  virtual HRESULT AddScreen(IBaseColor* u_pColor, _EHalftoneMode u_eHalftoneMode, _ECompressMode u_eCompressMode,
                            _ECMYKProperty u_eCMYKProperty) = 0;
  virtual HRESULT SetNrOfShades(unsigned short u_usScreen, unsigned short u_usCount) = 0;
  virtual HRESULT GetNrOfShades(unsigned short u_usScreen, unsigned short* u_pusCount) = 0;

  virtual HRESULT GetNrOfColorways(unsigned short* u_pusCount) = 0;
  virtual HRESULT GetCurrentColorway(unsigned short* u_pusColorway) = 0;
  virtual HRESULT SetCurrentColorway(unsigned short u_usColorway, char u_boUpdate) = 0;
  // The colour of a screen in a colorway; the current colorway stays current.
  virtual HRESULT SetColor(unsigned short u_usScreen, IBaseColor* u_pColor, unsigned short u_usColorway) = 0;

  // A block of lines of a screen's model; write or discard them for the same screen.
  virtual HRESULT ReadLines(int u_inStart, int u_inWidth, unsigned short u_usScreen, ILineData** u_ppLines) = 0;
  virtual HRESULT WriteLines(int u_inStart, int u_inWidth) = 0;
  virtual HRESULT DiscardLines(int u_inStart, int u_inWidth) = 0;

  // The alpha mask of package 0, made on the first call, (de)selected; its number.
  virtual HRESULT AddAlphaMask(char u_boSelect, short* u_pshMaskNr) = 0;
  // A block of lines of a mask's model; write or discard them for the same mask.
  virtual HRESULT ReadMaskLines(int u_inStart, int u_inWidth, unsigned short u_usMask, ILineData** u_ppLines) = 0;
  virtual HRESULT WriteMaskLines(int u_inStart, int u_inWidth) = 0;
  virtual HRESULT DiscardMaskLines(int u_inStart, int u_inWidth) = 0;

  // The design rendered in its current colorway from the start position, fitted by its
  // millimetre size into width x height pixels 0x00RRGGBB; *u_puiSize is the buffer's bytes.
  // The buffer (CoTaskMemAlloc, freed by the caller) is handed out only on success; none for
  // an empty block.
  virtual HRESULT GetRenderedBlockAsTRC(int u_inStartX, int u_inStartY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                                        unsigned int* u_puiSize, unsigned int** u_ppBuffer) = 0;
  // Geometry of the raw data: pixels, drop in millimetres, resolutions in pixels per millimetre.
  virtual HRESULT SetAllPixel(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, _EDropKind u_eDropKind,
                              double u_dbResX, double u_dbResY) = 0;
  virtual HRESULT GetAllPixel(unsigned int* u_puiWidth, unsigned int* u_puiHeight, double* u_pdbDrop,
                              _EDropKind* u_peDropKind, double* u_pdbResX, double* u_pdbResY) = 0;
  // As SetAllPixel with a side drop.
  virtual HRESULT SetPixel(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, double u_dbResX,
                           double u_dbResY) = 0;
  virtual HRESULT GetProjectID(GUID* u_pID) = 0;
  virtual HRESULT SetProjectID(GUID u_ID) = 0;

  // The design texts; the comments object's own result is not examined.
  virtual HRESULT GetRemarks(QString* u_pstrText) = 0;
  virtual HRESULT GetCustomer(QString* u_pstrText) = 0;
  virtual HRESULT GetDate(QString* u_pstrText) = 0;
  virtual HRESULT GetDesign(QString* u_pstrText) = 0;
  virtual HRESULT GetChartRemarks(QString* u_pstrText) = 0;
  virtual HRESULT GetOrder(QString* u_pstrText) = 0;
  virtual HRESULT SetRemarks(const QString& u_strText) = 0;
  virtual HRESULT SetCustomer(const QString& u_strText) = 0;
  virtual HRESULT SetDate(const QString& u_strText) = 0;
  virtual HRESULT SetDesign(const QString& u_strText) = 0;
  virtual HRESULT SetChartRemarks(const QString& u_strText) = 0;
  virtual HRESULT SetOrder(const QString& u_strText) = 0;

  // Screen information of one screen (0, the background, included).
  virtual HRESULT GetScreenName(unsigned short u_usScreen, QString* u_pstrName) = 0;
  virtual HRESULT SetScreenName(unsigned short u_usScreen, const QString& u_strName) = 0;
  virtual HRESULT SetCMYKProperty(unsigned short u_usScreen, _ECMYKProperty u_eProperty) = 0;
  virtual HRESULT GetScreenType(unsigned short u_usScreen, _EScreenType* u_peType) = 0;
  virtual HRESULT GetMesh(unsigned short u_usScreen, unsigned int* u_puiMesh) = 0;
  virtual HRESULT SetScreen(unsigned short u_usScreen, _EScreenType u_eType, unsigned int u_uiMesh) = 0;
  virtual HRESULT GetTypeOfDevice(unsigned short u_usScreen, _ETypeOfOutputDevice* u_peDevice) = 0;
  virtual HRESULT SetTypeOfDevice(unsigned short u_usScreen, _ETypeOfOutputDevice u_eDevice) = 0;
  virtual HRESULT GetProductionProcess(QString* u_pstrCustomer, QString* u_pstrName, unsigned short u_usScreen) = 0;
  virtual HRESULT SetProductionProcess(_ETypeOfOutputDevice u_eDevice, const QString& u_strCustomer,
                                       const QString& u_strName, unsigned short u_usScreen) = 0;
  virtual HRESULT GetPPApproved(char* u_pboApproved, unsigned short u_usScreen) = 0;
  virtual HRESULT SetPPApproved(char u_boApproved, unsigned short u_usScreen) = 0;
  virtual HRESULT GetOutputable(unsigned short u_usScreen, unsigned short* u_pusOutputable) = 0;
  virtual HRESULT SetOutputable(char u_boOutputable, int u_inScreen) = 0;
  virtual HRESULT GetMeshlow(unsigned short u_usScreen, double* u_pdbMeshlow) = 0;
  virtual HRESULT SetMeshlow(unsigned short u_usScreen, double u_dbMeshlow) = 0;
  // Writes 0; the design is not asked.
  virtual HRESULT GetStartPixelValue(unsigned short u_usScreen, unsigned int* u_puiValue) = 0;
  // Does nothing.
  virtual HRESULT DensityToPixelValue(unsigned short u_usScreen, double u_dbDensity) = 0;

  virtual HRESULT SetRasterParameter(unsigned short u_usScreen, double u_dbAngle, double u_dbSize, _ERasterMode u_eMode,
                                     _ERasterCorr u_eCorr, double u_dbLevel) = 0;
  virtual HRESULT GetRasterMode(unsigned short u_usScreen, _ERasterMode* u_peMode) = 0;
  virtual HRESULT GetRasterCorr(unsigned short u_usScreen, _ERasterCorr* u_peCorr) = 0;
  virtual HRESULT GetRasterLevel(unsigned short u_usScreen, double* u_pdbLevel) = 0;
  virtual HRESULT GetRasterAngle(unsigned short u_usScreen, double* u_pdbAngle) = 0;
  virtual HRESULT GetRasterSize(unsigned short u_usScreen, double* u_pdbSize) = 0;
  // The graph as the screen information allocates it.
  virtual HRESULT GetRasterGraph(unsigned short u_usScreen, unsigned short** u_ppusGraph, int* u_pinSize) = 0;
  virtual HRESULT SetRasterGraph(unsigned short u_usScreen, unsigned short* u_pusGraph, int u_inSize) = 0;

  // Output parameters of a screen, in the units of the screen information.
  virtual HRESULT SetOutputRepeatsInCircumference(unsigned short u_usScreen, unsigned int u_uiValue) = 0;
  virtual HRESULT GetOutputRepeatsInCircumference(unsigned short u_usScreen, unsigned int* u_puiValue) = 0;
  virtual HRESULT SetOutputCircumference(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputCircumference(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputRepeatWidth(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputRepeatWidth(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputRepeatHeight(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputRepeatHeight(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputDrop(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputDrop(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputPulseLength(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputPulseLength(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputVRes(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputVRes(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputHRes(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputHRes(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputWidth(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputWidth(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputHeight(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputHeight(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputStart(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputStart(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputSpeed(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputSpeed(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputPower(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputPower(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputFocus(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputFocus(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputMode(unsigned short u_usScreen, _EOutputMode u_eValue) = 0;
  virtual HRESULT GetOutputMode(unsigned short u_usScreen, _EOutputMode* u_peValue) = 0;
  virtual HRESULT SetOutputTime(unsigned short u_usScreen, unsigned int u_uiValue) = 0;
  virtual HRESULT GetOutputTime(unsigned short u_usScreen, unsigned int* u_puiValue) = 0;
  virtual HRESULT SetOutputStartPositionX(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputStartPositionX(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputStartPositionY(unsigned short u_usScreen, double u_dbValue) = 0;
  virtual HRESULT GetOutputStartPositionY(unsigned short u_usScreen, double* u_pdbValue) = 0;
  virtual HRESULT SetOutputEngravingDepth(unsigned short u_usScreen, float u_flValue) = 0;
  virtual HRESULT GetOutputEngravingDepth(unsigned short u_usScreen, float* u_pflValue) = 0;
  virtual HRESULT SetFlexoParameter(unsigned short u_usScreen, float u_flDepth, float u_flFirstStep, float u_flPlateau,
                                    float u_flAngle, float u_flHorizDistortion, float u_flVertDistortion) = 0;
  virtual HRESULT GetFlexoParameter(unsigned short u_usScreen, float* u_pflDepth, float* u_pflFirstStep,
                                    float* u_pflPlateau, float* u_pflAngle, float* u_pflHorizDistortion,
                                    float* u_pflVertDistortion) = 0;
  // The output count of the parameter set of the screen's device kind.
  virtual HRESULT SetNrOfOutputs(unsigned int u_uiCount, unsigned short u_usScreen) = 0;
  virtual HRESULT GetNrOfOutputs(unsigned short u_usScreen, unsigned int* u_puiCount) = 0;

  // Colorway headers; where noted, colorway -1 is the current colorway.
  virtual HRESULT AddColorway(const QString& u_strName) = 0;
  // Does nothing.
  virtual HRESULT SortColorways() = 0;
  virtual HRESULT GetNameOfColorway(unsigned short u_usColorway, QString* u_pstrName) = 0;
  virtual HRESULT SetNameOfColorway(unsigned short u_usColorway, const QString& u_strName) = 0;
  virtual HRESULT ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, unsigned short u_usColorway) = 0;
  virtual HRESULT SetSequence(unsigned short u_usColorway, unsigned short u_usCount, unsigned short* u_pusSequence) = 0;
  virtual HRESULT SetBlotch(char u_boBlotch, unsigned short u_usColorway) = 0;    // -1: current
  virtual HRESULT GetBlotch(char* u_pboBlotch, unsigned short u_usColorway) = 0;  // -1: current
  virtual HRESULT SetColorwayProperty(_EColorwayProperty u_eProperty, unsigned short u_usColorway,
                                      char u_boUnused) = 0;  // -1: current

  // Models of package 0.
  virtual HRESULT IsModelDeleted(unsigned short u_usModel, char* u_pboDeleted) = 0;
  virtual HRESULT IsModelSelected(unsigned short u_usModel, char* u_pboSelected) = 0;
  virtual HRESULT GetModelType(unsigned short u_usModel, _EModelType* u_peType) = 0;
  // The colour of a screen in a colorway (-1: the current one), with a reference for the caller.
  virtual HRESULT GetColor(unsigned short u_usScreen, IBaseColor** u_ppColor, unsigned short u_usColorway) = 0;

  // The picture of package 0: removed when there is one; its lines as those of a screen.
  virtual HRESULT RemovePicture() = 0;
  virtual HRESULT ReadPictureLines(int u_inStart, int u_inWidth, ILineData** u_ppLines) = 0;
  virtual HRESULT WritePictureLines(int u_inStart, int u_inWidth) = 0;
  virtual HRESULT DiscardPictureLines(int u_inStart, int u_inWidth) = 0;
  // The pixmap type of a screen's model (-1: the picture's); untouched when there is no model.
  virtual HRESULT GetPixmapType(unsigned short u_usScreen, _EPixmapType* u_peType) = 0;
  // A line as last saved, and the saved lengths of lines, of a screen's model.
  virtual HRESULT ReadLineBuffer(unsigned int u_uiLine, void* u_pvBuffer, unsigned int* u_puiLength,
                                 char u_boForceUncompress, unsigned short u_usScreen) = 0;
  virtual HRESULT GetLineLengths(unsigned int u_uiStart, unsigned int u_uiCount, unsigned int* u_puiLengths,
                                 char u_boForceUncompress, unsigned short u_usScreen) = 0;

  // The stored overview, as the overview object hands it out.
  virtual HRESULT GetOverviewTRC(unsigned int* u_puiSize, unsigned int** u_ppuiOverview) = 0;
  // A 150 x 150 grey picture of one screen, fitted by the design's millimetre size, ink dark and
  // 0 outside the design (CoTaskMemAlloc, freed by the caller).
  virtual HRESULT GetOverviewScreen(unsigned short u_usScreen, unsigned int* u_puiSize,
                                    unsigned char** u_ppbyOverview) = 0;

  // The vector objects of a PDF page, appended to the design's vector list with their
  // colours mapped onto a grey screen, the process screens, one screen per separation name
  // or the picture, each made on first need. The callback (a reference is held; null clears
  // it) converts the points and the calibrated colours.
  virtual HRESULT SetPDFSupportCallback(IPDFSupportCallback* u_pPDFSupportCB) = 0;
  // How-added flags: bit 0 a colour went to a model, bit 1 to the picture; the parsing
  // error flags become 4 for a colour space that maps nowhere. Parent 4294967295 is none;
  // any other must be an object of the list (the object still goes to the list's end).
  virtual HRESULT AppendPathObject(_EVectorPDFPathOpFlags u_eOpFlags, unsigned char* u_pbyPathBuffer,
                                   unsigned int u_uiBufferSize, unsigned char* u_pbyMatrix, unsigned int u_uiMatrixSize,
                                   _SimpleGraphicStateStruct* u_pGState, _EPDFColorSpace u_eStrokeSpace,
                                   float* u_pflStrokeValues, const QString& u_bstrStrokeSeparation,
                                   float* u_pflStrokeXYZ, _EPDFColorSpace u_eFillSpace, float* u_pflFillValues,
                                   const QString& u_bstrFillSeparation, float* u_pflFillXYZ, unsigned int u_uiParent,
                                   unsigned int* u_puiHowAdded, std::uint64_t* u_pui64ParseErrors) = 0;
  // One element per run in every array (four colour values, three XYZ values); the name
  // strings hold one name per run, separated by U+0001.
  virtual HRESULT AppendTextObject(const QString& u_bstrText, _SimpleTextStyleStruct* u_pStyles,
                                   _SimpleGraphicStateStruct* u_pGStates, _EPDFColorSpace* u_peStrokeSpaces,
                                   float* u_pflStrokeValues, const QString& u_bstrStrokeSeparations,
                                   float* u_pflStrokeXYZ, _EPDFColorSpace* u_peFillSpaces, float* u_pflFillValues,
                                   const QString& u_bstrFillSeparations, float* u_pflFillXYZ, unsigned int u_uiNrOfRuns,
                                   double* u_pdbMatrix, unsigned int u_uiParent, unsigned int* u_puiHowAdded,
                                   std::uint64_t* u_pui64ParseErrors) = 0;
};

constexpr CLSID CLSID_PatternProxy = GUID::parse("{995D5B32-5C7A-11D4-9355-00D0B73F5F86}");
