// What the image view must show of a design, for the screenshot tests of the real program.
//   image_view_oracle locate SHOT X Y
//     prints "x y w h" of the client area around the point (X, Y) of a screenshot in which the
//     view shows the design everywhere: the largest rectangle of coloured pixels there (the
//     design's colours are tints, the frame around the view is grey or white).
//   image_view_oracle table SHOT WIDTH HEIGHT DROP side|head TABLE
//     the colour of every design pixel from a screenshot of the view at zoom 1 (any start),
//     by the design's shades; prints the start.
//   image_view_oracle where WIDTH HEIGHT DROP side|head START_X START_Y CLIENT_W CLIENT_H FX FY
//     prints "x y" of every client point of a view at zoom 1 from that start that shows design
//     pixel (FX, FY), one line each: the same pixel in every copy of the repeat.
//   image_view_oracle shot TABLE SHOT DROP none|side|head ZOOM START_X|? START_Y|? ORACLE [MX MY]
//     writes the view of that zoom and start as ORACLE, each client pixel the design pixel its
//     view position folds to; "?" finds the start the screenshot shows (the view's own start
//     is its matter; the picture must be a true fold at that zoom). Prints the start, the
//     pixels differing from the screenshot and, with MX MY, the design pixel under that
//     client point.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "funclib/pixel_maths/position.h"
#include "testsupport/image_view_shades.h"

namespace {

struct Fold {
  QImage table;
  unsigned int drop;
  _EDropKind kind;
  double zoom;
  int height;  // of the client area

  // The design pixel of client pixel (x, y from the top) at view start (sx, sy); -1 outside
  // a design without a drop, which shows once.
  QPoint at(int sx, int sy, int x, int y) const {
    const int vx = sx + x, vy = sy + height - 1 - y;
    const unsigned int W = unsigned(table.width()), H = unsigned(table.height());
    if (kind == DropKind_None) {
      const int fx = int(std::floor(vx / zoom)), fy = int(std::floor(vy / zoom));
      if (fx < 0 || fy < 0 || unsigned(fx) >= W || unsigned(fy) >= H) return {-1, -1};
      return {fx, fy};
    }
    int fx = 0, fy = 0;
    veyra::pixel_maths::VPToFP(vx, vy, &fx, &fy, W, H, drop, kind, zoom, zoom, true);
    return {fx, fy};
  }
  QRgb colour(const QPoint& p, QRgb ground) const { return p.x() < 0 ? ground : table.pixel(p.x(), p.y()); }
};

int differing(const Fold& f, const QImage& shot, int sx, int sy, QRgb ground, int stopAt) {
  int bad = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) != (f.colour(f.at(sx, sy, x, y), ground) & 0xFFFFFF) && ++bad >= stopAt)
        return bad;
  return bad;
}

// Client points spread over the screenshot in a fixed order: a wrong start fails on one of
// the first few, so that a start costs a few folds instead of a whole screenshot's.
std::vector<QPoint> probePoints(const QImage& shot) {
  std::vector<QPoint> points;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 128; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int x = int((seed >> 8) % unsigned(shot.width()));
    seed = seed * 1664525u + 1013904223u;
    points.emplace_back(x, int((seed >> 8) % unsigned(shot.height())));
  }
  return points;
}

int probesMissed(const Fold& f, const QImage& shot, const std::vector<QPoint>& points, int sx, int sy, QRgb ground,
                 int stopAt) {
  int bad = 0;
  for (const QPoint& p : points)
    if ((shot.pixel(p) & 0xFFFFFF) != (f.colour(f.at(sx, sy, p.x(), p.y()), ground) & 0xFFFFFF) && ++bad >= stopAt)
      return bad;
  return bad;
}

