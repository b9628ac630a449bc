// The repeater's shared part: the state behind its small lock, design and package access,
// line tools, delivery between lines and the caller's buffers and lines.
#include "repeater_engine_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "engines/repeater/buffer_ring_p.h"
#include "engines/repeater/error_numbers.h"
#include "engines/repeater/repeat_math.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries_design.h"
#include "geometry/lines/line_read_state.h"

namespace veyra::repeater {

namespace fw = veyra::framework::err;

// Any failed query here throws, except the horizontal resolution, so a caller gets either a whole
// repeat or an exception.
Repeat readRepeat(IRawData* raw) {
  Repeat r;
  int dropPixel = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&r.W), raw);
  VEYRA_CHECK(raw->GetHeightPixel(&r.H), raw);
  VEYRA_CHECK(raw->GetDropmm(&r.dropMm), raw);
  VEYRA_CHECK(raw->GetDropPixel(1, &dropPixel), raw);
  VEYRA_CHECK(raw->GetResY(&r.resY), raw);
  // Only a head drop runs along x; raw data that cannot tell its horizontal resolution (the
  // side-drop repeat never asked for it) counts as square pixels.
  if (FAILED(raw->GetResX(&r.resX))) r.resX = r.resY;
  r.dropPixel1 = dropPixel;
  return r;
}

// The result keeps its fraction, since nothing is rounded here: 2.5 mm at 12.5 pixels per mm gives
// 31.25. Without a drop kind it is 0, whatever dropMm holds.
double dropPixels(const Repeat& r, _EDropKind kind) {
  return kind == DropKind_Head ? r.dropMm * r.resX : kind == DropKind_Side ? r.dropMm * r.resY : 0;
}

bool isCompressedType(_EPixmapType t) {
  return t == PixmapType_L08Compressed || t == PixmapType_L12Compressed || t == PixmapType_TrCCompressed;
}

// The wrap uses the length in expanded pixels, also when the line is held compressed: with 100
// pixels, bufY0 95 and i 10 give row 5.
std::int64_t lineRow(ILineData* line, std::int64_t bufY0, std::int64_t i) {
  unsigned int length = 0;
  VEYRA_CHECK(line->GetUncompressedSize(&length), line);
  return PosMod(bufY0 + i, length);
}

void keepFormOf(ILineCopier* copier, ILineData* line) {
  char compressed = 0;
  VEYRA_CHECK(line->IsCompressed(&compressed), line);
  VEYRA_CHECK(copier->SetCompressed(compressed), copier);
}

namespace {

// The indices follow the byte widths 4, 1, 2 in which the constructor fills pair0_ and pair1_. An
// unsupported width also lands on 0, so selectLineTools turns such types away before asking.
int pairIndex(_EPixmapType t) { return bytesPerPixelOf(t) == 1 ? 1 : bytesPerPixelOf(t) == 2 ? 2 : 0; }

}  // namespace

RepeaterEngine::RepeaterEngine() : RepeaterEngine(std::make_shared<SharedRepeaterState>()) {}

std::unique_ptr<RepeaterEngine> RepeaterEngine::sibling() const {
  // The constructor that takes the state is private, which std::make_unique could not reach.
  return std::unique_ptr<RepeaterEngine>(new RepeaterEngine(shared_));
}

