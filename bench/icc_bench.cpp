// The printer model's Lab-to-device lookup per colour against a one-pixel Little CMS
// transform from Lab through the own profile of the same samples; the colour transform
// manager's rows against a bare Little CMS transform, its warm printer table against a
// copy and cold against warm, a new profile's model-made gamut table against the plain save,
// four threads against one, and the 8-ink printer's profile (125000 colour searches over its
// measured patches) against Little CMS looking the same colours up in a CMYK profile; all in
// the same run.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "colour/icc/printer_model.h"
#include "colour/icc/profile_io.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/oxbrin_profile_io.h"
#include "platform/class_table.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kPeerProfile[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

using veyra::bench::seconds;

std::vector<double> peerSamples(cmsHPROFILE rgb, cmsHPROFILE lab) {
  using namespace veyra::icc;
  std::vector<double> values(kValueCount);
  cmsHTRANSFORM t = cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  for (int n = 0; n < kSampleCount; ++n) {
    double* s = &values[n * kValuesPerSample];
    s[0] = kGridLevels[n % 11], s[1] = kGridLevels[n / 11 % 11], s[2] = kGridLevels[n / 121];
    const double device[3] = {s[0] / 255, s[1] / 255, s[2] / 255};
    cmsDoTransform(t, device, s + 3, 1);
  }
  cmsDeleteTransform(t);
  return values;
}

constexpr char kSRGB[] = "/usr/share/color/icc/colord/sRGB.icc";
constexpr int kRow = 4096;
constexpr int kBGRA8 = 0x44499, kPackedLab = 0xA4499, kBGR = 2;

ComPtr<IICC> newICC() { return createInstance<IICC>(GUID::parse(kICCClassId)); }

std::vector<unsigned char> randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<unsigned char> v(n);
  for (auto& b : v) b = static_cast<unsigned char>(rng());
  return v;
}

