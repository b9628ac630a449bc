// The random cell: each block of 4096 entries holds each threshold 1 to 4094 once, at
// positions drawn from the object's generator, started from the same seed at every build so
// that every object and every rebuild lays out the same cell.
#include <algorithm>

#include "cells_p.h"
#include "platform/random15.h"

namespace veyra::screening {

namespace {
constexpr unsigned int kRandomSide = 512, kBlock = 4096;
}

RandomCell::RandomCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info)
    : SimpleDotStrategy(owner, errors, info, 1, 1) {
  replaceCell(kRandomSide, kRandomSide);
  rowCopy_ = true;
  info_.eRasterCorrection = RasterCorr_Uncorrected;
}

bool RandomCell::BuildCell() {
  if (!cell_) return false;
  cell_->clear();
  Random15 random;  // the same layout at every build; the simulation's noise is drawn by position
  random.seed(1);
  std::uint16_t* cell = cell_->data();
  for (std::size_t block = 0; block < cell_->entries() / kBlock; ++block) {
    std::uint16_t* b = cell + block * kBlock;
    for (std::uint16_t value = 1; value <= 4094; ++value) {
      for (;;) {
        const int p = std::min(random.next() * 4095 / 32767, 4094);
        if (b[p] == 0) {
          b[p] = value;
          break;
        }
      }
    }
  }
  cell_->finish();
  return true;
}

}  // namespace veyra::screening
