// The Ravelin document reader on documents built from the record tables, with pixels from
// netpbm: each kind's lines, geometry, overview and remarks, the screening and device data of
// the separations, and damaged documents refused before anything is trusted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/interfaces/base_color.h"
#include "funclib/colour_conversion/colour_space.h"
#include "picture_fixtures.h"
#include "platform/memory.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "plugins/import/readers/ravelin_reader.h"
#include "reader_harness.h"
#include "testsupport/error_record.h"
#include "testsupport/ravelin_bytes.h"
#include "testsupport/temp_env.h"

namespace {

using namespace veyra::import;
using namespace veyra::import::test;

// Writes small documents and separations with known contents, runs the reader on them and compares
// what comes back with values worked out from the same source. A test fills a DocSpec or SepSpec,
// turns it into bytes, and runReader stores status, geometry, filter and design in a ReaderRun;
// lines are then fetched through that run, and screening and device data through a proxy on its
// design. The run's status has to be checked first, since the later calls rely on a prepared
// reader. A line of the design is a column of the picture, which is why pixelsOf and the other
// fillers go through x outside and y inside.
QByteArray pixelsOf(const Pnm& p, int channel = 0) {
  QByteArray b;
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < p.height; ++y) b.append(char(p.at(x, y, channel)));
  return b;
}

// Ties the shared reader fixture to a directory name and shortens access to a run's proxy and to
// the error its filter recorded.
class RavelinReader : public ReaderTest {
 protected:
  RavelinReader() : ReaderTest("ravelin") {}
  // This overload hides the base class's function of the same name, so the call has to be
  // qualified to reach it.
  static ComPtr<IPatternProxy> proxyOf(ReaderRun& run) { return ReaderTest::proxyOf(run.design.Get()); }
  QString error(ReaderRun& run) { return veyra::test::errorText(run.filter.Get()); }
  int errorNumber(ReaderRun& run) { return veyra::test::errorNumber(run.filter.Get()); }
};

TEST_F(RavelinReader, GreyDocumentImportsEveryValueAsItsInk) {
  const Pnm ramp = tool(QStringLiteral("pgmramp -diag 12 9"), QStringLiteral("ramp.pgm"));
  // The order of the tools matters, as this one reads the file the previous call wrote. The
  // document stores the ramp itself while the lines must give its inverse, so a stored 255 has to
  // come back as 0.
  const Pnm ink = tool(QStringLiteral("pnminvert ramp.pgm"), QStringLiteral("ink.pgm"));
  if (!ramp.valid()) GTEST_SKIP() << "netpbm is missing";
  // Resolutions are stored in thousandths here: 20000 reads as 20.0, and the drop of 30 over 15000
  // becomes 30 / 15 = 2.0.
  DocSpec d{.width = 12, .height = 9, .drop = 30, .resX = 20000, .resY = 15000};
  d.overview = QByteArray(22500, '\0');
  for (int c = 0; c < 150; ++c) d.overview[c] = char(200);  // file row 0 is overview row 149
  // The # becomes a line break and the $ ends the text, so "de" must not appear in the result.
  d.remarks = QByteArray("ab#c$de");
  d.lines = pixelsOf(ramp);
  ReaderRun run;
  runReader(run, write(QStringLiteral("r.grt"), ravelinDocument(d)), dir);
  ASSERT_EQ(run.header, S_OK) << error(run).toStdString();
  ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
  EXPECT_EQ(run.width, 12u);
  EXPECT_EQ(run.height, 9u);
  EXPECT_DOUBLE_EQ(run.resX, 20.0);
  EXPECT_DOUBLE_EQ(run.drop, 2.0);
  EXPECT_EQ(run.mode, ColorMode_GreyShade);
  for (unsigned x : {11u, 0u, 5u})  // in any order
    for (unsigned y = 0; y < 9; ++y) EXPECT_EQ(run.line(x, 1, 1)[y], ink.at(int(x), int(y))) << x << "," << y;
  unsigned int w = 0, h = 0, *overview = nullptr;
  ASSERT_EQ(run.reader->GetTrcOverview(&w, &h, &overview), S_OK);
  // The overview is 150 x 150 and turned upside down on reading. The grey 200 is 0xC8, repeated in
  // the three colour bytes, and entry 0 is black because it comes from the last file row.
  EXPECT_EQ(overview[149 * 150], 0xC8C8C8u);
  EXPECT_EQ(overview[0], 0u);
  // The reader allocates the overview and the caller has to free it.
  CoTaskMemFree(overview);
  QString remarks;
  proxyOf(run)->GetRemarks(&remarks);
  EXPECT_EQ(remarks, QStringLiteral("ab\nc"));
  char needs = 0;
  EXPECT_EQ(run.reader->NeedsProductionCalibration(&needs), S_OK);
  EXPECT_EQ(needs, 1);
}

