// Crossings of the closed outline with pixel columns and rows, and the inside test.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "coord_polygon_p.h"
#include "platform/log_hook.h"
#include "platform/memory.h"

namespace veyra::coordinates {

namespace {
int R(double v) { return static_cast<int>(v + std::copysign(0.5, v)); }

// One meeting of an edge with the scanned column. Sorting by row and then by kind puts left ends
// before right ends of the same row, which the merging of vertices relies on.
struct Event {
  int value;
  int kind;  // 0 crossing, 1 left end on the line, 2 right end on the line, 3 end of an edge along it
  friend bool operator<(const Event& a, const Event& b) {
    return a.value != b.value ? a.value < b.value : a.kind < b.kind;
  }
};

// The Run states mean that the walk follows an edge lying in the column; they name the side on
// which the outside lies.
enum class State { Outside, Inside, RunOutsideLeft, RunOutsideRight };

[[noreturn]] void inconsistent() { VEYRA_THROW(err::Polygon); }

// Walks the sorted events of one column into (enter, leave) values.
std::vector<int> walkEvents(const std::vector<Event>& ev) {
  std::vector<int> out;
  std::size_t i = 0;
  State st;
  int B = 0;
  const Event& e0 = ev[0];
  // The caller handles an empty list, so there is a first event. It cannot end a run, because the
  // neighbouring edge's end in the same row sorts before it.
  if (e0.kind == 3) inconsistent();
  if (e0.kind == 0) {
    out.push_back(e0.value);
    st = State::Inside;
    i = 1;
  } else {
    if (ev.size() < 2) inconsistent();
    const int k1 = ev[1].kind;
    B = e0.kind;
    out.push_back(e0.value);
    if (k1 == e0.kind) {
      out.push_back(e0.value);
      st = State::Outside;
    } else if (k1 == 3) {
      st = e0.kind == 1 ? State::RunOutsideLeft : State::RunOutsideRight;
    } else {
      st = State::Inside;
    }
    i = 2;
  }
  auto swapInOut = [&] { st = st == State::Inside ? State::Outside : State::Inside; };
  while (i < ev.size()) {
    const Event& e = ev[i];
    if (st == State::Outside || st == State::Inside) {
      if (B == 3) inconsistent();
      if (e.kind == 0) {
        out.push_back(e.value);
        swapInOut();
        ++i;
        continue;
      }
      B = e.kind;
      if (i + 1 >= ev.size() || ev[i + 1].kind == 0) inconsistent();
      const Event& f = ev[i + 1];
      if (f.kind == 3) {
        // A run begins. Coming from outside, an edge leaving to the right has the interior on its
        // side, so the outside is on the left; coming from inside it is the reverse. Only the step
        // in from outside adds a value.
        if (B == 1) {
          if (st == State::Outside) out.push_back(f.value);
          st = st == State::Inside ? State::RunOutsideRight : State::RunOutsideLeft;
        } else {
          if (st == State::Outside) out.push_back(f.value);
          st = st == State::Inside ? State::RunOutsideLeft : State::RunOutsideRight;
        }
      } else if (f.kind == B) {
        // Two ends of one kind form a tip that only touches the column. From outside it gives a
        // span of one row; from inside that row is already covered.
        if (st == State::Outside) out.insert(out.end(), 2, f.value);
      } else {
        out.push_back(f.value);
        swapInOut();
      }
      i += 2;
      continue;
    }
    // On an edge along the line.
    if (e.kind == 3) {
      if (i + 1 >= ev.size() || ev[i + 1].kind != 3) inconsistent();
      i += 2;
      continue;
    }
    if (e.kind == 0) {
      // An outline crossing the run swaps its inner and outer side.
      st = st == State::RunOutsideLeft ? State::RunOutsideRight : State::RunOutsideLeft;
      ++i;
      continue;
    }
    B = e.kind;
    if (i + 1 >= ev.size() || ev[i + 1].kind == 0) inconsistent();
    const Event& f = ev[i + 1];
    if (f.kind != B) {
      // Where the run ends, the departing edge decides. With the outside on the left, an edge
      // leaving to the left carries the column into the interior and adds nothing, while one
      // leaving to the right closes the span.
      const bool toInside = (st == State::RunOutsideLeft) == (B == 2);
      if (!toInside) out.push_back(f.value);
      st = toInside ? State::Inside : State::Outside;
    }
    i += 2;
  }
  // The entries are read in pairs, so an open span is closed at the last event.
  if (out.size() % 2) out.push_back(ev.back().value);
  return out;
}
}  // namespace

void growIntersectionBuffer(int** buffer, int* capacity, int basis) {
  // Computed in 64 bits so that basis * 3 cannot overflow. A basis of 10 gives 20 entries.
  const std::int64_t c = std::int64_t{basis} * 3 / 2 + 5;
  if (c > INT32_MAX) throw std::bad_alloc();
  // Allocated before the old buffer is freed, so a failure leaves the caller's buffer and capacity
  // as they were.
  int* fresh = static_cast<int*>(CoTaskMemAlloc(sizeof(int) * static_cast<std::size_t>(c)));
  if (!fresh) throw std::bad_alloc();
  if (*buffer && *capacity > 0) std::memcpy(fresh, *buffer, sizeof(int) * static_cast<std::size_t>(*capacity));
  CoTaskMemFree(*buffer);
  *buffer = fresh;
  *capacity = static_cast<int>(c);
}

// Starts from millimetres times resolution instead of the stored pixels, so the slopes are not
// taken from rounded ends. A single point gives one edge of no length.
std::vector<CCoordPolygon::ScanEdge> CCoordPolygon::edgesX() const {
  std::vector<ScanEdge> edges(static_cast<std::size_t>(std::max(count_, 0)));
  for (int i = 0; i < count_; ++i) {
    const int j = i + 1 < count_ ? i + 1 : 0;
    double x1 = mm_[X][i] * res_[X], y1 = mm_[Y][i] * res_[Y];
    double x2 = mm_[X][j] * res_[X], y2 = mm_[Y][j] * res_[Y];
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    edges[static_cast<std::size_t>(i)] = {x1, y1, x2, y2, R(x1), R(x2)};
  }
  return edges;
}

int CCoordPolygon::intersectionsX(int posX, int** buffer, int* capacity, int startEntry) {
  return intersectionsX(posX, edgesX(), buffer, capacity, startEntry);
}

// The edges are measured once for all the columns of a multiple call.
int CCoordPolygon::intersectionsX(int posX, const std::vector<ScanEdge>& edges, int** buffer, int* capacity,
                                  int startEntry) {
  std::vector<Event> ev;
  ev.reserve(10);
  for (const ScanEdge& e : edges) {
    if (posX < e.r1 || posX > e.r2) continue;
    bool added = false;
    // An edge whose two ends round to this column lies along it and adds both ends as kind 3.
    if (e.r1 == posX) ev.push_back({R(e.y1), e.r2 == e.r1 ? 3 : 1}), added = true;
    if (e.r2 == posX) ev.push_back({R(e.y2), e.r2 == e.r1 ? 3 : 2}), added = true;
    // Here r1 < posX < r2, so x2 - x1 is not zero. An edge from (0, 0) to (10, 20) meets column 3
    // in row 6.
    if (!added) ev.push_back({R(e.y1 + (posX - e.x1) * (e.y2 - e.y1) / (e.x2 - e.x1)), 0});
  }
  if (ev.empty()) return 0;
  if (ev.size() == 1) inconsistent();
  std::sort(ev.begin(), ev.end());
  // Joints of edges along the line.
  int smallest = INT_MAX, largest = 0;
  // Edges along the column from 2 to 5 and from 5 to 9 shrink to one run with the ends 2 and 9, as
  // the walk expects one start and one end.
  for (std::size_t i = 0; i + 1 < ev.size();) {
    if (ev[i].kind == 3 && ev[i + 1].kind == 3 && ev[i].value == ev[i + 1].value) {
      smallest = std::min(smallest, ev[i].value);
      largest = std::max(largest, ev[i].value);
      ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i), ev.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else {
      ++i;
    }
  }
  // Vertices the outline passes through.
  for (bool changed = true; changed;) {
    // Kinds 1, 1, 2, 2 in one row become 1, 0, 2 in the first pass; sorting gives 0, 1, 2, and the
    // next pass merges the rest. Both the repeat and the sort are needed for that.
    changed = false;
    for (std::size_t i = 0; i + 1 < ev.size(); ++i)
      if (ev[i].kind == 1 && ev[i + 1].kind == 2 && ev[i].value == ev[i + 1].value) {
        ev[i].kind = 0;
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        changed = true;
      }
    std::sort(ev.begin(), ev.end());
  }
  // No events left means that only edges along the column met it: one from 3 to 8 and one back
  // give the values 3 and 8.
  const std::vector<int> values = ev.empty() ? std::vector<int>{smallest, largest} : walkEvents(ev);
  const int n = static_cast<int>(values.size());
  if (startEntry + n > *capacity || !*buffer) growIntersectionBuffer(buffer, capacity, startEntry + n);
  std::copy(values.begin(), values.end(), *buffer + startEntry);
  return n;
}

// Works at the exact height posY / res_[Y] instead of with rounded ends, so it needs no walk
// through events. An outline passing through a vertex on the line gives one crossing, a turn at
// its smallest y gives two and a turn at its greatest y none.
int CCoordPolygon::intersectionsY(int posY, int** buffer, int* capacity, int startEntry, bool close) {
  int n = 0;
  const double yl = posY / res_[Y];
  for (int i = 0; i < count_; ++i) {
    const int j = i + 1 < count_ ? i + 1 : 0;
    const double x1 = mm_[X][i], y1 = mm_[Y][i], x2 = mm_[X][j], y2 = mm_[Y][j];
    if ((y1 < yl && y2 < yl) || (y1 > yl && y2 > yl) || y1 == y2) continue;
    const double x = x1 + (x2 - x1) * (yl - y1) / (y2 - y1);
    // The value is written before it is known to count, so there must be room for one entry more
    // than n.
    if (startEntry + n >= *capacity || !*buffer) growIntersectionBuffer(buffer, capacity, startEntry + n);
    (*buffer)[startEntry + n] = R(x * res_[X]);
    // An end on the line counts only as the edge's lower end.
    const bool endOnLine = y1 == yl || y2 == yl;
    const bool otherBelow = (y1 == yl && y2 < yl) || (y2 == yl && y1 < yl);
    if (!(endOnLine && otherBelow)) ++n;
  }
  if (n % 2 && close) {
    VEYRA_LOG(veyra::LogLevel::Info,
              QStringLiteral("CalcIntersection of closed CoordPolygon has odd Intersections !?! "));
    if (startEntry + n >= *capacity || !*buffer) growIntersectionBuffer(buffer, capacity, startEntry + n);
    (*buffer)[startEntry + n] = (*buffer)[startEntry + n - 1];
    ++n;
  }
  // Edges come in outline order, so the columns must be sorted before they can be read as pairs.
  std::sort(*buffer + startEntry, *buffer + startEntry + n);
  return n;
}

HRESULT CCoordPolygon::CalcIntersectionsX(int posX, int** buffer, int* capacity, int* count, int startEntry,
                                          char /*ClosePolygon*/) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(buffer);
  VEYRA_REQUIRE_OUT(capacity);
  VEYRA_REQUIRE_OUT(count);
  // Growing keeps only the entries of the old capacity, so a start beyond it would leave a gap of
  // undefined values.
  need(startEntry >= 0 && startEntry <= std::max(*capacity, 0));
  *count = intersectionsX(posX, buffer, capacity, startEntry);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::CalcIntersectionsY(int posY, int** buffer, int* capacity, int* count, int startEntry,
                                          char ClosePolygon) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(buffer);
  VEYRA_REQUIRE_OUT(capacity);
  VEYRA_REQUIRE_OUT(count);
  need(startEntry >= 0 && startEntry <= std::max(*capacity, 0));
  *count = 0;
  *count = intersectionsY(posY, buffer, capacity, startEntry, ClosePolygon != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {
template <class Row>
void multi(int start, int end, int** rowCounts, int* rowCapacity, int* rowsOut, int* totalOut, int* withOut,
           Row&& row) {
  const std::int64_t rows64 = std::int64_t{end} - start + 1;
  const int rows = rows64 > 0 ? static_cast<int>(rows64) : 0;
  if (*rowCapacity != rows) {
    // Pointer and capacity are cleared in between, so a failed allocation leaves the caller no
    // freed pointer.
    CoTaskMemFree(*rowCounts);
    *rowCounts = nullptr;
    *rowCapacity = 0;
    if (rows) {
      *rowCounts = static_cast<int*>(CoTaskMemAlloc(sizeof(int) * static_cast<std::size_t>(rows)));
      if (!*rowCounts) throw std::bad_alloc();
    }
    *rowCapacity = rows;
  }
  int total = 0, with = 0;
  for (int r = 0; r < rows; ++r) {
    (*rowCounts)[r] = 0;
    (*rowCounts)[r] = row(start + r, total);
    total += (*rowCounts)[r];
    if ((*rowCounts)[r]) ++with;
  }
  if (rowsOut) *rowsOut = rows;
  if (totalOut) *totalOut = total;
  if (withOut) *withOut = with;
}
}  // namespace

HRESULT CCoordPolygon::CalcMultiInterSectionsX(int start, int end, int** buffer, int* capacity, int** rowCounts,
                                               int* rowCapacity, int* rows, int* total, int* with, char) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(buffer);
  VEYRA_REQUIRE_OUT(capacity);
  VEYRA_REQUIRE_OUT(rowCounts);
  VEYRA_REQUIRE_OUT(rowCapacity);
  const std::vector<ScanEdge> edges = edgesX();
  multi(start, end, rowCounts, rowCapacity, rows, total, with,
        [&](int p, int entry) { return intersectionsX(p, edges, buffer, capacity, entry); });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::CalcMultiIntersectionsY(int start, int end, int** buffer, int* capacity, int** rowCounts,
                                               int* rowCapacity, int* rows, int* total, int* with, char close) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(buffer);
  VEYRA_REQUIRE_OUT(capacity);
  VEYRA_REQUIRE_OUT(rowCounts);
  VEYRA_REQUIRE_OUT(rowCapacity);
  multi(start, end, rowCounts, rowCapacity, rows, total, with,
        [&](int p, int entry) { return intersectionsY(p, buffer, capacity, entry, close != 0); });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Looks for the point's row among the spans of its column. Both ends of a span belong to it, so a
// point on the border is inside; an empty polygon has no spans and contains nothing.
HRESULT CCoordPolygon::IsPointInside(ICoordPair* pair, char* inside) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pair);
  VEYRA_REQUIRE_OUT(inside);
  int x = 0, y = 0;
  VEYRA_CHECK(pair->GetXFP(&x), pair);
  VEYRA_CHECK(pair->GetYFP(&y), pair);
  struct Owned {
    int* p = nullptr;
    // Frees the buffer also when the scan throws.
    ~Owned() { CoTaskMemFree(p); }
  } buf;
  int capacity = 0;
  const int n = intersectionsX(x, &buf.p, &capacity, 0);
  *inside = 0;
  for (int k = 0; k + 1 < n; k += 2)
    if (buf.p[k] <= y && y <= buf.p[k + 1]) *inside = 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::coordinates