RepeaterEngine::RepeaterEngine(std::shared_ptr<SharedRepeaterState> shared) : shared_(std::move(shared)) {
  // The order is a contract with selectLineTools: slots 0 to 2 serve expanded pixels of 4, 1 and 2
  // bytes, slots 3 to 5 the compressed forms in the same order. Moving an entry here means
  // changing the slot arithmetic there.
  constexpr int types[6] = {6, 2, 4, 5, 1, 3};
  for (int i = 0; i < 6; ++i)
    scalers_[i] = lineops::createEngine<ILineScaler>(CLSID_LineScaler, {LineScalerMode_Scale, types[i]});
  constexpr int bytes[3] = {4, 1, 2};
  for (int i = 0; i < 3; ++i) {
    ComPtr<IQueryLine> set = lineops::createLineSet(bytes[i], 2);
    VEYRA_CHECK(set.As(pair0_[i].ReleaseAndGetAddressOf()), set.Get());
    VEYRA_CHECK(set->QueryLine(pair1_[i].ReleaseAndGetAddressOf(), 1), set.Get());
  }
  copier_ = lineops::createEngine<ILineCopier>(CLSID_LineCopier, {PixmapType_TrCExpanded});
}

RepeaterEngine::~RepeaterEngine() = default;

// ---- state ------------------------------------------------------------------------------

void RepeaterEngine::attach(IPattern* design, const Repeat& repeat, _EDropKind kind, bool followsDesignKind) {
  {
    std::lock_guard g(shared_->lock);
    shared_->state.design = design;
    shared_->state.repeat = repeat;
    shared_->state.kind = kind;
    shared_->state.followsDesignKind = followsDesignKind;
  }
  // This must stay outside the scope above, because rereadBackground takes the same non-recursive
  // lock and calls into the design. If it throws, the new design and repeat are already in place.
  rereadBackground(design);
}

// Swapping with an empty state leaves no design behind, so the next begin throws, while blocks
// already running go on with the references they copied at entry.
ComPtr<IPattern> RepeaterEngine::detach() {
  RepeaterState gone;
  {
    std::lock_guard g(shared_->lock);
    std::swap(gone.design, shared_->state.design);
    std::swap(gone.cached, shared_->state.cached);
    shared_->state.cachedPackage = -1;
    // A block that is fetching a container right now sees the changed count and does not put its
    // result into the emptied cache.
    ++shared_->state.cacheGeneration;
  }
  // The container goes outside the lock; the design goes to the caller.
  return gone.design;
}

// The caller gets a reference of its own, so the design outlives a detach that follows at once.
ComPtr<IPattern> RepeaterEngine::design() const {
  std::lock_guard g(shared_->lock);
  return shared_->state.design;
}

namespace {

// A kind outside these three is ignored by the setters, which then keep the kind they had.
bool knownKind(_EDropKind k) { return k == DropKind_None || k == DropKind_Side || k == DropKind_Head; }

}  // namespace

// Only the millimetres change here; begin derives the pixels anew for each block. A block already
// running keeps the drop it started with. A null kind, or a kind that did not come from the
// design, leaves the drop kind alone.
void RepeaterEngine::setDrop(double dropMm, const _EDropKind* kind) {
  std::lock_guard g(shared_->lock);
  shared_->state.repeat.dropMm = dropMm;
  if (kind && shared_->state.followsDesignKind && knownKind(*kind)) shared_->state.kind = *kind;
}

void RepeaterEngine::setRepeat(const Repeat& r, const _EDropKind* kind) {
  std::lock_guard g(shared_->lock);
  shared_->state.repeat = r;
  if (kind && shared_->state.followsDesignKind && knownKind(*kind)) shared_->state.kind = *kind;
}

void RepeaterEngine::clearBackground() {
  std::lock_guard g(shared_->lock);
  shared_->state.bkgPackage = -1;
  shared_->state.bkg = Repeat{};
}

void RepeaterEngine::rereadBackground(IPattern* d) {
  VEYRA_REQUIRE_IN(d);
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d);
  short package = -1;
  if (header) VEYRA_CHECK(header->GetPackageNrForBkgStructure(&package), header.Get());
  // A design without packages yet has no background structure.
  if (package == -1) return clearBackground();
  ComPtr<IRawData> raw;
  VEYRA_CHECK(header->GetBkgStructRawData(raw.ReleaseAndGetAddressOf()), header.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  // The raw data is read into a local first, because these calls leave the class and may not run
  // under the lock. A failure up to this point leaves the former background in force.
  const Repeat bkg = readRepeat(raw.Get());
  // Repeat and package number change under one lock, so no block can pair the new number with the
  // old repeat.
  std::lock_guard g(shared_->lock);
  shared_->state.bkg = bkg;
  shared_->state.bkgPackage = package;
}

