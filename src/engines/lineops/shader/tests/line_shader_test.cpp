// The line shader: Do against a numpy oracle of the first-touch rule and the table on
// random sources of every width and form; Max, Min, Add and Mult of two rows against
// netpbm's pamarith; DoSingle; and the calls refused before the destination is touched.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <random>

#include "engines/lineops/testing/line_fixture.h"
#include "engines/lineops/testing/netpbm_files.h"
#include "framework/interfaces/line_shader.h"
#include "testsupport/error_record.h"
#include "testsupport/numpy_python.h"
#include "testsupport/shell_pipeline.h"

namespace line_shader_test {

using namespace veyra::test::lineops;

namespace {

// One source line as a test states it. Pixels are held at 32 bits whatever the instance's width,
// so one list of sources can drive all three widths; shade narrows them when it builds the line.
struct Source {
  std::vector<std::uint32_t> pixels;
  int offset;
  _EOperation op;
};

// Gives the creation record's type: the odd number of each pair is the compressed form, the even
// one the expanded form. Two bytes expanded is 3 + 1 = 4, four bytes compressed is 5. Every width
// other than 1 and 2 counts as 4.
constexpr int typeOf(int bytes, bool compressed) {
  return (bytes == 1 ? 1 : bytes == 2 ? 3 : 5) + (compressed ? 0 : 1);
}

// Each value keeps only its low bits, so callers pass values that already fit the width if they
// expect them back unchanged.
template <class T>
std::vector<T> narrowed(const std::vector<std::uint32_t>& v) {
  return std::vector<T>(v.begin(), v.end());
}

// Do of the sources into a destination of `length`; the destination's pixels, or the result.
template <class T>
std::vector<std::uint32_t> shade(bool compressed, const std::vector<Source>& sources, unsigned length,
                                 unsigned maxColour, HRESULT* hr = nullptr, ILineData* into = nullptr) {
  // A new shader for every call, so no work line or target pointer carries over from one case to
  // the next.
  auto shader = engine<ILineShader>(CLSID_LineShader, {typeOf(sizeof(T), compressed)});
  // This vector keeps the references while raw holds bare pointers into it, so it has to outlive
  // the call to Do.
  std::vector<ComPtr<ILineData>> lines;
  std::vector<ILineData*> raw;
  std::vector<int> offsets;
  std::vector<_EOperation> ops;
  for (const Source& s : sources) {
    // Sources are built in the instance's own form, because Do refuses the other form with 4245.
    lines.push_back(lineOf(narrowed<T>(s.pixels), compressed));
    raw.push_back(lines.back().Get());
    offsets.push_back(s.offset);
    ops.push_back(s.op);
  }
  // With no line passed in, the slot starts null and Do creates the destination itself.
  ILineData* dst = into;
  const HRESULT r =
      shader->Do(raw.data(), static_cast<unsigned>(raw.size()), offsets.data(), length, &dst, ops.data(), maxColour, 1);
  if (hr) *hr = r;
  // A failure gives an empty vector. Callers that pass no hr compare with a non-empty result, so a
  // refused call still fails their test.
  if (FAILED(r)) return {};
  EXPECT_EQ(compressedOf(dst), compressed);
  const std::vector<T> px = pixelsOf<T>(dst);
  // Only a line made by Do is released here, since its one reference came to this function. A line
  // passed as into still belongs to the caller.
  if (!into) dst->Release();
  return std::vector<std::uint32_t>(px.begin(), px.end());
}

// Turns a width known at run time into the template's pixel type; widths other than 1 and 2 run as
// 32-bit.
std::vector<std::uint32_t> shadeAny(int bytes, bool compressed, const std::vector<Source>& sources, unsigned length,
                                    unsigned maxColour) {
  if (bytes == 1) return shade<std::uint8_t>(compressed, sources, length, maxColour);
  if (bytes == 2) return shade<std::uint16_t>(compressed, sources, length, maxColour);
  return shade<std::uint32_t>(compressed, sources, length, maxColour);
}

// Values go through double because it holds every 32-bit value exactly, while an int would turn
// 0xFFFFFFFF negative.
QJsonArray jsonOf(const std::vector<std::uint32_t>& v) {
  QJsonArray a;
  for (std::uint32_t x : v) a.append(static_cast<double>(x));
  return a;
}

}  // namespace

TEST(LineShader, DoEqualsANumpyOracleOfEveryWidthFormAndOperation) {
  const QString python = veyra::test::pythonWithNumpy();
  if (python.isEmpty()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  // The fixed seed makes every run draw the same cases, so a case number in a failure message can
  // be found again.
  std::mt19937 rng(124);
  struct Case {
    int bytes;
    bool compressed;
    unsigned length, maxColour;
    std::vector<Source> sources;
  };
  std::vector<Case> cases;
  QByteArray input;
  for (int bytes : {1, 2, 4})
    for (bool compressed : {true, false})
      for (int round = 0; round < 30; ++round) {
        Case c{bytes, compressed, 1 + static_cast<unsigned>(rng() % 90), 0, {}};
        // The divisor is never 0, since any operation may be drawn and a Mult with a divisor of 0
        // is refused before anything is laid.
        c.maxColour = bytes == 1 ? 255 : bytes == 2 ? 4095 : 1 + rng() % 0xFFFFFF;
        // One to five sources. Over 30 rounds the count repeats every 5 and the first operation
        // every 6, so each count meets each first operation exactly once.
        const int count = 1 + round % 5;
        for (int i = 0; i < count; ++i) {
          Source s;
          const unsigned size = 1 + rng() % 80;
          // Runs of a few values, so compressed sources hold runs and literals.
          while (s.pixels.size() < size) {
            std::uint32_t v = bytes == 1 ? rng() % 256 : bytes == 2 ? rng() % 4096 : rng();
            // About a third of the runs are forced to 0 or the highest value. Zeros reach the rule
            // that Sub leaves the pixel alone, and the highest 32-bit values make sums and
            // products wrap.
            if (rng() % 3 == 0) v = rng() % 2 ? 0 : (bytes == 4 ? 0xFFFFFFFFu : bytes == 2 ? 4095 : 255);
            for (unsigned k = 1 + rng() % 6; k > 0 && s.pixels.size() < size; --k) s.pixels.push_back(v);
          }
          // Offsets run from -size to length, both included. With 5 pixels and a length of 8 that
          // is -5 to 8, and the two end values are exactly those where nothing overlaps.
          s.offset = static_cast<int>(rng() % (size + c.length + 1)) - static_cast<int>(size);
          s.op = static_cast<_EOperation>((round + i) % 6);
          c.sources.push_back(s);
        }
        QJsonArray srcs;
        for (const Source& s : c.sources)
          srcs.append(QJsonObject{{"pixels", jsonOf(s.pixels)}, {"offset", s.offset}, {"op", int(s.op)}});
        const QJsonObject o{{"bits", bytes * 8},
                            {"compressed", compressed},
                            {"length", int(c.length)},
                            {"max", double(c.maxColour)},
                            {"sources", srcs}};
        // One case per line of input; the oracle's answers are matched to the cases by row number,
        // so the order must stay the same on both sides.
        input += QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n";
        cases.push_back(c);
      }
  bool ok = false;
  const QByteArray out =
      veyra::test::runPython(python, QStringLiteral(SHADER_TEST_DIR "/shade_oracle.py"), {}, input, &ok);
  ASSERT_TRUE(ok) << out.toStdString();
  const QList<QByteArray> rows = out.split('\n');
  // At least, not equal: splitting at newlines leaves an empty last piece when the output ends
  // with one.
  ASSERT_GE(rows.size(), static_cast<qsizetype>(cases.size()));
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(testing::Message() << "case " << k << ": bytes " << c.bytes << " compressed " << c.compressed
                                    << " sources " << c.sources.size());
    std::vector<std::uint32_t> want;
    // Parsed as 64-bit unsigned, as pixels go up to 0xFFFFFFFF.
    for (const QByteArray& v : rows[k].split(' ')) want.push_back(static_cast<std::uint32_t>(v.toULongLong()));
    EXPECT_EQ(shadeAny(c.bytes, c.compressed, c.sources, c.length, c.maxColour), want);
  }
}

// Row a is laid first with Overwrite, then row b with the operation under test. A compressed
// instance marks a's pixels, so b combines with them and can be compared with pamarith; an
// expanded one leaves them unmarked and ends up holding b.
TEST(LineShader, TwoRowsCombineAsPamarithDoes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::mt19937 rng(8);
  for (int bytes : {1, 2}) {
    const unsigned maxval = bytes == 1 ? 255 : 4095;
    std::vector<std::uint32_t> a(300), b(300);
    for (auto* v : {&a, &b})
      for (auto& x : *v) x = rng() % (maxval + 1);
    const auto pgm = [&](const std::vector<std::uint32_t>& v) {
      QByteArray f = "P5\n300 1\n" + QByteArray::number(maxval) + "\n";
      for (std::uint32_t x : v) {
        // PGM samples take two bytes, high byte first, once the maximum value exceeds 255.
        if (bytes == 2) f.append(static_cast<char>(x >> 8));
        f.append(static_cast<char>(x & 0xFF));
      }
      return f;
    };
    ASSERT_TRUE(writeFile(dir.filePath("a.pgm"), pgm(a)));
    ASSERT_TRUE(writeFile(dir.filePath("b.pgm"), pgm(b)));
    struct Peer {
      const char* option;
      _EOperation op;
      unsigned slack;
    };
    // Max and Min must match exactly. Add and Mult drop the fraction, so a peer that rounds may be
    // one higher: the mean of 3 and 4 is 3 here and 4 when rounded up.
    for (const Peer p : {Peer{"-maximum", Operation_Max, 0}, Peer{"-minimum", Operation_Min, 0},
                         Peer{"-mean", Operation_Add, 1}, Peer{"-multiply", Operation_Mult, 1}}) {
      SCOPED_TRACE(testing::Message() << p.option << " bytes " << bytes);
      const QByteArray file = veyra::test::runPipeline(
          QString("pamarith %1 %2 %3").arg(p.option, dir.filePath("a.pgm"), dir.filePath("b.pgm")));
      int at = 0;
      // The four header fields are the magic number, width, height and maximum; at then points to
      // the first sample.
      ASSERT_EQ(netpbmHeader(file, 4, &at).size(), 4u);
      for (bool compressed : {true, false}) {
        const auto got = shadeAny(bytes, compressed, {{a, 0, Operation_Overwrite}, {b, 0, p.op}}, 300, maxval);
        ASSERT_EQ(got.size(), 300u);
        const auto* q = reinterpret_cast<const unsigned char*>(file.constData() + at);
        for (int i = 0; i < 300; ++i) {
          const unsigned peer = bytes == 1 ? q[i] : (unsigned{q[2 * i]} << 8 | q[2 * i + 1]);
          // An expanded Overwrite leaves its pixels unmarked: b then writes its own values.
          const unsigned want = !compressed ? b[i] : peer;
          // The expanded result is a plain copy of b, so no rounding is allowed for.
          const unsigned slack = compressed ? p.slack : 0;
          // Larger minus smaller, because a plain unsigned difference would wrap below zero.
          ASSERT_LE(std::max(got[i], want) - std::min(got[i], want), slack) << "pixel " << i;
        }
      }
    }
  }
}

// The three Adds on one pixel go 100, then (100 + 50) >> 1 = 75, then (75 + 10) >> 1 = 42. In the
// offset case, -2 drops 1 and 2 so that 3 and 4 land on pixels 0 and 1, and offset 3 has room for
// the 5 alone; pixel 2 is reached by no source and stays 0.
TEST(LineShader, FirstTouchOffsetsAndResizedDestinations) {
  // Two Adds average, a third averages again; a lone source of any operation reproduces itself.
  EXPECT_EQ(shade<std::uint8_t>(false, {{{100}, 1, Operation_Add}, {{50}, 1, Operation_Add}, {{10}, 1, Operation_Add}},
                                3, 255),
            (std::vector<std::uint32_t>{0, 42, 0}));
  // Pixels 2 and 3 lie past the two-pixel source and keep the cleared value.
  for (int op = 0; op < 6; ++op)
    EXPECT_EQ(shade<std::uint16_t>(true, {{{7, 9}, 0, static_cast<_EOperation>(op)}}, 4, 4095),
              (std::vector<std::uint32_t>{7, 9, 0, 0}));
  // Sub of a touched pixel halves the difference; a source pixel of 0 leaves it (both forms).
  for (bool compressed : {true, false})
    EXPECT_EQ(
        shade<std::uint8_t>(compressed, {{{9, 9, 3, 9}, 0, Operation_Max}, {{3, 0, 9, 8}, 0, Operation_Sub}}, 4, 255),
        (std::vector<std::uint32_t>{3, 9, 0, 0}));
  // A negative offset drops the first pixels, the end cuts the rest, offsets far outside
  // take no part (no 32-bit overflow of offset + j).
  EXPECT_EQ(shade<std::uint32_t>(false,
                                 {{{1, 2, 3, 4}, -2, Operation_Max},
                                  {{5, 6, 7}, 3, Operation_Max},
                                  {{8, 8}, INT32_MAX, Operation_Max},
                                  {{9, 9}, INT32_MIN, Operation_Max}},
                                 4, 1),
            (std::vector<std::uint32_t>{3, 4, 0, 5}));
  // An existing destination of another length and form is resized and cleared.
  for (bool compressed : {true, false}) {
    // It starts with 50 pixels of 77 in the opposite form, so a missed resize, clear or change of
    // form would show in the result.
    auto dst = lineOf(std::vector<std::uint8_t>(50, 77), !compressed);
    EXPECT_EQ(shade<std::uint8_t>(compressed, {{{1}, 2, Operation_Min}}, 5, 255, nullptr, dst.Get()),
              (std::vector<std::uint32_t>{0, 0, 1, 0, 0}));
  }
}

// DoSingle keeps no marks: every overlapping pixel is combined with what the destination already
// holds, even by the first source.
TEST(LineShader, DoSingleCombinesEveryOverlappingPixel) {
  auto shader = engine<ILineShader>(CLSID_LineShader, {PixmapType_L08Expanded});
  struct Case {
    int offset;
    _EOperation op;
    std::vector<std::uint8_t> want;
  };
  const std::vector<std::uint8_t> before{10, 20, 30, 40};
  // Add at offset 1 leaves pixel 0 and gives (20 + 1) >> 1 = 10, then 16 and 21. Mult at -1 skips
  // the source's 9 and gives 220 * 10 / 255 = 8, and at the end 33 * 40 / 255 = 5. At offset 6 the
  // source starts past the four pixels, so nothing changes.
  for (const Case& c : {Case{-3, Operation_Overwrite, {4, 5, 30, 40}}, Case{1, Operation_Add, {10, 10, 16, 21}},
                        Case{0, Operation_Sub, {4, 9, 13, 18}}, Case{-1, Operation_Mult, {8, 20, 30, 5}},
                        Case{6, Operation_Max, before}}) {
    SCOPED_TRACE(c.offset);
    // Source and destination are both built compressed, which makes DoSingle expand them before it
    // can use their buffers.
    auto src = lineOf(c.op == Operation_Mult ? std::vector<std::uint8_t>{9, 220, 255, 255, 33}
                                             : std::vector<std::uint8_t>{1, 2, 3, 4, 5},
                      true);
    auto dst = lineOf(before, true);
    ASSERT_EQ(shader->DoSingle(src.Get(), dst.Get(), c.offset, c.op, 255, 0), S_OK);
    EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), c.want);
  }
  auto compressed = engine<ILineShader>(CLSID_LineShader, {PixmapType_L08Compressed});
  auto a = lineOf(std::vector<std::uint8_t>{1}, true);
  // A compressed instance returns before it looks at its arguments and outside the error handling,
  // so no error number is recorded.
  EXPECT_EQ(compressed->DoSingle(a.Get(), a.Get(), 0, Operation_Add, 255, 0), E_NOTIMPL);
  EXPECT_EQ(veyra::test::errorNumber(compressed.Get()), 0) << "recorded";
}

