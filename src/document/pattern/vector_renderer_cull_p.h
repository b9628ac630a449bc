#pragma once
// Which of a list's objects a tile can show: the objects' bounds in design pixels kept in a
// grid, asked for the block and every repeat copy of it. Built from the list and kept until
// the design announces a change or the list's length changes.
#include <QRectF>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/com_object.h"

namespace veyra::pattern {

struct RenderArgs;

class CullIndex {
 public:
  // The bounds with the pen of every object of the list; res: design pixels per millimetre.
  CullIndex(IVectorObjList* list, double resX, double resY, std::uint64_t generation);

  std::uint64_t generation() const { return generation_; }
  unsigned int count() const { return static_cast<unsigned int>(bounds_.size()); }
  // Marks the objects a tile of the arguments can show; false when every object must be asked.
  bool mark(const RenderArgs& args, _EDropKind dropKind, std::vector<char>& shown) const;

 private:
  void place(unsigned int i);
  void markRect(const QRectF& r, std::vector<char>& shown) const;
  bool markRepeats(const QRectF& block, const RenderArgs& args, _EDropKind dropKind, std::vector<char>& shown) const;

  std::uint64_t generation_;
  std::vector<QRectF> bounds_;  // design pixels; unknown ones are in always_
  std::vector<unsigned int> always_;
  QRectF extent_;
  int cols_ = 0, rows_ = 0;
  double cellW_ = 1, cellH_ = 1;
  std::vector<std::vector<unsigned int>> cells_;
};

// Counts the design's announcements that may move, add or remove objects.
class CullSink : public ComObject<CullSink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent u_eReason, unsigned char*, int) override;
  HRESULT GetObserverID(unsigned long* u_pulObserverID) override;
  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

 private:
  std::atomic<std::uint64_t> generation_{1};
};

}  // namespace veyra::pattern
