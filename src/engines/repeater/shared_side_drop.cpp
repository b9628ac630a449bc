// The side drop's scaled columns of a buffer read through the column share of a frame: each
// column is taken from the share, or made and kept there, and those another read is making
// are taken at the end, in order.
#include <bit>
#include <vector>

#include "engines/repeater/column_share_p.h"
#include "engines/repeater/column_source_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"
#include "framework/scope_exit.h"

namespace veyra::repeater {

namespace {

using Take = ColumnShare::Take;

class SharedRead {
 public:
  SharedRead(RepeaterEngine& e, const BlockWork& w, const Block& b)
      : e_(e), w_(w), b_(b), share_(*b.share), source_(e, w), y_(PosMod(b.fileY, w.r.H)) {
    key_.package = b.package;
    key_.model = b.model;
    key_.type = w.m.type;
    key_.firstRow = y_;
    key_.rows = b.height;
    key_.zoom = std::bit_cast<std::uint64_t>(b.zy);
  }

  void run() {
    const ColumnMap map(b_.fileX, w_.r.W, b_.zx);
    ColumnSteps step(map);
    const std::int64_t bufY0 = PosMod(b_.bufY, b_.bufHeight);
    std::int64_t bufX = PosMod(b_.bufX, b_.bufWidth);
    std::int64_t dropRepeat = step.repeat();
    laneFor(DropInTile(dropRepeat, w_.D, w_.r.H));
    Pixels prev;  // the column before, where it had its pixels
    std::int64_t prevColumn = -1;
    for (std::int64_t k = 0; k < b_.width; ++k, step.next()) {
      if (step.repeat() != dropRepeat) {
        dropRepeat = step.repeat();
        const std::int64_t drop = DropInTile(dropRepeat, w_.D, w_.r.H);
        if (drop != key_.drop) laneFor(drop), prev = {};
      }
      const std::int64_t column = step.index();
      // Neighbours showing one column (a zoom in) take it once.
      if (column != prevColumn || !prev.at) prev = take(column, bufX);
      if (prev.at) e_.deliverPixels(b_, w_.m, bufX, bufY0, prev.at, prev.kept);
      prevColumn = column;
      if (++bufX == b_.bufWidth) bufX = 0;
    }
    for (const Later& l : later_) {
      // No line is held while waiting: the maker may need it (a design's models lend a line
      // to one borrower at a time, and the same line shows under two drops).
      source_.finish();
      const ColumnShare::Claim c = share_.await(*l.lane, l.column);
      const Pixels p = c.take == Take::Ready ? Pixels{c.pixels, true} : make(l.lane, l.column, l.drop, c.take);
      e_.deliverPixels(b_, w_.m, l.bufX, bufY0, p.at, p.kept);
    }
    source_.finish();
  }

 private:
  // A column's pixels; kept: in the share, where they stay until the frame ends.
  struct Pixels {
    const unsigned char* at = nullptr;
    bool kept = false;
  };
  struct Later {
    ColumnShare::Lane* lane;
    std::int64_t column, drop, bufX;
  };

  void laneFor(std::int64_t drop) {
    key_.drop = drop;
    lane_ = share_.lane(key_, w_.r.W);
  }

  // The column's pixels, or none when another read is making it: then it comes at the end.
  Pixels take(std::int64_t column, std::int64_t bufX) {
    if (!lane_) return make(nullptr, column, key_.drop, Take::Alone);
    const ColumnShare::Claim c = share_.claim(*lane_, column, this);
    if (c.take == Take::Ready) return {c.pixels, true};
    if (c.take != Take::Later) return make(lane_, column, key_.drop, c.take);
    later_.push_back({lane_, column, key_.drop, bufX});
    return {};
  }

  // The column scaled; kept in the share when the caller claimed it there, or given back to
  // the share when it fails.
  Pixels make(ColumnShare::Lane* lane, std::int64_t column, std::int64_t drop, Take take) {
    if (take != Take::Make) return {scale(column, drop), false};
    // A failing scale gives the claimed column up, so that another read makes it.
    ScopeExit giveUp([&] { share_.abandon(*lane, column); });
    const unsigned char* pixels = scale(column, drop);
    const unsigned char* kept =
        share_.publish(*lane, column, pixels,
                       static_cast<std::size_t>(b_.height) * static_cast<std::size_t>(w_.m.bytesPerPixel), room_);
    giveUp.dismiss();
    return kept ? Pixels{kept, true} : Pixels{pixels, false};
  }
  const unsigned char* scale(std::int64_t column, std::int64_t drop) {
    source_.select(column, true);
    VEYRA_CHECK(e_.scaled()->InitLine(static_cast<unsigned>(b_.height), 0), e_.scaled());
    source_.scale(y_, drop, 0, b_.height, b_.zy);
    return static_cast<const unsigned char*>(e_.scaledPixels());
  }

  RepeaterEngine& e_;
  const BlockWork& w_;
  const Block& b_;
  ColumnShare& share_;
  ColumnSource source_;
  const std::int64_t y_;
  ColumnLaneKey key_;
  ColumnShare::Lane* lane_ = nullptr;
  ColumnShare::Room room_;
  std::vector<Later> later_;
};

}  // namespace

void readSideDropShared(RepeaterEngine& e, const BlockWork& w, const Block& b) { SharedRead(e, w, b).run(); }

}  // namespace veyra::repeater
