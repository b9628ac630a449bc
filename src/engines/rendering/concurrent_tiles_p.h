#pragma once
// A stage of this library that can render several tiles of its present binding at once, on
// several threads, each tile in buffers of its own: it keeps nothing of a tile in itself.
namespace veyra::rendering {

class ConcurrentTiles {
 public:
  virtual bool rendersTilesConcurrently() const = 0;
  // Around a run of tiles one thread renders one after another, down one view column: a
  // stage may keep on that thread what the run's tiles share until the run ends (the start
  // stage: the model lines its repeater borrows). Called on the thread of the run.
  virtual void beginTileRun() {}
  virtual void endTileRun() noexcept {}

 protected:
  ~ConcurrentTiles() = default;
};

}  // namespace veyra::rendering
