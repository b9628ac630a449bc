#pragma once
// CRenderPipeline: the chain of renderer stages of one view or caller, bound to a design and
// a colorway or a list of models, with the tile buffers its stages share and the tile loop.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "engines/rendering/tile_buffers_p.h"
#include "framework/interfaces/blend_renderer.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/renderer.h"
#include "framework/interfaces/simulation.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

struct IRepeater;
struct OverlayCalcCopy;

namespace veyra::rendering {

struct TileRequest;
struct TilePlan;

// The job rectangle in design pixels.
struct JobRect {
  double x = 0, y = 0, width = 0, height = 0;
};

class CRenderPipeline : public ComObject<CRenderPipeline, IRenderPipeline, CQVErrorImpl> {
 public:
  CRenderPipeline();
  ~CRenderPipeline() override;
  HRESULT finalConstruct();

  HRESULT ToggleJoining() override;
  HRESULT SetJoining(unsigned int u_uiColor, char u_boShow) override;
  HRESULT TransformScreenToFile(int* pPosX, int* pPosY, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
                                int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX, double ZoomY,
                                char u_boSetInRapp) override;
  HRESULT RenderBlock(int u_inDibX, int u_inDibY, int u_inWidth, int u_inHeight, int u_inViewStartX, int u_inViewStartY,
                      int u_inViewWidth, int u_inViewHeight, int u_inFileWidthVP, int u_inFileHeightVP,
                      int u_inFileWidth, int u_inFileHeight, unsigned int u_uiFileDrop, double u_dbZoomX,
                      double u_dbZoomY, _ERenderBufferType u_eBufferType, int DibNr) override;
  HRESULT RenderBlockToBuffer(void* pBuffer, _ERenderBufferType u_eBufferType, int u_inBufferWidth,
                              int u_inBufferHeight, int u_inDibX, int u_inDibY, int u_inWidth, int u_inHeight,
                              int u_inViewStartX, int u_inViewStartY, int u_inViewWidth, int u_inViewHeight,
                              int u_inFileWidth, int u_inFileHeight, unsigned int u_uiFileDrop, double u_dbZoomX,
                              double u_dbZoomY) override;
  HRESULT RenderBlockToBufferFP(int u_inFileStartX, int u_inFileStartY, void* pBuffer, _ERenderBufferType u_eBufferType,
                                int u_inBufferWidth, int u_inBufferHeight, int u_inWidth, int u_inHeight,
                                int u_inFileWidth, int u_inFileHeight, unsigned int u_uiFileDrop, double u_dbZoomX,
                                double u_dbZoomY) override;
  HRESULT DrawBlock(int DibX, int DibY, int Width, int Height, int ViewStartX, int ViewStartY, int ViewWidth,
                    int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr) override;
  HRESULT MoveDIB(int SX, int SY, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight, int DX, int DY,
                  int DibNr) override;
  HRESULT RenderAndDrawBlock(int u_inDibX, int u_inDibY, int u_inWidth, int u_inHeight, int u_inViewStartX,
                             int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, int u_inFileWidthVP,
                             int u_inFileHeightVP, int u_inFileWidth, int u_inFileHeight, unsigned int u_uiFileDrop,
                             double u_dbZoomX, double u_dbZoomY, _ERenderBufferType u_eBufferType, int DibNr) override;
  HRESULT SetViewWnd(IViewWnd* pView) override;
  HRESULT GetEndRenderer(IEndRenderer** pEndRenderer) override;
  HRESULT SetPattern(IPattern* u_pPattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;
  HRESULT SetPatternAndUseSpecialRepeater(IPattern* u_pPattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                          _ModelPosition* u_pstructModelPos, _EDropKind eDropKind) override;
  HRESULT AddRendererToPipeline(_ERenderType Type, int Index) override;
  HRESULT RemoveRendererFromPipeline(int Index) override;
  HRESULT RemoveAllRendererFromPipeline() override;
  HRESULT GetIndexOfRenderer(_ERenderType Type, int BeginIndexToSearch, int* pIndex) override;
  HRESULT SetUse(_ERenderUse Use) override;
  HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                              _ModelPosition* u_pstructModelPos) override;
  HRESULT UpdateBlendOpacity() override;
  HRESULT UpdateMarkColor() override;
  HRESULT UpdateDisplayMode() override;
  HRESULT SetLockStatus(ILockStatus* pLockStatus) override;
  HRESULT SetBlendPreprocessor(short shPackageNr, int inModelNr, IBlendPreprocessor* pPreprocessor) override;
  HRESULT ApplyPreprocessor(void* pvValues, unsigned char* u_pl08QuickMaskValues, unsigned int u_uiNrOfValues,
                            short shPackageNr, int inScreenNr, int iBytesPerPixels) override;
  HRESULT SetMaxZoom(unsigned int uiMaxZoom) override;
  HRESULT TransformScreenToFileEx(int* pPosFX, int* pPosFY, int* pPosFXInRapp, int* pPosFYInRapp, int ViewStartX,
                                  int ViewStartY, int ViewWidth, int ViewHeight, int FileWidth, int FileHeight,
                                  unsigned int FileDrop, double ZoomX, double ZoomY) override;
  HRESULT UpdateForEvent(_EObserverEvent u_eEvent) override;
  HRESULT SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) override;
  HRESULT GetRasterSimulationPreprocessor(IRasterSimulationPreprocessor** pProcessor) override;
  HRESULT SetRasterSimulationScreen(unsigned short u_usScreenNr) override;
  HRESULT GetUse(_ERenderUse* u_peUse) override;
  HRESULT UpdateRenderPipelineForAnnotations(char u_boAnnotationsVisible) override;
  HRESULT SetJobSizeDisplayMode(char u_boJobSizeMode) override;
  HRESULT SetVectorMultiplyDisplayMode(char u_boMode) override;
  HRESULT SetFlashDisplayMode(char u_boMode) override;
  HRESULT UpdateJobSizeParameter() override;
  HRESULT IsJobSizeDisplayed(char* u_pboIsDisplayed) override;
  HRESULT GetModelSequence(unsigned short* u_pusNrOfModels, _ModelPosAndPixelType** u_ppStructure) override;
  HRESULT SetBrevannicPreprocessor(IBrevannicPreprocessor* pProcessor) override;
  HRESULT GetBrevannicPreprocessor(IBrevannicPreprocessor** pProcessor) override;
  HRESULT SetBrevannicScreen(unsigned short u_usScreenNr) override;
  HRESULT GetBrevannicScreen(unsigned short* u_pusScreenNr) override;
  HRESULT SetAdditionalVectorObjList(unsigned short u_usAfterTopLevelGroup, IVectorObjList* u_pVectorObjList) override;
  HRESULT SetPatternAndUseSpecialRepeaterWithRawData(IPattern* u_pPattern, IRawData* u_pRawData, short u_shColorwayNr,
                                                     unsigned short u_usNrOfModels,
                                                     _ModelPosition* u_pstructModelPos) override;