void RepeaterEngine::releaseCache() {
  ComPtr<IImageModelContainer> gone;
  std::lock_guard g(shared_->lock);
  std::swap(gone, shared_->state.cached);
  shared_->state.cachedPackage = -1;
  // The count goes up even when nothing was cached, since a block may be between its entry and its
  // fetch.
  ++shared_->state.cacheGeneration;
  // `gone` is released after the lock: the guard is destroyed first.
}

void RepeaterEngine::releaseCacheOf(unsigned short package) {
  ComPtr<IImageModelContainer> gone;
  std::lock_guard g(shared_->lock);
  // Package numbers are unsigned but stored as short, so 40000 is held as -25536 and must be cast
  // back to compare equal. The test for -1 comes first because an empty cache would otherwise read
  // as package 65535.
  if (shared_->state.cachedPackage == -1 || static_cast<unsigned short>(shared_->state.cachedPackage) != package)
    return;
  std::swap(gone, shared_->state.cached);
  shared_->state.cachedPackage = -1;
  ++shared_->state.cacheGeneration;
}

// ---- blocks -----------------------------------------------------------------------------

IImageModelContainer* RepeaterEngine::container(BlockWork& w, unsigned short package) {
  // The block's own copy of the state is consulted, which needs no lock.
  if (w.s.cached && static_cast<unsigned short>(w.s.cachedPackage) == package) return w.s.cached.Get();
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(w.s.design->GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), w.s.design.Get());
  VEYRA_REQUIRE_IN(c.Get());
  // Declared outside the locked scope, so that the container being replaced is released only after
  // the lock is free.
  ComPtr<IImageModelContainer> gone;
  {
    std::lock_guard g(shared_->lock);
    // Kept only while nothing released the cache since the block's entry.
    if (shared_->state.cacheGeneration == w.s.cacheGeneration && shared_->state.design.Get() == w.s.design.Get()) {
      gone = shared_->state.cached;
      shared_->state.cached = c;
      shared_->state.cachedPackage = static_cast<short>(package);
    }
  }
  // The block holds its container even when the shared cache did not take it. The raw pointer
  // returned below relies on this reference and is good only as long as the BlockWork lives.
  w.s.cached = c;
  w.s.cachedPackage = static_cast<short>(package);
  return w.s.cached.Get();
}

BlockWork RepeaterEngine::begin(const Block& b) {
  BlockWork w;
  {
    std::lock_guard g(shared_->lock);
    // The copy takes references to the design and the cached container, so a detach or release
    // during the block cannot destroy them under it.
    w.s = shared_->state;
  }
  // After the design's Destroy (or before Create) there is no design: error 7.
  VEYRA_REQUIRE_IN(w.s.design.Get());
  w.container = container(w, b.package);
  VEYRA_CHECK(w.container->GetImageModel(w.m.model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(b.model)),
              w.container);
  VEYRA_REQUIRE_IN(w.m.model.Get());
  char isVirtual = 0;
  VEYRA_CHECK(w.m.model->GetBytesPerPixel(&w.m.bytesPerPixel), w.m.model.Get());
  VEYRA_CHECK(w.m.model->GetPixmapType(&w.m.type), w.m.model.Get());
  VEYRA_CHECK(w.m.model->GetVirtualProperty(&isVirtual), w.m.model.Get());
  w.m.isVirtual = isVirtual != 0;
  // Without the test for -1, package 65535 would pass for the background when there is none.
  w.background = w.s.bkgPackage != -1 && b.package == static_cast<unsigned short>(w.s.bkgPackage);
  w.secondary = b.package != 0 && !w.background;
  w.r = w.background ? w.s.bkg : w.s.repeat;
  // This follows the choice of w.r, as the background has its own drop and resolution: a side drop
  // of 2 mm at 12 pixels per mm gives 24.
  w.D = dropPixels(w.r, w.s.kind);
  return w;
}

