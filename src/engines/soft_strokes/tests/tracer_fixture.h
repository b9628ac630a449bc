/*
 * Builds coordinate polygons from plain point lists and records what a line tracer reports, so
 * that a test can compare a whole trace with a literal list. RecordingCB turns each position into
 * a Report and keeps ordinary and fading positions apart. Its lists grow until the test clears
 * them, so a second trace on the same callback is appended to the first.
 */
#pragma once
// Polygons and a recording tracer callback for the soft-stroke tests.
#include <utility>
#include <vector>

#include "framework/interfaces/line_tracer.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace veyra::soft_strokes::test {

struct Report {
  int x, y;
  unsigned short a, b;
  bool last;
  int nr;
  // Compares all members, so a wrong flag or number fails a test just as a wrong position does.
  bool operator==(const Report&) const = default;
};

class RecordingCB : public ComObject<RecordingCB, ILineTracerCB> {
 public:
  void NewPosition(int x, int y, unsigned short o, unsigned short s, char last, int nr) override {
    reports.push_back({x, y, o, s, last != 0, nr});
  }
  char IsProgressUpdateUsed() override { return progress ? 1 : 0; }
  void UpdateProgress(int pct) override { percents.push_back(pct); }
  void NewPositionForFading(int x, int y, unsigned short f, unsigned short t, char last, int nr) override {
    faded.push_back({x, y, f, t, last != 0, nr});
  }
  bool progress = false;
  std::vector<Report> reports, faded;
  std::vector<int> percents;
};

inline ComPtr<ICoordPolygon> polygonOf(const std::vector<std::pair<int, int>>& points) {
  auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  for (auto [x, y] : points) {
    pair->SetFP(x, y);
    polygon->AddPoint(pair.Get());
  }
  return polygon;
}

}  // namespace veyra::soft_strokes::test
