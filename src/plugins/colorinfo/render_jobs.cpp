/*
 * Renders a package in blocks of lines and writes the result into image models, for two jobs: job
 * 40 puts the view's colours into the package's picture, job 56 draws the vector objects into the
 * models they use and then takes the objects out. FindTarget picks the models, the action returned
 * by Read creates a missing picture or bitmap, and RenderPass::Start then sets up the renderer and
 * one buffer that holds a block of every plane. Line enters through turns_, which calls back to
 * render a block, and copies its own column out of that buffer. AfterPackage must come last, as
 * the renderer still needs the objects while lines are written.
 */
#include "render_jobs_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "design_parts_p.h"
#include "error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/vector_obj_list.h"
#include "funclib/design_utils/model_queries_design.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"
#include "platform/class_table.h"
#include "plugins/base/filter/auto_released_line.h"
#include "plugins/base/plugin_services.h"

namespace veyra::colorinfo {
namespace {

using namespace parts;

constexpr int kPictureNameText = 58;
constexpr unsigned short kWholePackage = 0xFFFF;

unsigned short packageCount(IPattern* d) {
  unsigned short n = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&n), d);
  return n;
}

// Packages count from 0, so with 3 packages p = 3 is already out of range.
void requirePackage(IPattern* d, unsigned short p) {
  const unsigned short n = packageCount(d);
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
  // Without a text manager the name is still empty here; the picture is added all the same.
  VEYRA_CHECK(c->SetPictureName(name), c.Get());
  // AddPicture hands back no position, so the picture is looked up again; still finding none is an
  // error.
  position = picturePosition(c.Get());
  if (position < 0) VEYRA_THROW(CVeyraException::Unexpected);
  return position;
}

ComPtr<IVectorObjList> objectList(IPattern* d) {
  return take<IVectorObjList>(d, [&](IVectorObjList** p) { return d->GetVectorObjList(p); });
}

ComPtr<IImageModel> modelOf(IImageModelContainer* c, unsigned short position) {
  return take<IImageModel>(c, [&](IImageModel** out) { return c->GetImageModel(out, position); });
}

// The models of package p that its vector objects use, in model order.
void findFlattenedModels(PixelPass& pass, IPattern* d) {
  // Cleared first, so that a second search does not add to the models of an earlier one.
  pass.renderModels.clear();
  pass.renderVirtual.clear();
  pass.model = -1;
  // A package that does not exist leaves nothing to render here without an error; requirePackage
  // reports it when the replay runs.
  if (pass.package >= packageCount(d)) return;
  const ComPtr<IImageModelContainer> c = package(d, pass.package);
  unsigned short count = 0;
  _ModelProperties* properties = nullptr;
  VEYRA_CHECK(c->GetModelsProperties(&count, &properties), c.Get());
  // The array belongs to the caller; the holder frees it also when a check in the loop throws.
  const std::unique_ptr<_ModelProperties, decltype(&CoTaskMemFree)> owned(properties, &CoTaskMemFree);
  const ComPtr<IVectorObjList> list = objectList(d);
  for (unsigned short i = 0; properties && i < count; ++i) {
    const _ModelProperties& m = properties[i];
    if (!m.boNonDeleted) continue;
    char used = 0;
    VEYRA_CHECK(list->HasModelVectorObjs(m.usModelPosition, pass.package, &used), list.Get());
    if (!used) continue;
    pass.renderModels.push_back(m.usModelPosition);
    pass.renderVirtual.push_back(m.boVirtual ? 1 : 0);
  }
  std::sort(pass.renderModels.begin(), pass.renderModels.end());
  // The model at the lowest position is the one whose lines the run passes in; RenderPass::Line
  // reads and writes the lines of the others itself.
  if (!pass.renderModels.empty()) pass.model = static_cast<short>(pass.renderModels.front());
}

}  // namespace

