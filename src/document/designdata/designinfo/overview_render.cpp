// The overview's thumbnails rendered from the design through the block renderer.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "document/designdata/designinfo/overview.h"
#include "document/designdata/designinfo/overview_pixels_p.h"
#include "document/designdata/error_numbers.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"
#include "funclib/design_utils/model_positions.h"
#include "funclib/design_utils/model_queries_design.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::designdata {

namespace {

constexpr CLSID kTextureMappingScene = GUID::parse("{48CB2312-1BD0-4342-AE22-9EF1D04AEFDE}");
constexpr unsigned int kNoObject = 0xFFFFFFFFu;  // the list's index -1

// The design's picture in an edge of a pixels, placed at the top-left corner.
struct Fit {
  unsigned int w = 0, h = 0;
  double zx = 0, zy = 0;
  unsigned int designW = 0, designH = 0;
};

Fit fitInto(IPattern* design, unsigned int a) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(raw.Get());
  unsigned int wpx = 0, hpx = 0;
  double wmm = 0, hmm = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&wpx), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&hpx), raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&wmm), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&hmm), raw.Get());
  // The ratio below must be a number and the zooms finite.
  if (!wpx || !hpx || !std::isfinite(wmm) || !std::isfinite(hmm) || wmm <= 0 || hmm <= 0)
    VEYRA_THROW(err::DesignSizeNotValid);
  // The short side never shrinks to 0, nor grows beyond the edge.
  const auto side = [a](double num, double den) {
    return std::min(a, std::max(1u, static_cast<unsigned int>(std::trunc(a * num / den))));
  };
  Fit f;
  if (wmm > hmm) {
    f.w = a;
    f.h = side(hmm, wmm);
  } else {
    f.w = side(wmm, hmm);
    f.h = a;
  }
  f.zx = double(f.w) / wpx;
  f.zy = double(f.h) / hpx;
  f.designW = wpx;
  f.designH = hpx;
  return f;
}

ComPtr<IBlockRenderer> createRenderer() {
  ComPtr<IBlockRenderer> r;
  const HRESULT hr = createInstance<IBlockRenderer>(CLSID_BlockRenderer, r.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !r) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return r;
}

// The renderer takes zooms up to its border, 32 at least.
constexpr double kMostRenderZoom = 32;

// A design that the square enlarges beyond the renderer's zooms (a picture of a few pixels)
// is rendered at its own pixels along that side and scaled up by repeating them, as file
// managers show small pictures.
void render(IBlockRenderer* r, unsigned int* buffer, unsigned int a, const Fit& f, _ERenderUse use) {
  if (a == 0) return;  // no pixel to draw into
  const bool upX = f.zx > kMostRenderZoom, upY = f.zy > kMostRenderZoom;
  if (!upX && !upY) {
    VEYRA_CHECK(r->RenderBlockToBuffer(0, 0, buffer, RenderBufferType_RGB, a, a, f.w, f.h, f.zx, f.zy, use), r);
    return;
  }
  const unsigned int w = upX ? f.designW : f.w, h = upY ? f.designH : f.h;
  std::vector<unsigned int> own(buffer, buffer + std::size_t(a) * a);  // on the same background
  VEYRA_CHECK(r->RenderBlockToBuffer(0, 0, own.data(), RenderBufferType_RGB, a, a, w, h, upX ? 1.0 : f.zx,
                                     upY ? 1.0 : f.zy, use),
              r);
  for (unsigned int y = 0; y < f.h; ++y) {
    const std::size_t from = std::size_t(std::uint64_t(y) * h / f.h) * a;
    for (unsigned int x = 0; x < f.w; ++x) buffer[std::size_t(y) * a + x] = own[from + std::uint64_t(x) * w / f.w];
  }
}

// A model list from the model position functions, freed with the call; a list that one of
// them allocated before failing is freed too.
struct ModelList {
  _ModelPosition* p = nullptr;
  ~ModelList() { delete[] p; }
};

struct TaskFree {
  void operator()(unsigned int* p) const { CoTaskMemFree(p); }
};
using TaskPixels = std::unique_ptr<unsigned int, TaskFree>;

// a x a pixels from the task allocator; null when they cannot be had.
TaskPixels allocateSquare(unsigned int a) {
  if (a && a > (SIZE_MAX / 4) / a) return nullptr;
  return TaskPixels(static_cast<unsigned int*>(CoTaskMemAlloc(4 * std::size_t(a) * a)));
}

bool hasTextureMappingScene(IPattern* design) {
  ComPtr<IZizEmbeddedObjList> list;
  VEYRA_CHECK(design->GetEmbeddedObjList(list.ReleaseAndGetAddressOf()), design);
  if (!list) return false;
  ComPtr<IZizEmbeddedObject> scene;
  unsigned int index = kNoObject;
  VEYRA_CHECK(list->FindObject(0, kTextureMappingScene, scene.ReleaseAndGetAddressOf(), &index), list.Get());
  return index != kNoObject;
}

// Whether the view shows the picture beneath the screens: a design of screens whose picture
// holds vector objects (a PDF page's RGB parts) opens so, without a blend.
bool pictureBeneathScreens(IPattern* design, unsigned short screens) {
  if (screens < 2) return false;
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), design);
  short picture = -1;
  if (container) VEYRA_CHECK(container->GetPicturePosition(&picture), container.Get());
  if (picture < 0) return false;
  ComPtr<IVectorObjList> vectors;
  VEYRA_CHECK(design->GetVectorObjList(vectors.ReleaseAndGetAddressOf()), design);
  return AnyVectorInModel(vectors.Get(), static_cast<unsigned short>(picture), 0);
}

