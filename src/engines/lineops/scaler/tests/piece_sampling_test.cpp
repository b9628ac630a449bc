// Sampling a compressed line a piece at a time against the pixel-at-a-time path it
// replaced (the line builder reading through the scale source's stepper): the same
// elements for random lines of every width, every table kind, zoom, start and width, and
// the scaler's own output equal to that path's when it replaces the destination whole.
#include <gtest/gtest.h>

#include <random>

#include "engines/lineops/frame/line_access.h"
#include "engines/lineops/frame/segment_emitter.h"
#include "engines/lineops/scaler/line_scaler_p.h"
#include "engines/lineops/scaler/piece_sampler_p.h"
#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/line_builder.h"

namespace piece_sampling_test {

using namespace veyra::test::lineops;
using veyra::lineops::scaler::PositionTable;
using veyra::lineops::scaler::ScalerBase;

namespace {

int compressedType(int bytes) { return bytes == 1 ? 1 : bytes == 2 ? 3 : 5; }

// Runs longer than the largest count, single pixels, noisy literals and repeated values.
template <class T>
std::vector<T> randomPixels(std::mt19937& rng, std::uint32_t n) {
  const std::uint32_t longest = veyra::lines::CompressedForm<T>::largestCount + 3;
  std::vector<T> px;
  while (px.size() < n) {
    const std::uint32_t kind = rng() % 5;
    const std::uint32_t len = kind == 0 ? 1 + rng() % longest : kind == 1 ? 1 : 1 + rng() % 9;
    const T v = static_cast<T>(rng() % 3 * 0x01010101u);
    for (std::uint32_t i = 0; i < len && px.size() < n; ++i) px.push_back(kind >= 3 ? static_cast<T>(rng() % 4) : v);
  }
  return px;
}

// Sound lines the codec would not write: equal neighbouring runs, runs of one pixel and a
// literal holding equal neighbours.
template <class T>
ComPtr<ILineData> unusualLine() {
  return rawLine<T>({2, 7, 2, 7, 1, 7, 3 | veyra::lines::CompressedForm<T>::literalFlag, 7, 7, 1, 1, 4}, 9);
}

template <class T>
std::vector<T> pixelAtATime(ILineData* src, std::vector<std::int32_t> table) {
  const int type = compressedType(sizeof(T));
  auto builder = engine<ILineBuilder>(CLSID_LineBuilder, {type, 0});
  auto source = engine<IBuilderCBScale>(CLSID_BuilderCB, {type, 0});
  auto out = emptyCompressed(sizeof(T));
  auto* t = reinterpret_cast<unsigned*>(table.data());
  EXPECT_EQ(source->SetLine(src, t, static_cast<unsigned>(table.size())), S_OK);
  EXPECT_EQ(builder->BuildLine(out.Get(), static_cast<unsigned>(table.size()), source.Get()), S_OK);
  source->ReleaseLine();
  return elementsOf<T>(out.Get());
}

template <class T>
std::vector<T> pieceAtATime(ILineData* src, const std::vector<std::int32_t>& table) {
  const veyra::lineops::LineState s = veyra::lineops::stateOf(src);
  auto out = emptyCompressed(sizeof(T));
  std::vector<T> literals(table.size());
  auto append = [&](const T* px, unsigned count, bool runs) {
    EXPECT_EQ(out->AppendPixels(const_cast<T*>(px), count, runs), S_OK);
  };
  veyra::lineops::SegmentEmitter<T, decltype(append)> segments(literals.data(), append);
  veyra::lineops::scaler::samplePieces(static_cast<const T*>(s.buffer), s.used, s.length, table.data(),
                                       static_cast<std::uint32_t>(table.size()), segments);
  segments.finish();
  return elementsOf<T>(out.Get());
}

// Tables of every kind over a source of S pixels.
std::vector<std::vector<std::int32_t>> tablesFor(std::mt19937& rng, std::uint32_t S) {
  std::vector<std::vector<std::int32_t>> out;
  auto take = [&](const PositionTable& t) { out.emplace_back(t.data(), t.data() + t.size()); };
  for (double f : {0.25, 0.3, 0.5, 1.6, 2.0, 3.7}) {
    const auto s = static_cast<std::int32_t>(rng() % (2 * S + 1)) - static_cast<std::int32_t>(S);
    const auto d = static_cast<std::int32_t>(rng() % (S + 1));
    const std::uint32_t N = 1 + rng() % (3 * S + 40);
    PositionTable t;
    t.repeating(S, s, d, N, f, rng() % 2);
    take(t);
    t.subPixel(S, s + 0.5, d, N, f, rng() % 2);
    take(t);
    // The package leaves positions it does not cover at -1.
    t.package(S, s, S + 1 + rng() % 40, s, d, N, f, rng() % 2);
    take(t);
  }
  // Positions going back and forth, and positions of no source among them.
  std::vector<std::int32_t> shuffled(60);
  for (std::int32_t& e : shuffled) e = rng() % 7 == 0 ? -1 : static_cast<std::int32_t>(rng() % S);
  out.push_back(shuffled);
  return out;
}

template <class T>
void bothPathsGiveTheSameElements() {
  std::mt19937 rng(11);
  std::vector<ComPtr<ILineData>> sources = {unusualLine<T>()};
  for (const auto& px : lineFamilies<T>(127)) sources.push_back(lineOf(px, true));
  for (std::uint32_t n : {1u, 5u, 200u, 700u}) sources.push_back(lineOf(randomPixels<T>(rng, n), true));
  for (const auto& src : sources) {
    const std::uint32_t S = veyra::lineops::lengthOf(src.Get());
    for (const auto& table : tablesFor(rng, S)) {
      SCOPED_TRACE(testing::Message() << "bytes " << sizeof(T) << " S " << S << " N " << table.size());
      ASSERT_EQ(pieceAtATime<T>(src.Get(), table), pixelAtATime<T>(src.Get(), table));
    }
  }
}

TEST(PieceSampling, GivesTheElementsOfThePixelAtATimePath) {
  bothPathsGiveTheSameElements<std::uint8_t>();
  bothPathsGiveTheSameElements<std::uint16_t>();
  bothPathsGiveTheSameElements<std::uint32_t>();
}

template <class T>
void scalerReplacesTheDestinationWithThoseElements() {
  std::mt19937 rng(5);
  auto scaler = engine<ILineScaler>(CLSID_LineScaler, {0, compressedType(sizeof(T))});
  for (int k = 0; k < 40; ++k) {
    auto src = lineOf(randomPixels<T>(rng, 1 + rng() % 900), true);
    if (elementsOf<T>(src.Get())[0] == 0) continue;  // one colour: one setter call, no table
    const std::uint32_t S = veyra::lineops::lengthOf(src.Get()), N = 1 + rng() % 2000;
    const double f = std::vector<double>{0.25, 0.5, 0.7, 2.0, 3.3}[rng() % 5];
    const int s = static_cast<int>(rng() % (3 * S)) - static_cast<int>(S), d = static_cast<int>(rng() % 9);
    auto out = lineOf(std::vector<T>(N, 1), false);
    ASSERT_EQ(scaler->DoScale(src.Get(), s, d, out.Get(), 0, N, f, k % 2, 1), S_OK);
    const PositionTable& t = static_cast<ScalerBase*>(scaler.Get())->table();
    ASSERT_EQ(elementsOf<T>(out.Get()), pixelAtATime<T>(src.Get(), {t.data(), t.data() + t.size()}))
        << "S " << S << " N " << N << " f " << f;
  }
}

TEST(PieceSampling, TheScalerWritesThoseElementsWhenItReplacesTheDestination) {
  scalerReplacesTheDestinationWithThoseElements<std::uint8_t>();
  scalerReplacesTheDestinationWithThoseElements<std::uint16_t>();
  scalerReplacesTheDestinationWithThoseElements<std::uint32_t>();
}

TEST(PieceSampling, AnEntryPastTheLineFails) {
  auto src = lineOf(std::vector<std::uint8_t>{1, 2, 3}, true);
  EXPECT_THROW(pieceAtATime<std::uint8_t>(src.Get(), {0, 1, 3}), CVeyraException);
}

}  // namespace

}  // namespace piece_sampling_test