TEST_F(RavelinReader, SeparationLinesArePackedPbmRowsOrRuns) {
  const Pnm text = tool(QStringLiteral("pbmtext -builtin fixed Veyra"), QStringLiteral("t.pbm"));
  if (!text.valid()) GTEST_SKIP() << "netpbm is missing";
  QFile f(dir + QStringLiteral("/t.pbm"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pbm = f.readAll();
  // Rows of a raw PBM are padded to whole bytes, so a width of 13 takes 2 bytes.
  const int rowBytes = (text.width + 7) / 8;
  std::vector<QByteArray> lines;
  // Rows are counted back from the end of the file, which spares parsing the PBM header in front
  // of them. Each picture row becomes one line of the separation.
  for (int y = 0; y < text.height; ++y)
    lines.push_back(pbm.mid(pbm.size() - qsizetype(rowBytes) * (text.height - y), rowBytes));
  lines.push_back(QByteArray());  // a line of length 0
  // The extra line of width is for the empty one added above, and the height is the picture's
  // width because rows serve as lines. Unlike in the grey document, the resolution is not in
  // thousandths: 20 / 4 gives the drop of 5.
  SepSpec s{.width = std::uint32_t(text.height) + 1, .height = std::uint32_t(text.width), .drop = 20, .resY = 4};
  s.customer = "Weaver";
  ReaderRun run;
  runReader(run, write(QStringLiteral("t.sep"), ravelinSeparation(s, lines)), dir);
  ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
  EXPECT_DOUBLE_EQ(run.drop, 5.0);
  for (int y = text.height - 1; y >= 0; --y) {
    const std::vector<std::uint32_t> l = run.line(unsigned(y), 1, 1);
    for (int x = 0; x < text.width; ++x) ASSERT_EQ(l[std::size_t(x)], text.at(x, y) ? 255u : 0u) << x << "," << y;
  }
  // A line without data is valid and reads as no ink over the full height.
  EXPECT_EQ(run.line(unsigned(text.height), 1, 1), std::vector<std::uint32_t>(std::size_t(text.width), 0));
  HRESULT hr = S_OK;
  // The last valid index is text.height, so this is the first one past the end; it has to fail
  // with an error instead of giving an empty line.
  run.line(unsigned(text.height) + 1, 1, 1, &hr);
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(errorNumber(run), 3);
  unsigned int w = 0, h = 0, *overview = nullptr;
  ASSERT_EQ(run.reader->GetTrcOverview(&w, &h, &overview), S_OK);
  EXPECT_EQ(std::count(overview, overview + 22500, 0u), 22500) << "no overview is all black";
  CoTaskMemFree(overview);
  QString customer;
  proxyOf(run)->GetCustomer(&customer);
  EXPECT_EQ(customer, QStringLiteral("Weaver"));

  s = SepSpec{.width = 1, .height = 8, .flags = CRavelinSepHeader::RunLength};
  ReaderRun runs;
  runReader(runs, write(QStringLiteral("runs.sep"), ravelinSeparation(s, {QByteArray("\x02\x85\x85", 3)})), dir);
  ASSERT_EQ(runs.prepare, S_OK) << error(runs).toStdString();
  // 02 gives two pixels without ink and 85 five with ink. That makes 7 of 8, so the second 85 is
  // cut after one pixel and must not write past the line.
  EXPECT_EQ(runs.line(0, 1, 1), (std::vector<std::uint32_t>{0, 0, 255, 255, 255, 255, 255, 255}));
}

TEST_F(RavelinReader, ColourDocumentsGiveTheirPictures) {
  const Pnm pattern = tool(QStringLiteral("ppmpat -g2 10 7"), QStringLiteral("p.ppm"));
  const Pnm map = tool(QStringLiteral("pnmcolormap 256 p.ppm"), QStringLiteral("map.ppm"));
  // Each tool reads the file of the one before. The remapped picture holds only colours of the
  // map, which lets the search below find an index for every pixel.
  const Pnm mapped = tool(QStringLiteral("pnmremap -map map.ppm p.ppm"), QStringLiteral("m.ppm"));
  if (!mapped.valid() || !map.valid()) GTEST_SKIP() << "netpbm is missing";
  const auto rgbAt = [](const Pnm& p, int x, int y) {
    return std::uint32_t(p.at(x, y, 0)) << 16 | std::uint32_t(p.at(x, y, 1)) << 8 | p.at(x, y, 2);
  };
  // One format: fill writes the picture into the spec as that format stores it, and expected gives
  // the colour the reader should return for a pixel.
  struct Kind {
    const char* name;
    std::function<void(DocSpec&)> fill;
    std::function<std::uint32_t(int, int)> expected;
  };
  const int colours = map.width * map.height;
  const Kind kinds[] = {
      {"c.c08",
       [&](DocSpec& d) {
         d.paletteColours = std::uint16_t(colours);
         for (int i = 0; i < colours; ++i)
           for (int c = 0; c < 3; ++c) d.palette[3 * i + c] = char(map.at(i % map.width, i / map.width, c));
         for (int x = 0; x < pattern.width; ++x)
           for (int y = 0; y < pattern.height; ++y) {
             // Looks up the palette index by colour, taking the first match if the map holds a
             // colour twice. The bound on k is tested first, so the map is never read past its
             // end.
             int k = 0;
             while (k < colours && rgbAt(map, k % map.width, k / map.width) != rgbAt(mapped, x, y)) ++k;
             d.lines.append(char(k));
           }
       },
       [&](int x, int y) { return rgbAt(mapped, x, y); }},
      {"c.c24",
       [&](DocSpec& d) {
         d.wideOverview = true;
         for (int x = 0; x < pattern.width; ++x)
           for (int y = 0; y < pattern.height; ++y)
             d.lines.append(char(pattern.at(x, y, 0)))
                 .append(char(pattern.at(x, y, 1)))
                 .append(char(pattern.at(x, y, 2)))
                 .append(char(0x5A));
       },
       [&](int x, int y) { return rgbAt(pattern, x, y); }},
      {"c.c15",
       [&](DocSpec& d) {
         for (int x = 0; x < pattern.width; ++x)
           for (int y = 0; y < pattern.height; ++y) {
             // Red lies in the low five bits, green in the next five and blue above them, and the
             // low byte is written first.
             const unsigned v =
                 pattern.at(x, y, 0) >> 3 | (pattern.at(x, y, 1) >> 3) << 5 | (pattern.at(x, y, 2) >> 3) << 10;
             d.lines.append(char(v & 0xFF)).append(char(v >> 8));
           }
       },
       [&](int x, int y) {
         // Five bits are widened to the middle of the step they stand for: 200 >> 3 is 25, and 25
         // * 8 + 4 gives 204.
         const auto q = [&](int c) { return std::uint32_t(pattern.at(x, y, c) >> 3) * 8 + 4; };
         return q(0) << 16 | q(1) << 8 | q(2);
       }},
      {"c.x24",
       [&](DocSpec& d) {
         d.wideOverview = true;
         for (int x = 0; x < pattern.width; ++x)
           for (int y = 0; y < pattern.height; ++y)
             d.lines.append(char(pattern.at(x, y, 0)))
                 .append(char(pattern.at(x, y, 1)))
                 .append(char(pattern.at(x, y, 2)))
                 .append('\0');
       },
       [&](int x, int y) {
         // Stored bytes cover 0 to 100, so 255 stands for 100. The expected colour goes through
         // the library's own XYZToRGB, so this case tests the reader's scaling and byte order and
         // not the conversion formula.
         const float xyz[3] = {float(pattern.at(x, y, 0) * (100.0 / 255)), float(pattern.at(x, y, 1) * (100.0 / 255)),
                               float(pattern.at(x, y, 2) * (100.0 / 255))};
         float rgb[3];
         XYZToRGB(xyz, rgb);
         return std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]);
       }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    DocSpec d{.width = std::uint32_t(pattern.width), .height = std::uint32_t(pattern.height)};
    // The palette needs its full 768 bytes before fill runs, because the indexed kind writes into
    // it by position.
    d.palette = QByteArray(768, '\0');
    k.fill(d);
    ReaderRun run;
    runReader(run, write(QLatin1String(k.name), ravelinDocument(d)), dir);
    ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
    // Going backwards shows that a line does not depend on the one before it having been read.
    for (int x = pattern.width - 1; x >= 0; --x) {
      const std::vector<std::uint32_t> l = run.line(unsigned(x), -1, 4);
      for (int y = 0; y < pattern.height; ++y)
        ASSERT_EQ(l[std::size_t(y)] & 0xFFFFFFu, k.expected(x, y)) << x << "," << y;
    }
  }
}

TEST_F(RavelinReader, IndexedValuesAboveThePaletteCountAreClamped) {
  // The last valid index is 199, which is 0xC7. 0xFF lies above it and must give the same colour,
  // 0x400000, whose red byte is set at 3 * 199.
  DocSpec d{.width = 1, .height = 3, .paletteColours = 200};
  d.palette = QByteArray(768, '\0');
  d.palette[3 * 199] = char(0x40);
  d.palette[3 * 5 + 2] = char(0x11);
  d.lines = QByteArray("\x05\xC7\xFF", 3);
  ReaderRun run;
  runReader(run, write(QStringLiteral("i.c08"), ravelinDocument(d)), dir);
  ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
  EXPECT_EQ(run.mode, ColorMode_IndexColor);
  EXPECT_EQ(run.line(0, -1, 4), (std::vector<std::uint32_t>{0x11, 0x400000, 0x400000}));
}

TEST_F(RavelinReader, GreyScreeningAndEndlessDeviceComeFromTheRecords) {
  // The horizontal resolution of 60 differs from the endless device's 48 on purpose, so that the
  // check further down can tell which record was applied last.
  RasterSpec r{.mode = 3, .level = -2, .size = 30, .angle = 45, .hres = 60, .vres = 61};
  for (int i = 0; i <= 100; ++i) r.graph[std::size_t(i)] = std::uint16_t(i * 255 / 100);
  SepSpec s{.drop = 12, .resY = 4, .endless = 1};
  s.endlessDevice = {.repeats = 3,
                     .circumference = 640,
                     .repeatWidth = 100,
                     .repeatHeight = 200,
                     .hres = 48,
                     .width = 900,
                     .start = 7,
                     .speed = 2,
                     .focus = 3,
                     .power = 80,
                     .mode = 9};
  s.pulseLength = 4.5f;
  DocSpec d{.width = 2, .height = 2, .flags = CRavelinHeader::SepHeader, .rasterIndicator = 2};
  d.raster = rasterBytes(r);
  d.sepHeader = sepHeaderBytes(s);
  d.lines = QByteArray(4, '\0');
  ReaderRun run;
  runReader(run, write(QStringLiteral("s.grt"), ravelinDocument(d)), dir);
  ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
  const ComPtr<IPatternProxy> p = proxyOf(run);
  double v = 0;
  p->GetRasterAngle(1, &v);
  EXPECT_DOUBLE_EQ(v, 45);
  _ERasterMode mode{};
  p->GetRasterMode(1, &mode);
  EXPECT_EQ(mode, RasterMode_Random);
  _ERasterCorr corr{};
  p->GetRasterCorr(1, &corr);
  EXPECT_EQ(corr, RasterCorr_Raster);
  p->GetRasterLevel(1, &v);
  EXPECT_DOUBLE_EQ(v, 50);
  unsigned short* graph = nullptr;
  int n = 0;
  ASSERT_EQ(p->GetRasterGraph(1, &graph, &n), S_OK);
  ASSERT_EQ(n, 256);
  // The graph interpolated at i x 100 / 255 percent, entry 255 - i; entry 0 is 0.
  const auto at = [&](int k) { return std::round(r.graph[std::size_t(std::min(k, 99))] * 4095.0 / 255.0); };
  EXPECT_EQ(graph[0], 0);
  // For i = 127, x is 49.80; entries 49 and 50 hold 124 and 127, scaled to 1991 and 2039. The mix
  // is 2029.6, cut to 2029, and belongs in graph[128]. The scaled entries are rounded but the mix
  // is truncated, and the comparison is exact.
  for (int i = 0; i < 255; ++i) {
    const double x = i * 100.0 / 255, f = x - int(x);
    ASSERT_EQ(graph[255 - i], unsigned((1 - f) * at(int(x)) + f * at(int(x) + 1))) << i;
  }
  // Entry 99 is 99 * 255 / 100 = 252, and 252 * 4095 / 255 rounds to 4047.
  EXPECT_EQ(graph[1], 4047);  // x = 99.6 between entry 99 and entry 99 again, never 100
  CoTaskMemFree(graph);
  _ETypeOfOutputDevice device{};
  p->GetTypeOfDevice(1, &device);
  EXPECT_EQ(device, TypeOfOutputDevice_Endless);
  p->GetOutputHeight(1, &v);
  EXPECT_DOUBLE_EQ(v, 640);
  p->GetOutputDrop(1, &v);
  EXPECT_DOUBLE_EQ(v, 3);
  p->GetOutputHRes(1, &v);
  EXPECT_DOUBLE_EQ(v, 60) << "the raster record's resolution comes last";
  p->GetOutputPulseLength(1, &v);
  EXPECT_DOUBLE_EQ(v, 4.5);
  _EOutputMode out{};
  p->GetOutputMode(1, &out);
  EXPECT_EQ(out, OutputMode_Combined);
}

TEST_F(RavelinReader, OutputModeCodesOfBothDevices) {
  struct Case {
    bool endless;
    std::uint16_t code;
    _EOutputMode mode;
  };
  // The devices number their modes differently: code 3 is ZylindrischInvers on the endless one and
  // SpiralInvers on the flat one.
  const Case cases[] = {{true, 0, OutputMode_Zylindrisch},    {true, 3, OutputMode_ZylindrischInvers},
                        {true, 5, OutputMode_CombinedInvers}, {true, 6, OutputMode_Combined},
                        {false, 1, OutputMode_Spiral},        {false, 2, OutputMode_ZylindrischInvers},
                        {false, 3, OutputMode_SpiralInvers},  {false, 7, OutputMode_Zylindrisch}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.endless << " " << c.code);
    // The flat device is present in all cases, so the endless ones also check that the endless
    // device wins when both are there.
    SepSpec s{.width = 1, .height = 8, .endless = std::uint16_t(c.endless), .flat = 1};
    // Both devices get the same code, so the resulting mode shows whose numbering was used.
    s.endlessDevice.mode = s.flatDevice.mode = c.code;
    s.flatDevice.height = 33;
    s.startX = 9;
    ReaderRun run;
    runReader(run, write(QStringLiteral("m.sep"), ravelinSeparation(s, {QByteArray(1, '\xFF')})), dir);
    ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
    const ComPtr<IPatternProxy> p = proxyOf(run);
    _EOutputMode out{};
    p->GetOutputMode(1, &out);
    EXPECT_EQ(out, c.mode);
    double v = 0;
    p->GetOutputStartPositionX(1, &v);
    // The start position of 9 is expected for the flat device only; with an endless one it stays
    // 0.
    EXPECT_DOUBLE_EQ(v, c.endless ? 0 : 9);
    // The two-level raster goes to the device selected before the header's device (endless).
    _ERasterMode mode{};
    // The selection is changed last, after the mode and start position have been read for the
    // device the document chose.
    p->SetTypeOfDevice(1, TypeOfOutputDevice_Endless);
    p->GetRasterMode(1, &mode);
    EXPECT_EQ(mode, RasterMode_2Level);
  }
}

