#pragma once
// A stage of this library that can render several tiles of its present binding at once, on
// several threads, each tile in buffers of its own: it keeps nothing of a tile in itself.
namespace veyra::rendering {

class ConcurrentTiles {
 public:
  virtual bool rendersTilesConcurrently() const = 0;
  // Around the tiles of one frame of a view wider than its repeat, whose tiles show the same
  // columns: a stage may share its reads between the tiles until the frame ends.
  virtual void beginWideFrame() {}
  virtual void endWideFrame() noexcept {}

 protected:
  ~ConcurrentTiles() = default;
};

}  // namespace veyra::rendering
