/*
 * Renders a recorded selection polygon into a design's mask, or fills the quick mask line by line.
 * A fill runs as Start, then Line for the design's lines, then Release. Start prepares one of two
 * sources: a mask file the filler writes for the whole design, or a buffer for rendered colours
 * that are compared with the fill colour. Line enters through turns_, whose callback loads the
 * block of lines around it from that source, and counts itself off when done. The block is shared
 * state, so its pointers and sizes are valid only between these two steps.
 */
#include "mask_jobs_p.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engines/lineops/frame/engine_create.h"
#include "error_numbers.h"
#include "framework/interfaces/filler_operations.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/mask_creator.h"
#include "framework/interfaces/raw_data.h"
#include "framework/veyra_exception.h"
#include "pixel_pass_p.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"

namespace veyra::colorinfo {
namespace {

// The mask file is read in views of about this many bytes.
constexpr std::uint64_t kFileViewBytes = 10485760;

ComPtr<ICoordPolygon> polygonOf(const PolygonRecord& r) {
  auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  if (!polygon) VEYRA_THROW(CVeyraException::NullPointer);
  // The call gets copies it may write to, so the record inside the pass stays as it was read.
  std::vector<int> xs = r.xs, ys = r.ys;
  VEYRA_CHECK(polygon->SetPointBuffersFP(xs.data(), ys.data(), static_cast<unsigned int>(xs.size()),
                                         static_cast<_ERoundMode>(r.roundMode), r.resX, r.resY),
              polygon.Get());
  return polygon;
}

// The creator follows the design's events until it is destroyed.
struct CreatorEnd {
  IMaskCreator* creator;
  ~CreatorEnd() {
    creator->Destroy();
    ComPtr<IFinalDestroy> end;
    if (SUCCEEDED(creator->GetFinalDestroy(end.ReleaseAndGetAddressOf())) && end) end->FinalDestroy();
  }
};

ComPtr<ICoordPair> pairAt(double resX, double resY, int x, int y) {
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  if (!pair) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(pair->SetRes(resX, resY), pair.Get());
  VEYRA_CHECK(pair->SetFP(x, y), pair.Get());
  return pair;
}

long squaredDistance(unsigned int a, unsigned int b) {
  long d = 0;
  // Each of the three low bytes is compared and the top byte is ignored. The bytes are widened to
  // signed long first, so a negative difference does not wrap: 10 against 13 gives -3 and adds 9.
  // Black against white gives 3 × 255 × 255 = 195075.
  for (int ch = 0; ch < 3; ++ch) {
    const long u = (a >> (8 * ch)) & 0xFF, v = (b >> (8 * ch)) & 0xFF;
    d += (u - v) * (u - v);
  }
  return d;
}

}  // namespace

namespace maskjobs {

void RenderPolygon(const PixelPass& pass, IPattern* design) {
  const ComPtr<ICoordPolygon> polygon = polygonOf(pass.polygon);
  auto creator = createInstance<IMaskCreator>(CLSID_MaskCreator);
  if (!creator) VEYRA_THROW(CVeyraException::NullPointer);
  // Declared after the creator's pointer and so destroyed before it: the creator is shut down
  // while it is still referenced, also when a call below throws.
  const CreatorEnd end{creator.Get()};
  VEYRA_CHECK(creator->SetDstModel(design, 0, static_cast<unsigned short>(pass.model)), creator.Get());
  VEYRA_CHECK(creator->RenderPolygon(polygon.Get(), pass.polygonSoft, static_cast<_ESubMaskOperations>(pass.maskMode),
                                     255, PolygonMaskDirection_Both, -1, -1, nullptr, 0),
              creator.Get());
}

void PolygonBounds(const PixelPass& pass, ICoordPair* corner1, ICoordPair* corner2) {
  const ComPtr<ICoordPolygon> polygon = polygonOf(pass.polygon);
  // The border reaches past the polygon by the soft width plus one. A soft width of 4 gives a
  // frame of 5, and a negative one counts as 0 and gives 1.
  const auto frame = static_cast<unsigned int>(std::max(pass.polygonSoft, 0)) + 1;
  VEYRA_CHECK(polygon->CalcBorder(corner1, corner2, PolygonBorder_SurroundWithFrame, frame, frame), polygon.Get());
}

}  // namespace maskjobs

FillPass::FillPass() = default;
FillPass::~FillPass() { Release(); }

bool FillPass::Start(const PixelPass& pass, IPattern* design, unsigned int W, unsigned int L, unsigned int n,
                     unsigned int blockLines) {
  // Both block size formulas below divide by L, so a zero has to be refused here.
  if (W == 0 || L == 0)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The design has no lines to fill the quick mask in."));
  // Frees what an earlier Start left behind, so the same object can be started again.
  Release();
  mode_ = pass.maskMode;
  inFile_ = pass.fillInFile;
  colour_ = pass.fillColour;
  L_ = L;
  renderer_ = ViewRenderer(design);
  std::uint64_t lines = 0;
  if (inFile_) {
    // The file holds one byte a pixel, line after line. The size is multiplied in 64 bits because
    // 70000 × 70000 pixels would already overflow 32.
    CreateMemMappedFile(file_.ReleaseAndGetAddressOf());
    if (!file_ ||
        !file_->Open(QString(), -1, PAGE_READWRITE, std::uint64_t{W} * L, 0, FILE_MAP_READ | FILE_MAP_WRITE, 0))
      VEYRA_THROW(CVeyraException::OutOfMemory);
    file_->UnmapViewOfFile();
    auto filler = lineops::createEngine<IFillerOperations>(CLSID_FillerOperations, {PixmapType_TrCExpanded});
    VEYRA_CHECK(filler->InitFillInFullPattern(design, 0), filler.Get());
    VEYRA_CHECK(filler->SetTolerance(static_cast<long>(pass.tolerance)), filler.Get());
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
    double resX = 1, resY = 1;
    VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
    VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
    const ComPtr<ICoordPair> seed = pairAt(resX, resY, pass.seedX, pass.seedY), lowerLeft = pairAt(resX, resY, 0, 0),
                             upperRight = pairAt(resX, resY, 0, 0);
    VEYRA_CHECK(
        filler->FillWithRendererInMMF(seed.Get(), renderer_.Get(), file_.Get(), lowerLeft.Get(), upperRight.Get()),
        filler.Get());
    _EFillResult result = FillResult_Error;
    VEYRA_CHECK(filler->GetResult(&result), filler.Get());
    if (result == FillResult_Error) VEYRA_THROW(CVeyraException::OutOfMemory);
    file_->Unmap2ndViewOfFile();
    // False means there is nothing for the line pass to do. turns_ has not been started at this
    // point, so Line must not be called after it.
    if (result != FillResult_Success) return false;
    // Whole lines for one view, at least 1 even if a single line is longer than the view size:
    // with L 4000 this gives 2621 lines.
    lines = std::max<std::uint64_t>(kFileViewBytes / L, 1);
  } else {
    const double t = pass.tolerance * 0.01;
    // The tolerance is a percentage and is squared because squaredDistance takes no root: 10 gives
    // t = 0.1 and a threshold of 483. With 0 only the exact colour matches.
    threshold_ = static_cast<unsigned int>(t * t * 48387.0);
    lines = std::min<std::uint64_t>({W, ViewTileWidth(), kBlockBudget / (4ull * L)});
    if (blockLines) lines = std::min<std::uint64_t>(lines, blockLines);
    // A failed allocation is retried with half the lines until fewer than n would be left. From
    // 100 lines with n 8 it tries 100, 50, 25 and 12, then gives up at 6.
    for (;;) {
      if (lines < std::max(n, 1u)) VEYRA_THROW(CVeyraException::OutOfMemory);
      buffer_.reset(new (std::nothrow) unsigned int[lines * L]);
      if (buffer_) break;
      lines /= 2;
    }
  }
  if (inFile_ && blockLines) lines = std::min<std::uint64_t>(lines, blockLines);
  // In the colour case lines is at most W already, so R_ equals the allocated line count;
  // renderBlock relies on this when it fills R_ × L_ values.
  R_ = static_cast<unsigned int>(std::min<std::uint64_t>(lines, W));
  turns_.Start(W, R_);
  return true;
}

void FillPass::Release() {
  renderer_ = nullptr;
  // This points into the file's view, so it is cleared before the file is closed.
  fileBlock_ = nullptr;
  if (file_) file_->CloseFile();
  file_ = nullptr;
  buffer_.reset();
}

// The rendered colours of lines first to first + count - 1: pixel k of line x at k × R + x - first.
void FillPass::renderBlock(int first, int count) {
  // Clears the previous block's colours. A pixel the renderer leaves unwritten keeps kNoColour and
  // counts as outside the fill.
  std::fill_n(buffer_.get(), std::size_t{R_} * L_, kNoColour);
  VEYRA_CHECK(renderer_->RenderBlockToBuffer(first, 0, buffer_.get(), RenderBufferType_RGB, R_, L_,
                                             static_cast<unsigned int>(count), L_, 1.0, 1.0, RenderUse_MagicSelections),
              renderer_.Get());
}

// A view of the mask file over the block's lines, from an offset the mapping allows.
void FillPass::mapBlock(int first, int count) {
  static const auto granularity = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // The offset is rounded down to a page boundary and the view is lengthened by the difference.
  // With pages of 4096, L 1000, first 10 and count 5, offset 10000 becomes 8192 and 6808 bytes are
  // mapped; the block then starts 1808 bytes into the view.
  const std::uint64_t offset = std::uint64_t(first) * L_, from = offset / granularity * granularity;
  const std::uint64_t bytes = std::uint64_t(count) * L_ + offset - from;
  // Cleared before the view goes, so a failed mapping leaves null and not a pointer into unmapped
  // memory.
  fileBlock_ = nullptr;
  file_->UnmapViewOfFile();
  if (!file_->MapViewOfFile(FILE_MAP_WRITE, from, static_cast<unsigned long>(bytes)) || !file_->GetBuffer()) {
    file_->UnmapViewOfFile();
    VEYRA_THROW(CVeyraException::OutOfMemory);
  }
  fileBlock_ = static_cast<const unsigned char*>(file_->GetBuffer()) + (offset - from);
}

bool FillPass::inside(int x, unsigned int k) const {
  // The two sources are laid out differently: the file keeps a line's pixels together, the colour
  // buffer keeps pixel k of all its lines together. With R_ 16, pixel 2 of column 3 is at 2 × 16 +
  // 3 = 35.
  const std::size_t column = std::size_t(x - turns_.First());
  if (inFile_) return fileBlock_[column * L_ + k] != 0;
  const unsigned int v = buffer_[std::size_t(k) * R_ + column];
  return v != kNoColour && squaredDistance(v, colour_) <= static_cast<long>(threshold_);
}

void FillPass::Line(int x, ILineData* line, std::recursive_mutex& lock, const CFilterSharedState* aborted) {
  turns_.Enter(x, lock, aborted, [&](int first, int count) {
    if (inFile_)
      mapBlock(first, count);
    else
      renderBlock(first, count);
  });
  // From here on the line must be counted off exactly once, on success or on failure, or turns_
  // would go on treating it as using the block. Enter stands outside the try, so a failure in it
  // is not counted off.
  try {
    VEYRA_CHECK(line->Uncompress(), line);
    void* data = nullptr;
    VEYRA_CHECK(line->GetLine(&data), line);
    if (!data) VEYRA_THROW(CVeyraException::NullPointer);
    auto* q = static_cast<unsigned char*>(data);
    // A plain replacement from the file copies its bytes unchanged; the loop below would turn each
    // nonzero byte into 255.
    if (inFile_ && mode_ == 0) {
      std::memcpy(q, fileBlock_ + std::size_t(x - turns_.First()) * L_, L_);
    } else {
      // Mode 0 replaces the mask, 1 adds to it, 2 takes away from it and 3 keeps the overlap. For
      // an old value of 128, a pixel inside the fill becomes 255, 255, 0 and 255 in turn; one
      // outside becomes 0, 128, 128 and 0.
      for (unsigned int k = 0; k < L_; ++k) {
        const bool in = inside(x, k);
        if (mode_ == 0)
          q[k] = in ? 255 : 0;
        else if (mode_ == 1 && in)
          q[k] = 255;
        else if (mode_ == 2 && in)
          q[k] = 0;
        else if (mode_ == 3)
          q[k] = in && q[k] != 0 ? 255 : 0;
      }
    }
  } catch (...) {
    turns_.CountOff();
    throw;
  }
  turns_.CountOff();
}

}  // namespace veyra::colorinfo