// 4096-pixel BGRA rows, sRGB to AdobeRGB, through IICC and through a bare transform.
void BM_LcmsRows(benchmark::State& state) {
  ComPtr<IICC> icc = newICC();
  icc->LCMSSetSrcProfileFromFile(QString::fromLatin1(kSRGB));
  icc->LCMSSetDstProfileFromFile(QString::fromLatin1(kPeerProfile));
  cmsHPROFILE a = cmsOpenProfileFromFile(kSRGB, "r"), b = cmsOpenProfileFromFile(kPeerProfile, "r");
  cmsHTRANSFORM bare = cmsCreateTransform(a, TYPE_BGRA_8, b, TYPE_BGRA_8, 0, 0);
  std::vector<unsigned char> src = randomBytes(4 * kRow, 3), dst(4 * kRow);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    ours += seconds([&] {
      for (int r = 0; r < 256; ++r) icc->LCMSDoTransform(0, kBGRA8, src.data(), kBGRA8, dst.data(), kRow, 0);
    });
    theirs += seconds([&] {
      for (int r = 0; r < 256; ++r) cmsDoTransform(bare, src.data(), dst.data(), kRow);
    });
  }
  state.counters["iicc_over_bare"] = ours / theirs;
  cmsDeleteTransform(bare);
  cmsCloseProfile(a);
  cmsCloseProfile(b);
}
BENCHMARK(BM_LcmsRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// An own profile of the peer profile's samples in the folder (its gamut table from the
// samples' own model).
QString savedPeerProfile(const QTemporaryDir& dir, std::vector<double>* samples = nullptr) {
  cmsHPROFILE rgb = cmsOpenProfileFromFile(kPeerProfile, "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  const auto values = peerSamples(rgb, lab);
  cmsCloseProfile(lab);
  cmsCloseProfile(rgb);
  const QString profile = dir.path() + QStringLiteral("/press.icc");
  auto io = makeComObject<veyra::icc::CTREVOProfileIO>();
  io->SaveProfile(profile, values.data(), QStringLiteral("Bench"), QString(), QString(), nullptr);
  if (samples) *samples = values;
  return profile;
}

// Colours spread over the printer's gamut and beyond it (a, b up to +-100): the own model
// against Little CMS through the own profile that the same samples made, so both answer
// from the same printer's Lab-to-device table.
void BM_LabToDevice(benchmark::State& state) {
  QTemporaryDir dir;
  std::vector<double> values;
  const QString path = savedPeerProfile(dir, &values);
  cmsHPROFILE own = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  if (!own || values.empty()) {
    state.SkipWithError("no peer profile (colord-data)");
    return;
  }
  const auto model = veyra::icc::PrinterModel::Build(values.data(), veyra::icc::kValueCount);
  cmsHTRANSFORM toDevice =
      cmsCreateTransform(lab, TYPE_Lab_FLT, own, TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> L(2, 98), ab(-100, 100);
  std::vector<float> colours(3 * 2000);
  for (std::size_t i = 0; i < colours.size(); i += 3)
    colours[i] = L(random), colours[i + 1] = ab(random), colours[i + 2] = ab(random);
  double mine = 0, peer = 0;
  std::size_t lookups = 0;
  for (auto _ : state) {
    mine += seconds([&] {
      for (std::size_t i = 0; i < colours.size(); i += 3) benchmark::DoNotOptimize(model->LabToDevice(&colours[i]));
    });
    peer += seconds([&] {
      float out[3];
      for (std::size_t i = 0; i < colours.size(); i += 3) {
        cmsDoTransform(toDevice, &colours[i], out, 1);
        benchmark::DoNotOptimize(out);
      }
    });
    lookups += colours.size() / 3;
  }
  state.counters["model_us_per_colour"] = mine / lookups * 1e6;
  state.counters["lcms_us_per_colour"] = peer / lookups * 1e6;
  state.counters["model_over_lcms_same_table"] = mine / peer;
  cmsDeleteTransform(toDevice);
  cmsCloseProfile(lab);
  cmsCloseProfile(own);
}
BENCHMARK(BM_LabToDevice)->Unit(benchmark::kMillisecond)->Iterations(3);

// The own printer table: cold (every value computed) and warm (every value read back).
void BM_TrevoTable(benchmark::State& state) {
  QTemporaryDir dir;
  const QString profile = savedPeerProfile(dir);
  std::vector<unsigned char> src = randomBytes(4 * kRow, 4), dst(3 * kRow), copy(3 * kRow);
  double cold = 0, warm = 0, plain = 0;
  for (auto _ : state) {
    ComPtr<IICC> icc = newICC();
    icc->TREVOSetDstProfileFromFile(profile);
    cold += seconds([&] { icc->TREVODoTransform(0, kPackedLab, src.data(), kBGR, dst.data(), kRow, 0); });
    warm += seconds([&] {
              for (int r = 0; r < 64; ++r) icc->TREVODoTransform(0, kPackedLab, src.data(), kBGR, dst.data(), kRow, 0);
            }) /
            64;
    plain += seconds([&] {
               for (int r = 0; r < 64; ++r) {
                 for (int i = 0; i < kRow; ++i) std::memcpy(&copy[3 * i], &src[4 * i], 3);
                 benchmark::DoNotOptimize(copy.data());
               }
             }) /
             64;
  }
  state.counters["warm_over_memcpy"] = warm / plain;
  state.counters["cold_over_warm"] = cold / warm;
}
BENCHMARK(BM_TrevoTable)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saving an own profile over an earlier one (its gamut table kept, so the save builds the
// device-to-Lab and Lab-to-device tables and writes the file) against Little CMS building a
// transform from Lab into the profile with its default precalculated table.
void BM_SaveProfile(benchmark::State& state) {
  QTemporaryDir dir;
  std::vector<double> values;
  const QString profile = savedPeerProfile(dir, &values);
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  auto io = makeComObject<veyra::icc::CTREVOProfileIO>();
  double save = 0, lcms = 0;
  for (auto _ : state) {
    save += seconds(
        [&] { io->SaveProfile(profile, values.data(), QStringLiteral("Bench"), QString(), QString(), nullptr); });
    cmsHPROFILE own = cmsOpenProfileFromFile(QFile::encodeName(profile).constData(), "r");
    lcms += seconds([&] {
      cmsHTRANSFORM t = cmsCreateTransform(lab, TYPE_Lab_16, own, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
      cmsDeleteTransform(t);
    });
    cmsCloseProfile(own);
  }
  state.counters["save_ms"] = save / double(state.iterations()) * 1e3;
  state.counters["ratio"] = save / lcms;
  state.counters["target"] = 8.0;
  cmsCloseProfile(lab);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond)->Iterations(5);

// A new own profile without a transform manager, whose gamut table the samples' own model
// fills (125000 gamut questions, most of them about colours no printer reaches), against the
// plain save over an earlier file, which keeps its table.
void BM_SaveProfileWithModelGamut(benchmark::State& state) {
  QTemporaryDir dir;
  std::vector<double> values;
  const QString kept = savedPeerProfile(dir, &values);
  auto io = makeComObject<veyra::icc::CTREVOProfileIO>();
  double fresh = 0, plain = 0;
  int n = 0;
  for (auto _ : state) {
    const QString path = dir.path() + QStringLiteral("/fresh%1.icc").arg(n++);
    fresh +=
        seconds([&] { io->SaveProfile(path, values.data(), QStringLiteral("Bench"), QString(), QString(), nullptr); });
    plain +=
        seconds([&] { io->SaveProfile(kept, values.data(), QStringLiteral("Bench"), QString(), QString(), nullptr); });
  }
  state.counters["save_ms"] = fresh / double(state.iterations()) * 1e3;
  state.counters["ratio"] = fresh / plain;
  state.counters["target"] = 80.0;  // 250 while every colour far from the cells was searched
}
BENCHMARK(BM_SaveProfileWithModelGamut)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows on four threads (an instance each) against one thread doing them all.
void BM_FourThreads(benchmark::State& state) {
  constexpr int kThreads = 4, kRows = 128;
  std::vector<ComPtr<IICC>> iccs;
  for (int t = 0; t < kThreads; ++t) {
    iccs.push_back(newICC());
    iccs.back()->LCMSSetSrcProfileFromFile(QString::fromLatin1(kSRGB));
    iccs.back()->LCMSSetDstProfileFromFile(QString::fromLatin1(kPeerProfile));
  }
  const std::vector<unsigned char> src = randomBytes(4 * kRow, 5);
  auto rows = [&](IICC* icc, int n) {
    std::vector<unsigned char> in = src, out(4 * kRow);
    for (int r = 0; r < n; ++r) icc->LCMSDoTransform(0, kBGRA8, in.data(), kBGRA8, out.data(), kRow, 0);
  };
  for (auto& icc : iccs) rows(icc.Get(), 1);  // every transform built before timing
  double four = 0, one = 0;
  for (auto _ : state) {
    one += seconds([&] { rows(iccs[0].Get(), kThreads * kRows); });
    four += seconds([&] {
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) threads.emplace_back(rows, iccs[std::size_t(t)].Get(), kRows);
      for (auto& t : threads) t.join();
    });
  }
  state.counters["four_over_one"] = four / one;
}
BENCHMARK(BM_FourThreads)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr char kCmykProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// A measurement file of the 8-ink printer: the 6^4 patches of C, M, Y, K (S to V empty)
// through the CMYK profile.
bool writeCmykMeasurements(const QString& path) {
  cmsHPROFILE cmyk = cmsOpenProfileFromFile(kCmykProfile, "r");
  if (!cmyk) return false;
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM t = cmsCreateTransform(cmyk, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  QByteArray bytes(48, '\0');
  const auto put16 = [](char* at, int v) { at[0] = char(v & 0xFF), at[1] = char(v >> 8 & 0xFF); };
  put16(bytes.data() + 10, 1);     // version
  put16(bytes.data() + 12, 14);    // record size
  put16(bytes.data() + 2, 48);     // first record
  put16(bytes.data() + 20, 1296);  // records
  for (int n = 0; n < 1296; ++n) {
    const int k = n / 216, c = n / 36 % 6, m = n / 6 % 6, y = n % 6;
    const double ink[4] = {c * 20.0, m * 20.0, y * 20.0, k * 20.0};
    double out[3];
    cmsDoTransform(t, ink, out, 1);
    char record[14] = {};
    for (int i = 0; i < 3; ++i) put16(record + 2 * i, int(std::lround(out[i] * 100)) & 0xFFFF);
    const int inks[4] = {k, c, m, y};
    for (int i = 0; i < 4; ++i) record[6 + i] = char(inks[i] * 51);
    bytes.append(record, sizeof record);
  }
  cmsDeleteTransform(t);
  cmsCloseProfile(lab);
  cmsCloseProfile(cmyk);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The profile's gamut table asks the search 50^3 colours over the Lab range; the baseline is
// one Little CMS transform from Lab into the CMYK profile over the same colours. The search
// is no lut: it gathers the nearest patches around each colour (a pass over every patch, so
// linear in their number) and tries tetrahedra of them.
void BM_OxbrinSaveProfile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString measurements = dir.path() + QStringLiteral("/cmyk.oxb");
  cmsHPROFILE cmyk = cmsOpenProfileFromFile(kCmykProfile, "r");
  if (!cmyk || !writeCmykMeasurements(measurements)) {
    state.SkipWithError("no CMYK profile (ghostscript)");
    return;
  }
  ComPtr<IOxbrinProfileIO> io;
  queryInterface(newICC().Get(), &io);
  io->LoadProfile(measurements, nullptr);
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toCmyk = cmsCreateTransform(lab, TYPE_Lab_DBL, cmyk, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  std::vector<double> grid, inks(4 * 125000);
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j)
      for (int k = 0; k < 50; ++k)
        grid.insert(grid.end(), {i * 100.0 / 49, j * 256.0 / 49 - 128, k * 256.0 / 49 - 128});
  double save = 0, lcms = 0;
  for (auto _ : state) {
    save += seconds([&] { io->SaveProfile(dir.path() + QStringLiteral("/oxbrin.icc"), "Bench", "Oxbrin", "Paper"); });
    // Ten passes: one takes a few tens of milliseconds, too short to time on a loaded machine.
    lcms += seconds([&] {
              for (int pass = 0; pass < 10; ++pass) cmsDoTransform(toCmyk, grid.data(), inks.data(), 125000);
            }) /
            10;
  }
  state.counters["save_ms"] = save / double(state.iterations()) * 1e3;
  state.counters["us_per_search"] = save / double(state.iterations()) / 125000 * 1e6;
  state.counters["ratio"] = save / lcms;
  // About 180; the search without its two exact shortcuts (quadruples around a target that
  // every candidate leaves on one side, refinements no edge of which can be short enough)
  // took 2.6 times as long.
  state.counters["target"] = 300.0;
  cmsDeleteTransform(toCmyk);
  cmsCloseProfile(lab);
  cmsCloseProfile(cmyk);
}
BENCHMARK(BM_OxbrinSaveProfile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
