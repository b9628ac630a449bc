// The repeater component's boundary: the creation record, the block operations under the
// repeater lock and the design's events (outside it).
#include "repeater_p.h"

#include "engines/repeater/column_share_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engines/repeater/apply_p.h"
#include "engines/repeater/error_numbers.h"
#include "engines/repeater/repeat_math.h"
#include "framework/catching.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_events.h"
#include "platform/class_table.h"

namespace veyra::repeater {

namespace fw = veyra::framework::err;

namespace {

// Tested on the plain integer, before a value that came from outside is cast to the enumeration.
bool knownDropKind(std::int32_t k) { return k == DropKind_None || k == DropKind_Side || k == DropKind_Head; }

// What every block needs of its arguments, checked before anything is touched.
void checkTarget(const Block& b) {
  // Later steps wrap positions with a remainder by the width, so a zero here would end in a
  // division by zero.
  if (b.bufWidth <= 0 || b.bufHeight <= 0) VEYRA_THROW(err::ValueOutsideKind);
  if (b.lines) {
    // Columns past the buffer's width wrap onto slots already tested. With bufX = 3, bufWidth = 4
    // and width = 10 the slots tested are 3, 0, 1 and 2.
    const std::int64_t columns = std::min(b.width, b.bufWidth);
    for (std::int64_t k = 0; k < columns; ++k) VEYRA_REQUIRE_IN(b.lines[PosMod(b.bufX + k, b.bufWidth)]);
  }
}

// Positions are divided by the zoom to find their tile index, so zero, negative, infinite and NaN
// zooms are refused. Only the reads call this; the writes stay at zoom 1.
void checkZoom(const Block& b) {
  const auto sound = [](double z) { return std::isfinite(z) && z > 0; };
  if (!sound(b.zx) || !sound(b.zy)) VEYRA_THROW(err::ValueOutsideKind);
}

// A block of a model from (fileX, fileY), width x height, at (bufX, bufY) of a target of
// bufWidth x bufHeight; zoom 1 and the default layout until the call says otherwise.
Block blockOf(unsigned short package, unsigned int model, int fileX, int fileY, int bufWidth, int bufHeight, int bufX,
              int bufY, int width, int height) {
  // Neither buffer nor lines is set here. The caller sets one of them, and a non-null lines is
  // what makes the engine work on lines instead of a buffer.
  Block b;
  b.package = package;
  b.model = model;
  b.fileX = fileX;
  b.fileY = fileY;
  b.bufWidth = bufWidth;
  b.bufHeight = bufHeight;
  b.bufX = bufX;
  b.bufY = bufY;
  b.width = width;
  b.height = height;
  return b;
}

}  // namespace

CRepeater::~CRepeater() = default;

// Each block works on an engine of its own, so blocks that read side by side do not share working
// lines. The one returned last is lent first; with none idle, a sibling of the published engine is
// made, after idleLock_ has been let go.
std::unique_ptr<RepeaterEngine> CRepeater::lendEngine(RepeaterEngine& state) {
  {
    std::lock_guard g(idleLock_);
    if (!idle_.empty()) {
      std::unique_ptr<RepeaterEngine> e = std::move(idle_.back());
      idle_.pop_back();
      return e;
    }
  }
  return state.sibling();
}

void CRepeater::returnEngine(std::unique_ptr<RepeaterEngine> e) noexcept {
  // No room to keep it: the next block makes another.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__,
                    QStringLiteral("An engine of the repeater could not be kept for the next block"), [&] {
                      // On failure the engine is simply destroyed. Nothing may escape from here,
                      // since this runs in a destructor, possibly while another exception is
                      // passing through.
                      std::lock_guard g(idleLock_);
                      idle_.push_back(std::move(e));
                    });
}