TEST_F(RavelinReader, DamagedDocumentsAreRefusedBeforeTheirValuesAreUsed) {
  struct Case {
    const char* name;
    std::function<QByteArray()> bytes;
    int header;  // error of the header, or 0
  };
  // Starts from a sound 2 x 2 document and lets the case spoil it, so that the refusal comes from
  // that one change.
  const auto grt = [](auto change) {
    DocSpec d{.width = 2, .height = 2, .lines = QByteArray(4, '\0')};
    change(d);
    return ravelinDocument(d);
  };
  const Case cases[] = {
      {"w0.grt", [&] { return grt([](DocSpec& d) { d.width = 0; }); }, 5162},
      {"huge.c24", [&] { return grt([](DocSpec& d) { d.height = 2000000; }); }, 5162},
      {"table.c08",
       [&] {
         // The value is patched into the finished bytes because the builder would write a fitting
         // one.
         QByteArray b = grt([](DocSpec& d) { d.flags = 3; });
         put32(b, 116, 0x7FFFFFF0);
         return b;
       },
       4164},
      {"raster.grt",
       [&] {
         QByteArray b = grt([](DocSpec& d) { d.flags = 1, d.rasterIndicator = 2; });
         // The record would start ten bytes before the end of the file, so its start is inside but
         // the rest is not; checking the start alone would let it through.
         put32(b, 108, std::uint32_t(b.size() - 10));
         return b;
       },
       4164},
      {"lab.grt",
       [&] {
         return grt([](DocSpec& d) {
           d.flags = 11;
           d.colourTable = colourTableBytes(1, 0, 0);
           d.labList = labListBytes({{50, 0, 0}}).left(20);
         });
       },
       4164},
      {"short.c15",
       [] {
         QByteArray b(300, '\0');
         put32(b, 4, 1);
         put32(b, 8, 1);
         return b;
       },
       4164},
      {"lengths.sep", [] { return sepHeaderBytes(SepSpec{.width = 900, .height = 8}); }, 4164},
      {"lines.grt", [&] { return grt([](DocSpec& d) { d.lines.chop(1); }); }, 0},
  };
  // Most cases must fail in the header already. The last one loses a single pixel byte, passes
  // header and preparation, and fails only when the incomplete line is read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderRun run;
    runReader(run, write(QLatin1String(c.name), c.bytes()), dir);
    if (c.header) {
      EXPECT_EQ(run.header, E_FAIL);
      EXPECT_EQ(errorNumber(run), c.header);
      // Only the messages of the other error numbers have to name the file; 5162 is exempt.
      EXPECT_TRUE(error(run).contains(QLatin1String(c.name)) || c.header == 5162) << error(run).toStdString();
      continue;
    }
    ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
    run.line(0, 1, 1);
    HRESULT hr = S_OK;
    run.line(1, 1, 1, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(errorNumber(run), 4164);
  }
}