constexpr unsigned short kNoBlend = 0xFFFF;  // the pictures beneath the screens, both whole

// The models of a thumbnail, as the view shows them: the screens, the pictures of a design of
// none, or both, the pictures first, without a blend (either list alone would leave the other
// out: a PDF page's inks drawn without its RGB parts). A colorway's thumbnail too: a design of
// pictures only is its picture in every colorway, where its screens alone drew an empty square.
unsigned short thumbnailModels(IPattern* design, unsigned short screens, ModelList& models) {
  if (!pictureBeneathScreens(design, screens))
    return screens > 1 ? GetArrayForScreensOnInAllPackages(design, &models.p, 255, DisplayMode_Normal)
                       : GetArrayForPictureOnInAllPackages(design, &models.p, 0, DisplayMode_Normal);
  ModelList pictures, inks;
  const unsigned short p = GetArrayForPictureOnInAllPackages(design, &pictures.p, kNoBlend, DisplayMode_Normal);
  const unsigned short s = GetArrayForScreensOnInAllPackages(design, &inks.p, kNoBlend, DisplayMode_Normal);
  models.p = new _ModelPosition[std::size_t(p) + s - 1];  // one background entry
  std::copy(pictures.p, pictures.p + p, models.p);
  std::copy(inks.p + 1, inks.p + s, models.p + p);
  return static_cast<unsigned short>(p + s - 1);
}

void removeVectorStage(IBlockRenderer* r) {
  ComPtr<IRenderPipeline> pipeline;
  VEYRA_CHECK(r->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), r);
  VEYRA_REQUIRE_IN(pipeline.Get());
  int index = -1;
  VEYRA_CHECK(pipeline->GetIndexOfRenderer(RenderType_EditVector, 0, &index), pipeline.Get());
  if (index >= 0) VEYRA_CHECK(pipeline->RemoveRendererFromPipeline(index), pipeline.Get());
}

}  // namespace

// The thumbnail keeps the background and stays invalid until the render has succeeded.
void COverview::renderStored(IPattern* design, bool withoutVectors) {
  VEYRA_REQUIRE_IN(design);
  veyra::pixel_maths::FillTRCBuffer(pixels_.data(), size_, size_, 0, 0, size_, size_, kButtonFace);
  valid_ = 0;
  const Fit fit = fitInto(design, size_);
  const ComPtr<IBlockRenderer> renderer = createRenderer();
  if (withoutVectors) removeVectorStage(renderer.Get());
  const bool scene = hasTextureMappingScene(design);

  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short colorway = 0, screens = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
  VEYRA_CHECK(info->GetNumberOfScreens(0, &screens), info.Get());

  ModelList models;
  const unsigned short count = scene ? GetArrayForPictureOnInAllPackages(design, &models.p, 0, DisplayMode_Normal)
                                     : thumbnailModels(design, screens, models);
  VEYRA_CHECK(renderer->SetPattern(design, static_cast<short>(colorway), count, models.p), renderer.Get());
  render(renderer.Get(), pixels_.data(), size_, fit, RenderUse_Overview);
  valid_ = 1;
}

HRESULT COverview::SetOverviewTRC(IPattern* design) {
  VEYRA_COM_TRY
  renderStored(design, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT COverview::SetOverviewTRC_3_00(IPattern* design) {
  VEYRA_COM_TRY
  renderStored(design, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT COverview::GetColorwayOverview(IPattern* design, unsigned short colorway, unsigned int a,
                                       unsigned int** pixels) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pixels);
  *pixels = nullptr;
  VEYRA_REQUIRE_IN(design);
  if (a == 0) return S_OK;  // an empty picture, as the scaled copy answers
  const Fit fit = fitInto(design, a);
  TaskPixels buffer = allocateSquare(a);
  if (!buffer) VEYRA_THROW(veyra::framework::err::OutOfMemory);
  veyra::pixel_maths::FillTRCBuffer(buffer.get(), a, a, 0, 0, a, a, overview::exchangeRedBlue(kButtonFace));
  const ComPtr<IBlockRenderer> renderer = createRenderer();
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short screens = 0;
  VEYRA_CHECK(info->GetNumberOfScreens(0, &screens), info.Get());
  ModelList models;
  const unsigned short count = thumbnailModels(design, screens, models);
  VEYRA_CHECK(renderer->SetPattern(design, static_cast<short>(colorway), count, models.p), renderer.Get());
  render(renderer.Get(), buffer.get(), a, fit, RenderUse_Overview);
  *pixels = buffer.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT COverview::CreateOverviewTRC(IPattern* design, _ModelPosition* models, unsigned short count,
                                     unsigned short colorway, _ERenderUse use, unsigned int a, unsigned int** pixels) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pixels);
  *pixels = nullptr;
  VEYRA_REQUIRE_IN(design);
  if (count) VEYRA_REQUIRE_IN(models);
  if (a == 0) return S_OK;
  const Fit fit = fitInto(design, a);
  ComPtr<IBlockRenderer> renderer = createRenderer();
  VEYRA_CHECK(renderer->SetPattern(design, static_cast<short>(colorway), count, models), renderer.Get());
  TaskPixels buffer = allocateSquare(a);
  if (!buffer) {
    renderer = nullptr;
    return E_OUTOFMEMORY;
  }
  veyra::pixel_maths::FillTRCBuffer(buffer.get(), a, a, 0, 0, a, a, kButtonFace);
  render(renderer.Get(), buffer.get(), a, fit, use);
  *pixels = buffer.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