// The common path of the block operations: find the published engine, take the lock on the side
// asked for, lend an engine and run op on it. What op throws is turned into the returned HRESULT
// by the guard, so the checks inside op may simply throw.
template <class Op>
HRESULT CRepeater::run(int line, Access access, Op&& op) {
  return veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    // Pairs with the release store in Create: a thread that sees the pointer also sees the engine
    // fully attached. Before Create it is null and the call fails.
    RepeaterEngine* state = published_.load(std::memory_order_acquire);
    if (!state) VEYRA_THROW(CVeyraException::NullPointer);
    // Both locks are declared unlocked and one of them is taken below; whichever it is, its
    // destructor lets it go on each way out.
    std::shared_lock read(blocks_, std::defer_lock);
    std::unique_lock write(blocks_, std::defer_lock);
    access == Access::Read ? read.lock() : write.lock();
    // Counted under the exclusive side and before op runs, so even a write that fails halfway
    // makes the column shares taken before it outdated.
    if (access == Access::Write) changes_.fetch_add(1, std::memory_order_relaxed);
    // Declared after the locks and so destroyed before them: the engine is back among the idle
    // ones while the lock is still held, whether op returns or throws.
    struct Lent {
      CRepeater& owner;
      std::unique_ptr<RepeaterEngine> engine;
      ~Lent() { owner.returnEngine(std::move(engine)); }
    } lent{*this, lendEngine(*state)};
    op(*lent.engine);
  });
}