void RepeaterEngine::readBlock(const Block& b) {
  const FlushStaged flush{staged_};
  const BlockWork w = begin(b);
  // One tile in buffer pixels must fit the line engines' positions.
  constexpr double kLongest = 2147483647.0;
  // The products are doubles and so cannot wrap: a width of 40000 at zoom 60000 makes 2.4e9 and is
  // refused. Empty blocks are tested too, as this comes before their early return.
  if (w.r.W * b.zx >= kLongest || w.r.H * b.zy >= kLongest) VEYRA_THROW(err::ValueOutsideKind);
  if (b.width <= 0 || b.height <= 0) return;
  if (w.m.isVirtual) return fillVirtual(b, w);
  // Both widths must agree, because the line tools are picked by the type while buffer copies use
  // the model's byte count.
  if (bytesPerPixelOf(w.m.type) == 0 || bytesPerPixelOf(w.m.type) != w.m.bytesPerPixel)
    VEYRA_THROW(err::PixelTypeRefused);
  switch (w.s.kind) {
    case DropKind_Side: return readSideDrop(*this, w, b);
    case DropKind_Head: return readHeadDrop(*this, w, b);
    default: return readNoDrop(*this, w, b);
  }
}

void RepeaterEngine::writeBlock(const Block& b) {
  const BlockWork w = begin(b);
  // A virtual model has no pixels to write.
  if (w.m.isVirtual || b.width <= 0 || b.height <= 0) return;
  if (bytesPerPixelOf(w.m.type) == 0 || bytesPerPixelOf(w.m.type) != w.m.bytesPerPixel)
    VEYRA_THROW(err::PixelTypeRefused);
  // Expanded tools are set before any mapping runs, since takeFromBuffer fills the scaled line
  // with expanded pixels and needs one of the model's width.
  selectLineTools(w.m.type, false);
  switch (w.s.kind) {
    case DropKind_Side: return writeSideDrop(*this, w, b);
    case DropKind_Head: return writeHeadDrop(*this, w, b);
    default: return writeNoDrop(*this, w, b);
  }
}

void RepeaterEngine::fillBlock(const Block& b, unsigned int colour) {
  const BlockWork w = begin(b);
  if (w.m.isVirtual || b.width <= 0 || b.height <= 0) return;
  switch (w.s.kind) {
    case DropKind_Side: return fillSideDrop(*this, w, b, colour);
    case DropKind_Head: return fillHeadDrop(*this, w, b, colour);
    default: return fillNoDrop(*this, w, b, colour);
  }
}

// ---- line tools -------------------------------------------------------------------------

void RepeaterEngine::selectLineTools(_EPixmapType type, bool compressed) {
  VEYRA_CHECK(copier_->SetCompressed(compressed ? 1 : 0), copier_.Get());
  // For an unsupported type the scaler and lines stay as they were; only the copier's form has
  // changed.
  if (bytesPerPixelOf(type) == 0) return;
  const int pair = pairIndex(type);
  // Scaler order 6, 2, 4, 5, 1, 3: expanded types first, compressed three on.
  const int widthSlot = pair == 0 ? 0 : pair == 1 ? 1 : 2;
  // A compressed type of two bytes has pair 2 and so slot 2 + 3 = 5. The lines below depend on the
  // width alone and serve both forms.
  scaler_ = scalers_[static_cast<std::size_t>(widthSlot + (compressed ? 3 : 0))];
  blank_ = pair0_[static_cast<std::size_t>(pair)];
  scaled_ = pair1_[static_cast<std::size_t>(pair)];
}

