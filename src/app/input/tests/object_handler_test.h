#pragma once
// What the object handler's tests share: a view that records what the handler asked of it, a
// sink that records every report with copies of its matrix and points, and events as the
// view builds them.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/input/object_handler_p.h"
#include "framework/interfaces/edit_plugin.h"

namespace veyra::input::test {

struct Invalidated {
  int x, y;
  unsigned int w, h;
  bool operator==(const Invalidated&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Invalidated& r) {
  return o << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// View pixels are file pixels times the zoom; the grid snaps to multiples of gridStep.
class RecordingView : public ComObject<RecordingView, IVeyraView> {
 public:
  HRESULT FPToVP(int x, int y, int* vx, int* vy, char) override {
    *vx = int(x * zoom);
    *vy = int(y * zoom);
    return S_OK;
  }
  HRESULT ViewInvalidatePart(int x, int y, unsigned int w, unsigned int h) override {
    parts.push_back({x, y, w, h});
    return S_OK;
  }
  HRESULT ViewInvalidate() override {
    ++invalidated;
    return S_OK;
  }
  HRESULT AllowContextMenu(long allow) override {
    menu.push_back(allow);
    return S_OK;
  }
  HRESULT SelectionIsFetched(char fetched) override {
    selection.push_back(fetched);
    return S_OK;
  }
  HRESULT GetSnappedToGridPosition(int* x, int* y) override {
    *x = int(std::lround(double(*x) / gridStep)) * gridStep;
    *y = int(std::lround(double(*y) / gridStep)) * gridStep;
    return S_OK;
  }
  HRESULT GetHwnd(QWidget** w) override {
    *w = &window;
    return S_OK;
  }
  HRESULT SetPlacingByClicks(IUnknown* who, char on) override {
    if (on)
      placer = who;
    else if (placer == who)
      placer = nullptr;
    return S_OK;
  }

  double zoom = 1;
  int gridStep = 20;
  std::vector<Invalidated> parts;
  int invalidated = 0;
  std::vector<long> menu;
  std::vector<char> selection;
  const IUnknown* placer = nullptr;  // the handler that said it places points by clicks
  QWidget window;
};

struct Report {
  std::string kind;
  Matrix matrix;
  std::vector<PointF> points;
};

class RecordingSink : public ComObject<RecordingSink, IObjectHandlerSink> {
 public:
  HRESULT OnObjectReady(const float* m, const ObjectHandlerPoint* p, unsigned int n) override {
    return note("ready", m, p, n);
  }
  HRESULT OnObjectAborted() override { return note("aborted", nullptr, nullptr, 0); }
  HRESULT OnObjectChanged(const float* m, const ObjectHandlerPoint* p, unsigned int n) override {
    return note("changed", m, p, n);
  }
  HRESULT OnObjectModified(const float* m, const ObjectHandlerPoint* p, unsigned int n) override {
    return note("modified", m, p, n);
  }
  HRESULT OnObjectDeleted() override { return note("deleted", nullptr, nullptr, 0); }

  int count(const std::string& kind) const {
    int n = 0;
    for (const Report& r : reports) n += r.kind == kind;
    return n;
  }
  std::vector<std::string> kinds() const {
    std::vector<std::string> k;
    for (const Report& r : reports) k.push_back(r.kind);
    return k;
  }
  std::vector<Report> reports;
  std::function<void(const std::string&)> onReport;

 private:
  HRESULT note(const char* kind, const float* m, const ObjectHandlerPoint* p, unsigned int n) {
    Report r{kind, {}, {}};
    if (m) r.matrix = Matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    if (p) r.points.assign(p, p + n);
    reports.push_back(r);
    if (onReport) onReport(kind);
    return S_OK;
  }
};

// The outline helper of a fake vector object: only its path is asked for.
class OutlineOnlyHelper : public IVectorObjUIHelper {
 public:
  using com_interfaces = veyra::Interfaces<IVectorObjUIHelper>;
  HRESULT GetTransformedVectorBoundingRect(ICoordPolygon**) override { return E_NOTIMPL; }
  HRESULT HitObject(double, double, double, double, char*) override { return E_NOTIMPL; }
  HRESULT GetBoundingRect(double*, double*, double*, double*) override { return E_NOTIMPL; }
  HRESULT GetBoundingRectWithoutPen(double*, double*, double*, double*) override { return E_NOTIMPL; }
};

// An event at a position in millimetres, its file pixel at the resolution.
inline _EventMSG event(unsigned int message, unsigned int keys, double x, double y, double res = 1) {
  _EventMSG e;
  e.uiMessage = message;
  e.uiKeyCode = keys;
  e.dbXMM = x;
  e.dbYMM = y;
  e.inXFP = e.inXFPUnSnapped = int(std::floor(x * res));
  e.inYFP = e.inYFPUnSnapped = int(std::floor(y * res));
  return e;
}

// The expected matrices, built in double from their definitions.
struct Oracle {
  double m[6];
};

inline Oracle translation(double dx, double dy) { return {{1, 0, 0, 1, dx, dy}}; }

// Scaling by (sx, sy) with the anchor a fixed.
inline Oracle scalingAbout(double sx, double sy, double ax, double ay) {
  return {{sx, 0, 0, sy, ax - sx * ax, ay - sy * ay}};
}

// Anticlockwise (y up) by degrees about p.
inline Oracle rotationAbout(double degrees, double px, double py) {
  const double r = degrees * M_PI / 180, c = std::cos(r), s = std::sin(r);
  return {{c, s, -s, c, px - px * c + py * s, py - px * s - py * c}};
}

inline void expectMatrix(const Matrix& m, const Oracle& o, double tolerance = 1e-4) {
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m.data()[i], o.m[i], tolerance) << "element " << i;
}

inline void expectPoints(const std::vector<PointF>& got, const std::vector<PointF>& want, double tolerance = 1e-4) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tolerance) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tolerance) << "point " << i;
  }
}