// The start among xs x ys that the screenshot shows: the first whose probes and then whole
// picture match; else the one missing the fewest probes.
QPoint searchStart(const Fold& f, const QImage& shot, int xs, int ys, QRgb ground) {
  const std::vector<QPoint> points = probePoints(shot);
  int bestProbes = INT_MAX, bestFull = INT_MAX;
  QPoint best;
  for (int y = 0; y < ys; ++y)
    for (int x = 0; x < xs; ++x) {
      const int stop = std::max(bestProbes, 1);
      const int missed = probesMissed(f, shot, points, x, y, ground, stop);
      if (missed >= stop) continue;
      if (missed < bestProbes) bestProbes = missed, bestFull = INT_MAX, best = QPoint(x, y);
      if (missed > 0) continue;
      const int bad = differing(f, shot, x, y, ground, bestFull);
      if (bad < bestFull) bestFull = bad, best = QPoint(x, y);
      if (bad == 0) return best;
    }
  return best;
}

bool coloured(QRgb c) {
  const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
  return hi - lo >= 3;
}

int locate(char** argv) {
  const QImage shot = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), x1 = x0, y1 = y0;
  if (shot.isNull() || !shot.rect().contains(x0, y0) || !coloured(shot.pixel(x0, y0))) {
    std::fprintf(stderr, "no view at that point\n");
    return 1;
  }
  auto column = [&](int x) {
    for (int y = y0; y <= y1; ++y)
      if (!coloured(shot.pixel(x, y))) return false;
    return true;
  };
  auto row = [&](int y) {
    for (int x = x0; x <= x1; ++x)
      if (!coloured(shot.pixel(x, y))) return false;
    return true;
  };
  for (bool grown = true; grown;) {
    grown = false;
    if (x0 > 0 && column(x0 - 1)) --x0, grown = true;
    if (x1 + 1 < shot.width() && column(x1 + 1)) ++x1, grown = true;
    if (y0 > 0 && row(y0 - 1)) --y0, grown = true;
    if (y1 + 1 < shot.height() && row(y1 + 1)) ++y1, grown = true;
  }
  std::printf("%d %d %d %d\n", x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  return 0;
}

_EDropKind kindOf(const char* name) {
  return !std::strcmp(name, "side") ? DropKind_Side : !std::strcmp(name, "head") ? DropKind_Head : DropKind_None;
}

// The design's colours from a screenshot of the view at zoom 1: the start at which every
// shade shows in one colour is the view's (the full-shade origin pixel tells the repeat's
// copies apart); each design pixel takes its shade's colour.
int table(char** argv) {
  Fold f;
  const QImage seen = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  const int W = std::atoi(argv[3]), H = std::atoi(argv[4]);
  f.drop = unsigned(std::atoi(argv[5]));
  f.kind = kindOf(argv[6]);
  f.zoom = 1.0;
  f.height = seen.height();
  if (seen.isNull() || W <= 0 || H <= 0 || f.kind == DropKind_None) {
    std::fprintf(stderr, "no screenshot, no design size or no drop\n");
    return 1;
  }
  f.table = QImage(W, H, QImage::Format_RGB32);
  for (int sy = 0; sy < H; ++sy)
    for (int sx = 0; sx < W; ++sx) {
      QRgb colour[256];
      bool known[256] = {};
      bool consistent = true;
      for (int y = 0; y < seen.height() && consistent; ++y)
        for (int x = 0; x < seen.width() && consistent; ++x) {
          const QPoint p = f.at(sx, sy, x, y);
          const unsigned int shade = veyra::test::viewDesignShade(unsigned(p.x()), unsigned(p.y()));
          const QRgb c = seen.pixel(x, y) & 0xFFFFFF;
          if (!known[shade]) colour[shade] = c, known[shade] = true;
          consistent = colour[shade] == c;
        }
      if (!consistent) continue;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const unsigned int shade = veyra::test::viewDesignShade(unsigned(x), unsigned(y));
          f.table.setPixel(x, y, known[shade] ? colour[shade] : 0);
        }
      std::printf("start %d %d\n", sx, sy);
      return f.table.save(QString::fromLocal8Bit(argv[7])) ? 0 : 1;
    }
  std::fprintf(stderr, "the screenshot is no view of the design at zoom 1\n");
  return 1;
}