HRESULT CRepeater::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  // A longer record is accepted and its tail ignored. The copy below also spares the caller from
  // aligning the bytes.
  if (u_uiBytes < sizeof(_RepeaterCreateInfo)) VEYRA_THROW(fw::Unexpected);
  _RepeaterCreateInfo info;
  std::memcpy(&info, u_pbyCreateInfo, sizeof info);
  if (!knownDropKind(info.eDropKind)) VEYRA_THROW(err::ValueOutsideKind);
  VEYRA_REQUIRE_IN(info.pPattern);
  const auto kind = static_cast<_EDropKind>(info.eDropKind);
  // Held to the end of the call, so of two threads that create at once the second finds engine_
  // set and fails.
  std::lock_guard g(createLock_);
  // Made once: the events read the engine without the repeater lock.
  if (engine_) VEYRA_THROW(fw::Unexpected);
  // Without raw data in the record the pattern's own is used, and only then can the repeater
  // follow the design's drop kind.
  ComPtr<IRawData> raw(info.pRawData);
  const bool designsOwn = !raw;
  if (designsOwn) VEYRA_CHECK(info.pPattern->GetRawData(raw.ReleaseAndGetAddressOf()), info.pPattern);
  VEYRA_REQUIRE_IN(raw.Get());
  const Repeat repeat = readRepeat(raw.Get());
  // A repeater of the design's own kind follows the design when its drop kind changes.
  _EDropKind designKind = DropKind_None;
  const bool follows = designsOwn && SUCCEEDED(raw->GetDropKind(&designKind)) && designKind == kind;
  auto engine = std::make_unique<RepeaterEngine>();
  engine->attach(info.pPattern, repeat, kind, follows);
  // The engine gets its owner first and is published after that. Block calls and events go through
  // published_, so they never meet an engine that is not yet attached.
  engine_ = std::move(engine);
  published_.store(engine_.get(), std::memory_order_release);
  if (!info.boNoObserver) {
    AddObserverTo(info.pPattern, 0);
    // Remembered so that the Destroy event knows whether there is a registration to remove.
    observing_ = true;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Runs without the repeater lock, so an event can arrive while blocks are running on other
// threads.
HRESULT CRepeater::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                  int u_inDataSize) {
  VEYRA_COM_TRY
  RepeaterEngine* engine = published_.load(std::memory_order_acquire);
  if (!engine) return S_OK;
  // Counted for every event, whether or not a case below handles it, and before the handling: a
  // column share made earlier is no longer used by reads that start after this.
  changes_.fetch_add(1, std::memory_order_relaxed);
  // Held for the handling: a Destroy on another thread cannot end the design under it.
  const ComPtr<IPattern> design = engine->design();
  // Null once the design has been let go; later events are accepted and do nothing.
  if (!design) return S_OK;
  handleEvent(*engine, design.Get(), u_ulInfoSource, u_eReason, u_pvData, u_inDataSize);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CRepeater::handleEvent(RepeaterEngine& engine, IPattern* design, unsigned long source, _EObserverEvent reason,
                            const unsigned char* data, int size) {
  // A function rather than a value, so the comparison is made only by the cases that depend on the
  // sender.
  auto fromDesign = [&] { return IsSameObserver(source, design); };
  switch (reason) {
    case ObserverEvent_Destroy:
      if (!fromDesign()) return;
      // Let go first, so that a failure below cannot keep the design alive.
      engine.detach();
      // The exchange lets one caller alone see true, so a repeated Destroy does not remove the
      // observer twice, and a repeater created without observing removes nothing.
      if (observing_.exchange(false)) RemoveObserverFrom(design, 1);
      // Passed on to this repeater's own observers, for whom the end of the design is the end of
      // the repeater's use.
      InformObservers(ObserverEvent_Destroy, nullptr, 0);
      return;
    case ObserverEvent_DropChanged:
      // {drop in mm as a double, the drop kind as a 32-bit integer, 0}; the kind is newer.
      if (fromDesign() && data && size >= static_cast<int>(sizeof(double))) {
        double mm = 0;
        std::memcpy(&mm, data, sizeof mm);
        std::int32_t kind = -1;
        // Eight bytes carry the drop alone and twelve carry the kind as well. A missing or unknown
        // kind is passed as null, so the drop still takes effect without one. The values are
        // copied out because the event's bytes need not be aligned.
        const bool hasKind = size >= static_cast<int>(sizeof(double) + sizeof kind);
        if (hasKind) std::memcpy(&kind, data + sizeof(double), sizeof kind);
        const auto k = static_cast<_EDropKind>(kind);
        engine.setDrop(mm, hasKind && knownDropKind(kind) ? &k : nullptr);
      }
      return;
    case ObserverEvent_RawDataChanged:
      if (fromDesign()) {
        // The event's data is not used; the repeat is read afresh from the design. A drop kind
        // that cannot be read goes on as null and does not fail the event.
        ComPtr<IRawData> raw;
        VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
        VEYRA_REQUIRE_IN(raw.Get());
        const Repeat repeat = readRepeat(raw.Get());
        _EDropKind kind = DropKind_None;
        engine.setRepeat(repeat, SUCCEEDED(raw->GetDropKind(&kind)) ? &kind : nullptr);
      }
      return;
    case ObserverEvent_AddPackage:
    case ObserverEvent_RemovePackage:
    case ObserverEvent_ColorInfoLoaded:
    case ObserverEvent_AddPackageForBkgStructure:
      if (!fromDesign()) return;
      // The background is read again before the cache is dropped; the next block then asks the
      // design for its packages anew.
      engine.rereadBackground(design);
      engine.releaseCache();
      return;
    case ObserverEvent_RemovePackageForBkgStructure:
      engine.clearBackground();
      engine.releaseCache();
      return;
    case ObserverEvent_ModelContainerDestroy:
      if (data && size >= static_cast<int>(sizeof(unsigned short))) {
        // The data begins with the package number, and only that package's cache is dropped; the
        // others stay usable.
        unsigned short package = 0;
        std::memcpy(&package, data, sizeof package);
        if (fromDesign()) engine.releaseCacheOf(package);
      }
      return;
    default: return;
  }
}

HRESULT CRepeater::CopyBlockToBuffer(unsigned short u_usPackage, unsigned int u_uiModelIndex, int u_inFileStartX,
                                     int u_inFileStartY, unsigned char* u_pbyBuffer, int u_inBufferWidth,
                                     int u_inBufferHeight, int u_inBufferStartX, int u_inBufferStartY, int u_inWidth,
                                     int u_inHeight, double u_dbZoomX, double u_dbZoomY, _EBufferMode u_eBufferMode) {
  // A null share makes this the plain form of the sharing read, so both run the same checks.
  return CopyBlockToBufferSharing(nullptr, u_usPackage, u_uiModelIndex, u_inFileStartX, u_inFileStartY, u_pbyBuffer,
                                  u_inBufferWidth, u_inBufferHeight, u_inBufferStartX, u_inBufferStartY, u_inWidth,
                                  u_inHeight, u_dbZoomX, u_dbZoomY, u_eBufferMode);
}

HRESULT CRepeater::CreateColumnShare(IUnknown** share) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(share);
  // Read before the spare is touched. A change that comes in between leaves the share with the
  // older count, so it is refused by the reads instead of passing for a fresh one.
  const std::uint64_t changes = changes_.load(std::memory_order_relaxed);
  // A count of 1 means that spare_ alone refers to the share, so no frame still uses it. Otherwise
  // a new one takes its place in spare_, and the old one lives on until its last user releases it.
  std::lock_guard g(spareLock_);
  // The share of a frame that ended is used again, with the memory it holds.
  if (spare_ && spare_->refCount() == 1)
    spare_->renew(changes);
  else
    spare_ = makeComObject<ColumnShare>(this, changes);
  *share = static_cast<IColumnShare*>(spare_.Get());
  (*share)->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRepeater::CopyBlockToBufferSharing(IUnknown* share, unsigned short package, unsigned int model, int fileX,
                                            int fileY, unsigned char* buffer, int bufferWidth, int bufferHeight,
                                            int bufferX, int bufferY, int width, int height, double zoomX, double zoomY,
                                            _EBufferMode mode) {
  // Owns the share for the whole call, since the block carries only a plain pointer to it. An
  // object that does not offer the interface leaves this null, and the block is read without
  // sharing.
  ComPtr<IColumnShare> shared;
  if (share) queryInterface(share, shared.ReleaseAndGetAddressOf());
  Block b = blockOf(package, model, fileX, fileY, bufferWidth, bufferHeight, bufferX, bufferY, width, height);
  b.buffer = buffer;
  b.zx = zoomX;
  b.zy = zoomY;
  b.mode = mode;
  return run(__LINE__, Access::Read, [&](RepeaterEngine& e) {
    VEYRA_REQUIRE_IN(b.buffer);
    checkTarget(b);
    checkZoom(b);
    // A share of another repeater holds another design's columns, and one made before a
    // write or an event holds columns as they were: neither is used.
    auto* s = static_cast<ColumnShare*>(shared.Get());
    // A share made at count 7 is passed over once a SetBlock has raised the count to 8. The test
    // runs under the read side of the lock, so no block write can come between it and the read.
    if (s && s->owner() == this && s->writes() == changes_.load(std::memory_order_relaxed)) b.share = s;
    e.readBlock(b);
  });
}

HRESULT CRepeater::CopyBlockToLines(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                                    int u_inFileStartY, ILineData** upBufArray, int u_inBufWidth, int u_inBufHeight,
                                    int u_inBufStartX, int u_inBufStartY, int u_inWidth, int u_inHeight,
                                    char uOptimize_bo, double u_dbZX, double u_dbZY) {
  Block b = blockOf(u_usPackageNr, u_uiModelIndex, u_inFileStartX, u_inFileStartY, u_inBufWidth, u_inBufHeight,
                    u_inBufStartX, u_inBufStartY, u_inWidth, u_inHeight);
  // May be null at this point; the test inside run reports that as an ordinary failure before the
  // slots are looked at.
  b.lines = upBufArray;
  b.optimize = uOptimize_bo != 0;
  b.zx = u_dbZX;
  b.zy = u_dbZY;
  return run(__LINE__, Access::Read, [&](RepeaterEngine& e) {
    VEYRA_REQUIRE_IN(b.lines);
    checkTarget(b);
    checkZoom(b);
    e.readBlock(b);
  });
}

HRESULT CRepeater::CopyBlockFromBuffer(void* u_pvBufArray, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                       int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                       int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                       _EBufferMode u_eBufferMode, char) {
  Block b = blockOf(u_usPackageNr, u_uiModelIndex, u_inFileStartX, u_inFileStartY, u_inBufWidth, u_inBufHeight,
                    u_inBufStartX, u_inBufStartY, u_inWidth, u_inHeight);
  b.buffer = u_pvBufArray;
  b.mode = u_eBufferMode;
  // Takes the lock's exclusive side, so no block reads while the tile changes. The zoom stays at
  // 1, which is why it is not checked here or in CopyBlockFromLines.
  return run(__LINE__, Access::Write, [&](RepeaterEngine& e) {
    VEYRA_REQUIRE_IN(b.buffer);
    checkTarget(b);
    e.writeBlock(b);
  });
}

HRESULT CRepeater::CopyBlockFromLines(ILineData** uppLines, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                      int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                      int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                      char u_boOptimize) {
  Block b = blockOf(u_usPackageNr, u_uiModelIndex, u_inFileStartX, u_inFileStartY, u_inBufWidth, u_inBufHeight,
                    u_inBufStartX, u_inBufStartY, u_inWidth, u_inHeight);
  b.lines = uppLines;
  b.optimize = u_boOptimize != 0;
  return run(__LINE__, Access::Write, [&](RepeaterEngine& e) {
    VEYRA_REQUIRE_IN(b.lines);
    checkTarget(b);
    e.writeBlock(b);
  });
}

HRESULT CRepeater::SetBlock(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                            int u_inFileStartY, int u_inWidth, int u_inHeight, unsigned int u_uiColor,
                            char u_boOptimize) {
  // A fill has a colour and no source, so the block gets no buffer, no lines and no target sizes,
  // and the target check does not apply.
  Block b;
  b.package = u_usPackageNr;
  b.model = u_uiModelIndex;
  b.fileX = u_inFileStartX;
  b.fileY = u_inFileStartY;
  b.width = u_inWidth;
  b.height = u_inHeight;
  b.optimize = u_boOptimize != 0;
  return run(__LINE__, Access::Write, [&](RepeaterEngine& e) { e.fillBlock(b, u_uiColor); });
}

// Applies a block in two steps: the texture is read without this repeater's lock, then the result
// is worked out and written under the write side.
HRESULT CRepeater::apply(int line, const ApplyCall& c) {
  // Two outcomes are kept apart: hr tells whether the guarded call failed, result is what
  // applyBlock itself answered. A failed hr wins, as result may then still be the S_OK set here.
  HRESULT result = S_OK;
  // The texture first, while this repeater's write side is free: a texture that is this
  // design reads beside the other blocks, and two repeaters never wait on each other.
  std::vector<unsigned char> texture;
  const bool textured = c.mode == BufferApplyMode_Emboss || c.mode == BufferApplyMode_EffectDraw;
  // para is tested here because checkApplyCall runs only later, inside run, where a bad call is
  // refused.
  if (textured && c.para && c.iteration != BufferApplyIteration_PreUndo) {
    const RepeaterEngine* state = published_.load(std::memory_order_acquire);
    // With no engine published the texture is skipped, and run below reports the missing engine.
    if (state) texture = readTexture(state->design().Get(), c);
  }
  const HRESULT hr = run(line, Access::Write, [&](RepeaterEngine& e) {
    checkApplyCall(c);
    result = applyBlock(e, c, scratch_, texture.empty() ? nullptr : texture.data());
    // The scratch is touched only here, under the write side of the lock.
    if (c.para->lastCall && scratch_.bytes.capacity() >= kLargeScratch) {
      // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
      // The bytes are gone, so the scratch is marked invalid as well. Smaller scratches are kept
      // for the next call.
      std::vector<unsigned char>().swap(scratch_.bytes);
      scratch_.valid = false;
    }
  });
  return FAILED(hr) ? hr : result;
}

HRESULT CRepeater::CopyBlockToBufferSubPixels(unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                              double u_dbFileStartX, double u_dbFileStartY, void* u_pvBufArray,
                                              int u_inBufWidth, int u_inBufHeight, int u_inBufStartX, int u_inBufStartY,
                                              int u_inWidth, int u_inHeight, double u_dbZX, double u_dbZY,
                                              _EBufferMode u_eBufferMode) {
  // The file start is a sub-pixel one, passed on to the read.
  Block b = blockOf(u_usPackageNr, u_uiModelIndex, 0, 0, u_inBufWidth, u_inBufHeight, u_inBufStartX, u_inBufStartY,
                    u_inWidth, u_inHeight);
  b.buffer = u_pvBufArray;
  b.zx = u_dbZX;
  b.zy = u_dbZY;
  b.mode = u_eBufferMode;
  return run(__LINE__, Access::Read, [&](RepeaterEngine& e) {
    VEYRA_REQUIRE_IN(b.buffer);
    checkTarget(b);
    checkZoom(b);
    // The fractional start travels beside the block, whose own integer start stays 0: a start of
    // 2.5 would lose its half in fileX.
    e.readSubPixels(b, u_dbFileStartX, u_dbFileStartY);
  });
}

HRESULT CRepeater::CopyFramedBlockToBuffer(unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                           int u_inFileStartX, int u_inFileStartY, void* u_pvBufArray, int u_inBufWidth,
                                           int u_inBufHeight, int u_inBufStartX, int u_inBufStartY, int u_inWidth,
                                           int u_inHeight, double u_dbZX, double u_dbZY, _EBufferMode u_eBufferMode,
                                           unsigned int uiFrameSize, char u_boFlat) {
  Block b = blockOf(u_usPackageNr, u_uiModelIndex, u_inFileStartX, u_inFileStartY, u_inBufWidth, u_inBufHeight,
                    u_inBufStartX, u_inBufStartY, u_inWidth, u_inHeight);
  b.buffer = u_pvBufArray;
  b.zx = u_dbZX;
  b.zy = u_dbZY;
  b.mode = u_eBufferMode;
  return run(__LINE__, Access::Read, [&](RepeaterEngine& e) {
    VEYRA_REQUIRE_IN(b.buffer);
    checkTarget(b);
    checkZoom(b);
    // Any non-zero flag counts as flat; the frame size goes to the engine as it came.
    e.readFramed(b, uiFrameSize, u_boFlat != 0);
  });
}

HRESULT CRepeater::ReadSavedBlock(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                                  int u_inFileStartY, void* u_pvTarget, int u_inBufWidth, int u_inBufHeight,
                                  int u_inBufStartX, int u_inBufStartY, int u_inWidth, int u_inHeight,
                                  char u_boOptimize, double u_dbZX, double u_dbZY, _EBufferMode u_eBufferMode,
                                  int u_inTargetFlag) {
  Block b = blockOf(u_usPackageNr, u_uiModelIndex, u_inFileStartX, u_inFileStartY, u_inBufWidth, u_inBufHeight,
                    u_inBufStartX, u_inBufStartY, u_inWidth, u_inHeight);
  b.optimize = u_boOptimize != 0;
  b.zx = u_dbZX;
  b.zy = u_dbZY;
  b.mode = u_eBufferMode;
  // The flag tells what the untyped target is: 1 a pixel buffer, 0 an array of lines. Another
  // value sets neither and is refused inside run, so that it comes back as an HRESULT like the
  // other failures.
  if (u_inTargetFlag == 1) b.buffer = u_pvTarget;
  if (u_inTargetFlag == 0) b.lines = static_cast<ILineData**>(u_pvTarget);
  return run(__LINE__, Access::Read, [&](RepeaterEngine& e) {
    if (u_inTargetFlag != 0 && u_inTargetFlag != 1) VEYRA_THROW(err::NotAvailable);
    VEYRA_REQUIRE_IN(u_pvTarget);
    checkTarget(b);
    checkZoom(b);
    e.readSavedBlock(b);
  });
}

// Drops the package cache, so the next block asks the design again; a block running on
// another thread keeps the copy it took at its entry.
HRESULT CRepeater::DeactivateThread(unsigned long) {
  // Takes no repeater lock, so it does not wait for running blocks. Before Create there is no
  // cache to drop, and the call still succeeds.
  if (RepeaterEngine* engine = published_.load(std::memory_order_acquire)) engine->releaseCache();
  return S_OK;
}

}  // namespace veyra::repeater

using veyra::repeater::CRepeater;
VEYRA_REGISTER_CLASS(CRepeater, "{CFD368B1-D28B-11D3-9503-00902788D7C1}", "Tilemere.Repeater.1", "Tilemere.Repeater",
                     "")
