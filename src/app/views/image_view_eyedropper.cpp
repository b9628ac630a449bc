// The eyedropper of the colour-information dialogs: the design's event switches it on and
// off, and the next click in the view samples the design there and writes the result back
// into the design, where the dialogs read it. One click ends it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/views/image_view.h"
#include "app/views/view_cursors.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/repeater.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::views {
namespace {

constexpr int kEyeDropperEventParam = 2;  // mouse events stay away from the polygon handlers

// The paint cursor's footprint: w x h mask bytes in w lines of h (as every area holds them),
// a pixel inside where its byte is not 0. The raw buffer is given back however the sampling
// ends.
class Footprint {
 public:
  Footprint() {
    ComPtr<IBrushletMgr> cursors;
    DllGetBrushletMgr(cursors.ReleaseAndGetAddressOf());
    if (!cursors) VEYRA_THROW(CVeyraException::NullPointer);
    VEYRA_CHECK(cursors->GetCursorArea(PixmapType_L08Expanded, area_.ReleaseAndGetAddressOf()), cursors.Get());
    if (!area_) VEYRA_THROW(CVeyraException::NullPointer);
    VEYRA_CHECK(area_->GetWidthPixel(&w_), area_.Get());
    VEYRA_CHECK(area_->GetHeightPixel(&h_), area_.Get());
    void* raw = nullptr;
    VEYRA_CHECK(area_->GetRawBufferPointer(&raw), area_.Get());
    mask_ = static_cast<const unsigned char*>(raw);
    if (!mask_ && w_ != 0 && h_ != 0) {
      area_->ReleaseRawBuffer();
      mask_ = nullptr;
      area_.Reset();
      VEYRA_THROW(CVeyraException::NullPointer);
    }
  }
  ~Footprint() {
    if (area_) area_->ReleaseRawBuffer();  // a failure of the sampling is the one passed on
  }
  Footprint(const Footprint&) = delete;
  Footprint& operator=(const Footprint&) = delete;

  int width() const { return int(w_); }
  int height() const { return int(h_); }
  bool inside(std::size_t row, std::size_t col) const { return mask_[col * h_ + row] != 0; }
  std::size_t pixels() const {
    std::size_t n = 0;
    for (std::size_t i = 0, end = std::size_t(w_) * h_; i < end; ++i) n += mask_[i] != 0;
    return n;
  }

 private:
  ComPtr<IArea> area_;
  unsigned int w_ = 0, h_ = 0;
  const unsigned char* mask_ = nullptr;
};

// The pipeline renders for the eyedropper for the length of a call.
class PipetteUse {
 public:
  explicit PipetteUse(IRenderPipeline* pipe) : pipe_(pipe) {
    VEYRA_CHECK(pipe_->GetUse(&previous_), pipe_);
    VEYRA_CHECK(pipe_->SetUse(RenderUse_Pipette), pipe_);
  }
  ~PipetteUse() { pipe_->SetUse(previous_); }
  PipetteUse(const PipetteUse&) = delete;
  PipetteUse& operator=(const PipetteUse&) = delete;

