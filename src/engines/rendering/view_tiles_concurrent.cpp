// A view's tiles on several threads: each thread renders the stages before the end stage
// into buffers of its own and passes the tile's result to a store of that tile (or, where
// the end stage only copies a tile into its view bitmap, copies it there itself), while the
// calling thread hands the tiles, in the order of the tile loop, to the end stage and its
// drawing; the view comes out as from one thread.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "engines/rendering/bitmap_ahead_p.h"
#include "engines/rendering/concurrent_intake_p.h"
#include "engines/rendering/concurrent_tiles_p.h"
#include "engines/rendering/render_pipeline_p.h"
#include "engines/rendering/tile_workers_p.h"

namespace veyra::rendering {

namespace {

// The most bytes the threads' buffers and the tiles' results take together: a design of many
// screens renders on fewer threads rather than holding a set of buffers per hardware thread.
constexpr std::int64_t kWorkerBufferBudget = std::int64_t{256} << 20;

// What the threads of one render share. Held by every task as well: a task that starts
// after the render ended (its thread was busy with another render) finds it stopped.
struct ViewTileHandoff {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::size_t> order;  // the tiles in the order the threads take them
  std::vector<char> done;
  std::vector<std::exception_ptr> failure;
  std::size_t next = 0;  // in order
  bool stop = false;
  int active = 0;  // tasks between taking a tile and handing it over
  // Set once the bitmap is ready, where the end stage takes tiles on the threads.
  std::atomic<ConcurrentIntake*> intake{nullptr};
  std::vector<char> taken;  // by the thread that rendered it
};

// The tasks at work finish, and no task takes another tile.
void stopTileTasks(ViewTileHandoff& h) {
  std::unique_lock g(h.lock);
  h.stop = true;
  h.changed.wait(g, [&] { return h.active == 0; });
}

// After a failure, what of a new bitmap's block no tile reached shows as a new bitmap does,
// as on one thread: the tiles from `from` on that no thread took into it.
template <class Tile>
void clearUnreachedTiles(ViewTileHandoff& h, const std::vector<Tile>& tiles, std::size_t from, BitmapAhead& ahead,
                         int dibNr) {
  // The threads stop first: none takes a tile into the bitmap while it is cleared.
  stopTileTasks(h);
  for (std::size_t j = from; j < tiles.size(); ++j) {
    if (h.done[j] && h.taken[j] && !h.failure[j]) continue;
    const Tile& t = tiles[j];
    ahead.clearViewBitmap(dibNr, t.ownX, t.ownY, t.posx + t.w - t.ownX, t.posy + t.h - t.ownY);
  }
}

// Rows outer: tiles taken at once lie in different columns, so the threads borrow different
// model lines (the tile loop's columns-outer order would have them all borrow the same).
std::vector<std::size_t> takingOrder(std::size_t tiles, std::size_t rows) {
  std::vector<std::size_t> order;
  order.reserve(tiles);
  rows = std::max<std::size_t>(rows, 1);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t i = r; i < tiles; i += rows) order.push_back(i);
  return order;
}

}  // namespace

CRenderPipeline::WideFrame::WideFrame(CRenderPipeline& p, bool wide) : p_(p), wide_(wide) {
  if (!wide_) return;
  for (std::size_t i = 0; i + 1 < p_.chain_.size(); ++i)
    if (auto* stage = dynamic_cast<ConcurrentTiles*>(p_.chain_[i].Get())) stage->beginWideFrame();
}

CRenderPipeline::WideFrame::~WideFrame() {
  if (!wide_) return;
  for (std::size_t i = 0; i + 1 < p_.chain_.size(); ++i)
    if (auto* stage = dynamic_cast<ConcurrentTiles*>(p_.chain_[i].Get())) stage->endWideFrame();
}

int CRenderPipeline::viewTileWorkers(std::size_t tiles) const {
  if (jobShown_ || quickMask_ != 0 || tiles < 2 || chain_.empty() || tileWorkerLimit() == 1) return 1;
  // Every stage before the end stage must keep nothing of a tile in itself.
  for (std::size_t i = 0; i + 1 < chain_.size(); ++i) {
    const auto* stage = dynamic_cast<const ConcurrentTiles*>(chain_[i].Get());
    if (!stage || !stage->rendersTilesConcurrently()) return 1;
  }
  std::int64_t n = tileWorkerThreads();
  if (tileWorkerLimit() > 0) n = std::min<std::int64_t>(n, tileWorkerLimit());
  n = std::min<std::int64_t>(n, static_cast<std::int64_t>(tiles));
  const std::int64_t results = store_->resultInfo().bytes() * static_cast<std::int64_t>(tiles);
  const std::int64_t perThread = std::max<std::int64_t>(store_->bytes(), 1);
  n = std::min(n, (kWorkerBufferBudget - results) / perThread);
  return static_cast<int>(std::max<std::int64_t>(n, 1));
}

void CRenderPipeline::prepareWorkerStores(int workers, std::size_t tiles, int narrower) {
  if (workerLayout_ != store_->layout() || workerNarrower_ != narrower) workerStores_.clear(), tileResults_.clear();
  workerLayout_ = store_->layout();
  workerNarrower_ = narrower;
  // The buffers themselves are made by the threads, at their first tile: allocating and
  // clearing them is spread over the threads instead of delaying the first tile.
  if (workerStores_.size() < static_cast<std::size_t>(workers)) workerStores_.resize(static_cast<std::size_t>(workers));
  while (tileResults_.size() < tiles) tileResults_.push_back(std::make_unique<TileBufferStore>());
}