namespace renderjobs {

// The returned action shares ownership of pass, so it outlives the reader and sees the models that
// FindTarget has put into pass by the time it runs.
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  pass->package = r.u16();
  if (IsFlattenJob(pass->code))
    return [pass](IPattern* d) {
      // The package number can be checked only now: while the job is read there is no design to
      // compare it with.
      requirePackage(d, pass->package);
      const ComPtr<IImageModelContainer> c = package(d, pass->package);
      for (std::size_t i = 0; i < pass->renderModels.size(); ++i)
        if (pass->renderVirtual[i]) VEYRA_CHECK(c->CreateBitmapForModel(pass->renderModels[i]), c.Get());
      // When no model carries vector objects there is no line to filter, and the line pass is
      // switched off.
      pass->linePass = !pass->renderModels.empty();
    };
  // Read although unused, because the reader would otherwise stand two bytes too early for
  // whatever follows.
  r.u16();  // the model: the package's picture
  return [pass](IPattern* d) {
    requirePackage(d, pass->package);
    // This replaces the -1 that FindTarget leaves when the package had no picture yet.
    pass->model = ensurePicture(d, pass->package);
    char isVirtual = 0;
    VEYRA_CHECK(d->IsVirtualModel(pass->package, static_cast<unsigned short>(pass->model), &isVirtual), d);
    if (isVirtual)
      VEYRA_CHECK(package(d, pass->package)->CreateBitmapForModel(static_cast<unsigned short>(pass->model)), d);
  };
}

// For job 40 the model stays -1 if the package or its picture is missing; the picture is not added
// here, since this only looks at the design.
void FindTarget(PixelPass& pass, IPattern* design) {
  if (IsFlattenJob(pass.code)) return findFlattenedModels(pass, design);
  pass.model = pass.package < packageCount(design) ? picturePosition(package(design, pass.package).Get()) : -1;
}

// A virtual model has no lines before the job gives it its bitmap.
bool StoresModel(const PixelPass& pass, IPattern*, unsigned short package, unsigned short model) {
  if (package != pass.package) return false;
  const auto at = std::ranges::find(pass.renderModels, model);
  return at != pass.renderModels.end() && !pass.renderVirtual[std::size_t(at - pass.renderModels.begin())];
}

void AfterPackage(const PixelPass& pass, IPattern* design, unsigned short p) {
  if (!IsFlattenJob(pass.code) || p != pass.package) return;
  unsigned short position = 0;
  const ComPtr<IImageModelContainerHeader> header = packages(design);
  VEYRA_CHECK(header->GetPackagePosition(p, &position), header.Get());
  const ComPtr<IVectorObjList> list = objectList(design);
  // The objects may go only after the last line is written: until then they are the source of the
  // rendered pixels.
  VEYRA_CHECK(list->RemoveAllObjectsOfPackage(position, 0), list.Get());
  // The colour information's edit mode is set again: its views drop what they showed of the
  // objects.
  const ComPtr<IColorInfo> info = colorInfo(design);
  unsigned int mode = 0;
  VEYRA_CHECK(info->GetColorInfoMode(&mode), info.Get());
  if (mode & ColorInfoMode_Edit) VEYRA_CHECK(info->SetColorInfoMode(mode), info.Get());
}

}  // namespace renderjobs

// L is the design's height in pixels, n the smallest block the caller accepts, and blockLines an
// upper limit on the block, 0 for none.
void RenderPass::Start(const PixelPass& pass, IPattern* design, unsigned int L, unsigned int n,
                       unsigned int blockLines) {
  // startRenderer appends to planes_ for job 56, so planes left from an earlier run would be
  // counted and written again.
  Release();
  flatten_ = renderjobs::IsFlattenJob(pass.code);
  secondary_ = pass.package != 0;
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
  // The ratio turns pixels along a line into rendered rows: 300 by 400 gives 0.75, so L = 1000
  // gives 750 rows. A missing resolution counts as square pixels.
  f_ = resX > 0 && resY > 0 ? resX / resY : 1.0;
  L_ = L;
  rows_ = static_cast<unsigned int>(std::min(f_ * L, double(0xFFFFFFFFu)));
  // Has to precede the block size below, which divides by rows_.
  if (width == 0 || shapeHeight_ == 0 || rows_ == 0)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The package has no lines to render into."));
  startRenderer(pass, design);
  std::uint64_t bytes = 0;
  for (const Plane& p : planes_) bytes += static_cast<std::uint64_t>(p.bytes);
  if (bytes == 0) VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The renderer gives no model to write."));
  // One line costs rows_ pixels in every plane: 1000 rows with a 1-byte and a 2-byte plane take
  // 3000 bytes. Dividing the budget by that also keeps the size of the allocation within the
  // budget.
  std::uint64_t lines = std::min<std::uint64_t>({width, ViewTileWidth(), kBlockBudget / (bytes * rows_)});
  if (blockLines) lines = std::min<std::uint64_t>(lines, blockLines);
  // A failed allocation is tried again with half the lines. From 64 lines with n = 20 it tries 64
  // and 32, then gives up at 16. A budget too small for a single line ends here too, as 0 is below
  // 1.
  for (;;) {
    if (lines < std::max(n, 1u)) VEYRA_THROW(CVeyraException::OutOfMemory);
    buffer_.reset(new (std::nothrow) unsigned char[lines * rows_ * bytes]);
    if (buffer_) break;
    lines /= 2;
  }
  R_ = static_cast<unsigned int>(lines);
  std::size_t offset = 0;
  // The planes lie one after the other. With R_ = 10, rows_ = 100 and planes of 1 and 2 bytes,
  // they start at 0 and 1000 and end at 3000.
  for (Plane& p : planes_) {
    p.offset = offset;
    offset += std::size_t(p.bytes) * R_ * rows_;
  }
  width_ = width;
  // Started only now, because the halving above may have changed the block length.
  turns_.Start(width, R_);
}