TEST(LineShader, RefusedCallsLeaveTheDestinationAlone) {
  auto expanded = engine<ILineShader>(CLSID_LineShader, {PixmapType_L08Expanded});
  auto compressedShader = engine<ILineShader>(CLSID_LineShader, {PixmapType_L08Compressed});
  auto good = lineOf(std::vector<std::uint8_t>{1, 2, 3}, false);
  auto packed = lineOf(std::vector<std::uint8_t>{1, 2, 3}, true);
  auto wide = lineOf(std::vector<std::uint16_t>{1, 2, 3}, false);
  auto dst = lineOf(std::vector<std::uint8_t>{7, 7}, false);
  ILineData* none = nullptr;
  // A flag of false passes null in place of that array or slot.
  struct Case {
    const char* what;
    ILineShader* shader;
    ILineData* source;
    bool sourceArray, offsets, operations, slot;
    _EOperation op;
    unsigned maxColour;
    int error;
  };
  const Case cases[] = {
      {"a null source array", expanded.Get(), good.Get(), false, true, true, true, Operation_Add, 255, 3},
      {"a null source", expanded.Get(), nullptr, true, true, true, true, Operation_Add, 255, 4244},
      {"null offsets", expanded.Get(), good.Get(), true, false, true, true, Operation_Add, 255, 3},
      {"null operations", expanded.Get(), good.Get(), true, true, false, true, Operation_Add, 255, 3},
      {"a null destination slot", expanded.Get(), good.Get(), true, true, true, false, Operation_Add, 255, 3},
      {"a compressed source of an expanded instance", expanded.Get(), packed.Get(), true, true, true, true,
       Operation_Add, 255, 4245},
      {"an expanded source of a compressed instance", compressedShader.Get(), good.Get(), true, true, true, true,
       Operation_Add, 255, 4245},
      {"a source of another width", expanded.Get(), wide.Get(), true, true, true, true, Operation_Add, 255, 4245},
      {"an operation of 6", expanded.Get(), good.Get(), true, true, true, true, static_cast<_EOperation>(6), 255, 8},
      {"an operation of -1", compressedShader.Get(), packed.Get(), true, true, true, true, static_cast<_EOperation>(-1),
       255, 8},
      {"Mult without a divisor", expanded.Get(), good.Get(), true, true, true, true, Operation_Mult, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The faulty source comes second, behind a good one. If Do checked each source only as it laid
    // it, the first would already have changed the destination.
    ILineData* srcs[] = {good.Get(), c.source};
    int offsets[] = {0, 0};
    _EOperation ops[] = {Operation_Add, c.op};
    // The first source has to suit the instance; otherwise it would raise 4245 itself and hide the
    // error the case is about.
    if (c.shader == compressedShader.Get()) srcs[0] = packed.Get();
    ILineData* slot = dst.Get();
    EXPECT_EQ(c.shader->Do(c.sourceArray ? srcs : nullptr, 2, c.offsets ? offsets : nullptr, 2,
                           c.slot ? &slot : nullptr, c.operations ? ops : nullptr, c.maxColour, 0),
              E_FAIL);
    EXPECT_EQ(lastError(c.shader), c.error);
    EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{7, 7}));
  }
  // DoSingle makes its checks before it expands or writes either line, so the same destination can
  // serve all three refusals and still hold 7, 7 at the end.
  EXPECT_EQ(expanded->DoSingle(wide.Get(), dst.Get(), 0, Operation_Add, 255, 0), E_FAIL);
  EXPECT_EQ(lastError(expanded.Get()), 4245);
  EXPECT_EQ(expanded->DoSingle(good.Get(), none, 0, Operation_Add, 255, 0), E_FAIL);
  EXPECT_EQ(lastError(expanded.Get()), 4244);
  EXPECT_EQ(expanded->DoSingle(good.Get(), dst.Get(), 0, Operation_Mult, 0, 0), E_FAIL);
  EXPECT_EQ(lastError(expanded.Get()), 3);
  EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{7, 7}));
}

