/*
 * Keeps a cell's entries twice in one block from the large allocator: clear empties the first half
 * only, and finish must follow each rebuild so that the second half repeats it.
 */
#include "cell_p.h"

#include <algorithm>

#include "geometry/areas/large_allocator.h"

namespace veyra::screening {

Cell::Cell(unsigned int width, unsigned int height)
    : width_(width),
      height_(height),
      data_(
          static_cast<std::uint16_t*>(veyra::areas::largeAllocator().Allocate(2 * entries() * sizeof(std::uint16_t)))) {
  std::fill(data_, data_ + 2 * entries(), 0);
}

Cell::~Cell() { veyra::areas::largeAllocator().Free(data_); }

void Cell::clear() { std::fill(data_, data_ + entries(), 0); }

void Cell::finish() { std::copy(data_, data_ + entries(), data_ + entries()); }

}  // namespace veyra::screening
