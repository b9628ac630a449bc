/*
 * Replays job 40 by drawing the current view into a package's picture. Read takes the package from
 * the job and returns an action that makes sure the picture exists; RenderPass then fills it.
 * Start measures the shape, picks the block size and allocates one buffer, Line copies one picture
 * line out of it, and Release drops it. The sub-threads share that buffer and take turns through
 * turns_, so Line needs a Start that succeeded.
 */
#include "render_jobs_p.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "design_parts_p.h"
#include "error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/text_manager.h"
#include "framework/plugin/plugin_services.h"
#include "funclib/motivo/model_queries_design.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"

namespace veyra::tintwise {
namespace {

using namespace parts;

constexpr int kPictureNameText = 58;

void requirePackage(IPattern* d, unsigned short p) {
  unsigned short n = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&n), d);
  if (p >= n) replay::outOfRange("package", p, n);
}

// The package's picture, added in the design's background colour when there is none.
short ensurePicture(IPattern* d, unsigned short p) {
  const ComPtr<IImageModelContainer> c = package(d, p);
  short position = picturePosition(c.Get());
  if (position >= 0) return position;
  VEYRA_CHECK(c->AddPicture(GetTrcBackgroundColor(d), CompressMode_Default, 0), c.Get());
  QString name;
  if (const ComPtr<ITextManager> texts = plugin::textManager()) texts->GetString(kPictureNameText, &name);
  VEYRA_CHECK(c->SetPictureName(name), c.Get());
  // AddPicture hands back no position, so the container is asked again; a picture still not found
  // ends the job as Unexpected.
  position = picturePosition(c.Get());
  if (position < 0) VEYRA_THROW(CVeyraException::Unexpected);
  return position;
}

}  // namespace

namespace renderjobs {

JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  pass->package = r.u16();
  r.u16();  // the model: the package's picture
  // The action runs after the reading is over, so it holds pass by shared pointer; the package
  // number is checked only then, against the design it runs on.
  return [pass](IPattern* d) {
    requirePackage(d, pass->package);
    pass->model = ensurePicture(d, pass->package);
    char isVirtual = 0;
    VEYRA_CHECK(d->IsVirtualModel(pass->package, static_cast<unsigned short>(pass->model), &isVirtual), d);
    if (isVirtual)
      VEYRA_CHECK(package(d, pass->package)->CreateBitmapForModel(static_cast<unsigned short>(pass->model)), d);
  };
}

void FindTarget(PixelPass& pass, IPattern* design) {
  unsigned short n = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&n), design);
  // A package number past the count gives -1 here instead of an error, the same value as a package
  // without a picture.
  pass.model = pass.package < n ? picturePosition(package(design, pass.package).Get()) : -1;
}

}  // namespace renderjobs

void RenderPass::Start(const PixelPass& pass, IPattern* design, unsigned int L, unsigned int n,
                       unsigned int blockLines) {
  Release();
  const ComPtr<IImageModelContainer> c = package(design, pass.package);
  unsigned int width = 0;
  VEYRA_CHECK(c->GetShapeWidth(&width), c.Get());
  VEYRA_CHECK(c->GetShapeHeight(&shapeHeight_), c.Get());
  VEYRA_CHECK(c->GetShapeOffsetX(&shapeX_), c.Get());
  VEYRA_CHECK(c->GetShapeOffsetY(&shapeY_), c.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  double resX = 0, resY = 0;
  VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
  f_ = resX > 0 && resY > 0 ? resX / resY : 1.0;
  L_ = L;
  // The cap keeps the conversion to unsigned int defined. Resolutions of 200 by 100 make f_ 2, so
  // L 1000 gives 2000 rows; at f_ 0.5, L 1001 gives 500.
  rows_ = static_cast<unsigned int>(std::min(f_ * L, double(0xFFFFFFFFu)));
  if (width == 0 || shapeHeight_ == 0 || rows_ == 0)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The package has no lines to render the view into."));
  renderer_ = ViewRenderer(design);
  ComPtr<IRenderPipeline> pipeline;
  VEYRA_CHECK(renderer_->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), renderer_.Get());
  if (pipeline) VEYRA_CHECK(pipeline->UpdateBlendOpacity(), pipeline.Get());
  std::uint64_t lines = std::min<std::uint64_t>({width, ViewTileWidth(), kBlockBudget / (4ull * rows_)});
  if (blockLines) lines = std::min<std::uint64_t>(lines, blockLines);
  // A failed allocation halves the block: from 64 lines with n 8 it tries 64, 32, 16 and 8, then
  // throws at 4, which would be less than a line for each sub-thread.
  for (;;) {
    if (lines < std::max(n, 1u)) VEYRA_THROW(CVeyraException::OutOfMemory);
    buffer_.reset(new (std::nothrow) unsigned int[lines * rows_]);
    if (buffer_) break;
    lines /= 2;
  }
  R_ = static_cast<unsigned int>(lines);
  // Set only once the buffer exists: Release zeroed it, so after a failed Start lines() is 0.
  width_ = width;
  turns_.Start(width, R_);
}

void RenderPass::Release() {
  renderer_ = nullptr;
  width_ = 0;
  buffer_.reset();
}

// Lines first to first + count - 1 of the package: pixel r of line x at r × R + x - first.
void RenderPass::renderBlock(int first, int count) {
  // Pixels the renderer leaves alone would otherwise keep the colours of the block before.
  std::fill_n(buffer_.get(), std::size_t{R_} * rows_, kNoColour);
  VEYRA_CHECK(renderer_->RenderBlockToBuffer(first + static_cast<int>(shapeX_), 0, buffer_.get(), RenderBufferType_RGB,
                                             R_, rows_, static_cast<unsigned int>(count), rows_, 1.0, f_,
                                             RenderUse_WithoutAnnotations),
              renderer_.Get());
}

void RenderPass::Line(int x, ILineData* line, std::recursive_mutex& lock, const CFilterSharedState* aborted) {
  turns_.Enter(x, lock, aborted, [&](int first, int count) { renderBlock(first, count); });
  try {
    short bytes = 0;
    VEYRA_CHECK(line->GetBytesPerPixel(&bytes), line);
    if (bytes != 4) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(line->Uncompress(), line);
    void* data = nullptr;
    VEYRA_CHECK(line->GetLine(&data), line);
    if (!data) VEYRA_THROW(CVeyraException::NullPointer);
    auto* out = static_cast<unsigned int*>(data);
    // A shape that runs past the top of the repeat goes on at its foot.
    const unsigned int c1 = shapeY_ + shapeHeight_ > L_ ? L_ - std::min(shapeY_, L_) : shapeHeight_;
    const std::size_t column = std::size_t(x - turns_.First());
    // At f_ 1, L_ 100, shapeY_ 80 and shapeHeight_ 50, c1 is 20: pixels 0 to 19 read rows 80 to
    // 99, and pixels 20 to 49 read rows 0 to 29.
    for (unsigned int k = 0; k < shapeHeight_; ++k) {
      const double from = k < c1 ? std::floor(k * f_) + shapeY_ : std::floor((k - c1) * f_);
      // Rows beyond the rendered ones (a shape below the first row at f < 1) take the last.
      const auto r = static_cast<std::size_t>(std::min(from, double(rows_ - 1)));
      out[k] = buffer_[r * R_ + column];
    }
  } catch (...) {
    // A line that Enter let in is counted off on the error path too, so it is counted exactly once
    // either way.
    turns_.CountOff();
    throw;
  }
  turns_.CountOff();
}

}  // namespace veyra::tintwise
