#pragma once
// The model lines of a window of tile columns, each column read once however often the
// window names it (a model lends a line once: a second borrow would wait for itself) and
// kept while the next window still needs it. Every line goes back discarded, on failure as
// on success.
#include <cstdint>
#include <vector>

#include "framework/interfaces/image_model.h"

namespace veyra::repeater {

class HeldColumns {
 public:
  explicit HeldColumns(IImageModel* model) : model_(model) {}
  HeldColumns(const HeldColumns&) = delete;
  HeldColumns& operator=(const HeldColumns&) = delete;
  ~HeldColumns();

  // Holds exactly the tile columns named (in [0, W)); the lines come back in their order.
  void hold(const std::vector<std::int64_t>& columns, std::vector<ILineData*>& lines);
  // Gives every line back.
  void finish();

 private:
  struct Held {
    std::int64_t column;
    ILineData* line;
  };
  void giveBack(const Held& h, bool raise);

  IImageModel* model_;
  std::vector<Held> held_;
};

}  // namespace veyra::repeater
