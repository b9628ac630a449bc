// The 8-ink colour search. A target is enclosed in a tetrahedron of nearby patches, chosen
// from the nearest patches of each octant around it and shrunk toward the smallest that
// still encloses it; failing that it is projected onto the gamut's surface along the line
// from the grey axis, or pulled toward grey until it can be enclosed.
#include "ink_search_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace veyra::icc {
namespace {

using Vec = std::array<double, 3>;

constexpr int kListSize = 30;  // the last entry only sets the bar a newcomer must beat
constexpr int kListUsed = kListSize - 1;
constexpr int kMaxTetraCandidates = 99;
constexpr int kFirstTetraRange = 15;
constexpr int kMaxSurfaceCandidates = 100;
constexpr int kFirstTriangleRange = 30;
constexpr std::int64_t kEmptyOctant = 999999999;
constexpr double kInGamutDistance2 = 1.44;
constexpr double kBisectionEnd2 = 0.1;
constexpr double kPivotMin = 0.001;
constexpr double kSeparated = 1e-6;  // in Lab units, far above the solver's rounding

Vec sub(const Vec& x, const Vec& y) { return {x[0] - y[0], x[1] - y[1], x[2] - y[2]}; }
double dot(const Vec& x, const Vec& y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; }
Vec cross(const Vec& x, const Vec& y) {
  return {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
}
Vec patchLab(const SearchPatch& p) { return {p.lab[0] * 0.01, p.lab[1] * 0.01, p.lab[2] * 0.01}; }

// The best kListSize entries by key, in order; equal keys keep their arrival order.
template <class Key, class Better>
class ShortList {
 public:
  void offer(Key key, int patch) {
    if (size_ == kListSize && !Better()(key, keys_[kListSize - 1])) return;
    int at = size_ < kListSize ? size_++ : kListSize - 1;
    for (; at > 0 && Better()(key, keys_[at - 1]); --at) keys_[at] = keys_[at - 1], patches_[at] = patches_[at - 1];
    keys_[at] = key, patches_[at] = patch;
  }
  int used() const { return std::min(size_, kListUsed); }
  int patch(int i) const { return patches_[i]; }
  Key first(Key empty) const { return size_ ? keys_[0] : empty; }

 private:
  int size_ = 0;
  std::array<Key, kListSize> keys_{};
  std::array<int, kListSize> patches_{};
};

// Takes the first entry of each list in order, then the second, and so on.
template <class List, std::size_t N, class Take>
void interleave(const std::array<const List*, N>& lists, int most, Take take) {
  int taken = 0;
  for (int rank = 0; rank < kListUsed && taken < most; ++rank)
    for (const List* list : lists)
      if (rank < list->used() && taken < most) take(list->patch(rank)), ++taken;
}

struct Candidates {
  int count = 0;
  std::array<int, kMaxSurfaceCandidates> patch{};
  std::array<Vec, kMaxSurfaceCandidates> pos{};
};

using OctantList = ShortList<std::int64_t, std::less<>>;

// The nearest patches around p in interleaved octant order, relative to p.
Candidates tetraCandidates(const MeasurementSet& set, const Vec& p) {
  // Held within a range whose squared distances cannot overflow; no patch lies near it.
  std::array<std::int32_t, 3> at;
  for (int k = 0; k < 3; ++k) at[k] = static_cast<std::int32_t>(std::clamp(p[k] * 100 + 0.5, -1e9, 1e9));
  std::array<OctantList, 8> octants;
  const int n = static_cast<int>(set.table.size());
  for (int i = 0; i < n; ++i) {
    const auto& lab = set.table[i].lab;
    const std::int64_t d0 = lab[0] - at[0], d1 = lab[1] - at[1], d2 = lab[2] - at[2];
    const int octant = (d0 > 0 ? 4 : 0) | (d1 > 0 ? 2 : 0) | (d2 > 0 ? 1 : 0);
    octants[octant].offer(d0 * d0 + d1 * d1 + d2 * d2, i);
  }
  std::array<const OctantList*, 8> order;
  for (int k = 0; k < 8; ++k) order[k] = &octants[k];
  std::stable_sort(order.begin(), order.end(), [](const OctantList* x, const OctantList* y) {
    return x->first(kEmptyOctant) < y->first(kEmptyOctant);
  });
  Candidates c;
  interleave(order, kMaxTetraCandidates, [&](int patch) {
    c.patch[c.count] = patch;
    c.pos[c.count++] = sub(patchLab(set.table[patch]), p);
  });
  return c;
}

// Weights of vertices 1..3 when the tetrahedron v holds the origin.
bool tetraHolds(const std::array<const Vec*, 4>& v, std::array<double, 4>* weights) {
  const Vec& p = *v[0];
  const std::array<Vec, 3> e = {sub(p, *v[1]), sub(p, *v[2]), sub(p, *v[3])};
  int k = 0;
  while (k < 3 && std::fabs(e[k][0]) <= kPivotMin) ++k;
  if (k == 3) return false;
  const int j1 = k == 0 ? 1 : 0, j2 = k == 2 ? 1 : 2;
  // w_k from the first row, put into the other two.
  const double f = 1.0 / e[k][0];
  const double a11 = e[j1][1] - e[k][1] * e[j1][0] * f, a12 = e[j2][1] - e[k][1] * e[j2][0] * f;
  const double a21 = e[j1][2] - e[k][2] * e[j1][0] * f, a22 = e[j2][2] - e[k][2] * e[j2][0] * f;
  const double r1 = p[1] - e[k][1] * p[0] * f, r2 = p[2] - e[k][2] * p[0] * f;
  const double det = a11 * a22 - a12 * a21;
  if (std::fabs(det) <= kPivotMin) return false;
  std::array<double, 3> w;
  w[j1] = (r1 * a22 - a12 * r2) / det;
  w[j2] = (a11 * r2 - a21 * r1) / det;
  w[k] = (p[0] - w[j1] * e[j1][0] - w[j2] * e[j2][0]) * f;
  for (double x : w)
    if (!(x >= 0 && x <= 1)) return false;
  if (w[0] + w[1] + w[2] > 1) return false;
  if (weights) *weights = {1 - (w[0] + w[1] + w[2]), w[0], w[1], w[2]};
  return true;
}

// Weighted edge lengths, the longest first: a strictly smaller shape is a real improvement,
// so equal patches never trade places.
template <std::size_t N>
double shapeSize(const std::array<const Vec*, N>& v) {
  std::array<double, N*(N - 1) / 2> d;
  std::size_t n = 0;
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j) {
      const Vec e = sub(*v[i], *v[j]);
      d[n++] = dot(e, e);
    }
  std::sort(d.begin(), d.end(), std::greater<>());
  double size = 0, scale = 1;
  for (double x : d) size += scale * std::sqrt(x), scale *= 0.1;
  return size;
}

// The squared distances of a candidate to the vertices of a shape. A shape with the candidate
// in place of vertex v is no smaller when an edge to another vertex is alone as long as the
// whole size (the size is at least its longest edge), so its containment need not be tried.
template <std::size_t N>
struct Reach {
  std::array<double, N> d2;
  Reach(const Candidates& c, const std::array<int, N>& t, int cand) {
    for (std::size_t i = 0; i < N; ++i) {
      const Vec e = sub(c.pos[cand], c.pos[t[i]]);
      d2[i] = dot(e, e);
    }
  }
  bool tooLong(std::size_t v, double size) const {
    const double bar = size * size * (1 + 1e-12);
    for (std::size_t i = 0; i < N; ++i)
      if (i != v && d2[i] > bar) return true;
    return false;
  }
};

// True when a plane through the origin has every candidate strictly on one side: then no
// tetrahedron of them holds it, and the quadruples need not be tried.
bool separated(const Candidates& c) {
  Vec centre{};
  for (int i = 0; i < c.count; ++i)
    for (int k = 0; k < 3; ++k) centre[k] += c.pos[i][k];
  const std::array<Vec, 4> normals = {Vec{1, 0, 0}, Vec{0, 1, 0}, Vec{0, 0, 1}, centre};
  for (const Vec& u : normals) {
    const double bar = kSeparated * std::sqrt(dot(u, u));
    double lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i < c.count; ++i) {
      const double x = dot(c.pos[i], u);
      lo = std::min(lo, x), hi = std::max(hi, x);
    }
    if (lo > bar || hi < -bar) return true;
  }
  return false;
}

