#pragma once
// OverStage: the base of the stages that draw over the composed tile (texture, annotation
// and hook stages). It answers the stage calls that change nothing for them, keeps the use,
// and checks a tile against the pipeline's buffers before the stage draws it.
#include "engines/rendering/concurrent_tiles_p.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/renderer.h"
#include "framework/out_param.h"
#include "framework/qv_error.h"
#include "platform/com_ptr.h"

namespace veyra::rendering {

// The arguments of one IRenderer::Render.
struct OverTile {
  void** buffers;
  int nrOfBuffers;
  void* result;
  int posx, posy, w, h, tileWidth, tileHeight;
  int viewStartX, viewStartY, viewWidth, viewHeight;
  int fileStartX, fileStartY, fileWidth, fileHeight;
  unsigned int fileDrop;
  double zoomX, zoomY;
  int dibNr;

  // An outside object (annotation, rendering object) drawing the tile: the tile's arguments
  // in their order, the design's drop kind after FileDrop, no extra data. An object that draws
  // nothing answers E_NOTIMPL; any other failure raises with the object's record.
  template <class Obj>
  void drawBy(Obj* obj, _EDropKind dropKind) const {
    const HRESULT hr = obj->Render(buffers, nrOfBuffers, result, posx, posy, w, h, tileWidth, tileHeight, viewStartX,
                                   viewStartY, viewWidth, viewHeight, fileStartX, fileStartY, fileWidth, fileHeight,
                                   fileDrop, dropKind, zoomX, zoomY, dibNr, nullptr);
    if (hr != E_NOTIMPL) VEYRA_CHECK(hr, obj);
  }
};

class OverStage : public IInnerRenderer, public CQVErrorImpl, public ConcurrentTiles {
 public:
  using com_interfaces = veyra::Interfaces<IInnerRenderer, IQVError>;

  // A tile without a result buffer or without pixels has nothing to draw. A tile larger than
  // the pipeline's buffers it comes in is error 7. Otherwise the stage draws it (drawTile).
  HRESULT Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                 int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth, int ViewHeight,
                 int FileStartX, int FileStartY, int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                 double ZoomY, int DibNr) final;
  // Positions pass unchanged: these stages draw where the tile is.
  HRESULT Transform(int*, int*, int, int, int, int, int, int, unsigned int, double, double, char) override {
    return S_OK;
  }
  HRESULT TransformEx(int*, int*, int*, int*, int, int, int, int, int, int, unsigned int, double, double) override {
    return S_OK;
  }
  HRESULT SetUse(_ERenderUse Use) override {
    use_ = Use;
    return S_OK;
  }
  HRESULT TileBufferSizeChanged(int, int) override { return S_OK; }
  HRESULT SetPatternAndUseSpecialRepeater(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                          _ModelPosition* u_pstructModelPos, _EDropKind) override {
    return SetPattern(Pattern, u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
  }
  HRESULT UpdateOverlayStruct(short, unsigned short, _ModelPosition*) override { return S_OK; }
  HRESULT UpdateBlendOpacity() override { return S_OK; }
  HRESULT UpdateMarkColor() override { return S_OK; }
  HRESULT UpdateDisplayMode() override { return S_OK; }
  HRESULT UpdateForEvent(_EObserverEvent) override { return S_OK; }

  HRESULT GetType(_ERenderType* pType) override { return putOrPointer(pType, type_); }

  // Stages that call outside objects keep the view's tiles on the calling thread.
  bool rendersTilesConcurrently() const override { return false; }

 protected:
  explicit OverStage(_ERenderType type) : type_(type) {}
  ~OverStage() override = default;
  // Raises on failure; the tile is checked against its buffers.
  virtual void drawTile(const OverTile& t) = 0;
  // Holds the design (or none) and reads its drop kind; false without a design.
  bool holdDesign(IPattern* pattern);

  _ERenderUse use_ = RenderUse_Normal;
  ComPtr<IPattern> pattern_;
  _EDropKind dropKind_ = DropKind_None;  // of the design's raw data, for outside objects

 private:
  const _ERenderType type_;
};

}  // namespace veyra::rendering