 private:
  // How a binding takes its repeater.
  enum class RepeaterSource { Pattern, SpecialDropKind, SpecialRawData };
  struct Binding {
    IPattern* pattern = nullptr;
    short colorway = -1;
    unsigned short nrOfModels = 0;
    _ModelPosition* models = nullptr;
    RepeaterSource source = RepeaterSource::Pattern;
    _EDropKind dropKind = DropKind_None;
    IRawData* rawData = nullptr;
  };
  // The arguments of IRenderer::Render for one tile.
  struct BlockRect {
    int x, y, w, h;
  };
  struct TileCall {
    int posx = 0, posy = 0, w = 0, h = 0, tileWidth = 0, tileHeight = 0;
    int viewStartX = 0, viewStartY = 0, viewWidth = 0, viewHeight = 0;
    int fileStartX = 0, fileStartY = 0, fileWidth = 0, fileHeight = 0;
    unsigned int fileDrop = 0;
    double zoomX = 1, zoomY = 1;
    int dibNr = 0;
    // The first column and row the tile alone shows in a view: a tile snapped back to its
    // design pixel begins with columns and rows its neighbour before it shows as well.
    int ownX = 0, ownY = 0;
  };
  // Which stages render a tile: a view's (every stage but the last, then the end stage), a
  // caller buffer's (every stage, or every stage but the end stage), the end stage alone, or
  // a view's stages before its end stage.
  enum class Stages { View, Buffer, EndOnly, ViewBeforeEnd };
  // The view geometry of one RenderBlock call.
  struct ViewBlock {
    int viewStartX, viewStartY, viewWidth, viewHeight, repeatWidth, repeatHeight, fileWidth, fileHeight;
    unsigned int fileDrop;
    double zoomX, zoomY;
    int dibNr;
  };