// A handler attached to a recording view, at a resolution, with a design of 1000 x 1000 file
// pixels so that DrawEx takes its zoom as it is.
class ObjectHandlerTest : public ::testing::Test {
 protected:
  void attach(double res) {
    resolution = res;
    ASSERT_EQ(handler->SetView(view.Get()), S_OK);
    ASSERT_EQ(handler->SetEndRenderer(nullptr, 1000, 1000, 0, _EDropKind{}, res, res), S_OK);
  }
  void send(unsigned int message, unsigned int keys, double x, double y) {
    ASSERT_EQ(handler->SetEvent(event(message, keys, x, y, resolution)), S_OK);
  }
  void down(double x, double y, unsigned int keys = 1) { send(objkey::LeftDown, keys, x, y); }
  void move(double x, double y, unsigned int keys = 1) { send(objkey::MouseMove, keys, x, y); }
  void up(double x, double y, unsigned int keys = 0) { send(objkey::LeftUp, keys, x, y); }
  void keyDown(unsigned int key, double x = 0, double y = 0) { send(objkey::KeyDown, key, x, y); }
  void keyUp(unsigned int key, double x = 0, double y = 0) { send(objkey::KeyUp, key, x, y); }
  // The rectangle (0, 0) - (10, 10) under the identity, ready to be transformed.
  void fetchSquare(_EObjHdlMode mode = ObjHdlMode_Rect) {
    const PointF square[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    ASSERT_EQ(handler->FetchObjectEx(mode, 1, square, 4, 1, 0, 0, 1, 0, 0, sink.Get()), S_OK);
  }
  const Report& last() const { return sink->reports.back(); }

  ComPtr<CObjectHandler> handler = makeComObject<CObjectHandler>();
  ComPtr<RecordingView> view = makeComObject<RecordingView>();
  ComPtr<RecordingSink> sink = makeComObject<RecordingSink>();
  double resolution = 1;
};

}  // namespace veyra::input::test