struct Mix {
  int count = 0;
  std::array<int, 4> vertices{};
  std::array<double, 4> weights{};
};

bool firstTetrahedron(const Candidates& c, std::array<int, 4>& t) {
  const int m = std::min(c.count, kFirstTetraRange);
  if (m <= 3 || separated(c)) return false;
  for (int i0 = 0; i0 <= m - 4; ++i0)
    for (int i1 = i0 + 1; i1 <= m - 3; ++i1)
      for (int i2 = i1 + 1; i2 <= m - 2; ++i2) {
        const int last = (i0 == 0 && i1 == 1 && i2 == 2) ? c.count - 1 : m - 1;
        for (int i3 = i2 + 1; i3 <= last; ++i3)
          if (tetraHolds({&c.pos[i0], &c.pos[i1], &c.pos[i2], &c.pos[i3]}, nullptr)) {
            t = {i0, i1, i2, i3};
            return true;
          }
      }
  return false;
}

std::array<const Vec*, 4> corners(const Candidates& c, const std::array<int, 4>& t) {
  return {&c.pos[t[0]], &c.pos[t[1]], &c.pos[t[2]], &c.pos[t[3]]};
}

void shrinkTetrahedron(const Candidates& c, std::array<int, 4>& t) {
  if (c.count <= 4) return;
  double size = shapeSize(corners(c, t));
  for (bool replaced = true; replaced;) {
    replaced = false;
    for (int cand = c.count - 1; cand >= 0; --cand) {
      if (std::find(t.begin(), t.end(), cand) != t.end()) continue;
      const Reach<4> reach(c, t, cand);
      for (int v = 0; v < 4; ++v) {
        std::array<int, 4> next = t;
        next[v] = cand;
        if (reach.tooLong(v, size) || !tetraHolds(corners(c, next), nullptr)) continue;
        const double nextSize = shapeSize(corners(c, next));
        if (nextSize < size) {
          t = next, size = nextSize, replaced = true;
          break;
        }
      }
    }
  }
}

