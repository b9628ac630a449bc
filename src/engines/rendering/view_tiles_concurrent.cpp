// A view's tiles on several threads: each thread renders the stages before the end stage
// into buffers of its own, while the calling thread hands the tiles, in the order of the
// tile loop, to the end stage and its drawing; the view comes out as from one thread.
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

// The most bytes the threads' buffers take together: a design of many screens renders on
// fewer threads rather than holding a set of buffers per hardware thread.
constexpr std::int64_t kWorkerBufferBudget = std::int64_t{256} << 20;

// What the threads of one render share. Held by every task as well: a task that starts
// after the render ended (its thread was busy with another render) finds it stopped.
struct ViewTileHandoff {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<int> freeStores;
  std::vector<int> storeOf;  // per tile: the buffers it was rendered into, -1 until then
  std::vector<std::exception_ptr> failure;
  std::size_t next = 0;  // the next tile to take
  bool stop = false;
  int active = 0;  // tasks between taking a tile and handing it over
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
  // One set of buffers more than threads: see renderViewTilesConcurrently.
  const std::int64_t perSet = std::max<std::int64_t>(store_->bytes(), 1);
  n = std::min(n, kWorkerBufferBudget / perSet - 1);
  return static_cast<int>(std::max<std::int64_t>(n, 1));
}

void CRenderPipeline::prepareWorkerStores(int sets) {
  if (workerLayout_ != store_->layout()) workerStores_.clear();
  workerLayout_ = store_->layout();
  while (static_cast<int>(workerStores_.size()) < sets) {
    auto s = std::make_unique<TileBufferStore>();
    s->allocateLike(*store_);
    workerStores_.push_back(std::move(s));
  }
}

void CRenderPipeline::renderViewTilesConcurrently(const std::vector<TileCall>& tiles, int workers, const ViewBlock& v) {
  // A thread takes a free set of buffers before its tile, so the tile the calling thread waits
  // for always has one; the set more than threads lets a thread go on while one waits here.
  prepareWorkerStores(workers + 1);
  const auto h = std::make_shared<ViewTileHandoff>();
  h->storeOf.assign(tiles.size(), -1);
  h->failure.resize(tiles.size());
  for (int s = workers; s >= 0; --s) h->freeStores.push_back(s);

  const auto work = [this, &tiles, h](int) {
    for (;;) {
      int s = -1;
      std::size_t i = 0;
      {
        std::unique_lock g(h->lock);
        h->changed.wait(g, [&] { return h->stop || h->next >= tiles.size() || !h->freeStores.empty(); });
        if (h->stop || h->next >= tiles.size()) return;
        s = h->freeStores.back();
        h->freeStores.pop_back();
        i = h->next++;
        ++h->active;
      }
      std::exception_ptr failed;
      try {
        renderTileIn(*workerStores_[static_cast<std::size_t>(s)], Stages::ViewBeforeEnd, tiles[i]);
      } catch (...) {
        failed = std::current_exception();
      }
      std::lock_guard g(h->lock);
      h->storeOf[i] = s;
      h->failure[i] = failed;
      if (failed) h->stop = true;  // no further tile: the loop ends at this one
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
      h.changed.notify_all();
      h.changed.wait(g, [&] { return h.active == 0; });
    }
  } stopped{*h};
  startTileTasks(workers, work);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    int s = -1;
    {
      std::unique_lock g(h->lock);
      // Every tile before the next one to take is at work or done.
      h->changed.wait(g, [&] { return h->storeOf[i] >= 0; });
      if (h->failure[i]) std::rethrow_exception(h->failure[i]);
      s = h->storeOf[i];
    }
    finishViewTile(*workerStores_[static_cast<std::size_t>(s)], tiles[i], v);
    std::lock_guard g(h->lock);
    h->freeStores.push_back(s);
    h->changed.notify_all();
  }
}

}  // namespace veyra::rendering
