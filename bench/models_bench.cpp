// Image models of a large design against plain file access of the same bytes: reading
// every line through the bounded cache, writing the design back, and eight threads
// borrowing random lines; and the peak resident memory against the memory budget.
//
//   models_bench [--models_size=WxHxS] [--models_budget_mb=N] [benchmark flags]
// e.g. --models_size=20000x20000x8 for a design of 8 screens of 20000 x 20000 pixels.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "document/models/design_share.h"
#include "document/models/final_destroy_ptr.h"
#include "document/models/memory_budget.h"
#include "document/models/model_container_p.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace {

using namespace veyra::models;

unsigned g_w = 4000, g_h = 4000, g_screens = 4;
unsigned g_budgetMB = 32;

class BenchDesign : public ComObject<BenchDesign, veyra::test::PatternStub, veyra::test::RawDataStub> {
 public:
  HRESULT GetArchiver(CBinFileArchiver** a) override {
    *a = &design;
    return S_OK;
  }
  HRESULT GetTmpArchiver(CBinFileArchiver** a) override {
    *a = &tmp;
    return S_OK;
  }
  HRESULT GetTagArchiver(CBinFileArchiver** a) override {
    *a = &tag;
    return S_OK;
  }
  HRESULT GetRawData(IRawData** r) override {
    *r = this;
    AddRef();
    return S_OK;
  }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** h) override {
    *h = nullptr;
    return S_OK;
  }
  HRESULT GetImageModelContainer(unsigned short, IImageModelContainer**) override { return E_FAIL; }
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = 1;
    return S_OK;
  }
  HRESULT SetNrOfPackages(unsigned short) override { return S_OK; }
  HRESULT GetCurrentPackage(unsigned short* p) override {
    *p = 0;
    return S_OK;
  }
  HRESULT SetCurrentPackage(unsigned short, char) override { return S_OK; }
  HRESULT SetModifiedFlag(char) override { return S_OK; }
  HRESULT SetPointerOfBitmapFlag(long*) override { return S_OK; }
  HRESULT SetFullModelInMemory(char) override { return S_OK; }
  HRESULT UpdateStructForOverlayCalc(char) override { return S_OK; }
  HRESULT IsValid(char* v) override {
    *v = 1;
    return S_OK;
  }
  HRESULT GetWidthPixel(unsigned* w) override {
    *w = g_w;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned* h) override {
    *h = g_h;
    return S_OK;
  }
  HRESULT GetDropPixel(int, int* d) override {
    *d = 0;
    return S_OK;
  }
  CBinFileArchiver design, tmp, tag;
};

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

