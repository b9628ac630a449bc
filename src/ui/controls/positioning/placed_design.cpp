// A placed design's edges, its design and the thumbnail of its screen.
#include "placed_design.h"
#include "layout_messages.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "area_model.h"
#include "framework/catching.h"
#include "framework/destroy_pattern.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/user_messages.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::controls::positioning {
namespace {

using namespace msg;
constexpr std::uint32_t kWhite = 0x00FFFFFFu;

// Any missing link on the way to the device's step ends in stepFactor(0), which is 1000, so
// rounding works without a device. A device step of 0.05 mm gives 20.
double deviceStepFactor() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  if (!modules) return stepFactor(0);
  ComPtr<ICAMDevice> device;
  if (FAILED(modules->GetCAMDevice(device.ReleaseAndGetAddressOf())) || !device) return stepFactor(0);
  ComPtr<ICAMDeviceStep> step;
  if (FAILED(queryInterface(device.Get(), step.ReleaseAndGetAddressOf())) || !step) return stepFactor(0);
  double mm = 0;
  if (FAILED(step->GetPositioningStep(&mm, 0, 0, 0, 0))) return stepFactor(0);
  return stepFactor(mm);
}

// Owns the array that GetArrayForScreenOn allocates through the pointer, so it is also freed when
// a later check throws.
struct ModelList {
  _ModelPosition* p = nullptr;
  ~ModelList() { delete[] p; }
};

bool dotGeneration(_EProductionPreProcessing p) {
  return p == ProductionPreProcessing_DotGenerate || p == ProductionPreProcessing_Rasterize_DotGenerate;
}

// Rounds to whole pixels within 1 to 1000000. 25.04 mm at 10 px/mm and zoom 1 is 250.4, so 250;
// the negated comparison sends zero, negative sizes and NaN to 1.
unsigned int displayedPixels(double mm, double res, double zoom) {
  const double v = std::trunc(mm * res * zoom + 0.5);
  if (!(v >= 1)) return 1;
  return v > 1e6 ? 1000000u : unsigned(v);
}

}  // namespace

double (*currentDeviceStepFactor)() = deviceStepFactor;

// Closes and destroys the pattern only when ReleaseHiddenPattern answers true. Failures stay
// inside bestEffort because the function is noexcept and runs from a destructor; the pointer is
// cleared in either case.
void releaseHiddenDesign(ComPtr<IPattern>& design) noexcept {
  if (!design) return;
  CVeyraAppItf* app = DllGetVeyraAppItf();
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Placed design not ended"), [&] {
    if (app && app->ReleaseHiddenPattern(design.Get())) CloseAndDestroyPattern(design);
  });
  design = nullptr;
}

CPlacedDesign::CPlacedDesign() = default;

CPlacedDesign::~CPlacedDesign() {
  // The renderer is bound to the design, so it goes first.
  renderer_ = nullptr;
  releaseHiddenDesign(design_);
}

// The device is asked once per object, at its first X, and the answer is kept. 0 can mark "not
// asked yet" because stepFactor never returns 0. Later device changes do not reach an object that
// has already rounded an X.
double CPlacedDesign::roundedX(double v) {
  if (stepFactor_ == 0) stepFactor_ = currentDeviceStepFactor();
  return roundX(v, stepFactor_);
}

void CPlacedDesign::setYStart(double v) { yStart_ = roundY(v); }
void CPlacedDesign::setYEnd(double v) { yEnd_ = roundY(v); }

QString CPlacedDesign::path() const {
  QString name;
  if (design_) (void)design_->GetName(&name);
  return name;
}

// The count includes the background, screen 0, so a design with something to place has at least 2.
int CPlacedDesign::screenCount() const {
  if (!design_) return 0;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(header.Get());
  unsigned short n = 0;
  VEYRA_CHECK(header->GetNrOfScreens(0, &n), header.Get());
  return n;
}

void CPlacedDesign::readDesign() {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design_->GetRawData(raw.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&designWidth), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&designHeight), raw.Get());
  VEYRA_CHECK(raw->GetResX(&designResX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&designResY), raw.Get());
  VEYRA_CHECK(raw->GetWidthPixel(&designPixelWidth), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&designPixelHeight), raw.Get());
  VEYRA_CHECK(raw->GetDropmm(&designDrop), raw.Get());
}

// Takes over the caller's hold on the design; the destructor or the next attach hands it back. The
// caller must not release it as well.
void CPlacedDesign::attach(const ComPtr<IPattern>& design, const DisplayScale& scale) {
  if (design.Get() == design_.Get()) return;
  // Renderer, binding and clone all refer to the old design and are dropped before that design is
  // released.
  renderer_ = nullptr;  // a new one at the next build
  bound_ = {};
  clone_ = nullptr;
  releaseHiddenDesign(design_);
  design_ = design;
  // Fills the design fields that the repeat is copied from just below.
  readDesign();
  offsetX = offsetY = 0;
  repeatWidth = designWidth;
  repeatHeight = designHeight;
  repeatDrop = designDrop;
  buildThumbnail(scale);
}