// The enclosing tetrahedron of p, if the patches around it make one.
bool enclose(const MeasurementSet& set, const Vec& p, Mix& mix) {
  const Candidates c = tetraCandidates(set, p);
  std::array<int, 4> t;
  if (!firstTetrahedron(c, t)) return false;
  shrinkTetrahedron(c, t);
  tetraHolds(corners(c, t), &mix.weights);
  mix.count = 4;
  for (int v = 0; v < 4; ++v) mix.vertices[v] = c.patch[t[v]];
  return true;
}

// Surface search: coordinates across and along the line from the grey anchor.
struct Frame {
  Vec anchor, e1, e2, dir;
};

bool surfaceFrame(const Vec& target, Frame& f) {
  f.anchor = {(target[0] + 50) / 2, 0, 0};
  Vec d = sub(target, f.anchor);
  const double n = std::sqrt(dot(d, d));
  if (n == 0) return false;
  for (double& x : d) x /= n;
  Vec e1 = d[2] != 0   ? Vec{1, 1, -(d[0] + d[1]) / d[2]}
           : d[1] != 0 ? Vec{1, -(d[2] + d[0]) / d[1], 1}
                       : Vec{-(d[1] + d[2]) / d[0], 1, 1};
  const double n1 = std::sqrt(dot(e1, e1));
  for (double& x : e1) x /= n1;
  f.e1 = e1, f.dir = d, f.e2 = cross(e1, d);
  return true;
}

using QuadrantList = ShortList<double, std::greater<>>;

