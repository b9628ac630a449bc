#pragma once
// CBlendRenderer: the stage that composes the tile buffers of one colorway into the result
// buffer: the ground, the pictures, every screen in its display colour, the CMYK groups
// through the design's profile, the masks, the marks and the quick mask.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engines/rendering/blend_plan_p.h"
#include "engines/rendering/concurrent_tiles_p.h"
#include "framework/interfaces/blend_preprocessor.h"
#include "framework/interfaces/blend_renderer.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raster2_applier.h"
#include "framework/interfaces/render_preprocessors.h"
#include "framework/interfaces/screen_info.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::rendering {

struct BlendTile;

class CBlendRenderer : public ComObject<CBlendRenderer, IBlendRenderer, CQVErrorImpl>, public ConcurrentTiles {
 public:
  ~CBlendRenderer() override;

  HRESULT Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                 int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth, int ViewHeight,
                 int FileStartX, int FileStartY, int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                 double ZoomY, int DibNr) override;
  HRESULT Transform(int*, int*, int, int, int, int, int, int, unsigned int, double, double, char) override {
    return S_OK;
  }
  HRESULT ReleaseAll() override;
  HRESULT SetUse(_ERenderUse Use) override;
  HRESULT GetType(_ERenderType* pType) override;
  HRESULT TileBufferSizeChanged(int, int) override { return S_OK; }
  HRESULT TransformEx(int*, int*, int*, int*, int, int, int, int, int, int, unsigned int, double, double) override {
    return S_OK;
  }

  HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;
  HRESULT SetPatternAndUseSpecialRepeater(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                          _ModelPosition* u_pstructModelPos, _EDropKind) override {
    return SetPattern(Pattern, u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
  }
  HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                              _ModelPosition* u_pstructModelPos) override;
  HRESULT UpdateBlendOpacity() override;
  HRESULT UpdateMarkColor() override;
  HRESULT UpdateDisplayMode() override;
  HRESULT UpdateForEvent(_EObserverEvent u_eEvent) override;

  HRESULT SetBlendPreprocessor(short shPackageNr, int inModelNr, IBlendPreprocessor* pPreprocessor) override;
  HRESULT ApplyPreprocessor(void* pvValues, unsigned char* u_pl08QuickMaskValues, unsigned int u_uiNrOfValues,
                            short shPackageNr, int inScreenNr, int iBytesPerPixels) override;
  HRESULT SetQuickMaskInfo(int inOffsetX, int inOffsetY, int u_inExtendX, int u_inExtendY) override;
  HRESULT SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) override;
  HRESULT GetRasterSimulationPreprocessor(IRasterSimulationPreprocessor** pProcessor) override;
  HRESULT SetRasterSimulationScreen(unsigned short u_usScreenNr) override;
  HRESULT SetFlashDisplayMode(char u_boMode) override;
  HRESULT SetBrevannicPreprocessor(IBrevannicPreprocessor* pProcessor) override;
  HRESULT GetBrevannicPreprocessor(IBrevannicPreprocessor** pProcessor) override;
  HRESULT SetBrevannicScreen(unsigned short u_usScreenNr) override;
  HRESULT GetBrevannicScreen(unsigned short* u_pusScreenNr) override;

  // The alpha blend of screens, pictures and masks reads only the plan and the tile, and the
  // normal simulation lends each tile a raster simulation of its own; the overlay
  // simulation, the CMYK transform and the spectral overlay object are one per stage, and the
  // quick mask's place is set per tile.
  bool rendersTilesConcurrently() const override;

  // What the composition reads; for the tests.
  const BlendPlan& plan() const { return plan_; }

 private:
  void updateOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* models);
  void updateBlendOpacity();
  void updateMarkColor();
  void updateDisplayMode();
  void readGroundShown();
  void prepare();
  void createCmykTransform();
  void loadCmykSource();
  void setCmykDestination();
  void compose(const BlendTile& t);
  // ground: a plain ground fill not made yet, left to the screens' first paint.
  void composeAlphaBlend(const BlendTile& t, std::optional<std::uint32_t> ground);
  void composeSpectral(const BlendTile& t);
  // The values the raster simulation preprocessor gives for its screen, read where it is
  // installed or the stage prepared (the user-interface thread): tiles on other threads take
  // these and never call it, so no tile reads the window from another thread.
  struct PreviewValues {
    short screen = -1;
    QString printer;
    double dpi = 0;
    int spot = 0;
    char status = 0;
    double angle = 0, size = 0, level = 0;
    _ERasterMode mode = RasterMode_CrossLine;
    int low = 0, high = 0;
  };
  // The raster simulation of the tiles one thread renders, kept from tile to tile: the scale
  // of its tile, the engine with the parameters it was made for, the random tables, and the
  // preprocessor's values the tile shows.
  struct Simulation {
    int factor = 1, spot = 1;
    int viewX = 0, viewY = 0;
    _Raster2ApplierCreateInfo record{};
    ComPtr<IRaster2Applier> engine;
    int randomLow = -1, randomHigh = -1;
    std::vector<std::uint16_t> dark = std::vector<std::uint16_t>(4096, 0);
    std::vector<std::uint16_t> light = std::vector<std::uint16_t>(4096, 0);
    std::shared_ptr<const PreviewValues> preview;
  };
  // A simulation lent to one tile: tiles rendering at once each take one of their own.
  class SimulationLease {
   public:
    explicit SimulationLease(CBlendRenderer& owner);
    ~SimulationLease();
    SimulationLease(const SimulationLease&) = delete;
    SimulationLease& operator=(const SimulationLease&) = delete;
    Simulation& operator*() const { return *s_; }

   private:
    CBlendRenderer& owner_;
    std::unique_ptr<Simulation> s_;
  };
  // The simulation scale of this tile (error 6 when zoomed out too far) and one screen
  // buffer replaced by its simulated halftone.
  void computeSimulationScale(const BlendTile& t, Simulation& s);
  void simulate(const _structOverlayCalc& e, int index, const BlendTile& t, Simulation& s);
  // The record and the tables for the screen; whether its structure is simulated.
  bool prepareSimulation(const _structOverlayCalc& e, Simulation& s);
  void readPreview();
  void densityTable(int index, const _structOverlayCalc& e, IScreenInfo* screens);
  void flashLimits(const _structOverlayCalc& e, IScreenInfo* screens);
  // The screen's tint coverage (DensityTable::tint) when it has a curve that applies.
  void tintTable(int index, const _structOverlayCalc& e, IScreenInfo* screens);

  struct Geometry {
    unsigned int widthPixels = 0, heightPixels = 0;
    double widthMm = 0, heightMm = 0, dropMm = 0;
    _EDropKind dropKind = DropKind_None;
    double resX = 1, resY = 1;
  };

  ComPtr<IPattern> pattern_;
  Geometry geometry_;
  std::unique_ptr<OverlayCalcCopy> records_ = std::make_unique<OverlayCalcCopy>();
  BlendPlan plan_;
  ComPtr<IICC> cmyk_;
  ComPtr<IRasterSimulationPreprocessor> simulation_;
  ComPtr<IBrevannicPreprocessor> output_;
  // Set on the user-interface thread while tiles may render on workers.
  std::mutex preprocessorLock_;  // a leaf: guards the four below only
  ComPtr<IBlendPreprocessor> blendPreprocessor_;
  short blendPackage_ = -1;
  int blendScreen_ = -1;
  std::shared_ptr<const PreviewValues> preview_;  // none without a preprocessor
  short simulationScreen_ = -1;
  short outputScreen_ = -1;
  short colorway_ = -1;
  unsigned short nrOfModels_ = 0;
  // The simulations not lent to a tile.
  std::mutex simulationsLock_;
  std::vector<std::unique_ptr<Simulation>> simulations_;
  // The preview's printer when it is held (and, forScreen, its screen is that screen), else
  // the design's.
  void readPrinter(const Simulation& s, bool forScreen, unsigned short screen, QString* name, double* dpi, int* spot);
};

}  // namespace veyra::rendering