 private:
  IRenderPipeline* pipe_;
  _ERenderUse previous_ = RenderUse_Normal;
};

unsigned int labL(std::uint32_t p) { return (p >> 16) & 0xFF; }
unsigned int labA(std::uint32_t p) { return (p >> 8) & 0xFF; }
unsigned int labB(std::uint32_t p) { return p & 0xFF; }

// Mode 3: the average, darkest and lightest Lab pixel of the footprint centred on (x, y).
void sampleAverageColour(IPattern* design, IRenderPipeline* pipe, const ViewGeometry& g, int x, int y,
                         const Footprint& fp) {
  const int w = fp.width(), h = fp.height();
  std::vector<std::uint32_t> lab(std::size_t(w) * std::size_t(h));
  {
    PipetteUse use(pipe);
    VEYRA_CHECK(pipe->RenderBlockToBufferFP(x - w / 2, y - h / 2, lab.data(), RenderBufferType_LAB, w, h, w, h,
                                            int(g.fileWidth), int(g.fileHeight), g.fileDrop, 1.0, 1.0),
                pipe);
  }
  std::uint64_t sumL = 0, sumA = 0, sumB = 0, count = 0;
  std::uint32_t darkest = 0, lightest = 0;
  unsigned int darkL = 255, lightL = 0;
  bool first = true;
  for (std::size_t r = 0; r < std::size_t(h); ++r)
    for (std::size_t c = 0; c < std::size_t(w); ++c) {
      if (!fp.inside(r, c)) continue;
      const std::uint32_t p = lab[r * std::size_t(w) + c];
      sumL += labL(p), sumA += labA(p), sumB += labB(p), ++count;
      // The first pixel of a tie wins; a footprint of pixels all at L 255 (0) keeps the
      // first one as darkest (lightest).
      if (labL(p) < darkL || (first && labL(p) == darkL)) darkL = labL(p), darkest = p;
      if (labL(p) > lightL || (first && labL(p) == lightL)) lightL = labL(p), lightest = p;
      first = false;
    }
  if (count == 0) return;
  const auto average = std::uint32_t((sumL / count) << 16 | (sumA / count) << 8 | (sumB / count));
  VEYRA_CHECK(design->SetAverageEyeDropperColorLab(average, darkest, lightest), design);
}

// The footprint average of one model whose top-left corner lies on (x, y): per byte of a
// 4-byte pixel (packed byte 0 high), of the one byte otherwise.
std::uint32_t modelAverage(IRepeater* repeater, unsigned short package, unsigned short model, int bytes, int x, int y,
                           const Footprint& fp, std::uint64_t count) {
  const int w = fp.width(), h = fp.height();
  const auto px = std::size_t(bytes);
  std::vector<unsigned char> block(std::size_t(w) * std::size_t(h) * px);
  VEYRA_CHECK(repeater->CopyBlockToBuffer(package, model, x, y, block.data(), w, h, 0, 0, w, h, 1.0, 1.0,
                                          BufferMode_VertLines_OrgLB),
              repeater);
  std::uint64_t sum[3] = {};
  for (std::size_t r = 0; r < std::size_t(h); ++r)
    for (std::size_t c = 0; c < std::size_t(w); ++c) {
      if (!fp.inside(r, c)) continue;
      const unsigned char* p = &block[(c * std::size_t(h) + r) * px];  // columns of h pixels
      for (std::size_t k = 0; k < std::min<std::size_t>(px, 3); ++k) sum[k] += p[k];
    }
  if (bytes == 1) return std::uint32_t(sum[0] / count);
  return std::uint32_t((sum[0] / count) << 16 | (sum[1] / count) << 8 | (sum[2] / count));
}

struct TaskRecords {
  _structEyeDropper* p = nullptr;
  ~TaskRecords() { CoTaskMemFree(p); }
};

// Mode 4: one record per model of the current package, averaged under the footprint.
void sampleLayerAverages(IPattern* design, int x, int y, const Footprint& fp, std::uint64_t count) {
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(design->CreateAdditionalRepeater(repeater.ReleaseAndGetAddressOf()), design);
  if (!repeater) VEYRA_THROW(CVeyraException::NullPointer);
  // The repeater stops observing the design however the sampling ends.
  struct Unobserve {
    IPattern* design;
    IRepeater* repeater;
    ~Unobserve() {
      ComPtr<IObserving> observing;
      ComPtr<IObserverSink> sink;
      if (SUCCEEDED(queryInterface(design, &observing)) && observing && SUCCEEDED(queryInterface(repeater, &sink)) &&
          sink)
        observing->RemoveObserver(sink.Get());
    }
  } unobserve{design, repeater.Get()};
  unsigned short package = 0, models = 0;
  VEYRA_CHECK(design->GetCurrentPackage(&package), design);
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design);
  if (!container) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(container->GetNrOfModels(&models), container.Get());
  TaskRecords records;
  if (models > 0) {
    records.p = static_cast<_structEyeDropper*>(CoTaskMemAlloc(sizeof(_structEyeDropper) * models));
    if (!records.p) throw std::bad_alloc();
    std::memset(records.p, 0, sizeof(_structEyeDropper) * models);
  }
  for (unsigned short i = 0; i < models; ++i) {
    _structEyeDropper& r = records.p[i];
    r.usPackageNr = package;
    r.usModelPos = i;
    r.usControlNr = i;
    r.boState = 1;
    r.boSelected = 1;
    ComPtr<IImageModel> model;
    VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), i), container.Get());
    if (!model) VEYRA_THROW(CVeyraException::NullPointer);
    int bytes = 0;
    VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model.Get());
    if (bytes == 1) {
      VEYRA_CHECK(model->GetModelType(&r.eModelType), model.Get());
    } else if (bytes == 4) {
      r.eModelType = ModelType_Picture;
    } else {
      continue;  // other pixel sizes: type and colour 0
    }
    r.uiColor = modelAverage(repeater.Get(), package, i, bytes, x, y, fp, count);
  }
  // The design keeps a copy of the records; the array stays the view's to free.
  VEYRA_CHECK(design->SetEyeDropperStructure(models, records.p), design);
}

}  // namespace