long peakResidentKB() {
  QFile f("/proc/self/status");
  f.open(QIODevice::ReadOnly);
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').front().toLong();
  return 0;
}
void resetPeak() {
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

struct Bench {
  QTemporaryDir dir;
  ComPtr<BenchDesign> pattern{new BenchDesign};
  std::shared_ptr<DesignShare> share = std::make_shared<DesignShare>();
  QString saved;

  Bench() {
    pattern->tmp.Open(dir.filePath("d.ziz.tmp"), FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    pattern->tag.Open(dir.filePath("d.ziz.tag"), FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    pattern->design.Open(dir.filePath("empty.ziz"), FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  }
  // The lines of each model that the memory budget gives the design for a grant of g_budgetMB.
  unsigned budgetLines() const {
    MemoryBudget budget(0, 1);
    ModelMemoryItem item;
    item.type = PixmapType_L08Expanded;
    item.width = g_w;
    item.height = g_h;
    item.size = std::uint64_t{g_w} * g_h;
    const std::vector<ModelMemoryItem> items(g_screens, item);
    return budget.runTimeFit(g_budgetMB, items, BudgetGeometry{g_w, g_h}, BudgetSettings{0, 1.0f}, nullptr, nullptr);
  }
  CFinalDestroyPtr<IImageModelContainer> container(unsigned lines, _ELoadModelMode mode) {
    ComPtr<IVeyraCreate> create;
    createInstance<IVeyraCreate>(CLSID_ImageModelContainer, create.ReleaseAndGetAddressOf());
    ModelContainerCreateInfo ci;
    ci.uiLinesToCache = lines;
    ci.uiWidth = g_w;
    ci.uiHeight = g_h;
    ci.eCreationMode = mode;
    ci.pPattern = pattern.Get();
    ci.pShare = share.get();
    create->Create(reinterpret_cast<unsigned char*>(&ci), sizeof ci);
    ComPtr<IImageModelContainer> c;
    create->QueryInterface(iid_of<IImageModelContainer>(), reinterpret_cast<void**>(c.ReleaseAndGetAddressOf()));
    return CFinalDestroyPtr<IImageModelContainer>(c);
  }
  static ComPtr<ITagObject> tagOf(IImageModelContainer* c) {
    ComPtr<ITagObject> t;
    c->QueryInterface(iid_of<ITagObject>(), reinterpret_cast<void**>(t.ReleaseAndGetAddressOf()));
    return t;
  }
  void save(IImageModelContainer* c, const QString& path) {
    CBinFileArchiver out;
    out.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    tagOf(c)->SaveTagObj_COM(&out, VersionToSave_Current);
    out.Close();
  }
  // The design on disk: expanded 8-bit screens with a different ramp in each line.
  void make() {
    auto c = container(budgetLines(), LoadModelMode_Full);
    for (unsigned s = 0; s < g_screens; ++s) {
      unsigned short i = 0;
      c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0, &i, 0);
      ComPtr<IImageModel> m;
      c->GetImageModel(m.ReleaseAndGetAddressOf(), i);
      for (unsigned x = 0; x < g_w; ++x) {
        ILineData* line = nullptr;
        m->ReadLines(static_cast<int>(x), 1, &line);
        void* px = nullptr;
        line->GetLine(&px);
        std::memset(px, static_cast<int>((x + s) & 0xFF), g_h);
        line->Release();
        m->WriteLines(static_cast<int>(x), 1);
      }
    }
    saved = dir.filePath("big.ziz");
    save(c.get(), saved);
    c.reset();
    share->freeList.reset();
    pattern->design.Close();
    pattern->design.Open(saved, FileService_File64, CFile::modeRead);
  }
  CFinalDestroyPtr<IImageModelContainer> load() {
    auto c = container(budgetLines(), LoadModelMode_Min);
    c->SetNrOfModels(static_cast<unsigned short>(g_screens));
    tagOf(c.get())->LoadTagObjFrom_COM(&pattern->design, 0);
    return c;
  }
};

Bench& bench() {
  static Bench b;
  static bool made = (b.make(), true);
  (void)made;
  return b;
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

void BM_ReadAllLines(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    const double base = plainRead(b.saved);
    resetPeak();
    const long before = peakResidentKB();
    const double t0 = now();
    auto c = b.load();
    for (unsigned s = 0; s < g_screens; ++s) {
      ComPtr<IImageModel> m;
      c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(s));
      for (unsigned x = 0; x < g_w; ++x) {
        ILineData* line = nullptr;
        m->ReadLines(static_cast<int>(x), 1, &line);
        line->Release();
        m->DiscardLines(static_cast<int>(x), 1);
      }
    }
    const double t = now() - t0;
    state.counters["ratio_to_plain_read"] = t / base;
    state.counters["peak_rss_growth_MB"] = double(peakResidentKB() - before) / 1024.0;
    state.counters["budget_MB"] = g_budgetMB;
    state.counters["design_MB"] = double(g_w) * g_h * g_screens / 1048576.0;
  }
}

void BM_WriteBack(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    auto c = b.load();
    const QString out = b.dir.filePath("back.ziz");
    const double t0 = now();
    b.save(c.get(), out);
    const double t = now() - t0;
    const std::uint64_t bytes = QFile(out).size();
    std::vector<char> buf(1 << 20, 7);
    const double p0 = now();
    FILE* f = std::fopen(QFile::encodeName(b.dir.filePath("plain.bin")).constData(), "wb");
    for (std::uint64_t done = 0; done < bytes; done += buf.size())
      std::fwrite(buf.data(), 1, std::min<std::uint64_t>(buf.size(), bytes - done), f);
    std::fclose(f);
    state.counters["ratio_to_plain_write"] = t / (now() - p0);
    c.reset();
    b.share->freeList.reset();
  }
}

void BM_RandomBorrow8Threads(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    auto c = b.load();
    ComPtr<IImageModel> m;
    c->GetImageModel(m.ReleaseAndGetAddressOf(), 0);
    constexpr int kPerThread = 2000;
    const double t0 = now();
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t)
      workers.emplace_back([&, t] {
        std::mt19937 rng(t);
        for (int k = 0; k < kPerThread; ++k) {
          const int x = static_cast<int>(rng() % g_w);
          ILineData* line = nullptr;
          if (FAILED(m->ReadLines(x, 1, &line))) continue;
          line->SetPixel(0, static_cast<unsigned>(k & 0xFF));
          line->Release();
          m->WriteLines(x, 1);
        }
      });
    for (auto& w : workers) w.join();
    const double t = now() - t0;
    // Baseline: the same number of single-thread borrow/discard pairs of cached lines.
    const double s0 = now();
    for (int k = 0; k < 8 * kPerThread; ++k) {
      ILineData* line = nullptr;
      m->ReadLines(0, 1, &line);
      line->Release();
      m->DiscardLines(0, 1);
    }
    state.counters["ratio_to_cached_borrow"] = t / (now() - s0);
    state.counters["borrows_per_s"] = 8.0 * kPerThread / t;
    c.reset();
    b.share->freeList.reset();
  }
}

BENCHMARK(BM_ReadAllLines)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomBorrow8Threads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--models_size=", 0) == 0)
      std::sscanf(a.c_str() + 14, "%ux%ux%u", &g_w, &g_h, &g_screens);
    else if (a.rfind("--models_budget_mb=", 0) == 0)
      g_budgetMB = static_cast<unsigned>(std::stoul(a.substr(19)));
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