// Job 40: the view as the user sees it, one plane of colours. Job 56: the package itself with
// its vector objects, a plane for each model in the renderer's sequence.
void RenderPass::startRenderer(const PixelPass& pass, IPattern* design) {
  if (!flatten_) {
    renderer_ = ViewRenderer(design);
    ComPtr<IRenderPipeline> pipeline;
    VEYRA_CHECK(renderer_->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), renderer_.Get());
    if (pipeline) VEYRA_CHECK(pipeline->UpdateBlendOpacity(), pipeline.Get());
    // A plane without a model stands for the line the run passes in; Line writes it directly.
    planes_ = {Plane{static_cast<unsigned short>(pass.model), 4, nullptr, 0}};
    return;
  }
  VEYRA_CHECK(createInstance<IBlockRenderer>(CLSID_BlockRenderer, renderer_.ReleaseAndGetAddressOf()), nullptr);
  if (!renderer_) VEYRA_THROW(CVeyraException::NullPointer);
  std::vector<_ModelPosition> positions{{pass.package, kWholePackage}};
  for (const unsigned short m : pass.renderModels) positions.push_back({pass.package, m});
  VEYRA_CHECK(renderer_->SetPattern(design, -1, static_cast<unsigned short>(positions.size()), positions.data()),
              renderer_.Get());
  VEYRA_CHECK(renderer_->RemoveUnusedRendererForFlattenVectorObjs(), renderer_.Get());
  unsigned short count = 0;
  _ModelPosAndPixelType* sequence = nullptr;
  VEYRA_CHECK(renderer_->GetModelSequence(&count, &sequence), renderer_.Get());
  const std::unique_ptr<_ModelPosAndPixelType, decltype(&CoTaskMemFree)> owned(sequence, &CoTaskMemFree);
  const ComPtr<IImageModelContainer> c = package(design, pass.package);
  for (unsigned short i = 0; sequence && i < count; ++i) {
    const _ModelPosAndPixelType& e = sequence[i];
    // writeLine copies pixels of 1, 2 or 4 bytes only. A plane of another size gets 0: it takes no
    // room in the buffer and Line skips it.
    const int bytes = e.inNrOfBytesPerPixel == 1 || e.inNrOfBytesPerPixel == 2 || e.inNrOfBytesPerPixel == 4
                          ? e.inNrOfBytesPerPixel
                          : 0;
    const bool filtered = static_cast<short>(e.usModelPosition) == pass.model;
    // Kept apart from the planes, because renderHolding has to give back and read again the line
    // the run holds in this model.
    if (filtered) filtered_ = modelOf(c.Get(), e.usModelPosition);
    planes_.push_back({e.usModelPosition, bytes, filtered ? nullptr : modelOf(c.Get(), e.usModelPosition), 0});
  }
}

void RenderPass::Release() {
  renderer_ = nullptr;
  filtered_ = nullptr;
  planes_.clear();
  width_ = 0;
  buffer_.reset();
}

// Lines first to first + count - 1 of the package: pixel r of line x at r × R + x - first of
// each plane.
void RenderPass::renderBlock(int first, int count) {
  // Whatever the renderer leaves untouched stays 0xFF, including the columns past count in a short
  // last block. The end of the last plane is the size of the whole buffer.
  std::fill_n(buffer_.get(), planes_.back().offset + std::size_t(planes_.back().bytes) * R_ * rows_, 0xFF);
  VEYRA_CHECK(renderer_->RenderBlockToBuffer(first + static_cast<int>(shapeX_), 0, buffer_.get(),
                                             flatten_ ? RenderBufferType_All : RenderBufferType_RGB, R_, rows_,
                                             static_cast<unsigned int>(count), rows_, 1.0, f_,
                                             flatten_ ? RenderUse_FlattenVectorObjs : RenderUse_WithoutAnnotations),
              renderer_.Get());
}

