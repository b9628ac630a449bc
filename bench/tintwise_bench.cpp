// The colour-information command's pixel jobs on a large design, on one sub-thread, against a
// baseline in the same run: inverting the quick mask (job 47) and taking it from a screen (45)
// against a plain line copy (the lines of an 8-bit screen copied into the quick mask) through the
// same filter run; growing it by 3 pixels (58, blocks of lines framed in bands) against that copy
// plus numbrel's frame of the whole mask in one buffer, so the ratio is what the blocks, bands
// and line passes cost over the framing itself; expanding screen 1 and compressing it again (20,
// every line written into a temporary model of the new form) against the copy. The target is at
// most 2 for each.
//
//   tintwise_bench [--tintwise_size=WxH] [benchmark flags]     (8000 x 8000 by default)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_host.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/storage.h"
#include "funclib/pixel_maths/frame.h"
#include "platform/com_object.h"
#include "plugins/base/filter/auto_released_line.h"
#include "plugins/base/filter/plugin_filter_impl.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/error_record.h"
#include "testsupport/test_design.h"

namespace {

using namespace veyra;

unsigned g_w = 8000, g_h = 8000;

using Host = veyra::bench::CommandHost;
using veyra::bench::connected;

// The baseline: every line of the quick mask takes the screen's line.
class Copy final : public CPlugInFilterImpl {
 public:
  Copy() : CPlugInFilterImpl({301, 101, 102, 103, 104}) {}
  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* a) override {
    *a = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* a) override {
    *a = PatternAllowed_True;
    return S_OK;
  }
  int GetModuleNumber() override { return 4205; }
  bool IsModelSelected(unsigned short p, unsigned short m) override { return p == 0 && m == target; }
  bool IsModelChanged(unsigned short p, unsigned short m) override { return IsModelSelected(p, m); }
  void ReleaseRunResources() override { ReleasePattern(); }
  void FilterLine(int x, ILineData* line, unsigned int, unsigned int) override {
    CAutoReleasedLine from(x, false, source.Get());
    line->CopyFrom(from.Line());
    from.Finish();
  }
  unsigned short target = 0;
  ComPtr<IImageModel> source;
};

QByteArray record(int code, const QByteArray& fields) {
  QByteArray b(reinterpret_cast<const char*>(&code), 4);
  b += fields;
  for (int size : {60, 328, 640, 64, 64}) {
    b += QByteArray(reinterpret_cast<const char*>(&size), 4);
    b += QByteArray(size, '\0');
  }
  return b;
}