Candidates surfaceCandidates(const MeasurementSet& set, const Frame& f) {
  std::array<QuadrantList, 4> quadrants;
  for (int patch : set.hull) {
    const Vec rel = sub(patchLab(set.table[patch]), f.anchor);
    const double x = dot(rel, f.e1), y = dot(rel, f.e2), z = dot(rel, f.dir);
    if (z < 0) continue;
    const double r2 = x * x + y * y + z * z;
    const double u = r2 > 0 ? z * z / r2 : 1.0;
    quadrants[(x <= 0 ? 1 : 0) + (y < 0 ? 2 : 0)].offer(u, patch);
  }
  Candidates c;
  interleave(std::array<const QuadrantList*, 4>{&quadrants[0], &quadrants[1], &quadrants[2], &quadrants[3]},
             kMaxSurfaceCandidates, [&](int patch) {
               const Vec rel = sub(patchLab(set.table[patch]), f.anchor);
               c.patch[c.count] = patch;
               c.pos[c.count++] = {dot(rel, f.e1), dot(rel, f.e2), dot(rel, f.dir)};
             });
  return c;
}

// Weights of p0, p1, p2 when their (x, y) triangle holds the origin.
bool triangleHolds(const std::array<const Vec*, 3>& v, std::array<double, 4>* weights) {
  const Vec& p0 = *v[0];
  const Vec& p1 = *v[1];
  const Vec& p2 = *v[2];
  const double ax = p2[0] - p0[0], ay = p2[1] - p0[1], bx = p2[0] - p1[0], by = p2[1] - p1[1];
  const double det = ax * by - ay * bx;
  if (det == 0) return false;
  const double s = (p2[0] * by - p2[1] * bx) / det, t = (ax * p2[1] - ay * p2[0]) / det;
  if (!(s >= 0 && s <= 1 && t >= 0 && t <= 1) || s + t > 1) return false;
  if (weights) *weights = {s, t, 1 - s - t, 0};
  return true;
}

std::array<const Vec*, 3> corners(const Candidates& c, const std::array<int, 3>& t) {
  return {&c.pos[t[0]], &c.pos[t[1]], &c.pos[t[2]]};
}

bool firstTriangle(const Candidates& c, std::array<int, 3>& t) {
  const int m = std::min(c.count, kFirstTriangleRange);
  for (int i0 = 0; i0 < m; ++i0)
    for (int i1 = i0 + 1; i1 < m; ++i1)
      for (int i2 = i1 + 1; i2 < m; ++i2)
        if (triangleHolds({&c.pos[i0], &c.pos[i1], &c.pos[i2]}, nullptr)) {
          t = {i0, i1, i2};
          return true;
        }
  return false;
}

void shrinkTriangle(const Candidates& c, std::array<int, 3>& t) {
  double size = shapeSize(corners(c, t));
  for (bool replaced = true; replaced;) {
    replaced = false;
    for (int cand = c.count - 2; cand >= 0; --cand) {
      if (std::find(t.begin(), t.end(), cand) != t.end()) continue;
      const Reach<3> reach(c, t, cand);
      for (int v = 2; v >= 0; --v) {
        std::array<int, 3> next = t;
        next[v] = cand;
        if (reach.tooLong(v, size) || !triangleHolds(corners(c, next), nullptr)) continue;
        const double nextSize = shapeSize(corners(c, next));
        if (nextSize < size) {
          t = next, size = nextSize, replaced = true;
          break;
        }
      }
    }
  }
}

bool onSurface(const MeasurementSet& set, const Vec& target, Mix& mix) {
  Frame f;
  if (!surfaceFrame(target, f)) return false;
  const Candidates c = surfaceCandidates(set, f);
  if (c.count < 3) return false;
  std::array<int, 3> t;
  if (!firstTriangle(c, t)) return false;
  shrinkTriangle(c, t);
  triangleHolds(corners(c, t), &mix.weights);
  mix.count = 3;
  for (int v = 0; v < 3; ++v) mix.vertices[v] = c.patch[t[v]];
  return true;
}

