#pragma once
// The threshold cell of the dot strategies: W x H 12-bit thresholds stored twice in a row,
// so that a linear index up to 2 W H - 1 needs no wrap-around. Cells come from the
// large-block allocator; a cell that CopyTo shares is owned by both strategies.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace veyra::screening {

class Cell {
 public:
  // Throws std::bad_alloc.
  Cell(unsigned int width, unsigned int height);
  ~Cell();
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;

  unsigned int width() const { return width_; }
  unsigned int height() const { return height_; }
  std::size_t entries() const { return static_cast<std::size_t>(width_) * height_; }
  std::uint16_t* data() { return data_; }
  const std::uint16_t* data() const { return data_; }
  std::uint16_t& at(std::size_t row, std::size_t column) { return data_[row * width_ + column]; }
  // Clears the first copy.
  void clear();
  // Copies the first copy into the second.
  void finish();

 private:
  unsigned int width_, height_;
  std::uint16_t* data_;
};

using SharedCell = std::shared_ptr<Cell>;

}  // namespace veyra::screening