// Makes the image at the object's display size first, then either renders into it or fills it
// white. The renderer is created on the first call and kept, so later zooms reuse it.
void CPlacedDesign::buildThumbnail(const DisplayScale& scale) {
  const widgets::WaitCursor wait;
  const double W = xEnd_ - xStart_, H = yEnd_ - yStart_;
  const unsigned int w = displayedPixels(W, scale.resX, scale.zoom);
  const unsigned int h = displayedPixels(H, scale.resY, scale.zoom);
  thumbnail_ = QImage(int(w), int(h), QImage::Format_RGB32);
  if (!renderer_) {
    ComPtr<IBlockRenderer> r;
    const HRESULT hr = createInstance<IBlockRenderer>(CLSID_BlockRenderer, r.ReleaseAndGetAddressOf());
    if (FAILED(hr) || !r) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    ComPtr<IRenderPipeline> pipeline;
    VEYRA_CHECK(r->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), r.Get());
    VEYRA_REQUIRE_IN(pipeline.Get());
    for (const _ERenderType type : {RenderType_Texture, RenderType_EditVector}) {
      // The index is looked up anew for each type, because removing one renderer may shift the
      // others. A negative index means that type is not in the pipeline.
      int index = -1;
      VEYRA_CHECK(pipeline->GetIndexOfRenderer(type, 0, &index), pipeline.Get());
      if (index >= 0) VEYRA_CHECK(pipeline->RemoveRendererFromPipeline(index), pipeline.Get());
    }
    // Stored only after its pipeline is set up, so a failure above leaves no half-prepared
    // renderer for the next build.
    renderer_ = r;
  }
  if (W != 0 && H != 0 && design_)
    render(w, h);
  else
    thumbnail_.fill(Qt::white);
}

// The renderer is bound again only when what it shows changed: the screen, the repeat's drop
// or the display mode; a zoom alone renders with the binding it has.
void CPlacedDesign::bind() {
  IPattern* design = design_.Get();
  // The drop is expressed at the design's own size, since render scales the repeat through the
  // zoom. Design height 600, repeat height 300 and repeat drop 50 give 600 / 300 * 50 = 100.
  const double drop = repeatHeight > 0 ? designHeight / repeatHeight * repeatDrop : designDrop;
  const _EDisplayMode mode = preprocessing == ProductionPreProcessing_Rasterize ||
                                     preprocessing == ProductionPreProcessing_Rasterize_DotGenerate
                                 ? DisplayMode_Dotsize
                                 : DisplayMode_Density;
  // The true in valid keeps a cleared Binding from matching, even when all its other values agree.
  const Binding wanted{screen, drop, int(mode), true};
  if (bound_ == wanted) return;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(raw.Get());
  ComPtr<IRawData> clone;
  VEYRA_CHECK(raw->Clone(clone.ReleaseAndGetAddressOf()), raw.Get());
  VEYRA_REQUIRE_IN(clone.Get());
  // The drop is set on the clone, so the design's own raw data keeps its value.
  if (repeatHeight > 0) VEYRA_CHECK(clone->SetDropmm(drop), clone.Get());
  ModelList models;
  const unsigned short n = GetArrayForScreenOn(design, screen, 0, &models.p, 255, mode);
  // Cleared before the call: if binding throws, the next build tries again instead of trusting a
  // binding that was not made.
  bound_ = {};
  VEYRA_CHECK(renderer_->SetPatternAndUseSpecialRepeaterWithRawData(design, clone.Get(), -1, n, models.p),
              renderer_.Get());
  clone_ = clone;
  bound_ = wanted;
}

void CPlacedDesign::render(unsigned int w, unsigned int h) {
  bind();
  const double W = xEnd_ - xStart_, H = yEnd_ - yStart_;
  const double acrossPixels = designWidth * designResX, downPixels = designHeight * designResY;
  // The object's width is counted in design pixels at the repeat's scale. A 100 mm design at 10
  // px/mm has 1000 pixels; with a 50 mm repeat a 200 mm object spans 4000 of them, so 400 display
  // pixels give zoom 0.1. The lower bound keeps the whole design at least one pixel wide.
  const double zoomX = std::max(w / (W * acrossPixels / repeatWidth), 1.0 / acrossPixels);
  const double zoomY = std::max(h / (H * downPixels / repeatHeight), 1.0 / downPixels);
  std::vector<std::uint32_t> bits(std::size_t(w) * h, kWhite);
  // The offsets go in as whole design pixels, converted from millimetres at the design's
  // resolution.
  VEYRA_CHECK(renderer_->RenderBlockToBuffer(int(std::trunc(offsetX * designResX + 0.5)),
                                             int(std::trunc(offsetY * designResY + 0.5)), bits.data(),
                                             RenderBufferType_RGB, w, h, w, h, zoomX, zoomY, RenderUse_Printing),
              renderer_.Get());
  // The buffer holds its lowest row first.
  for (unsigned int y = 0; y < h; ++y)
    std::memcpy(thumbnail_.scanLine(int(h - 1 - y)), bits.data() + std::size_t(y) * w, std::size_t(w) * 4);
  // Compared before the last modes are updated below, so the warning comes at the first build and
  // after a mode change, not at every zoom.
  const bool changed = !built_ || engraving != lastEngraving_ || preprocessing != lastPreprocessing_;
  if (engraving == EngravingMode_Digital && dotGeneration(preprocessing)) {
    markDots();
    if (changed) dialogs::showWarning(kWarningDotsBlack);
  }
  built_ = true;
  lastEngraving_ = engraving;
  lastPreprocessing_ = preprocessing;
}

// Dot generation prints every pixel that is not white.
void CPlacedDesign::markDots() {
  for (int y = 0; y < thumbnail_.height(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(thumbnail_.scanLine(y));
    // The mask ignores the top byte. 0xFEFEFE, although nearly white, turns black; only full white
    // stays.
    for (int x = 0; x < thumbnail_.width(); ++x) line[x] = (line[x] & kWhite) == kWhite ? 0xFFFFFFFFu : 0xFF000000u;
  }
}

}  // namespace veyra::controls::positioning