void RepeaterEngine::setLineRange(ILineData* line, std::int64_t start, std::int64_t height, unsigned int colour,
                                  bool optimize, _EPixmapType type) {
  try {
    _EPixmapType current = PixmapType_None;
    // The setter is kept between calls and replaced only when the type differs or it cannot tell
    // its type.
    if (setter_ && (FAILED(setter_->GetPixmapType(&current)) || current != type)) setter_.Reset();
    if (!setter_) setter_ = lineops::createEngine<ILineSetter>(CLSID_LineSetter, {type});
    // The setter takes the last pixel, not a count: start 10 and height 5 become 10 to 14. Height
    // must therefore be at least 1, and both ends must fit an int.
    VEYRA_CHECK(
        setter_->Do(line, static_cast<int>(start), static_cast<int>(start + height - 1), colour, optimize ? 1 : 0),
        setter_.Get());
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, fw::Unexpected);
  }
}

const void* RepeaterEngine::scaledPixels() {
  // Expanding comes before asking for the pointer, as the scaled line may be in compressed form.
  // The pixels belong to that line, so they must be used before it is filled again.
  VEYRA_CHECK(scaled_->Uncompress(), scaled_.Get());
  void* pixels = nullptr;
  VEYRA_CHECK(scaled_->GetLine(&pixels), scaled_.Get());
  return pixels;
}

void RepeaterEngine::deliverToBuffer(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0) {
  deliverPixels(b, m, c, bufY0, scaledPixels());
}

void RepeaterEngine::deliverPixels(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0,
                                   const void* pixels, bool kept) {
  const BufferShape shape{b.buffer, b.bufWidth, b.bufHeight, b.mode, m.bytesPerPixel};
  if (StagedColumns::stages(shape, b.height)) {
    if (kept) return staged_.addHeld(pixels, shape, c, b.height, bufY0);
    return staged_.add(pixels, shape, c, b.height, bufY0);
  }
  // Here p counts in the source pixels and y in buffer rows: 10 pixels from row 95 of a 100-row
  // buffer go as 5 to row 95 and 5 to row 0.
  forEachRingRun(b.height, b.bufHeight, bufY0, [&](std::int64_t p, std::int64_t y, std::int64_t n) {
    copyPixelsToBuffer(pixels, p, shape, c, y, n);
  });
}

bool RepeaterEngine::deliverUnscaled(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0,
                                     ILineData* line, std::int64_t start) {
  const BufferShape shape{b.buffer, b.bufWidth, b.bufHeight, b.mode, m.bytesPerPixel};
  if (b.lines || !StagedColumns::stages(shape, b.height)) return false;
  // The checks the scaler makes of its source, so that any line it would refuse goes to it.
  lines::LineReadState s;
  // A length of zero has to be refused here, since the loop below wraps by it and would never
  // advance.
  if (!lines::readLineState(line, s) || s.bytesPerPixel != m.bytesPerPixel || s.length == 0) return false;
  if (s.compressed ? !s.formSound : (!s.buffer || s.used > s.alloc || s.used < s.length)) return false;
  // The column is claimed only after all refusals, which is what lets a false return mean that
  // nothing was done.
  auto* to = staged_.claim(shape, c, b.height, bufY0);
  // As the scaler's copy at zoom 1: from start to the line's end, then whole lines.
  const std::int64_t rows = std::min(b.height, b.bufHeight), S = s.length;
  // With S 100, start 170 and 250 rows, the parts are 30 pixels from 70, then 100, 100 and 20 from
  // 0.
  std::int64_t from = PosMod(start, S);
  for (std::int64_t at = 0; at < rows; from = 0) {
    const std::int64_t n = std::min(S - from, rows - at);
    VEYRA_CHECK(
        line->GetUncompressedPart(static_cast<unsigned>(from), to, static_cast<unsigned>(at), static_cast<unsigned>(n)),
        line);
    at += n;
  }
  // Reached only when every part was copied; an exception above leaves the claimed column
  // unconfirmed.
  staged_.keep();
  return true;
}

