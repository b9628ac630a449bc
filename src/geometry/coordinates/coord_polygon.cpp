// The polygon's point list, conversions, comparisons, lengths and thinning.
#include "coord_polygon_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry_routines.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::coordinates {

void CCoordPolygon::need(bool ok) const {
  if (!ok) VEYRA_THROW(err::Polygon);
}

void CCoordPolygon::setPixel(Axis a, int i, int fp) {
  checkIndex(i);
  if (mode_ == RoundMode_FP) mm_[a][i] = fp / res_[a];
  if (mode_ == RoundMode_CenterFP) mm_[a][i] = fp / res_[a] + 0.5 / res_[a];
  fp_[a][i] = fp;
}

void CCoordPolygon::setMillimetres(Axis a, int i, double mm) {
  checkIndex(i);
  mm_[a][i] = mm;
  double v = mm * res_[a];
  if (mode_ == RoundMode_CenterFP) v -= 0.5;
  setPixel(a, i, roundHalfAway(v));
}

void CCoordPolygon::reallocate(int capacity) {
  for (int a = 0; a < 2; ++a) {
    fp_[a].resize(static_cast<std::size_t>(capacity));
    mm_[a].resize(static_cast<std::size_t>(capacity));
  }
  capacity_ = capacity;
}

void CCoordPolygon::grow(int minimumStep) {
  // Doubling keeps long traced contours linear to build; the first steps stay those of
  // the fixed growth (10 for AddPoint, 5 for AddPointAt).
  const std::int64_t next = std::int64_t{capacity_} + std::max(minimumStep, capacity_);
  if (next > INT32_MAX) throw std::bad_alloc();
  reallocate(static_cast<int>(next));
}

CCoordPolygon::PairValues CCoordPolygon::readPair(ICoordPair* pair) {
  VEYRA_REQUIRE_IN(pair);
  PairValues v;
  VEYRA_CHECK(pair->GetMM(&v.mm[0], &v.mm[1]), pair);
  VEYRA_CHECK(pair->GetRes(&v.res[0], &v.res[1]), pair);
  VEYRA_CHECK(pair->GetFP(&v.fp[0], &v.fp[1]), pair);
  return v;
}

void CCoordPolygon::assignPoint(int i, const PairValues& v) {
  for (int a = 0; a < 2; ++a) {
    mm_[a][i] = v.mm[a];
    setPixel(Axis(a), i, res_[a] != v.res[a] ? roundHalfAway(res_[a] * v.mm[a]) : v.fp[a]);
  }
}

void CCoordPolygon::changePoint(int i, ICoordPair* pair) {
  checkIndex(i);
  assignPoint(i, readPair(pair));
}

void CCoordPolygon::removeAt(int i) {
  for (int a = 0; a < 2; ++a) {
    std::copy(fp_[a].begin() + i + 1, fp_[a].begin() + count_, fp_[a].begin() + i);
    std::copy(mm_[a].begin() + i + 1, mm_[a].begin() + count_, mm_[a].begin() + i);
  }
  --count_;
}

