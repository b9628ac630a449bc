#pragma once
// The mask creator: polygons rendered into a mask model with a mask operation, hard or with a
// soft edge traced through a scratch plane in an unnamed file, and into alpha masks with a
// soft edge stamped by its own tracer callback.
//
// Events are queued: one that arrives while another is handled (on this thread or another)
// is handled after it, none dropped. State is guarded by one recursive lock that renders
// hold for their whole run, so an event that drops the destination waits for the render.
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include <QString>

#include "framework/final_destroy_part.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_tracer.h"
#include "framework/interfaces/mask_creator.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/interfaces/polygon_filler.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/update_cb.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::quickmask {

inline constexpr unsigned short kNoNumber = 0xFFFF;

// What SetDstModel binds: the destination mask model and what it is observed through.
struct Destination {
  ComPtr<IPattern> pattern;
  ComPtr<IImageModelContainer> container;
  ComPtr<IColorInfo> colorInfo;
  ComPtr<IImageModel> model;
  unsigned long patternId = 0, containerId = 0, colorInfoId = 0;
  unsigned short packageNr = kNoNumber, modelNr = kNoNumber;
  bool wasMask = false;  // a mask showed the model when it was set
  bool set() const { return pattern && container && model && packageNr != kNoNumber; }
};

// Where an alpha render stamps its soft edge: a column-major buffer or a model's lines.
struct AlphaTarget {
  unsigned char* buffer = nullptr;  // null: the model
  IImageModel* model = nullptr;
  unsigned int width = 0, height = 0;
};

// The soft-edge brush of an alpha render and how it lands on the outline.
struct AlphaBrush {
  std::vector<unsigned char> pixels;  // column-major, size × size
  unsigned int size = 0;
  _EPolygonMaskDirection direction = PolygonMaskDirection_Both;
  unsigned int internalColor = 255;
  int dx = 0, dy = 0;  // the render's offset of the polygon
};

class CMaskCreator : public ComObject<CMaskCreator, IMaskCreator, IUpdateCB, ILineTracerCB, CQVErrorImpl,
                                      CObserverImpl<CMaskCreator>> {
 public:
  CMaskCreator();
  ~CMaskCreator() override;
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  HRESULT SetDstModel(IPattern* u_pPattern, unsigned short u_usPkgNr, unsigned short u_usModelNr) override;
  HRESULT RenderPolygon(ICoordPolygon* u_pPolygon, int u_inSoftDistance, _ESubMaskOperations u_eMaskOperation,
                        unsigned int u_uiCenterIntensity, _EPolygonMaskDirection u_eDirection, int u_inSoftBegin,
                        int u_inSoftEnd, IVeyraView* u_pViewForProgress, char u_boOptimize) override;
  HRESULT RenderPolygonForAlphaMaskIntoBuffer(int u_inX, int u_inY, ICoordPolygon* u_pIPolygon,
                                              unsigned int u_uiSoftDistance, _ESoftType u_eSoftType,
                                              _EBodyType u_eCursorType, _EPolygonMaskDirection u_eDirection,
                                              unsigned int u_uiInternalColor, char u_boExternalColor,
                                              unsigned int u_uiExternalColor, unsigned char* u_pBuffer,
                                              unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight) override;
  HRESULT RenderPolygonForAlphaMaskIntoModel(IPattern* u_pIPattern, unsigned short u_usMaskNr, int u_inX, int u_inY,
                                             ICoordPolygon* u_pIPolygon, unsigned int u_uiSoftDistance,
                                             _ESoftType u_eSoftType, _EBodyType u_eCursorType,
                                             _EPolygonMaskDirection u_eDirection, unsigned int u_uiInternalColor,
                                             char u_boExternalColor, unsigned int u_uiExternalColor) override;
  HRESULT ClearAll(char u_boRenderImmediatly) override;
  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** pDestroy) override;
  HRESULT Destroy() override;

  // IUpdateCB, handed to the polygon filler.
  HRESULT IsUpdateUsed(char* u_pboUsed) override;
  HRESULT UpdateProgressValue(int u_inPercent) override;
  // ILineTracerCB of the alpha renders: each position stamps the soft-edge brush.
  void NewPosition(int u_inX, int u_inY, unsigned short, unsigned short, char, int) override;
  char IsProgressUpdateUsed() override { return 0; }
  void UpdateProgress(int) override {}
  void NewPositionForFading(int, int, unsigned short, unsigned short, char, int) override {}

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

 private:
  struct Event {
    unsigned long source;
    _EObserverEvent reason;
    std::vector<unsigned char> data;
  };

  // mask_creator.cpp
  void bind(IPattern* pattern, unsigned short package, unsigned short model);
  void release();
  void requireDestination();
  void informPattern(_EObserverEvent event);
  void handle(const Event& e);
  void followRemovedMask();
  void renumber();
  void readRepeat();
  IPolygonFiller* filler();
  ILineTracer* tracer();
  // Progress for a view: a command id of the command manager and the progress service.
  void startProgress(IVeyraView* view);
  void progressFrame(unsigned int from, unsigned int to);
  void endProgress();

  // mask_render.cpp
  void renderHard(ICoordPolygon* polygon, _ESubMaskOperations op, char optimize);
  void renderSoft(ICoordPolygon* polygon, int soft, _ESubMaskOperations op, char optimize);
  void openScratch(std::uint64_t bytes);
  void clearDestination();

  // alpha_render.cpp
  void alphaRender(ICoordPolygon* polygon, const AlphaTarget& target, IPattern* pattern, unsigned int modelIndex,
                   unsigned int soft, _ESoftType softType, _EBodyType body, _EPolygonMaskDirection direction,
                   unsigned int internal, char external, unsigned int externalColor, int x, int y);
  void buildBrush(unsigned int soft, _ESoftType softType, _EBodyType body, unsigned int internal,
                  unsigned int externalColor);
  void stampColumn(unsigned char* column, unsigned int height, unsigned int brushColumn, int y) const;
  void renderIntoModel(IPattern* pattern, unsigned short maskNr, ICoordPolygon* polygon, unsigned int soft,
                       _ESoftType softType, _EBodyType body, _EPolygonMaskDirection direction, unsigned int internal,
                       char external, unsigned int externalColor, int x, int y);

  CFinalDestroyPart finalDestroy_;
  std::recursive_mutex lock_;
  Destination d_;
  double resX_ = 0, resY_ = 0;
  _EDropKind dropKind_ = DropKind_None;
  unsigned int width_ = 0, height_ = 0;
  QString titleSuffix_;
  ComPtr<ICoordPolygon> workPolygon_;
  ComPtr<IMemMappedFile> maskFile_;
  ComPtr<IPolygonFiller> filler_;
  ComPtr<ILineTracer> tracer_;
  ComPtr<IProgress> progress_;
  int commandId_ = -1;
  bool progressUsed_ = false;
  AlphaBrush brush_;
  AlphaTarget target_;

  std::mutex queueLock_;
  std::deque<Event> queue_;
  bool draining_ = false;
};

}  // namespace veyra::quickmask