void RepeaterEngine::deliverToLine(const Block& b, std::int64_t c, std::int64_t bufY0) {
  const _EOptimizeMode opt = b.optimize ? OptimizeMode_Joinings : OptimizeMode_None;
  // The copier writes in the form last set on it, so selectLineTools or keepFormOf must have run
  // for this target.
  VEYRA_CHECK(copier_->Do(scaled_.Get(), 0, b.lines[c], static_cast<int>(bufY0), static_cast<int>(b.height), opt),
              copier_.Get());
}

void RepeaterEngine::takeFromBuffer(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0,
                                    std::int64_t height) {
  staged_.flush();  // a column read back is the one a read put there
  // The line gets its length before its storage is asked for, because the runs below write
  // straight into that storage.
  VEYRA_CHECK(scaled_->InitLine(static_cast<unsigned>(height), 0), scaled_.Get());
  void* pixels = nullptr;
  VEYRA_CHECK(scaled_->GetLine(&pixels), scaled_.Get());
  const BufferShape shape{b.buffer, b.bufWidth, b.bufHeight, b.mode, m.bytesPerPixel};
  forEachRingRun(height, b.bufHeight, bufY0, [&](std::int64_t p, std::int64_t y, std::int64_t n) {
    copyBufferToPixels(shape, c, y, pixels, p, n);
  });
}

void RepeaterEngine::fillVirtual(const Block& b, const BlockWork& w) {
  const int bytes = w.m.bytesPerPixel;
  if (bytes != 1 && bytes != 2 && bytes != 4) VEYRA_THROW(err::PixelTypeRefused);
  // Eight and twelve bits read as no ink; colours as the design's background.
  const unsigned int value = bytes == 4 ? GetTrcBackgroundColor(w.s.design.Get()) : 0u;
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  std::int64_t c = PosMod(b.bufX, b.bufWidth);
  // A block wider than the ring would only write the same columns again: 300 columns into 256 stop
  // after 256, starting at bufX and wrapping to 0.
  const std::int64_t columns = std::min(b.width, b.bufWidth);
  if (b.lines) {
    // Into lines of the model's form, as a read of its pixels would give.
    selectLineTools(w.m.type, isCompressedType(w.m.type));
    // One line is prepared once and then copied into every target line.
    VEYRA_CHECK(scaled_->InitLine(static_cast<unsigned>(b.height), 0), scaled_.Get());
    VEYRA_CHECK(scaled_->FillLine(value), scaled_.Get());
    for (std::int64_t k = 0; k < columns; ++k, c = (c + 1) % b.bufWidth) deliverToLine(b, c, bufY0);
    return;
  }
  const BufferShape shape{b.buffer, b.bufWidth, b.bufHeight, b.mode, bytes};
  const std::int64_t rows = std::min(b.height, b.bufHeight);
  std::vector<unsigned char> run(static_cast<std::size_t>(rows) * static_cast<std::size_t>(bytes));
  // The copy takes the first bytes of value, which is correct for narrow pixels because their
  // value is 0.
  for (std::size_t i = 0; i < run.size(); i += static_cast<std::size_t>(bytes))
    std::memcpy(run.data() + i, &value, static_cast<std::size_t>(bytes));
  // All pixels of the run are equal, so each part starts at its beginning and the source offset is
  // ignored; after a wrap the same pixels serve again.
  for (std::int64_t k = 0; k < columns; ++k, c = (c + 1) % b.bufWidth)
    forEachRingRun(b.height, b.bufHeight, bufY0, [&](std::int64_t, std::int64_t y, std::int64_t n) {
      copyPixelsToBuffer(run.data(), 0, shape, c, y, n);
    });
}

}  // namespace veyra::repeater
