#pragma once
// A stage of this library that can render several tiles of its present binding at once, on
// several threads, each tile in buffers of its own: it keeps nothing of a tile in itself.
namespace veyra::rendering {

class ConcurrentTiles {
 public:
  virtual bool rendersTilesConcurrently() const = 0;

 protected:
  ~ConcurrentTiles() = default;
};

}  // namespace veyra::rendering