TEST_F(RavelinReader, OddCountsAndResolutionsAreReadSafely) {
  // Resolution 0: the standard reader's smallest, and the drop from it.
  DocSpec d{.width = 1, .height = 2, .drop = 3, .resX = 0, .resY = 0, .lines = QByteArray(2, '\x10')};
  ReaderRun zero;
  runReader(zero, write(QStringLiteral("z.grt"), ravelinDocument(d)), dir);
  ASSERT_EQ(zero.prepare, S_OK) << error(zero).toStdString();
  EXPECT_DOUBLE_EQ(zero.resY, 0.1);
  // The drop is 3 / 0.1 = 30, from the replaced resolution and not from the stored 0.
  EXPECT_DOUBLE_EQ(zero.drop, 30);
  // Negative counts are none: one byte per pixel, through the palette.
  d = DocSpec{.width = 1, .height = 2, .flags = 3, .lines = QByteArray("\x01\x02", 2)};
  d.palette = QByteArray(768, '\0');
  // This is the green byte of palette entry 1, the one the first pixel uses, hence 0x7700.
  d.palette[3 + 1] = char(0x77);
  d.colourTable = colourTableBytes(-5, -1, 9);
  ReaderRun negative;
  runReader(negative, write(QStringLiteral("n.c08"), ravelinDocument(d)), dir);
  ASSERT_EQ(negative.prepare, S_OK) << error(negative).toStdString();
  EXPECT_EQ(negative.mode, ColorMode_IndexColor);
  EXPECT_EQ(negative.line(0, -1, 4)[0], 0x7700u);
  // An empty Lab list is no list; a range entry beyond the table leaves the colour alone.
  d = DocSpec{.width = 1, .height = 1, .flags = 11, .lines = QByteArray(1, '\0')};
  d.colourTable = colourTableBytes(-40, 100, 1);
  d.labList = labListBytes({});
  ReaderRun lab;
  runReader(lab, write(QStringLiteral("l.grt"), ravelinDocument(d)), dir);
  // Preparing without an error is all that is asked here; no pixel is compared.
  ASSERT_EQ(lab.prepare, S_OK) << error(lab).toStdString();
}

}  // namespace