void RenderPass::writeLine(int x, ILineData* line, const Plane& plane) const {
  short bytes = 0;
  VEYRA_CHECK(line->GetBytesPerPixel(&bytes), line);
  // Checked before any copy, as the pixel type used below follows from this size.
  if (bytes != plane.bytes) VEYRA_THROW(CVeyraException::Unexpected);
  unsigned char* out = pixelsOf<unsigned char>(line);
  const unsigned char* from = buffer_.get() + plane.offset;
  // A shape that runs past the top of the repeat goes on at its foot.
  const unsigned int c1 = shapeY_ + shapeHeight_ > L_ ? L_ - std::min(shapeY_, L_) : shapeHeight_;
  const std::size_t column = std::size_t(x - turns_.First());
  const auto copy = [&]<class T>(T* to, const T* rows) {
    // With L_ = 1000, shapeY_ = 900, a shape height of 300 and f_ = 1, c1 is 100: pixel 99 comes
    // from row 999, pixel 100 from row 0 and pixel 299 from row 199.
    for (unsigned int k = 0; k < shapeHeight_; ++k) {
      const double row = k < c1 ? std::floor(k * f_) + shapeY_ : std::floor((k - c1) * f_);
      // Rows beyond the rendered ones (a shape below the first row at f < 1) take the last.
      const auto r = static_cast<std::size_t>(std::min(row, double(rows_ - 1)));
      to[k] = rows[r * R_ + column];
    }
  };
  if (bytes == 1)
    copy(out, from);
  else if (bytes == 2)
    copy(reinterpret_cast<std::uint16_t*>(out), reinterpret_cast<const std::uint16_t*>(from));
  else
    copy(reinterpret_cast<std::uint32_t*>(out), reinterpret_cast<const std::uint32_t*>(from));
}

// Job 56 renders the model being filtered, whose line x the run holds: the renderer would wait
// for it, so it goes back before the block is rendered and is read again after.
ComPtr<ILineData> RenderPass::renderHolding(int x, int first, int count) {
  // A null result tells Line that the line it was given is still the one to write.
  if (!flatten_ || x != first || !filtered_) {
    renderBlock(first, count);
    return nullptr;
  }
  const auto read = [&] {
    ComPtr<ILineData> line;
    VEYRA_CHECK(secondary_ ? filtered_->ReadLinesFromSecondaryPackages(x, 1, line.ReleaseAndGetAddressOf())
                           : filtered_->ReadLines(x, 1, line.ReleaseAndGetAddressOf()),
                filtered_.Get());
    if (!line) VEYRA_THROW(CVeyraException::NullPointer);
    return line;
  };
  VEYRA_CHECK(secondary_ ? filtered_->DiscardLinesFromSecondaryPackages(x, 1) : filtered_->DiscardLines(x, 1),
              filtered_.Get());
  try {
    renderBlock(first, count);
  } catch (...) {
    read();  // the run gives back the line it holds
    throw;
  }
  // The line passed to Line was discarded above, so its caller must go on with this one.
  return read();
}

void RenderPass::Line(int x, ILineData* line, std::recursive_mutex& lock, const CFilterSharedState* aborted) {
  // Declared outside the callback so that the line read again stays alive until its pixels are
  // written.
  ComPtr<ILineData> reread;
  turns_.Enter(x, lock, aborted, [&](int first, int count) { reread = renderHolding(x, first, count); });
  if (reread) line = reread.Get();
  // Once Enter has returned, the line is counted off exactly once, whether writing succeeds or
  // throws, and only after the last use of the buffer and of the block's first line.
  try {
    for (const Plane& plane : planes_) {
      if (plane.bytes == 0) continue;
      if (!plane.model) {
        writeLine(x, line, plane);
      } else if (secondary_) {
        CAutoReleasedSecondaryLine other(x, true, plane.model.Get());
        writeLine(x, other.Line(), plane);
        other.Finish();
      } else {
        CAutoReleasedLine other(x, true, plane.model.Get());
        writeLine(x, other.Line(), plane);
        other.Finish();
      }
    }
  } catch (...) {
    turns_.CountOff();
    throw;
  }
  turns_.CountOff();
}

}  // namespace veyra::colorinfo
