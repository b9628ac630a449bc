// A view's tiles on several threads: each thread renders the stages before the end stage
// into buffers of its own and passes the tile's result to a store of that tile, while the
// calling thread hands the tiles, in the order of the tile loop, to the end stage and its
// drawing; the view comes out as from one thread.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "engines/rendering/concurrent_tiles_p.h"
#include "engines/rendering/render_pipeline_p.h"
#include "engines/rendering/tile_workers_p.h"

namespace veyra::rendering {

namespace {

// The most bytes the threads' buffers and the tiles' results take together: a design of many
// screens renders on fewer threads rather than holding a set of buffers per hardware thread.
constexpr std::int64_t kWorkerBufferBudget = std::int64_t{256} << 20;

// A run of tiles in the loop's order, all of one view column, rendered by one thread.
struct TileRun {
  std::size_t first, count;
};

// What the threads of one render share. Held by every task as well: a task that starts
// after the render ended (its thread was busy with another render) finds it stopped.
struct ViewTileHandoff {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<TileRun> runs;  // in the order the threads take them
  std::vector<char> done;
  std::vector<std::exception_ptr> failure;
  std::size_t next = 0;  // in runs
  bool stop = false;
  int active = 0;  // tasks between taking a run and handing its last tile over
};

// The runs a thread takes in turn, at least: threads that finish early take more, where a
// column each left a view waiting for its slowest thread (zoom 1/4: a sixth longer).
constexpr std::size_t kRunsPerThread = 3;

// Each column of tiles (the loop's order is columns outer) in runs down the column, cut into
// as many as give every thread kRunsPerThread: the tiles of a run read the same model lines,
// which the thread keeps borrowed for the run (ConcurrentTiles::beginTileRun).
std::vector<TileRun> tileRuns(std::size_t tiles, std::size_t rows, int workers) {
  rows = std::max<std::size_t>(rows, 1);
  const std::size_t columns = (tiles + rows - 1) / rows;
  const std::size_t wanted = kRunsPerThread * static_cast<std::size_t>(workers);
  const std::size_t cuts = std::max<std::size_t>(1, (wanted + columns - 1) / columns);
  const std::size_t length = std::max<std::size_t>(1, (rows + cuts - 1) / cuts);
  std::vector<TileRun> runs;
  for (std::size_t c = 0; c * rows < tiles; ++c) {
    const std::size_t end = std::min(tiles, (c + 1) * rows);
    for (std::size_t i = c * rows; i < end; i += length) runs.push_back({i, std::min(length, end - i)});
  }
  return runs;
}

// The stages before the end stage told of a run on this thread, its end on every way out.
class TileRunScope {
 public:
  explicit TileRunScope(const std::vector<ComPtr<IRenderer>>& chain) {
    begun_.reserve(chain.size());  // nothing fails between a begin and its record
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
      if (auto* stage = dynamic_cast<ConcurrentTiles*>(chain[i].Get())) {
        stage->beginTileRun();
        begun_.push_back(stage);
      }
  }
  ~TileRunScope() {
    for (auto it = begun_.rbegin(); it != begun_.rend(); ++it) (*it)->endTileRun();
  }
  TileRunScope(const TileRunScope&) = delete;
  TileRunScope& operator=(const TileRunScope&) = delete;

 private:
  std::vector<ConcurrentTiles*> begun_;
};

}  // namespace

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

void CRenderPipeline::prepareWorkerStores(int workers, std::size_t tiles) {
  if (workerLayout_ != store_->layout()) workerStores_.clear(), tileResults_.clear();
  workerLayout_ = store_->layout();
  // The buffers themselves are made by the threads, at their first tile: allocating and
  // clearing them is spread over the threads instead of delaying the first tile.
  if (workerStores_.size() < static_cast<std::size_t>(workers)) workerStores_.resize(static_cast<std::size_t>(workers));
  while (tileResults_.size() < tiles) tileResults_.push_back(std::make_unique<TileBufferStore>());
}

void CRenderPipeline::renderViewTilesConcurrently(const std::vector<TileCall>& tiles, std::size_t rows, int workers,
                                                  const ViewBlock& v) {
  prepareWorkerStores(workers, tiles.size());
  const auto h = std::make_shared<ViewTileHandoff>();
  h->runs = tileRuns(tiles.size(), rows, workers);
  h->done.assign(tiles.size(), 0);
  h->failure.resize(tiles.size());

  // Task k renders in the buffers of thread k, a run at a time. A failed tile stops nothing:
  // the tiles before it in the loop's order still reach the end stage, as on one thread.
  const auto work = [this, &tiles, h](int k) {
    for (;;) {
      TileRun run{};
      {
        std::lock_guard g(h->lock);
        if (h->stop || h->next >= h->runs.size()) return;
        run = h->runs[h->next++];
        ++h->active;
      }
      {
        std::exception_ptr begun;
        std::unique_ptr<TileRunScope> scope;
        try {
          scope = std::make_unique<TileRunScope>(chain_);
        } catch (...) {
          begun = std::current_exception();
        }
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
          {
            std::lock_guard g(h->lock);
            if (h->stop) break;
          }
          std::exception_ptr failed = begun;
          if (!failed) {
            try {
              std::unique_ptr<TileBufferStore>& mine = workerStores_[static_cast<std::size_t>(k)];
              if (!mine) {
                auto made = std::make_unique<TileBufferStore>();
                made->allocateLike(*store_);
                mine = std::move(made);
              }
              renderTileIn(*mine, Stages::ViewBeforeEnd, tiles[i]);
              mine->passResultTo(*tileResults_[i]);
            } catch (...) {
              failed = std::current_exception();
            }
          }
          std::lock_guard g(h->lock);
          h->done[i] = 1;
          h->failure[i] = std::move(failed);
          h->changed.notify_all();
        }
      }
      std::lock_guard g(h->lock);
      --h->active;
      h->changed.notify_all();
    }
  };
  // On every way out, the tasks at work finish before this frame goes.
  struct Stopped {
    ViewTileHandoff& h;
    ~Stopped() {
      std::unique_lock g(h.lock);
      h.stop = true;
      h.changed.wait(g, [&] { return h.active == 0; });
    }
  } stopped{*h};
  startTileTasks(workers, work);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    std::exception_ptr failed;
    {
      std::unique_lock g(h->lock);
      h->changed.wait(g, [&] { return h->done[i] != 0; });
      // Taken out: the exception ends on this thread, not with the last task to let go.
      failed = std::move(h->failure[i]);
    }
    if (failed) std::rethrow_exception(failed);
    finishViewTile(*tileResults_[i], tiles[i], v);
  }
}

}  // namespace veyra::rendering
