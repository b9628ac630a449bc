#pragma once
// The polygon filler's own pieces: the crossing lists of a polygon's columns (task-allocator
// buffers the polygon grows) and a polygon's column extent.
#include <cstdint>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/polygon_filler.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::quickmask {

struct ColumnExtent {
  int minX = 0, maxX = 0;
};
ColumnExtent columnExtent(ICoordPolygon* polygon, int points);

// Crossings of consecutive columns, flat, with a count per column; both rows of a pair
// belong to the run.
class Crossings {
 public:
  Crossings() = default;
  Crossings(const Crossings&) = delete;
  Crossings& operator=(const Crossings&) = delete;
  ~Crossings();
  // Columns first .. last (none when last < first).
  void columns(ICoordPolygon* polygon, int first, int last);
  // Appends the crossings of one column; answers how many.
  int appendColumn(ICoordPolygon* polygon, int column);
  int columnCount() const { return columns_; }
  int count(int column) const { return rowCounts_[column]; }
  const int* values() const { return buffer_; }
  int* values() { return buffer_; }
  int total() const { return total_; }
  void clear() { total_ = 0; }

 private:
  int* buffer_ = nullptr;
  int capacity_ = 0;
  int* rowCounts_ = nullptr;
  int rowCapacity_ = 0;
  int columns_ = 0, total_ = 0;
};

class CPolygonFiller : public ComObject<CPolygonFiller, IPolygonFiller, CQVErrorImpl> {
 public:
  HRESULT Do(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, ICoordPolygon* u_pIPolygon, int u_inX,
             int u_inY, IPattern* u_pPattern, unsigned int u_uiInnerColor, char u_boUseOuterColor,
             unsigned int u_uiOuterColor, char u_boInvertPolygon, char u_boOptimize, IUpdateCB* u_pUpdateCB) override;
  HRESULT DoForBuffer(ICoordPolygon* u_pIPolygon, int u_inStartIntersectionX, int u_inX, int u_inY,
                      void* u_pMemMappedFile, unsigned int u_uiMMWidth, unsigned int u_uiMMHeight,
                      unsigned short u_usBytesPerPixel, unsigned int u_uiInnerColor, char u_boUseOuterColor,
                      unsigned int u_uiOuterColor, IUpdateCB* u_pUpdateCB) override;
};

}  // namespace veyra::quickmask