  // Binding (pipeline_binding.cpp).
  void bind(const Binding& b);
  void readOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* models, bool alternativeModes,
                   OverlayCalcCopy& overlay);
  void takeOverlay(const OverlayCalcCopy& overlay);
  void fillModelSequence(const OverlayCalcCopy& overlay, unsigned short nrOfModels, const _ModelPosition* models);
  void allocateModelBuffers(const OverlayCalcCopy& overlay);
  void allocateResultBuffer();
  void readJobSize();
  void refreshJobSize();
  ComPtr<IRepeater> designRepeater();
  ComPtr<IRepeater> repeaterFor(const Binding& b);
  void bindStages(IRepeater* repeater, const Binding& b);

  // Stages (render_pipeline.cpp, pipeline_updates.cpp).
  ComPtr<IRenderer> createStage(_ERenderType type, HRESULT* hr);
  // Calls start(IStartRenderer*) or inner(IInnerRenderer*) on every stage in chain order.
  template <class Start, class Inner>
  void eachStage(Start start, Inner inner);
  void transformThroughChain(int* x, int* y, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
                             int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX, double ZoomY,
                             char wrap);
  void updateMarkColorOfStages();
  void readBackgroundStructureToggle();
  _EDropKind boundDropKind();
  TileRequest tileRequest(int blockWidth, int blockHeight, int heightLimit, double zoomX, double zoomY) const;

  // Tile loop (tile_loop.cpp, tile_job_size.cpp).
  HRESULT refuse(const QString& why);
  // E_INVALIDARG (with its record) for zooms the buffers cannot serve, else S_OK.
  HRESULT checkZooms(double zoomX, double zoomY);
  void renderTile(Stages stages, const TileCall& t) { renderTileIn(*store_, stages, t); }
  // The same in the buffers of `store` (the pipeline's, or one made like it for a worker).
  void renderTileIn(TileBufferStore& store, Stages stages, const TileCall& t) const;
  // A view tile's end stage and its drawing (unless the block is drawn as a whole after its
  // tiles), once the stages before rendered it into store.
  void finishViewTile(TileBufferStore& store, const TileCall& t, const ViewBlock& v);
  // A tile already in the view bitmap drawn into the window, where each tile is drawn.
  void drawViewTile(const TileCall& t, const ViewBlock& v);
  // The design position of a block position of the view, through the chain.
  void designPositionOf(int x, int y, const ViewBlock& v, int* fx, int* fy);
  void setQuickMaskInfo(int fileX, int fileY, int extendX, int extendY);
  // Every tile of a block of a view, columns outer, rows inner, each snapped to its design
  // pixel, with its design position: body(const TileCall&).
  template <class Body>
  void eachViewTile(const TilePlan& plan, int dibX, int dibY, int width, int height, const ViewBlock& v, Body body);
  void quickMaskOfViewTile(const TileCall& t, const ViewBlock& v);

  // Concurrent view tiles (view_tiles_concurrent.cpp): how many threads render this many
  // tiles of a view (1: the calling thread alone), and the render on that many, each thread
  // in buffers of its own while the calling thread hands each tile, in the tile loop's order,
  // to the end stage. The tiles come columns outer, `rows` to a column.
  int viewTileWorkers(std::size_t tiles) const;
  // The stages before the end stage told of a frame wider than its repeat, for its length.
  class WideFrame {
   public:
    WideFrame(CRenderPipeline& p, bool wide);
    ~WideFrame();
    WideFrame(const WideFrame&) = delete;
    WideFrame& operator=(const WideFrame&) = delete;

   private:
    CRenderPipeline& p_;
    const bool wide_;
  };
  // narrower: how many columns the tiles are narrower than the configured tile.
  void renderViewTilesConcurrently(const std::vector<TileCall>& tiles, std::size_t rows, int workers, int narrower,
                                   const BlockRect& block, const ViewBlock& v);
  // A finished tile blitted into the window, clipped to the block RenderAndDrawBlock shows.
  void showTileOfBlock(const TileCall& t, const ViewBlock& v);
  void prepareWorkerStores(int workers, std::size_t tiles, int narrower);
  void renderJobSizeTile(const ViewBlock& v, TileCall t);
  void convertResult(_ERenderBufferType type, const TileCall& t);
  void copyModelPlanes(void* buffer, int bufferWidth, int bufferHeight, const TileCall& t);

  _ERenderUse use_ = RenderUse_Normal;
  std::vector<ComPtr<IRenderer>> chain_;
  ComPtr<IStartRenderer> start_;
  ComPtr<IBlendRenderer> blend_;
  ComPtr<IEndRenderer> end_;
  ComPtr<IPattern> pattern_;
  int bufferCount_ = 0;
  std::unique_ptr<TileBufferStore> store_;
  // The buffers of the threads that render a view's tiles, made like store_ (at its layout,
  // workerNarrower_ columns narrower), and a result buffer per tile, where a finished tile
  // waits for the end stage.
  std::vector<std::unique_ptr<TileBufferStore>> workerStores_, tileResults_;
  std::uint64_t workerLayout_ = ~std::uint64_t{0};
  int workerNarrower_ = 0;
  int tileWidth_ = -1, tileHeight_ = -1;
  int border_ = 32;
  std::uint32_t fill_ = 0x00FFFFFF;
  std::uint32_t background_ = 0;
  int quickMask_ = 0;
  JobRect job_;
  bool endStage_ = false;
  // False while RenderAndDrawBlock renders: its DrawBlock shows the whole block right after
  // the tiles, so showing each tile first would only be drawn over.
  bool drawEachTile_ = true;
  // The block RenderAndDrawBlock renders while its tiles come from several threads: each is
  // blitted as it reaches the end stage (the calling thread waits for the next meanwhile),
  // and tilesShown_ leaves only the drawings over the block to its end.
  std::optional<BlockRect> showTilesIn_;
  bool tilesShown_ = false;
  bool jobShown_ = false;
  bool bkgToggle_ = false;
  _ERenderingColorSpace colourSpace_ = RenderingColorSpace_RGB;
  _EOverlayCalcMethod overlayCalc_{};
  _EDisplayMode displayMode_ = DisplayMode_Normal;
  _EJobSizeMode jobSizeMode_ = JobSizeMode_None;
  std::vector<_ModelPosAndPixelType> modelSequence_;
};

}  // namespace veyra::rendering