void CImageView::OnEyeDropperChanged(int mode) {
  if (mode != 0) {
    m_inEventParam = kEyeDropperEventParam;
    m_eEyeDropperMode = mode;
    SetViewCursor(Cursor_EyeDropper);
    return;
  }
  if (m_eEyeDropperMode != 0) SetViewCursor(Cursor_Tool);
  m_eEyeDropperMode = 0;
  m_inEventParam = 0;
}

void CImageView::OnEyeDropperClick(int x, int y) {
  const int mode = m_eEyeDropperMode;
  m_eEyeDropperMode = 0;
  m_inEventParam = 0;
  SetViewCursor(Cursor_Tool);
  IPattern* design = pattern();
  IRenderPipeline* pipe = m_pRenderPipeline.Get();
  if (!design || mode == 0) return;
  // Without a pipeline the point has no file position: nothing is written, and the design
  // (and the dialogs with it) learn that the eyedropper has ended.
  auto endUnwritten = [design] { VEYRA_CHECK(design->SwitchEyeDropper(EyeDropperMode_None), design); };
  if (!pipe) return endUnwritten();
  const ViewGeometry& g = state_.geometry;
  VEYRA_CHECK(pipe->TransformScreenToFile(&x, &y, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight,
                                          int(g.fileWidth), int(g.fileHeight), g.fileDrop, g.zoomX, g.zoomY, 0),
              pipe);
  switch (mode) {
    case EyeDropperMode_ColorInfo: VEYRA_CHECK(design->SetEyeDropperPosition(x, y, 1), design); return;
    case EyeDropperMode_SingleColor: {
      std::uint32_t lab = 0;
      {
        PipetteUse use(pipe);
        VEYRA_CHECK(pipe->RenderBlockToBufferFP(x, y, &lab, RenderBufferType_LAB, 1, 1, 1, 1, int(g.fileWidth),
                                                int(g.fileHeight), g.fileDrop, g.zoomX, g.zoomY),
                    pipe);
      }
      VEYRA_CHECK(design->SetEyeDropperColorLab(labL(lab) * 100.0 / 255.0, double(labA(lab)) - 127.0,
                                                double(labB(lab)) - 127.0),
                  design);
      return;
    }
    case EyeDropperMode_SingleAverageColor:
    case EyeDropperMode_LayerAverageColor: {
      try {
        const Footprint fp;
        const std::uint64_t count = fp.pixels();
        if (count == 0) return endUnwritten();  // an empty footprint has no average
        if (mode == EyeDropperMode_SingleAverageColor)
          sampleAverageColour(design, pipe, g, x, y, fp);
        else
          sampleLayerAverages(design, x, y, fp, count);
      } catch (...) {
        rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
      }
      return;
    }
    default: return;
  }
}

}  // namespace veyra::views