int where(char** argv) {
  Fold f;
  f.table = QImage(std::atoi(argv[2]), std::atoi(argv[3]), QImage::Format_RGB32);
  f.drop = unsigned(std::atoi(argv[4]));
  f.kind = kindOf(argv[5]);
  f.zoom = 1.0;
  const int sx = std::atoi(argv[6]), sy = std::atoi(argv[7]), w = std::atoi(argv[8]);
  f.height = std::atoi(argv[9]);
  const QPoint wanted(std::atoi(argv[10]), std::atoi(argv[11]));
  if (f.table.isNull() || f.kind == DropKind_None || w <= 0 || f.height <= 0) {
    std::fprintf(stderr, "no design size, no drop or no client area\n");
    return 1;
  }
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < w; ++x)
      if (f.at(sx, sy, x, y) == wanted) std::printf("%d %d\n", x, y);
  return 0;
}

int shot(int argc, char** argv) {
  Fold f;
  f.table = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  const QImage seen = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
  if (f.table.isNull() || seen.isNull()) {
    std::fprintf(stderr, "cannot read the table or the screenshot\n");
    return 1;
  }
  f.drop = unsigned(std::atoi(argv[4]));
  f.kind = kindOf(argv[5]);
  f.zoom = std::atof(argv[6]);
  f.height = seen.height();
  // Around a design without a drop the ground shows: the screenshot's top-right corner.
  const QRgb ground = seen.pixel(seen.width() - 1, 0);
  int sx = std::atoi(argv[7]), sy = std::atoi(argv[8]);
  if (!std::strcmp(argv[7], "?")) {
    // Every view is one of these: a repeat's width and height in view pixels, times the
    // repeats after which the drop has come round.
    const int wv = std::max(1, int(f.table.width() * f.zoom)), hv = std::max(1, int(f.table.height() * f.zoom));
    // At a whole zoom the drop is whole view pixels too: one repeat's starts are all.
    const bool whole = f.zoom >= 1 && f.zoom == std::floor(f.zoom);
    const int xs = wv * (f.kind == DropKind_Side && !whole ? f.table.height() : 1);
    const int ys = hv * (f.kind == DropKind_Head && !whole ? f.table.width() : 1);
    const QPoint start = searchStart(f, seen, xs, ys, ground);
    sx = start.x(), sy = start.y();
  }
  QImage oracle(seen.size(), QImage::Format_RGB32);
  for (int y = 0; y < seen.height(); ++y)
    for (int x = 0; x < seen.width(); ++x) oracle.setPixel(x, y, f.colour(f.at(sx, sy, x, y), ground));
  if (!oracle.save(QString::fromLocal8Bit(argv[9]))) return 1;
  std::printf("start %d %d differing %d\n", sx, sy, differing(f, seen, sx, sy, ground, 1 << 30));
  if (argc > 11) {
    const QPoint p = f.at(sx, sy, std::atoi(argv[10]), std::atoi(argv[11]));
    std::printf("at %d %d\n", p.x(), p.y());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc == 5 && !std::strcmp(argv[1], "locate")) return locate(argv);
  if (argc == 8 && !std::strcmp(argv[1], "table")) return table(argv);
  if ((argc == 10 || argc == 12) && !std::strcmp(argv[1], "shot")) return shot(argc, argv);
  if (argc == 12 && !std::strcmp(argv[1], "where")) return where(argv);
  std::fprintf(stderr,
               "usage: %s locate SHOT X Y | table SHOT WIDTH HEIGHT DROP KIND TABLE | shot TABLE SHOT DROP KIND ZOOM "
               "SX SY ORACLE [MX MY] | where WIDTH HEIGHT DROP KIND SX SY CLIENT_W CLIENT_H FX FY\n",
               argv[0]);
  return 2;
}
