/*
 * Clients drive a chain of renderer stages through this contract without touching a stage
 * themselves. They bind a design with one of the SetPattern calls, put stages into the chain by
 * type and index, and then ask for rectangles, which go either to a numbered DIB or to memory of
 * their own. Changes reach the chain through the Update calls, most of which have a namesake on
 * the stage interfaces. Preprocessors put an editor's unsaved values in place of stored ones, and
 * the Transform calls lead back from a window position to the design.
 */
#pragma once
// IRenderPipeline: an ordered chain of renderer stages bound to a design and to one colorway
// or a list of models, which turns a rectangle of the design into pixels tile by tile.
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_events.h"
#include "platform/unknown.h"

struct IPattern;
struct IRawData;
struct IEndRenderer;
struct IViewWnd;
struct ILockStatus;
struct IBlendPreprocessor;
struct IRasterSimulationPreprocessor;
struct IBrevannicPreprocessor;
struct IVectorObjList;

// The type identifies a stage in the chain: AddRendererToPipeline takes it, GetIndexOfRenderer
// searches by it, and a stage reports its own through IRenderer::GetType.
enum _ERenderType : int {
  RenderType_Start = 0,
  RenderType_Texture = 1,
  RenderType_EditVector = 2,
  RenderType_PasteRender = 3,
  RenderType_Blend = 4,
  RenderType_Annotation = 5,
  RenderType_GDI = 6,
};

enum _ERenderUse : int {
  RenderUse_Normal = 0,
  RenderUse_Preview = 1,
  RenderUse_MultiColorwayDisplay = 2,
  RenderUse_Printing = 3,
  RenderUse_TexMapOverview = 4,
  RenderUse_Pipette = 5,
  RenderUse_Overview = 6,
  RenderUse_TexMap = 7,
  RenderUse_WithoutAnnotations = 8,
  RenderUse_MagicSelections = 9,
  RenderUse_Magnifier = 10,
  RenderUse_FlattenVectorObjs = 11,
};

// 32-bit pixels (RGB: the bytes blue, green, red, 0; LAB: packed Lab), or one plane per model.
enum _ERenderBufferType : int {
  RenderBufferType_RGB = 0,
  RenderBufferType_LAB = 1,
  RenderBufferType_All = 2,
};

// One element of the model sequence of a model-list binding.
struct _ModelPosAndPixelType {
  // Gives the width of one value in this model's plane: a 100 x 50 plane needs 5000 bytes at 1 and
  // 10000 bytes at 2.
  int inNrOfBytesPerPixel;
  unsigned short usModelPosition;
};

