// Saving a large design and opening it again with every line read, against writing and
// reading the same number of bytes in plain files (written the same safe way: a new file,
// synced, renamed over the old one). No target is set for these figures.
//
//   pattern_bench [--pattern_size=WxH] [benchmark flags]
// e.g. --pattern_size=8000x6000 for a design whose first screens are 8000 x 6000 pixels.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/line_data.h"
#include "testsupport/test_design.h"

namespace {

unsigned g_w = 2000, g_h = 1500;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Bench {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("D.ziz"));
  ComPtr<IPattern> design;
  Bench() {
    design = veyra::test::buildDesign(path, {g_w, g_h, false, 1});
    if (FAILED(design->SaveFile(QString()))) throw veyra::test::DesignError("first save failed");
  }
  ~Bench() {
    if (design) design->Destroy();
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

double plainWrite(const QString& target, std::uint64_t bytes) {
  const QString fresh = target + QStringLiteral(".new");
  std::vector<char> buf(1 << 20, 7);
  const double t0 = now();
  const int fd = ::open(QFile::encodeName(fresh).constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
  for (std::uint64_t done = 0; done < bytes; done += buf.size())
    if (::write(fd, buf.data(), std::min<std::uint64_t>(buf.size(), bytes - done)) < 0) break;
  ::fsync(fd);
  ::close(fd);
  std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData());
  return now() - t0;
}

double plainRead(const QString& path) {
  const double t0 = now();
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
  std::vector<char> buf(1 << 20);
  std::uint64_t sum = 0;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), f)) sum += static_cast<unsigned char>(buf[n - 1]);
  std::fclose(f);
  benchmark::DoNotOptimize(sum);
  return now() - t0;
}

void readEveryLine(IPattern* d) {
  ComPtr<IImageModelContainerHeader> header;
  d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf());
  unsigned short packages = 0;
  header->GetNrOfPackages(&packages);
  for (unsigned short p = 0; p < packages; ++p) {
    ComPtr<IImageModelContainer> c;
    d->GetImageModelContainer(p, c.ReleaseAndGetAddressOf());
    unsigned short models = 0;
    unsigned int width = 0;
    c->GetNrOfModels(&models);
    c->GetShapeWidth(&width);
    for (unsigned short i = 0; i < models; ++i) {
      ComPtr<IImageModel> m;
      if (FAILED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) || !m) continue;
      char isVirtual = 0;
      m->GetVirtualProperty(&isVirtual);
      if (isVirtual) continue;  // its lines are those of another package
      for (unsigned int x = 0; x < width; ++x) {
        ILineData* line = nullptr;
        const int at = static_cast<int>(x);
        const HRESULT hr = p ? m->ReadLinesFromSecondaryPackages(at, 1, &line) : m->ReadLines(at, 1, &line);
        if (FAILED(hr)) throw veyra::test::DesignError("line read failed");
        line->Release();
        p ? m->DiscardLinesFromSecondaryPackages(at, 1) : m->DiscardLines(at, 1);
      }
    }
  }
}

void BM_SaveDesign(benchmark::State& state) {
  Bench& b = bench();
  double ours = 0, plain = 0;
  for (auto _ : state) {
    const double t0 = now();
    if (FAILED(b.design->SaveFile(QString()))) state.SkipWithError("save failed");
    ours += now() - t0;
    plain += plainWrite(b.dir.filePath(QStringLiteral("plain.bin")), static_cast<std::uint64_t>(QFile(b.path).size()));
  }
  state.counters["ratio_to_plain_write"] = ours / plain;
  state.counters["design_MB"] = double(QFile(b.path).size()) / 1048576.0;
}

void BM_ReopenDesign(benchmark::State& state) {
  Bench& b = bench();
  double ours = 0, plain = 0;
  for (auto _ : state) {
    b.design->CloseFile(0);
    plain += plainRead(b.path);
    const double t0 = now();
    b.design->SetName(b.path);
    if (FAILED(b.design->OpenFile(PatternAccess_ReadWrite))) {
      state.SkipWithError("open failed");
      break;
    }
    readEveryLine(b.design.Get());
    ours += now() - t0;
  }
  state.counters["ratio_to_plain_read"] = ours / plain;
}

BENCHMARK(BM_SaveDesign)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenDesign)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--pattern_size=", 0) == 0)
      std::sscanf(a.c_str() + 15, "%ux%u", &g_w, &g_h);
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