// Moves from the grey axis toward the target while the midpoint can still be enclosed.
bool towardGrey(const MeasurementSet& set, const Vec& target, Vec& reached, Mix& mix) {
  Vec inner = {(target[0] + 50) / 2, 0, 0}, outer = target;
  if (!enclose(set, inner, mix)) return false;
  for (Vec d = sub(inner, outer); dot(d, d) > kBisectionEnd2; d = sub(inner, outer)) {
    const Vec mid = {(inner[0] + outer[0]) / 2, (inner[1] + outer[1]) / 2, (inner[2] + outer[2]) / 2};
    Mix m;
    if (enclose(set, mid, m))
      inner = mid, mix = m;
    else
      outer = mid;
  }
  reached = inner;
  return true;
}

void mixInks(const MeasurementSet& set, const Mix& mix, InkRecipe& r) {
  r.inks.fill(0);
  for (int v = 0; v < mix.count; ++v)
    for (int k = 0; k < kInkCount; ++k) r.inks[k] += mix.weights[v] * (set.table[mix.vertices[v]].inks[k] * 0.01);
  r.vertexCount = mix.count, r.vertices = mix.vertices, r.weights = mix.weights;
}

Vec mixLab(const MeasurementSet& set, const Mix& mix) {
  Vec lab{};
  for (int v = 0; v < mix.count; ++v) {
    const Vec p = patchLab(set.table[mix.vertices[v]]);
    for (int k = 0; k < 3; ++k) lab[k] += mix.weights[v] * p[k];
  }
  return lab;
}

// The measured patch nearest to t, and its squared distance; -1 for an empty set.
std::pair<int, double> nearestPatch(const MeasurementSet& set, const Vec& t) {
  std::pair<int, double> best{-1, INFINITY};
  for (std::size_t i = 0; i < set.table.size(); ++i) {
    const Vec d = sub(t, patchLab(set.table[i]));
    if (const double d2 = dot(d, d); d2 < best.second) best = {int(i), d2};
  }
  return best;
}

// A colour the printer printed is in its gamut, also where the search cannot enclose it (a
// patch on the gamut's edge, paper white at its top): within the surface rule's distance of
// a measured patch, it is in, and a search that found no mix takes that patch's inks.
void takeNearPatch(const MeasurementSet& set, const Vec& t, InkRecipe& r) {
  const auto [patch, d2] = nearestPatch(set, t);
  if (patch < 0 || !(d2 < kInGamutDistance2)) return;
  r.outOfGamut = false;
  if (r.step != InkSearchStep::Failed) return;
  Mix one;
  one.count = 1, one.vertices[0] = patch, one.weights[0] = 1.0;
  mixInks(set, one, r);
  r.reached = patchLab(set.table[std::size_t(patch)]);
  for (int k = 0; k < kInkCount; ++k) r.bytes[k] = static_cast<unsigned char>(std::clamp(r.inks[k], 0.0, 255.0) + 0.5);
}

}  // namespace

InkRecipe searchInks(const MeasurementSet& set, const float target[3]) {
  const Vec t = {target[0], target[1], target[2]};
  InkRecipe r;
  if (!std::isfinite(t[0]) || !std::isfinite(t[1]) || !std::isfinite(t[2])) return r;  // out of gamut
  Mix mix;
  if (enclose(set, t, mix)) {
    r.step = InkSearchStep::Enclosed, r.reached = t;
  } else if (onSurface(set, t, mix)) {
    r.step = InkSearchStep::Surface, r.reached = mixLab(set, mix);
  } else if (towardGrey(set, t, r.reached, mix)) {
    r.step = InkSearchStep::TowardGrey;
  }
  if (r.step != InkSearchStep::Failed) mixInks(set, mix, r);
  for (int k = 0; k < kInkCount; ++k) r.bytes[k] = static_cast<unsigned char>(std::clamp(r.inks[k], 0.0, 255.0) + 0.5);
  if (r.step == InkSearchStep::Enclosed) {
    r.outOfGamut = false;
  } else if (r.step != InkSearchStep::Failed) {
    const Vec d = sub(t, r.reached);
    r.outOfGamut = !(dot(d, d) < kInGamutDistance2);
  }
  if (r.outOfGamut) takeNearPatch(set, t, r);
  return r;
}

}  // namespace veyra::icc
