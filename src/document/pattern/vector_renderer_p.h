#pragma once
// The vector-editing stage of the rendering pipeline: lets the vector objects of a design,
// and of an optional additional list, draw themselves into each tile.
#include <memory>
#include <mutex>
#include <vector>

#include "document/pattern/pattern_apartment.h"
#include "document/pattern/vector_renderer_cull_p.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/vector_renderer.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::pattern {

// The arguments of one IRenderer::Render, handed on to every object.
struct RenderArgs {
  void** blendBuffers = nullptr;
  int nrOfBuffers = 0;
  void* resultBuffer = nullptr;
  int posx = 0, posy = 0, w = 0, h = 0;
  int tileWidth = 0, tileHeight = 0;
  int viewStartX = 0, viewStartY = 0, viewWidth = 0, viewHeight = 0;
  int fileStartX = 0, fileStartY = 0, fileWidth = 0, fileHeight = 0;
  unsigned int fileDrop = 0;
  double zoomX = 1, zoomY = 1;
  int dibNr = 0;
};

// The renderer's copy of a design's overlay structure; frees the array as handed out.
class OverlayCopy {
 public:
  OverlayCopy() = default;
  OverlayCopy(int entire, int screen, int picture, int mask, _structOverlayCalc* entries);
  OverlayCopy(OverlayCopy&& other) noexcept { swap(other); }
  OverlayCopy& operator=(OverlayCopy&& other) noexcept {
    OverlayCopy(std::move(other)).swap(*this);
    return *this;
  }
  ~OverlayCopy();

  void swap(OverlayCopy& other) noexcept;
  int entire() const { return entire_; }
  int screen() const { return screen_; }
  int picture() const { return picture_; }
  const _structOverlayCalc* entries() const { return entries_; }

 private:
  int entire_ = 0, screen_ = 0, picture_ = 0, mask_ = 0;
  _structOverlayCalc* entries_ = nullptr;
};

class CVectorRenderer : public ComObject<CVectorRenderer, IInnerRenderer, IVectorRenderer, CQVErrorImpl> {
 public:
  ~CVectorRenderer() override;

  // IRenderer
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

  // IInnerRenderer
  HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;
  HRESULT SetPatternAndUseSpecialRepeater(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                          _ModelPosition* u_pstructModelPos, _EDropKind eDropKind) override;
  HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                              _ModelPosition* u_pstructModelPos) override;
  HRESULT UpdateBlendOpacity() override { return S_OK; }
  HRESULT UpdateMarkColor() override { return S_OK; }
  HRESULT UpdateDisplayMode() override { return S_OK; }
  HRESULT UpdateForEvent(_EObserverEvent) override { return S_OK; }

  // IVectorRenderer
  HRESULT SetVectorMultiplyDisplayMode(char u_boMode) override;
  HRESULT SetAdditionalVectorObjList(unsigned short u_usAfterTopLevelGroup, IVectorObjList* u_pVectorObjList) override;

 private:
  void updateOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* positions);
  void readColourSpace();
  void readResolution(IRawData* rawData);
  // The per-render data record over arrays the caller keeps for the call.
  struct RenderData;
  void fillRenderData(RenderData& data) const;
  // Follows the design's announcements for the cull, or stops following them.
  void watch(IPattern* pattern);
  void unwatch();
  // The cull of the design's list, rebuilt when stale; null: every object is asked.
  std::shared_ptr<const CullIndex> currentCull();

  ModuleLock moduleLock_;
  ComPtr<IPattern> pattern_;
  ComPtr<IVectorObjList> list_;
  ComPtr<IVectorObjList> additional_;
  unsigned short additionalSwitch_ = 65535;
  _EDropKind dropKind_ = DropKind_None;
  bool multiply_ = false;
  _ERenderUse use_ = RenderUse_Normal;
  int colourSpace_ = 0;
  OverlayCopy overlay_;
  double resX_ = 1, resY_ = 1;  // design pixels per millimetre
  ComPtr<IObserving> observed_;
  ComPtr<CullSink> sink_;
  std::mutex cullLock_;
  std::shared_ptr<const CullIndex> cull_;
};

// A failed call of a design part or a vector object as the renderer's exception.
void checkRenderCall(HRESULT hr, IUnknown* callee, int line);

// Walks the groups of one list for one tile: draws its objects in order and keeps the clip
// stack of its clipping groups. With shown, only the objects it marks are asked to draw.
void renderVectorObjList(IVectorObjList* list, const RenderArgs& args, _EDropKind dropKind, void* renderData,
                         const std::vector<char>* shown = nullptr);

}  // namespace veyra::pattern
