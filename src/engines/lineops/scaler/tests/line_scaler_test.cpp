// The line scaler: compressed and expanded objects against an oracle that samples the
// decoded source, the shortcuts (one-to-one copy, one-colour source, table reuse), and
// the arguments that must fail before anything is written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "engines/lineops/scaler/line_scaler_p.h"
#include "engines/lineops/testing/line_fixture.h"
#include "scale_oracle.h"

namespace line_scaler_test {

using namespace veyra::test::lineops;
using veyra::lineops::scaler::PositionTable;
using veyra::lineops::scaler::ScalerBase;

namespace {

// Odd types are the compressed objects, and the expanded one of the same pixel width is the next
// number: 1 and 2 for one byte, 3 and 4 for two, 5 and 6 for four.
int typeOf(int bytes, bool compressed) { return (bytes == 1 ? 1 : bytes == 2 ? 3 : 5) + (compressed ? 0 : 1); }

ComPtr<ILineScaler> scaler(int type) { return engine<ILineScaler>(CLSID_LineScaler, {0, type}); }

// An unchecked cast: it holds for scalers made by CLSID_LineScaler in this process. The table
// belongs to the object, so keep the scaler alive while using it, and read it after the call whose
// positions are wanted.
const PositionTable& tableOf(ILineScaler* s) { return static_cast<ScalerBase*>(s)->table(); }

// The start is taken modulo the destination's length, but the run is cut at its end instead of
// wrapping: with D = 30, c0 = 20 and N = 25, pixels 20 to 29 are written. An empty destination
// skips floorMod, which has no meaning for a period of 0, and comes back empty.
template <class T>
std::vector<T> oracle(const std::vector<T>& src, int s, int d, std::vector<T> dst, int c0, unsigned N, double f,
                      bool fit) {
  const std::int64_t D = dst.size(), c = D ? floorMod(c0, D) : 0;
  for (std::int64_t i = 0; i < N && c + i < D; ++i)
    dst[static_cast<std::size_t>(c + i)] = src[static_cast<std::size_t>(sourceOf(i, src.size(), s, d, f, fit))];
  return dst;
}

template <class T>
void scalersAgreeWithTheOracle() {
  const auto families = lineFamilies<T>(127);
  auto compressed = scaler(typeOf(sizeof(T), true));
  auto expanded = scaler(typeOf(sizeof(T), false));
  for (std::size_t k = 0; k < families.size(); k += 2) {
    const auto& src = families[k];
    const auto& dst0 = families[(k + 7) % families.size()];
    const int S = static_cast<int>(src.size()), D = static_cast<int>(dst0.size());
    for (double f : {0.25, 0.3, 0.5, 1.0, 1.6, 2.0, 3.7}) {
      for (int s : {-2 * S, -S - 1, -1, 0, 1, S / 2, 2 * S}) {
        for (int d : {-2 * S, 0, 3, 2 * S}) {
          for (unsigned N : {1u, static_cast<unsigned>(S), static_cast<unsigned>(3 * S)}) {
            for (int c : {0, D / 3}) {
              // Follows from s and d, which spares another loop and still meets both values: s = 0
              // gives false with d = 0 and true with d = 3. Comparing with 0 matters because -1 %
              // 2 is -1.
              const bool fit = (s + d) % 2 != 0;
              const auto want = oracle(src, s, d, dst0, c, N, f, fit);
              SCOPED_TRACE(testing::Message() << "bytes " << sizeof(T) << " S " << S << " D " << D << " f " << f
                                              << " s " << s << " d " << d << " N " << N << " c " << c);
              auto a = lineOf(src, true);
              // Each destination starts in the form the object does not write, so the check of the
              // form after the call cannot pass by itself.
              auto out = lineOf(dst0, false);
              ASSERT_EQ(compressed->DoScale(a.Get(), s, d, out.Get(), c, N, f, fit, 1), S_OK);
              ASSERT_TRUE(compressedOf(out.Get()));
              ASSERT_EQ(pixelsOf<T>(out.Get()), want);
              for (bool srcCompressed : {true, false}) {
                auto b = lineOf(src, srcCompressed);
                auto out2 = lineOf(dst0, true);
                ASSERT_EQ(expanded->DoScale(b.Get(), s, d, out2.Get(), c, N, f, fit, 0), S_OK);
                ASSERT_FALSE(compressedOf(out2.Get()));
                ASSERT_EQ(pixelsOf<T>(out2.Get()), want);
              }
            }
          }
        }
      }
    }
  }
}

// The other methods: both objects equal the decoded source sampled through the table.
template <class T, class Call>
void bothObjectsSampleThroughTheTable(const std::vector<T>& src, std::vector<T> dst0, int c, unsigned N, Call call,
                                      bool compressedToo = true) {
  auto compressed = scaler(typeOf(sizeof(T), true));
  auto expanded = scaler(typeOf(sizeof(T), false));
  for (bool srcCompressed : {true, false}) {
    auto b = lineOf(src, srcCompressed);
    auto out = lineOf(dst0, false);
    ASSERT_EQ(call(expanded.Get(), b.Get(), out.Get()), S_OK);
    // Read after the call, which builds the table. The entries are taken as given, so this checks
    // the sampling and not the positions. It needs calls that do build one: a one-to-one copy at
    // factor 1.0 leaves the table alone.
    const PositionTable& t = tableOf(expanded.Get());
    std::vector<T> want = dst0;
    const std::size_t D = dst0.size();
    // An entry outside the source, such as the -1 of a position it does not cover, gives 0 and not
    // the old pixel. The run is cut at the destination's end, and pixels outside it keep dst0.
    for (std::size_t i = 0; i < N && c + i < D; ++i)
      want[c + i] = t[static_cast<std::uint32_t>(i)] >= 0 &&
                            static_cast<std::size_t>(t[static_cast<std::uint32_t>(i)]) < src.size()
                        ? src[static_cast<std::size_t>(t[static_cast<std::uint32_t>(i)])]
                        : T{0};
    ASSERT_EQ(pixelsOf<T>(out.Get()), want);
    // Compared with the same want, from the expanded object's table: the compressed object's own
    // may be unbuilt, since a one-colour source needs none.
    if (compressedToo && srcCompressed) {
      auto out2 = lineOf(dst0, false);
      ASSERT_EQ(call(compressed.Get(), b.Get(), out2.Get()), S_OK);
      ASSERT_EQ(pixelsOf<T>(out2.Get()), want);
    }
  }
}

}  // namespace

TEST(LineScaler, CompressedAndExpandedObjectsEqualTheOracle) {
  scalersAgreeWithTheOracle<std::uint8_t>();
  scalersAgreeWithTheOracle<std::uint16_t>();
  scalersAgreeWithTheOracle<std::uint32_t>();
}

TEST(LineScaler, SubPixelWithoutRepeatAndPackageScalingSampleThroughTheirTables) {
  for (const auto& src : lineFamilies<std::uint16_t>(40)) {
    const std::vector<std::uint16_t> dst(97, 0x0777);
    const int S = static_cast<int>(src.size());
    for (double f : {0.5, 1.6, 3.7}) {
      for (double s : {-2.0 * S - 0.5, 2.5, 1e9 + 0.25}) {
        bothObjectsSampleThroughTheTable(src, dst, 5, 80, [&](ILineScaler* sc, ILineData* a, ILineData* b) {
          return sc->DoScaleSubPixels(a, s, 3, b, 5, 80, f, 1, 0);
        });
      }
      // Starts before, inside and past the source, clipped at the destination's end.
      for (const auto& [start, c, N] : {std::tuple{-3, 90, 40u}, std::tuple{-S, 0, 97u}, std::tuple{0, 2, 95u},
                                        std::tuple{S - 2, 0, 97u}, std::tuple{2 * S, 0, 97u}}) {
        // Copies: clang before 16 does not capture structured bindings.
        bothObjectsSampleThroughTheTable(src, dst, c, N,
                                         [&, start = start, c = c, N = N](ILineScaler* sc, ILineData* a, ILineData* b) {
                                           return sc->DoScaleWithoutRepeating(a, start, b, c, N, f, 1, 0);
                                         });
      }
      // On an axis of 100 a source at 90 with more than 10 pixels wraps to the axis's beginning;
      // positions it does not cover get -1 and so 0.
      for (int m : {0, 30, 90}) {
        bothObjectsSampleThroughTheTable(src, dst, 0, 97, [&](ILineScaler* sc, ILineData* a, ILineData* b) {
          return sc->DoScaleForSecPkg(a, m, 100, -7, 2, b, 0, 97, f, 1, 0);
        });
      }
    }
  }
}

TEST(LineScaler, OneToOneCopiesRepeatTheSource) {
  std::vector<std::uint8_t> src(10);
  for (int i = 0; i < 10; ++i) src[i] = static_cast<std::uint8_t>(i);
  auto e = scaler(2);
  auto a = lineOf(src, true);
  auto out = lineOf(std::vector<std::uint8_t>(25, 0), false);
  // Starts at 5 - 2 = 3 and goes in pieces of 7, 10 and 8 pixels, from 3, 0 and 0.
  ASSERT_EQ(e->DoScale(a.Get(), 5, 2, out.Get(), 0, 25, 1.0, 0, 0), S_OK);
  const std::vector<std::uint8_t> want = {3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(pixelsOf<std::uint8_t>(out.Get()), want);
  EXPECT_EQ(tableOf(e.Get()).builds(), 0u);
  // A fractional start: the first piece ends where the source does.
  auto out2 = lineOf(std::vector<std::uint8_t>(12, 0), false);
  // From 2.5 to the end at 10 there are 7.5 pixels, which makes a first piece of 7. It stops at
  // value 8 and the next starts at 0, so 9 does not appear.
  ASSERT_EQ(e->DoScaleSubPixels(a.Get(), 2.5, 0, out2.Get(), 0, 12, 1.0, 0, 0), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(out2.Get()), (std::vector<std::uint8_t>{2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4}));
  // Without repeat, pixels past the copied ones keep their values.
  auto out3 = lineOf(std::vector<std::uint8_t>(6, 0xEE), false);
  // Differs from the table path, where positions past the source are written as 0.
  ASSERT_EQ(e->DoScaleWithoutRepeating(a.Get(), 7, out3.Get(), 0, 6, 1.0, 0, 0), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(out3.Get()), (std::vector<std::uint8_t>{7, 8, 9, 0xEE, 0xEE, 0xEE}));
}

TEST(LineScaler, AOneColourSourceIsOneSetterCallAndLeavesTheTable) {
  auto c = scaler(3);
  // A leading count of 0 means one colour for the whole line, here 50 pixels of 0x0321.
  auto uni = rawLine<std::uint16_t>({0, 0x0321}, 50);
  auto out = lineOf(std::vector<std::uint16_t>(30, 1), false);
  ASSERT_EQ(c->DoScale(uni.Get(), 3, 1, out.Get(), 20, 25, 2.0, 0, 1), S_OK);
  std::vector<std::uint16_t> want(30, 1);
  std::fill(want.begin() + 20, want.end(), 0x0321);
  EXPECT_EQ(pixelsOf<std::uint16_t>(out.Get()), want);
  EXPECT_EQ(tableOf(c.Get()).builds(), 0u);
}

TEST(LineScaler, AnEqualKeyReusesTheTable) {
  for (int type : {1, 2}) {
    auto sc = scaler(type);
    auto src = lineOf(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}, type == 1);
    for (int line = 0; line < 3; ++line) {
      auto out = lineOf(std::vector<std::uint8_t>(10, 0), false);
      // Same length, start, drop, run and factor each time: three calls, one build.
      ASSERT_EQ(sc->DoScale(src.Get(), 1, 0, out.Get(), 0, 10, 1.6, 0, 0), S_OK);
    }
    EXPECT_EQ(tableOf(sc.Get()).builds(), 1u);
    auto out = lineOf(std::vector<std::uint8_t>(10, 0), false);
    sc->DoScale(src.Get(), 1, 1, out.Get(), 0, 10, 1.6, 0, 0);
    EXPECT_EQ(tableOf(sc.Get()).builds(), 2u);
  }
}

TEST(LineScaler, ArgumentsWithoutATableFailBeforeAnythingIsWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (int type : {1, 2}) {
    auto sc = scaler(type);
    auto src = lineOf(std::vector<std::uint8_t>{1, 2, 3, 4}, true);
    const std::vector<std::uint8_t> before = {9, 9, 9};
    for (double f : {0.0, -2.0, nan, inf, -inf, 1e308}) {
      // Given in the other form than the object's, so that a conversion made before the arguments
      // are checked would show.
      auto out = lineOf(before, type == 2);
      EXPECT_EQ(sc->DoScale(src.Get(), 0, 0, out.Get(), 0, 3, f, 0, 0), E_FAIL) << f;
      EXPECT_EQ(lastError(sc.Get()), 3);
      EXPECT_EQ(sc->DoScaleForSecPkg(src.Get(), 0, 10, 0, 0, out.Get(), 0, 3, f, 0, 0), E_FAIL);
      EXPECT_EQ(pixelsOf<std::uint8_t>(out.Get()), before);
      EXPECT_EQ(compressedOf(out.Get()), type == 2);
    }
    auto empty = lineOf(std::vector<std::uint8_t>{}, true);
    auto out = lineOf(before, type == 2);
    // 1.0 takes the copy path and 2.0 the table path; an empty source has no position to wrap to
    // in either.
    for (double f : {1.0, 2.0}) {
      EXPECT_EQ(sc->DoScale(empty.Get(), 0, 0, out.Get(), 0, 3, f, 0, 0), E_FAIL);
      EXPECT_EQ(sc->DoScaleSubPixels(empty.Get(), 0.5, 0, out.Get(), 0, 3, f, 0, 0), E_FAIL);
      EXPECT_EQ(lastError(sc.Get()), 3);
    }
    EXPECT_EQ(sc->DoScaleForSecPkg(src.Get(), 0, 0, 0, 0, out.Get(), 0, 3, 2.0, 0, 0), E_FAIL);
    EXPECT_EQ(sc->DoScaleSubPixels(src.Get(), nan, 0, out.Get(), 0, 3, 2.0, 0, 0), E_FAIL);
    EXPECT_EQ(pixelsOf<std::uint8_t>(out.Get()), before);
    // No pixels to produce: the destination only takes the object's form.
    EXPECT_EQ(sc->DoScale(empty.Get(), 0, 0, out.Get(), 0, 0, nan, 0, 0), S_OK);
    // Until the call with N = 0, out still has the form it was made with, as no failed call
    // touched it. With N = 0 even a NaN factor and an empty source pass.
    EXPECT_EQ(compressedOf(out.Get()), type == 1);
    EXPECT_EQ(sc->DoScale(nullptr, 0, 0, out.Get(), 0, 3, 2.0, 0, 0), E_FAIL);
    EXPECT_EQ(lastError(sc.Get()), 7);
  }
}

TEST(LineScaler, ACompressedObjectRefusesAnExpandedSource) {
  auto c = scaler(1);
  auto src = lineOf(std::vector<std::uint8_t>{1, 2, 3}, false);
  auto out = lineOf(std::vector<std::uint8_t>(6, 0), true);
  EXPECT_EQ(c->DoScale(src.Get(), 0, 0, out.Get(), 0, 6, 2.0, 0, 0), E_FAIL);
  EXPECT_EQ(lastError(c.Get()), 4245);
  // The scaler gave the line back: the next call reads afresh.
  auto good = lineOf(std::vector<std::uint8_t>{1, 2, 3}, true);
  EXPECT_EQ(c->DoScale(good.Get(), 0, 0, out.Get(), 0, 6, 2.0, 0, 0), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(out.Get()), (std::vector<std::uint8_t>{1, 1, 2, 2, 3, 3}));
  // The source is also the destination: built aside, then copied.
  auto self = lineOf(std::vector<std::uint8_t>{1, 2, 3, 4}, true);
  EXPECT_EQ(c->DoScale(self.Get(), 0, 0, self.Get(), 0, 4, 2.0, 0, 0), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(self.Get()), (std::vector<std::uint8_t>{1, 1, 2, 2}));
}

TEST(LineScaler, CreationRecordsAndMethodsByObject) {
  struct Case {
    // Accepted are modes 0 to 2 and types 1 to 6; the cases step just outside both ends of the
    // types and past the last mode.
    std::int32_t mode, type;
    HRESULT hr;
  } cases[] = {{0, 1, S_OK}, {0, 6, S_OK},   {0, 7, E_FAIL}, {0, 0, E_FAIL}, {1, 2, S_OK},
               {2, 5, S_OK}, {1, 7, E_FAIL}, {2, 0, E_FAIL}, {3, 1, E_FAIL}};
  for (const Case& c : cases) {
    HRESULT hr = S_OK;
    // A refused record still leaves an object to ask for the error, but ILineScaler cannot be had
    // from it.
    auto create = created(CLSID_LineScaler, {c.mode, c.type}, &hr);
    EXPECT_EQ(hr, c.hr) << c.mode << " " << c.type;
    EXPECT_EQ(static_cast<bool>(create.As<ILineScaler>()), SUCCEEDED(c.hr));
    if (FAILED(hr)) {
      EXPECT_EQ(lastError(create.Get()), 4330);
    }
  }
  auto c = scaler(5), e = scaler(4);
  // Neither answer, so that both 0 and 1 must have been written.
  char flag = 9;
  c->IsCompressed(&flag);
  EXPECT_EQ(flag, 1);
  e->IsCompressed(&flag);
  EXPECT_EQ(flag, 0);
  // Each object lacks the other's method, and answers E_NOTIMPL in spite of the null pointers.
  EXPECT_EQ(c->DoFrameAndScale(nullptr, 1, 0, 0, 0, 0, nullptr, 0, 1, 2.0, nullptr, 0, 0), E_NOTIMPL);
  EXPECT_EQ(e->DoScaleColor(nullptr, 1, 0, nullptr, 0, nullptr, nullptr, 1, 1, 0, 1, 0), E_NOTIMPL);
  CLSID got{};
  EXPECT_EQ(CLSIDFromProgID(QStringLiteral("Stretchel.LineScaler"), &got), S_OK);
  EXPECT_EQ(got, CLSID_LineScaler);
}

TEST(LineScaler, ASourceDamagedAfterAReadIsCheckedAgain) {
  // Reading a source keeps the line's check of its form; a buffer handed out for writing, or
  // a size set from outside, must make the next read look again.
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    auto sc = scaler(type);
    auto src = lineOf(std::vector<std::uint8_t>{1, 1, 1, 2, 3, 4, 4, 4}, true);
    auto out = lineOf(std::vector<std::uint8_t>(16, 0), type == 2);
    ASSERT_EQ(sc->DoScale(src.Get(), 0, 0, out.Get(), 0, 16, 2.0, 0, 0), S_OK);
    ASSERT_EQ(sc->DoScale(src.Get(), 0, 0, out.Get(), 0, 16, 2.0, 0, 0), S_OK);
    const std::vector<std::uint8_t> scaled = pixelsOf<std::uint8_t>(out.Get());
    EXPECT_EQ(scaled, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4}));

    void* b = nullptr;
    // b is written through after later scaler calls too, so the line must not rely on its kept
    // check while such a pointer is out, and the buffer must stay in place.
    ASSERT_EQ(src->GetLine(&b), S_OK);
    const std::uint8_t first = static_cast<std::uint8_t*>(b)[0];
    // 0x70 is a count of 112 on a line of 8 pixels. The failed call must leave out as the last
    // good one wrote it.
    static_cast<std::uint8_t*>(b)[0] = 0x70;  // the first run now reaches past the line
    EXPECT_EQ(sc->DoScale(src.Get(), 0, 0, out.Get(), 0, 16, 0.5, 0, 0), E_FAIL);
    EXPECT_EQ(lastError(sc.Get()), 3);
    EXPECT_EQ(pixelsOf<std::uint8_t>(out.Get()), scaled);
    // The failure is not kept either: with the byte back, the same line scales again.
    static_cast<std::uint8_t*>(b)[0] = first;
    ASSERT_EQ(sc->DoScale(src.Get(), 0, 0, out.Get(), 0, 16, 2.0, 0, 0), S_OK);

    // The elements still decode to 8 pixels, so a size of 9 disagrees with them and the call fails
    // with 3 until it is set back.
    ASSERT_EQ(src->SetUncompressedSize(9), S_OK);
    EXPECT_EQ(sc->DoScale(src.Get(), 0, 0, out.Get(), 0, 16, 0.5, 0, 0), E_FAIL);
    EXPECT_EQ(lastError(sc.Get()), 3);
    ASSERT_EQ(src->SetUncompressedSize(8), S_OK);
    ASSERT_EQ(sc->DoScale(src.Get(), 0, 0, out.Get(), 0, 16, 2.0, 0, 0), S_OK);
    EXPECT_EQ(pixelsOf<std::uint8_t>(out.Get()), scaled);
  }
}

}  // namespace line_scaler_test