struct IRenderPipeline : IUnknown {
  VEYRA_INTERFACE(IRenderPipeline, IUnknown, "{7B16A2D1-8D59-11D3-94D4-00902788D7C1}")
  virtual HRESULT ToggleJoining() = 0;
  virtual HRESULT SetJoining(unsigned int u_uiColor, char u_boShow) = 0;
  // The position is changed in place, so both values must be set before the call. Window y counts
  // from the top, while the stages count block rows from the bottom line of the view: in a view
  // 600 high, window y 0 is block row 599.
  virtual HRESULT TransformScreenToFile(int* pPosX, int* pPosY, int ViewStartX, int ViewStartY, int ViewWidth,
                                        int ViewHeight, int FileWidth, int FileHeight, unsigned int FileDrop,
                                        double ZoomX, double ZoomY, char u_boSetInRapp) = 0;
  virtual HRESULT RenderBlock(int u_inDibX, int u_inDibY, int u_inWidth, int u_inHeight, int u_inViewStartX,
                              int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, int u_inFileWidthVP,
                              int u_inFileHeightVP, int u_inFileWidth, int u_inFileHeight, unsigned int u_uiFileDrop,
                              double u_dbZoomX, double u_dbZoomY, _ERenderBufferType u_eBufferType, int DibNr) = 0;
  // The pointer carries no size, so type, width and height must describe the memory truthfully. An
  // RGB or LAB buffer of 256 x 256 pixels takes 256 * 256 * 4 = 262144 bytes.
  virtual HRESULT RenderBlockToBuffer(void* pBuffer, _ERenderBufferType u_eBufferType, int u_inBufferWidth,
                                      int u_inBufferHeight, int u_inDibX, int u_inDibY, int u_inWidth, int u_inHeight,
                                      int u_inViewStartX, int u_inViewStartY, int u_inViewWidth, int u_inViewHeight,
                                      int u_inFileWidth, int u_inFileHeight, unsigned int u_uiFileDrop,
                                      double u_dbZoomX, double u_dbZoomY) = 0;
  // The start is given as a design position instead of a block position within a view, which is
  // why no view rectangle is passed.
  virtual HRESULT RenderBlockToBufferFP(int u_inFileStartX, int u_inFileStartY, void* pBuffer,
                                        _ERenderBufferType u_eBufferType, int u_inBufferWidth, int u_inBufferHeight,
                                        int u_inWidth, int u_inHeight, int u_inFileWidth, int u_inFileHeight,
                                        unsigned int u_uiFileDrop, double u_dbZoomX, double u_dbZoomY) = 0;
  virtual HRESULT DrawBlock(int DibX, int DibY, int Width, int Height, int ViewStartX, int ViewStartY, int ViewWidth,
                            int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr) = 0;
  // All nine arguments are plain int, so two of them swapped still compile.
  virtual HRESULT MoveDIB(int SX, int SY, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight, int DX, int DY,
                          int DibNr) = 0;
  // Takes the same arguments in the same order as RenderBlock.
  virtual HRESULT RenderAndDrawBlock(int u_inDibX, int u_inDibY, int u_inWidth, int u_inHeight, int u_inViewStartX,
                                     int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, int u_inFileWidthVP,
                                     int u_inFileHeightVP, int u_inFileWidth, int u_inFileHeight,
                                     unsigned int u_uiFileDrop, double u_dbZoomX, double u_dbZoomY,
                                     _ERenderBufferType u_eBufferType, int DibNr) = 0;
  virtual HRESULT SetViewWnd(IViewWnd* pView) = 0;
  virtual HRESULT GetEndRenderer(IEndRenderer** pEndRenderer) = 0;
  // Colorway -1 is the current one; with models the pipeline renders only those.
  virtual HRESULT SetPattern(IPattern* u_pPattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                             _ModelPosition* u_pstructModelPos) = 0;
  // The drop kind comes from the caller here; SetPattern has no such argument.
  virtual HRESULT SetPatternAndUseSpecialRepeater(IPattern* u_pPattern, short u_shColorwayNr,
                                                  unsigned short u_usNrOfModels, _ModelPosition* u_pstructModelPos,
                                                  _EDropKind eDropKind) = 0;
  // Order matters: the start stage fetches the models that the later stages work on, and positions
  // are transformed from the last stage back to the first.
  virtual HRESULT AddRendererToPipeline(_ERenderType Type, int Index) = 0;
  // An index is a place in the chain, not a lasting handle; look it up again with
  // GetIndexOfRenderer after stages were added or removed.
  virtual HRESULT RemoveRendererFromPipeline(int Index) = 0;
  virtual HRESULT RemoveAllRendererFromPipeline() = 0;
  // The first stage of the type from the start index on; -1 when there is none.
  virtual HRESULT GetIndexOfRenderer(_ERenderType Type, int BeginIndexToSearch, int* pIndex) = 0;
  virtual HRESULT SetUse(_ERenderUse Use) = 0;
  // Slot i of the stages' model buffers belongs to entry i of the overlay structure, so a new
  // structure changes which model a slot stands for. No design is passed; this is not a way to
  // bind another one.
  virtual HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                      _ModelPosition* u_pstructModelPos) = 0;
  virtual HRESULT UpdateBlendOpacity() = 0;
  virtual HRESULT UpdateMarkColor() = 0;
  virtual HRESULT UpdateDisplayMode() = 0;
  virtual HRESULT SetLockStatus(ILockStatus* pLockStatus) = 0;
  virtual HRESULT SetBlendPreprocessor(short shPackageNr, int inModelNr, IBlendPreprocessor* pPreprocessor) = 0;
  // The count is in values, not bytes: 1000 values at 2 bytes each span 2000 bytes. The quick mask
  // values are 8-bit whatever the width of the others.
  virtual HRESULT ApplyPreprocessor(void* pvValues, unsigned char* u_pl08QuickMaskValues, unsigned int u_uiNrOfValues,
                                    short shPackageNr, int inScreenNr, int iBytesPerPixels) = 0;
  virtual HRESULT SetMaxZoom(unsigned int uiMaxZoom) = 0;
  // Returns both forms at once, hence no flag for folding. With a repeat 1000 wide and no drop, an
  // unfolded x of 2350 has the folded x 350.
  virtual HRESULT TransformScreenToFileEx(int* pPosFX, int* pPosFY, int* pPosFXInRapp, int* pPosFYInRapp,
                                          int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight, int FileWidth,
                                          int FileHeight, unsigned int FileDrop, double ZoomX, double ZoomY) = 0;
  virtual HRESULT UpdateForEvent(_EObserverEvent u_eEvent) = 0;
  // The preprocessor is queried during this call, on the calling thread, and may read window
  // controls, so call it on the user-interface thread. The same holds for
  // SetRasterSimulationScreen.
  virtual HRESULT SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) = 0;
  virtual HRESULT GetRasterSimulationPreprocessor(IRasterSimulationPreprocessor** pProcessor) = 0;
  virtual HRESULT SetRasterSimulationScreen(unsigned short u_usScreenNr) = 0;
  virtual HRESULT GetUse(_ERenderUse* u_peUse) = 0;
  virtual HRESULT UpdateRenderPipelineForAnnotations(char u_boAnnotationsVisible) = 0;
  virtual HRESULT SetJobSizeDisplayMode(char u_boJobSizeMode) = 0;
  virtual HRESULT SetVectorMultiplyDisplayMode(char u_boMode) = 0;
  virtual HRESULT SetFlashDisplayMode(char u_boMode) = 0;
  // Carries no values: the job size mode and its rectangle, in millimetres, are kept by IRawData,
  // whose AdaptJobSizeParam changes them without an event.
  virtual HRESULT UpdateJobSizeParameter() = 0;
  virtual HRESULT IsJobSizeDisplayed(char* u_pboIsDisplayed) = 0;
  // A task-allocator copy of the sequence; both outputs untouched while it is empty.
  virtual HRESULT GetModelSequence(unsigned short* u_pusNrOfModels, _ModelPosAndPixelType** u_ppStructure) = 0;
  virtual HRESULT SetBrevannicPreprocessor(IBrevannicPreprocessor* pProcessor) = 0;
  virtual HRESULT GetBrevannicPreprocessor(IBrevannicPreprocessor** pProcessor) = 0;
  virtual HRESULT SetBrevannicScreen(unsigned short u_usScreenNr) = 0;
  virtual HRESULT GetBrevannicScreen(unsigned short* u_pusScreenNr) = 0;
  virtual HRESULT SetAdditionalVectorObjList(unsigned short u_usAfterTopLevelGroup,
                                             IVectorObjList* u_pVectorObjList) = 0;
  // Takes a whole raw data record where the variant above takes only a drop kind; such a record
  // also holds repeat size, resolutions and drop.
  virtual HRESULT SetPatternAndUseSpecialRepeaterWithRawData(IPattern* u_pPattern, IRawData* u_pRawData,
                                                             short u_shColorwayNr, unsigned short u_usNrOfModels,
                                                             _ModelPosition* u_pstructModelPos) = 0;
};

// Differs from the interface id in a single digit (D2 against D1), so take care not to mix them up
// when creating the object.
constexpr CLSID CLSID_RenderPipeline = GUID::parse("{7B16A2D2-8D59-11D3-94D4-00902788D7C1}");