HRESULT CCoordPolygon::AddPoint(ICoordPair* u_pNew) {
  VEYRA_COM_TRY
  if (count_ == capacity_) grow(10);
  // The point counts only once its pair could be read.
  const PairValues v = readPair(u_pNew);
  ++count_;
  assignPoint(count_ - 1, v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::AddPointAt(int u_Nr, ICoordPair* u_ppNew) {
  VEYRA_COM_TRY
  need(u_Nr >= 0 && u_Nr <= count_);
  if (count_ == capacity_) grow(5);
  for (int a = 0; a < 2; ++a) {
    std::copy_backward(fp_[a].begin() + u_Nr, fp_[a].begin() + count_, fp_[a].begin() + count_ + 1);
    std::copy_backward(mm_[a].begin() + u_Nr, mm_[a].begin() + count_, mm_[a].begin() + count_ + 1);
  }
  ++count_;
  changePoint(u_Nr, u_ppNew);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::ChangePoint(int u_Nr, ICoordPair* u_ppNew) {
  VEYRA_COM_TRY
  changePoint(u_Nr, u_ppNew);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::RemovePoint(int u_Nr) {
  VEYRA_COM_TRY
  checkIndex(u_Nr);
  removeAt(u_Nr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::RemoveLastPoint() {
  VEYRA_COM_TRY
  need(count_ > 0);
  --count_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::RemoveAllPoints() {
  count_ = 0;
  return S_OK;
}

HRESULT CCoordPolygon::GetNrOfPoints(int* u_pinGetNr) {
  *u_pinGetNr = count_;
  return S_OK;
}

HRESULT CCoordPolygon::SetNrOfPoints(int u_inNrOfPoints) {
  VEYRA_COM_TRY
  // Beyond the capacity the count would address entries that do not exist.
  need(u_inNrOfPoints >= 0 && u_inNrOfPoints <= capacity_);
  count_ = u_inNrOfPoints;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::ExpandPolygon(int u_inPointsToAdd) {
  VEYRA_COM_TRY
  if (u_inPointsToAdd <= 0) return S_OK;
  if (std::int64_t{capacity_} + u_inPointsToAdd > INT32_MAX) throw std::bad_alloc();
  reallocate(capacity_ + u_inPointsToAdd);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::GetNrOfPointsMax(int* u_pinPMax) {
  *u_pinPMax = capacity_;
  return S_OK;
}

HRESULT CCoordPolygon::GetResX(double* v) {
  *v = res_[X];
  return S_OK;
}
HRESULT CCoordPolygon::GetResY(double* v) {
  *v = res_[Y];
  return S_OK;
}
HRESULT CCoordPolygon::SetRes(double x, double y) {
  res_ = {x, y};
  return S_OK;
}

HRESULT CCoordPolygon::SetRoundMode(_ERoundMode m) {
  VEYRA_COM_TRY
  mode_ = m;
  for (int i = 0; i < count_; ++i) {
    setPixel(Y, i, fp_[Y][i]);
    setPixel(X, i, fp_[X][i]);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::GetRoundMode(_ERoundMode* m) {
  *m = mode_;
  return S_OK;
}

HRESULT CCoordPolygon::SetXMM(double mm, int i) {
  VEYRA_COM_TRY
  setMillimetres(X, i, mm);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CCoordPolygon::SetYMM(double mm, int i) {
  VEYRA_COM_TRY
  setMillimetres(Y, i, mm);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CCoordPolygon::SetFilePixelX(int fp, int i) {
  VEYRA_COM_TRY
  setPixel(X, i, fp);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CCoordPolygon::SetFilePixelY(int fp, int i) {
  VEYRA_COM_TRY
  setPixel(Y, i, fp);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::GetPoint(int u_inNr, ICoordPair* pair) {
  VEYRA_COM_TRY
  checkIndex(u_inNr);
  VEYRA_REQUIRE_IN(pair);
  VEYRA_CHECK(pair->SetRes(res_[X], res_[Y]), pair);
  VEYRA_CHECK(pair->SetFP(fp_[X][u_inNr], fp_[Y][u_inNr]), pair);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::GetPointFP(int i, int* x, int* y) {
  VEYRA_COM_TRY
  checkIndex(i);
  *x = fp_[X][i];
  *y = fp_[Y][i];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::GetPointMM(int i, double* x, double* y) {
  VEYRA_COM_TRY
  checkIndex(i);
  *x = mm_[X][i];
  *y = mm_[Y][i];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {
template <class V>
V* taskCopy(const std::vector<V>& v, int n) {
  auto* p = static_cast<V*>(CoTaskMemAlloc(sizeof(V) * static_cast<std::size_t>(n)));
  if (!p) throw std::bad_alloc();
  std::memcpy(p, v.data(), sizeof(V) * static_cast<std::size_t>(n));
  return p;
}
}  // namespace

HRESULT CCoordPolygon::GetPointBufferFPX(unsigned int* size, int** buffer) {
  VEYRA_COM_TRY
  need(count_ > 0);
  *buffer = taskCopy(fp_[X], count_);
  *size = static_cast<unsigned>(count_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CCoordPolygon::GetPointBufferFPY(unsigned int* size, int** buffer) {
  VEYRA_COM_TRY
  if (count_ == 0) VEYRA_THROW(CVeyraException::OutOfMemory);
  *buffer = taskCopy(fp_[Y], count_);
  *size = static_cast<unsigned>(count_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CCoordPolygon::GetPointBufferMMX(unsigned int* size, double** buffer) {
  VEYRA_COM_TRY
  if (count_ == 0) VEYRA_THROW(CVeyraException::OutOfMemory);
  *buffer = taskCopy(mm_[X], count_);
  *size = static_cast<unsigned>(count_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CCoordPolygon::GetPointBufferMMY(unsigned int* size, double** buffer) {
  VEYRA_COM_TRY
  if (count_ == 0) VEYRA_THROW(CVeyraException::OutOfMemory);
  *buffer = taskCopy(mm_[Y], count_);
  *size = static_cast<unsigned>(count_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::SetPointBuffersFP(int* bx, int* by, unsigned int n, _ERoundMode mode, double rx, double ry) {
  VEYRA_COM_TRY
  if (n > INT32_MAX) throw std::bad_alloc();
  if (n) {
    VEYRA_REQUIRE_IN(bx);
    VEYRA_REQUIRE_IN(by);
  }
  count_ = 0;
  mode_ = mode;
  res_ = {rx, ry};
  reallocate(0);
  reallocate(static_cast<int>(n));
  count_ = static_cast<int>(n);
  // The millimetres always follow the pixels here, also in RoundMode_None.
  if (mode_ == RoundMode_None) mode_ = RoundMode_FP;
  for (int i = 0; i < count_; ++i) {
    setPixel(X, i, bx[i]);
    setPixel(Y, i, by[i]);
  }
  mode_ = mode;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::SetPointBuffersMM(double* bx, double* by, unsigned int n, _ERoundMode mode, double rx,
                                         double ry) {
  VEYRA_COM_TRY
  if (n > INT32_MAX) throw std::bad_alloc();
  if (n) {
    VEYRA_REQUIRE_IN(bx);
    VEYRA_REQUIRE_IN(by);
  }
  count_ = 0;
  mode_ = mode;
  res_ = {rx, ry};
  if (n == 0) return S_OK;
  reallocate(0);
  reallocate(static_cast<int>(n));
  std::copy(bx, bx + n, mm_[X].begin());
  std::copy(by, by + n, mm_[Y].begin());
  count_ = static_cast<int>(n);
  const double shift = mode_ == RoundMode_CenterFP ? 0.5 : 0.0;
  for (int i = 0; i < count_; ++i) {
    setPixel(X, i, roundHalfAway(bx[i] * rx - shift));
    setPixel(Y, i, roundHalfAway(by[i] * ry - shift));
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::CopyTo(ICoordPolygon* dest) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(dest);
  if (count_ == 0) return S_OK;
  VEYRA_CHECK(
      dest->SetPointBuffersMM(mm_[X].data(), mm_[Y].data(), static_cast<unsigned>(count_), mode_, res_[X], res_[Y]),
      dest);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::Clone(ICoordPolygon** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  HRESULT hr = S_OK;
  ComPtr<ICoordPolygon> p = createInstance<ICoordPolygon>(CLSID_CoordPolygon, &hr);
  VEYRA_CHECK(hr, nullptr);
  CopyTo(p.Get());
  *out = p.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::GetID(unsigned long* id) {
  *id = reinterpret_cast<unsigned long>(static_cast<ICoordPolygon*>(this));
  return S_OK;
}

HRESULT CCoordPolygon::IsEqualInstance(ICoordPolygon* other, char* result) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  VEYRA_REQUIRE_OUT(result);
  unsigned long id = 0, mine = 0;
  VEYRA_CHECK(other->GetID(&id), other);
  GetID(&mine);
  *result = id == mine;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::compare(ICoordPolygon* other, char* result, bool resolutions, bool pixels, bool millimetres) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  VEYRA_REQUIRE_OUT(result);
  *result = 0;
  int n = 0;
  VEYRA_CHECK(other->GetNrOfPoints(&n), other);
  if (n != count_) return S_OK;
  if (resolutions) {
    double rx = 0, ry = 0;
    VEYRA_CHECK(other->GetResX(&rx), other);
    VEYRA_CHECK(other->GetResY(&ry), other);
    if (rx != res_[X] || ry != res_[Y]) return S_OK;
  }
  // Two empty outlines are equal: there are no points to differ.
  if (n == 0) {
    *result = 1;
    return S_OK;
  }
  struct TaskBuffers {
    int* fp[2] = {};
    double* mm[2] = {};
    ~TaskBuffers() {
      for (int a = 0; a < 2; ++a) CoTaskMemFree(fp[a]), CoTaskMemFree(mm[a]);
    }
  } b;
  unsigned size = 0;
  bool same = true;
  if (pixels) {
    VEYRA_CHECK(other->GetPointBufferFPX(&size, &b.fp[X]), other);
    VEYRA_CHECK(other->GetPointBufferFPY(&size, &b.fp[Y]), other);
    for (int a = 0; a < 2; ++a) same = same && std::equal(b.fp[a], b.fp[a] + n, fp_[a].begin());
  }
  if (millimetres) {
    VEYRA_CHECK(other->GetPointBufferMMX(&size, &b.mm[X]), other);
    VEYRA_CHECK(other->GetPointBufferMMY(&size, &b.mm[Y]), other);
    for (int a = 0; a < 2; ++a) same = same && std::equal(b.mm[a], b.mm[a] + n, mm_[a].begin());
  }
  *result = same;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

double CCoordPolygon::segmentLength(int i, int j) const {
  return std::hypot(mm_[X][j] - mm_[X][i], mm_[Y][j] - mm_[Y][i]);
}

HRESULT CCoordPolygon::GetLength(int start, int end, double* length) {
  if (end < 0) end = count_ - 1;
  double sum = 0;
  if (start >= 0 && start < count_ && end >= 0 && end < count_)
    for (int i = start; i < end; ++i) sum += segmentLength(i, i + 1);
  *length = sum;
  return S_OK;
}

HRESULT CCoordPolygon::GetPointAtLength(double position, ICoordPair* pair) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pair);
  need(count_ > 0);
  VEYRA_CHECK(pair->SetResX(res_[X]), pair);
  VEYRA_CHECK(pair->SetResY(res_[Y]), pair);
  if (count_ == 1) {
    VEYRA_CHECK(pair->SetXMM(mm_[X][0]), pair);
    VEYRA_CHECK(pair->SetYMM(mm_[Y][0]), pair);
    return S_OK;
  }
  double seg = segmentLength(0, 1);
  int i = 1;
  while (position > seg && i < count_ - 1) {
    position -= seg;
    seg = segmentLength(i, i + 1);
    ++i;
  }
  double x = mm_[X][i - 1], y = mm_[Y][i - 1];
  if (seg != 0) {
    x += position * (mm_[X][i] - mm_[X][i - 1]) / seg;
    y += position * (mm_[Y][i] - mm_[Y][i - 1]) / seg;
  }
  VEYRA_CHECK(pair->SetXMM(x), pair);
  VEYRA_CHECK(pair->SetYMM(y), pair);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::GetClosestPoint(ICoordPair* pair, unsigned int* index) {
  double px = 0, py = 0;
  if (!pair || FAILED(pair->GetMM(&px, &py))) {
    *index = 0;
    return S_OK;
  }
  unsigned best = 0;
  double bestD = 0;
  for (int i = 0; i < count_; ++i) {
    const double d = (mm_[X][i] - px) * (mm_[X][i] - px) + (mm_[Y][i] - py) * (mm_[Y][i] - py);
    if (i == 0 || d < bestD) best = static_cast<unsigned>(i), bestD = d;
  }
  *index = best;
  return S_OK;
}

void CCoordPolygon::border(double* minX, double* minY, double* maxX, double* maxY) const {
  *minX = *maxX = mm_[X][0];
  *minY = *maxY = mm_[Y][0];
  for (int i = 1; i < count_; ++i) {
    *minX = std::min(*minX, mm_[X][i]);
    *maxX = std::max(*maxX, mm_[X][i]);
    *minY = std::min(*minY, mm_[Y][i]);
    *maxY = std::max(*maxY, mm_[Y][i]);
  }
}

HRESULT CCoordPolygon::CalcBorder(ICoordPair* ll, ICoordPair* ur, _EPolygonBorder mode, unsigned int frameX,
                                  unsigned int frameY) {
  VEYRA_COM_TRY
  if (count_ == 0) return S_OK;
  VEYRA_REQUIRE_IN(ll);
  VEYRA_REQUIRE_IN(ur);
  for (ICoordPair* p : {ll, ur}) {
    VEYRA_CHECK(p->SetResX(res_[X]), p);
    VEYRA_CHECK(p->SetResY(res_[Y]), p);
  }
  auto setPoint = [](ICoordPair* p, double x, double y) {
    VEYRA_CHECK(p->SetXMM(x), p);
    VEYRA_CHECK(p->SetYMM(y), p);
  };
  if (mode == PolygonBorder_Surround || mode == PolygonBorder_SurroundWithFrame) {
    double x0, y0, x1, y1;
    border(&x0, &y0, &x1, &y1);
    setPoint(ll, x0, y0);
    setPoint(ur, x1, y1);
    if (mode == PolygonBorder_SurroundWithFrame) {
      VEYRA_CHECK(ll->SubXFP(static_cast<int>(frameX)), ll);
      VEYRA_CHECK(ll->SubYFP(static_cast<int>(frameY)), ll);
      VEYRA_CHECK(ur->AddXFP(static_cast<int>(frameX)), ur);
      VEYRA_CHECK(ur->AddYFP(static_cast<int>(frameY)), ur);
    }
  } else if (mode == PolygonBorder_ExtendX || mode == PolygonBorder_ExtendY) {
    const Axis a = mode == PolygonBorder_ExtendX ? X : Y;
    int lo = 0, hi = 0;
    for (int i = 1; i < count_; ++i) {
      if (mm_[a][i] < mm_[a][lo]) lo = i;
      if (mm_[a][i] > mm_[a][hi]) hi = i;
    }
    setPoint(ll, mm_[X][lo], mm_[Y][lo]);
    setPoint(ur, mm_[X][hi], mm_[Y][hi]);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool CCoordPolygon::removableMiddle(int b, int m, int e, double tolerance) const {
  // A middle point goes only when it lies on the way from its neighbours (a duplicate,
  // on a common axis-parallel line, in the same direction, or within the tolerance of
  // the chord), so corners stay and the outline keeps its area.
  const auto& x = mm_[X];
  const auto& y = mm_[Y];
  const bool duplicate = x[b] == x[m] && y[b] == y[m];
  const bool vertical = x[b] == x[m] && x[m] == x[e];
  const bool horizontal = y[b] == y[m] && y[m] == y[e];
  const bool sameDirection = std::atan2(x[b] - x[m], y[b] - y[m]) == std::atan2(x[m] - x[e], y[m] - y[e]);
  const double theta = std::atan2(x[b] - x[e], y[b] - y[e]);
  const bool near = CalcDist(x[m], y[m], x[b], y[b], theta, std::sin(theta), std::cos(theta)) < tolerance;
  const bool between = (x[m] - x[b]) * (x[e] - x[b]) + (y[m] - y[b]) * (y[e] - y[b]) >= 0 &&
                       (x[m] - x[e]) * (x[b] - x[e]) + (y[m] - y[e]) * (y[b] - y[e]) >= 0;
  return duplicate || ((vertical || horizontal || sameDirection || near) && between);
}

void CCoordPolygon::movePoint(int from, int to) {
  for (int a = 0; a < 2; ++a) {
    fp_[a][static_cast<std::size_t>(to)] = fp_[a][static_cast<std::size_t>(from)];
    mm_[a][static_cast<std::size_t>(to)] = mm_[a][static_cast<std::size_t>(from)];
  }
}

bool CCoordPolygon::thinOnce(double tolerance) {
  // One sweep over the points, compacting in place: kept points gather at the front
  // (the last at `b`), `r` is the middle point under test. The triples tested and the
  // points removed are those of removing one point at a time: after a removal the same
  // point is tested with the next neighbour, and a removal behind the first point
  // moves on past the new second one.
  const int n = count_;
  bool removed = false;
  int b = 0, r = 1;
  while (r + 1 < n) {
    if (removableMiddle(b, r, r + 1, tolerance)) {
      removed = true;
      ++r;
      if (b == 0) {
        movePoint(r, 1);
        b = 1;
        ++r;
      }
    } else {
      movePoint(r, ++b);
      ++r;
    }
  }
  for (; r < n; ++r) movePoint(r, ++b);
  count_ = std::min(n, b + 1);
  return removed;
}

HRESULT CCoordPolygon::Optimize(double dTolerance, int* piNrOfNewPoints) {
  VEYRA_COM_TRY
  bool removed = true;
  while (removed && count_ >= 3) removed = thinOnce(dTolerance);
  if (piNrOfNewPoints) *piNrOfNewPoints = count_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::Add(ICoordPolygon* other, char bReverse) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  HRESULT hr = S_OK;
  ComPtr<ICoordPair> pair = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  VEYRA_CHECK(hr, nullptr);
  int n = 0;
  VEYRA_CHECK(other->GetNrOfPoints(&n), other);
  for (int i = 0; i < n; ++i) {
    VEYRA_CHECK(other->GetPoint(bReverse ? i : n - 1 - i, pair.Get()), other);
    AddPoint(pair.Get());
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::SetColor(int c) {
  colour_ = c;
  colourSet_ = true;
  return S_OK;
}

HRESULT CCoordPolygon::GetColor(int* c) {
  if (!colourSet_) return S_FALSE;
  *c = colour_;
  return S_OK;
}

}  // namespace veyra::coordinates

using veyra::coordinates::CCoordPolygon;
VEYRA_REGISTER_CLASS(CCoordPolygon, "{0A9EF863-66F8-11D4-8BFB-0080C7D809BA}", "Coordinate.CoordPolygon.1",
                     "Coordinate.CoordPolygon", "")