TEST(LineShader, IsCreatedByClassIdAndProgIdForTypesOneToSix) {
  for (const char* progId : {"Shadeweft.LineShader", "Shadeweft.LineShader.1"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(QString::fromLatin1(progId), &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_LineShader);
  }
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_LineShader);
  ASSERT_TRUE(c);
  // Until a creation record has chosen the pixel type, the object does not offer the shader
  // interface.
  EXPECT_FALSE(c.As<ILineShader>());
  // The nearest values outside the six types, one on each side.
  for (int type : {0, 7}) {
    HRESULT hr = S_OK;
    auto refused = created(CLSID_LineShader, {type}, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_FALSE(refused.As<ILineShader>());
  }
  // A new destination is one line of the instance's width, handed back with its reference.
  auto shader = engine<ILineShader>(CLSID_LineShader, {PixmapType_TrCCompressed});
  // A value with its top bits set shows that all 32 bits survive the compressed path.
  auto src = lineOf(std::vector<std::uint32_t>{0xFF000000u, 5}, true);
  ILineData* srcs[] = {src.Get()};
  int offsets[] = {1};
  _EOperation ops[] = {Operation_Overwrite};
  ILineData* dst = nullptr;
  ASSERT_EQ(shader->Do(srcs, 1, offsets, 3, &dst, ops, 1, 0), S_OK);
  ASSERT_TRUE(dst);
  EXPECT_EQ(pixelsOf<std::uint32_t>(dst), (std::vector<std::uint32_t>{0, 0xFF000000u, 5}));
  // A count of 0 proves that the caller held the only reference and the shader kept none.
  EXPECT_EQ(dst->Release(), 0u);
}

}  // namespace line_shader_test
