// A closed 20,000-point polygon traced with a 15 × 15 cosine brush (the fixed-size kind)
// through the zone mover into a 20000² plane in an unnamed temporary file, against the same
// dabs written straight into a fresh plane file of that size mapped whole, in the same run.
// `ratio` is the zone mover's time over the direct writes'; `target` its limit.
//
// The zone mover keeps only its 4000² zone in memory: at each of the stroke's twenty-odd zone
// moves it writes the zone back and reads the next one through the file's views (16 MB each
// way), where the direct writes touch only the pages under the brush. That copy is the price
// of never holding the plane and comes to about as much again as the dabs themselves
// (measured 2.1 on a loaded machine): the target allows 3. A plain array in memory is no
// baseline for it: its pages were touched before timing and a design's plane never is held.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/cursor_applier.h"
#include "framework/interfaces/line_tracer.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace {

constexpr unsigned kSide = 20000, kBrush = 15;

double since(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

ComPtr<ICoordPolygon> outline() {
  auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  for (int i = 0; i < 20000; ++i) {
    const double t = i * 2 * 3.14159265358979323846 / 20000;
    pair->SetFP(int(10000 + 9000 * std::cos(t) + 300 * std::sin(7 * t)), int(10000 + 9000 * std::sin(t)));
    polygon->AddPoint(pair.Get());
  }
  return polygon;
}

// The baseline: the same dabs straight into a fresh plane file of the same size, mapped whole
// (the brush read once).
class FileStamp : public ComObject<FileStamp, ILineTracerCB> {
 public:
  explicit FileStamp(std::vector<std::uint8_t> brush) : brush_(std::move(brush)) {
    const int fd = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 || ::ftruncate(fd, kBytes) != 0) return;
    void* at = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (at != MAP_FAILED) plane_ = static_cast<std::uint8_t*>(at);
  }
  ~FileStamp() override {
    if (plane_) ::munmap(plane_, kBytes);
  }
  bool ready() const { return plane_ != nullptr; }
  void NewPosition(int x, int y, unsigned short, unsigned short, char, int) override {
    const int l = int(kBrush - kBrush / 2 - 1);
    for (unsigned i = 0; i < kBrush; ++i) {
      const long long px = x - l + int(i);
      if (px < 0 || px >= kSide) continue;
      std::uint8_t* col = plane_ + px * kSide;
      for (unsigned j = 0; j < kBrush; ++j) {
        const long long py = y - l + int(j);
        if (py >= 0 && py < kSide) col[py] = std::max(col[py], brush_[i * kBrush + j]);
      }
    }
  }
  char IsProgressUpdateUsed() override { return 0; }
  void UpdateProgress(int) override {}
  void NewPositionForFading(int, int, unsigned short, unsigned short, char, int) override {}

 private:
  static constexpr std::size_t kBytes = std::size_t{kSide} * kSide;
  std::vector<std::uint8_t> brush_;
  std::uint8_t* plane_ = nullptr;
};

void BM_SoftStroke(benchmark::State& state) {
  auto tracer = createInstance<ILineTracer>(CLSID_LineTracer);
  auto applier = veyra::lineops::createEngine<ICursorApplier>(CLSID_CursorApplier,
                                                              {PixmapType_L08Expanded, CursorApplierKind_FixSizeMax});
  applier->SetFixSizeCursor(kBrush, kBrush, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse);
  const int fd = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  ComPtr<IMemMappedFile> file;
  CreateMemMappedFile(file.ReleaseAndGetAddressOf());
  if (fd < 0 || !file->Open("", fd, PAGE_READWRITE, std::uint64_t{kSide} * kSide, 1, FILE_MAP_WRITE, 0)) {
    state.SkipWithError("no plane file");
    return;
  }
  ::close(fd);
  auto mover = veyra::lineops::createEngine<IZoneMover>(CLSID_ZoneMover, {PixmapType_L08Expanded});
  mover->SetMemMappedFile(file.Get(), kSide, kSide, 0, DropKind_None, 0);
  mover->SetZoneBufferSize(4000, 4000);
  mover->SetZoneCursorSize(kBrush, kBrush);
  mover->SetZoneMoverCB(applier.As<IZoneMoverCB>().Get());
  auto polygon = outline();
  // The baseline's brush: the applier's own, stamped once into a zone of its size.
  std::vector<std::uint8_t> brush(kBrush * kBrush, 0);
  applier.As<IZoneMoverCB>()->ApplyCursorToZoneBuffer(brush.data(), 0, 0, kBrush, kBrush, kBrush, kBrush, kBrush,
                                                      kBrush, 1023, 0);
  auto baseline = makeComObject<FileStamp>(brush);
  if (!baseline->ready()) {
    state.SkipWithError("no baseline plane file");
    return;
  }
  double ours = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    tracer->Do(polygon.Get(), PolygonType_Closed, 0, nullptr, 0, nullptr, nullptr, 0, mover.As<ILineTracerCB>().Get());
    ours = since(t);
    t = std::chrono::steady_clock::now();
    tracer->Do(polygon.Get(), PolygonType_Closed, 0, nullptr, 0, nullptr, nullptr, 0, baseline.Get());
    base = since(t);
    state.SetIterationTime(ours);
  }
  state.counters["ratio"] = ours / base;
  state.counters["target"] = 3.0;
}

BENCHMARK(BM_SoftStroke)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