void CRenderPipeline::renderViewTilesConcurrently(const std::vector<TileCall>& tiles, std::size_t rows, int workers,
                                                  int narrower, const BlockRect& block, const ViewBlock& v) {
  prepareWorkerStores(workers, tiles.size(), narrower);
  const auto h = std::make_shared<ViewTileHandoff>();
  h->order = takingOrder(tiles.size(), rows);
  h->done.assign(tiles.size(), 0);
  h->failure.resize(tiles.size());
  h->taken.assign(tiles.size(), 0);

  // Task k renders in the buffers of thread k. A failed tile stops nothing: the tiles before
  // it in the loop's order still reach the end stage, as on one thread (whose tiles may be
  // wider: the window then shows the columns up to the failed tile's first).
  const auto work = [this, &tiles, h, narrower](int k) {
    for (;;) {
      std::size_t i = 0;
      {
        std::lock_guard g(h->lock);
        if (h->stop || h->next >= h->order.size()) return;
        i = h->order[h->next++];
        ++h->active;
      }
      std::exception_ptr failed;
      bool taken = false;
      try {
        std::unique_ptr<TileBufferStore>& mine = workerStores_[static_cast<std::size_t>(k)];
        if (!mine) {
          auto made = std::make_unique<TileBufferStore>();
          made->allocateLike(*store_, narrower);
          mine = std::move(made);
        }
        renderTileIn(*mine, Stages::ViewBeforeEnd, tiles[i]);
        if (ConcurrentIntake* intake = h->intake.load(std::memory_order_acquire)) {
          const TileCall& t = tiles[i];
          intake->takeTileOnAnyThread(mine->result(), t.tileWidth, t.posx, t.posy, t.w, t.h, t.ownX - t.posx,
                                      t.ownY - t.posy, t.dibNr);
          taken = true;
        } else {
          mine->passResultTo(*tileResults_[i]);
        }
      } catch (...) {
        failed = std::current_exception();
      }
      std::lock_guard g(h->lock);
      h->done[i] = 1;
      h->taken[i] = taken ? 1 : 0;
      h->failure[i] = std::move(failed);
      --h->active;
      h->changed.notify_all();
    }
  };
  // A view wider than its repeat shows each column in several tiles: they share its reading
  // for this frame. Declared before the tasks' end, so the frame ends after every task.
  const WideFrame wide(*this, v.viewWidth > v.repeatWidth);
  // On every way out, the tasks at work finish before this frame goes.
  struct Stopped {
    ViewTileHandoff& h;
    ~Stopped() { stopTileTasks(h); }
  } stopped{*h};
  startTileTasks(workers, work);
  // The bitmap the tiles go into is made while the threads render the first of them.
  auto* ahead = dynamic_cast<BitmapAhead*>(end_.Get());
  bool blockLeft = false;  // a new bitmap, not cleared where the tiles go
  if (ahead) {
    VEYRA_CHECK(
        ahead->prepareViewBitmap(v.viewWidth, v.viewHeight, v.dibNr, block.x, block.y, block.w, block.h, &blockLeft),
        end_.Get());
    // With the bitmap made, the threads take the tiles they render next into it themselves:
    // the tiles' own rectangles never overlap. Those done before wait for this thread.
    if (auto* intake = dynamic_cast<ConcurrentIntake*>(end_.Get()); intake && intake->takesTilesOnAnyThread(v.dibNr))
      h->intake.store(intake, std::memory_order_release);
  }
  std::size_t i = 0;
  try {
    for (; i < tiles.size(); ++i) {
      std::exception_ptr failed;
      bool taken = false;
      {
        std::unique_lock g(h->lock);
        h->changed.wait(g, [&] { return h->done[i] != 0; });
        // Taken out: the exception ends on this thread, not with the last task to let go.
        failed = std::move(h->failure[i]);
        taken = h->taken[i] != 0;
      }
      if (failed) std::rethrow_exception(failed);
      if (taken)
        drawViewTile(tiles[i], v);
      else
        finishViewTile(*tileResults_[i], tiles[i], v);
      showTileOfBlock(tiles[i], v);
    }
  } catch (...) {
    if (blockLeft) clearUnreachedTiles(*h, tiles, i, *ahead, v.dibNr);
    throw;
  }
}

void CRenderPipeline::showTileOfBlock(const TileCall& t, const ViewBlock& v) {
  if (!showTilesIn_ || !end_) return;
  const BlockRect& b = *showTilesIn_;
  const int x0 = std::max(t.posx, b.x), x1 = std::min(t.posx + t.w, b.x + b.w);
  const int y0 = std::max(t.posy, b.y), y1 = std::min(t.posy + t.h, b.y + b.h);
  if (x0 >= x1 || y0 >= y1) return;
  VEYRA_CHECK(end_->SimpleDraw(x0, y0, x1 - x0, y1 - y0, v.viewStartX, v.viewStartY, v.viewWidth, v.viewHeight,
                               v.fileWidth, v.fileHeight, v.zoomX, v.zoomY, v.dibNr),
              end_.Get());
  tilesShown_ = true;
}

}  // namespace veyra::rendering
