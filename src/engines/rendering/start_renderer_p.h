#pragma once
// CStartRenderer: the first stage of every pipeline. For each tile it fetches, through the
// repeater, every model the bound colorway shows into the tile buffer of its overlay entry,
// the background structure into the ground's buffer and the quick mask with its margins; it
// turns view positions into design positions for the whole chain.
#include <memory>
#include <vector>

#include "engines/rendering/concurrent_tiles_p.h"
#include "engines/repeater/concurrent_reads.h"
#include "framework/interfaces/overlay_calc_copy.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_preprocessors.h"
#include "framework/interfaces/renderer.h"
#include "framework/interfaces/repeater.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::rendering {

class TileBufferStore;

class CStartRenderer : public ComObject<CStartRenderer, IStartRenderer, CQVErrorImpl>, public ConcurrentTiles {
 public:
  HRESULT Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                 int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth, int ViewHeight,
                 int FileStartX, int FileStartY, int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                 double ZoomY, int DibNr) override;
  HRESULT Transform(int* sx, int* sy, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight, int FileWidth,
                    int FileHeight, unsigned int FileDrop, double ZoomX, double ZoomY, char u_boSetInRapp) override;
  HRESULT ReleaseAll() override;
  HRESULT SetUse(_ERenderUse Use) override;
  HRESULT GetType(_ERenderType* pType) override;
  HRESULT TileBufferSizeChanged(int, int) override { return S_OK; }
  HRESULT TransformEx(int* sx, int* sy, int* sxInRapp, int* syInRapp, int ViewStartX, int ViewStartY, int ViewWidth,
                      int ViewHeight, int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                      double ZoomY) override;

  HRESULT SetRepeater(IRepeater* Repeater) override;
  HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;
  HRESULT SetPatternAndUseSpecialRepeater(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                          _ModelPosition* u_pstructModelPos, _EDropKind eDropKind) override;
  HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                              _ModelPosition* u_pstructModelPos) override;
  HRESULT UpdateBlendOpacity() override { return S_OK; }
  HRESULT UpdateMarkColor() override { return S_OK; }
  HRESULT UpdateDisplayMode() override;
  HRESULT SetQuickMaskInfo(int inQuickMaskFileStartX, int inQuickMaskFileStartY, int u_inQuickMaskExtendX,
                           int u_inQuickMaskExtendY) override;
  HRESULT UpdateForEvent(_EObserverEvent u_eEvent) override;
  HRESULT SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) override;
  HRESULT SetRasterSimulationScreen(unsigned short u_usScreenNr) override;

  // Tiles read beside each other when the repeater serves concurrent reads and no quick mask
  // (whose place is set before each tile) is fetched.
  bool rendersTilesConcurrently() const override;
  // The tiles of a wide frame share the columns they read.
  void beginWideFrame() override;
  void endWideFrame() noexcept override;

 private:
  struct Tile {
    int w, h, tileWidth, tileHeight, fileStartX, fileStartY;
    double zoomX, zoomY;
  };
  bool fetches(int i) const;
  // Every buffer the tile writes must be the one of its record, with room for the tile.
  void checkBuffers(const TileBufferStore& store, int nrOfBuffers, const Tile& t) const;
  void fetchRecord(void** buffers, int i, const Tile& t);
  void fetchQuickMask(unsigned char* buffer, const _structOverlayCalc& e, const Tile& t);
  void fetchBackgroundStructure(void* ground, const Tile& t);
  void updateOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* models);
  void computeFrameSizes();
  void readDesign();
  void viewToFile(int vx, int vy, int* fx, int* fy, int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                  double ZoomY, bool wrap) const;

  ComPtr<IPattern> pattern_;
  ComPtr<IRepeater> repeater_;
  ComPtr<IConcurrentBlockReads> concurrentReads_;  // the repeater's, where it answers it
  ComPtr<IUnknown> share_;                         // the columns of a wide frame
  std::unique_ptr<OverlayCalcCopy> records_ = std::make_unique<OverlayCalcCopy>();
  unsigned int repeatWidth_ = 0, repeatHeight_ = 0;
  double dropMm_ = 0;
  _EDropKind dropKind_ = DropKind_None;
  double resX_ = 1, resY_ = 1;
  _EDisplayMode displayMode_ = DisplayMode_Normal;
  _ERenderUse use_ = RenderUse_Normal;
  int quickMask_ = 0;
  int quickStartX_ = 0, quickStartY_ = 0, quickExtendX_ = 0, quickExtendY_ = 0;
  short bkgPackage_ = -1;
  bool bkgShown_ = false;
  double bkgResX_ = 1, bkgResY_ = 1;
  ComPtr<IRasterSimulationPreprocessor> simulation_;
  unsigned short simulationScreen_ = 0xFFFF;
  std::vector<std::uint32_t> frameSizes_;
};

}  // namespace veyra::rendering