template <class T>
QByteArray le(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

struct Bench {
  Bench() {
    design = veyra::test::buildDesign(dir.path() + QStringLiteral("/T.ziz"), {g_w, g_h, true, 1});
    host->design = design;
    colorInfo = connected<colorinfo::CColorInfoModifier>(host.Get());
    colorInfo->GetFinalDestroy(endColorInfo.ReleaseAndGetAddressOf());
    // The quick mask made from screen 1, as the copy's target.
    run(record(45, le<unsigned long long>(21) + le<unsigned short>(0xFFFF) + le<unsigned short>(1) + le<int>(0) +
                       le<char>(0)));
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
    ComPtr<IImageModel> mask;
    short index = -1;
    c->GetQuickMask(mask.ReleaseAndGetAddressOf(), &index);
    copy = connected<Copy>(host.Get());
    copy->GetFinalDestroy(endCopy.ReleaseAndGetAddressOf());
    copy->target = static_cast<unsigned short>(index);
  }
  ~Bench() {
    copy->source = nullptr;
    endCopy->FinalDestroy();
    endColorInfo->FinalDestroy();
  }
  bool run(const QByteArray& job) {
    CBinFileArchiver& a = colorInfo->recorder().archive();
    a.Seek(0, 0);
    a.SetLength(0);
    a.SaveBuffer(job.constData(), static_cast<UINT>(job.size()));
    host->stream.clear();
    host->at = 0;
    _CmdHandle h{1, 0};
    QString name;
    return SUCCEEDED(colorInfo->InitCommand(&h, JobKind_DoCmd)) && SUCCEEDED(colorInfo->UpdateParameter()) &&
           SUCCEEDED(colorInfo->LoadParameter()) && SUCCEEDED(colorInfo->DoCmd(0, &name));
  }
  // Numbrel's frame by d of the quick mask as it is, laid out once in one buffer with margins of
  // 2d empty pixels; the seconds the frame took.
  double frameWhole(int d) {
    const std::size_t side = 2ull * d, length = g_h + 2 * side, rows = g_w + 2 * side;
    std::vector<L08> src(length * rows, 0), dst;
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
    ComPtr<IImageModel> mask;
    c->GetImageModel(mask.ReleaseAndGetAddressOf(), static_cast<short>(copy->target));
    for (int x = 0; x < static_cast<int>(g_w); ++x) {
      CAutoReleasedLine line(x, false, mask.Get());
      line.Line()->Uncompress();
      void* data = nullptr;
      line.Line()->GetLine(&data);
      std::memcpy(src.data() + (x + side) * length + side, data, g_h);
      line.Finish();
    }
    dst = src;
    const auto table = pixel_maths::CreateDistTableForSoftFrame(d);
    const auto t = std::chrono::steady_clock::now();
    pixel_maths::HardFrameL08toL08(src.data(), dst.data(), static_cast<unsigned>(length), static_cast<unsigned>(rows),
                                   table.get(), d, d, false);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
  // The screen's model is taken anew and let go: a job that changes its form puts another in
  // its place and ends the old one.
  bool copyLines() {
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
    c->GetImageModel(copy->source.ReleaseAndGetAddressOf(), 0);
    _CmdHandle h{2, 0};
    QString name;
    const bool done = SUCCEEDED(copy->InitCommand(&h, JobKind_DoCmd)) && SUCCEEDED(copy->DoCmd(0, &name));
    copy->source = nullptr;
    return done;
  }
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  ComPtr<Host> host = makeComObject<Host>();
  ComPtr<colorinfo::CColorInfoModifier> colorInfo;
  ComPtr<Copy> copy;
  ComPtr<IFinalDestroy> endColorInfo, endCopy;
};

Bench& bench() {
  static Bench b;
  return b;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void measure(benchmark::State& state, const QByteArray& job, int frame = 0) {
  Bench& b = bench();
  double run = 0, plain = 0;
  for (auto _ : state) {
    if (frame) plain += b.frameWhole(frame);
    auto t = std::chrono::steady_clock::now();
    if (!b.run(job))
      state.SkipWithError(
          ("the job failed: " + veyra::test::errorText(static_cast<IVeyraCommand*>(b.colorInfo.Get())).toStdString())
              .c_str());
    run += seconds(t);
    t = std::chrono::steady_clock::now();
    if (!b.copyLines()) state.SkipWithError("the copy failed");
    plain += seconds(t);
  }
  state.counters["ratio"] = run / plain;  // over the line copy, and for 58 the frame as well
  state.counters["target"] = 2.0;
}

void BM_InvertQuickMask(benchmark::State& state) { measure(state, record(47, {})); }
void BM_QuickMaskFromScreen(benchmark::State& state) {
  measure(state, record(45, le<unsigned long long>(21) + le<unsigned short>(0xFFFF) + le<unsigned short>(1) +
                                le<int>(1) + le<char>(0)));
}
void BM_GrowQuickMask(benchmark::State& state) { measure(state, record(58, le<int>(3)), 3); }
QByteArray compressScreen1(bool compress) {
  return record(20, le<unsigned short>(0) + le<unsigned short>(1) + le<char>(compress ? 1 : 0) + le<unsigned short>(0));
}
void BM_ExpandScreen(benchmark::State& state) { measure(state, compressScreen1(false)); }
void BM_CompressScreen(benchmark::State& state) { measure(state, compressScreen1(true)); }

BENCHMARK(BM_InvertQuickMask)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickMaskFromScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowQuickMask)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--tintwise_size=", 0) == 0)
      std::sscanf(a.c_str() + 16, "%ux%u", &g_w, &g_h);
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  QCoreApplication app(n, rest.data());
  veyra::test::prepareDesignProcess();
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
