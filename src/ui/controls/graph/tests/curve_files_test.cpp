// The curve files: reading text and XML curves into each kind, exporting, and the names of
// imported presets.
#include <gtest/gtest.h>

#include "framework/veyra_exception.h"
#include "testsupport/qstring_print.h"
#include "ui/controls/graph/curve_files.h"

namespace veyra::controls::graph {
namespace curve_files_test {
namespace {

// Checks the curve readers, the exporter and the preset naming on input built in memory, with no
// files involved. Text curves come from a ramp of one number per line and XML curves from ztn(),
// and both are read with a shape from importShape(), as the dialog's import does. Refusals are
// compared by number through errorOf(), which turns a thrown CVeyraException into its code.
QByteArray ramp(int lines = 256) {
  QByteArray b;
  for (int i = 0; i < lines; ++i) b += QByteArray::number(i) + "\r\n";
  return b;
}

// Returns 0 when nothing is thrown; an exception of another type passes through and fails the
// test.
template <class Read>
int errorOf(Read read) {
  try {
    read();
  } catch (const CVeyraException& e) {
    return e.errNumber();
  }
  return 0;
}

// The count is passed apart from the outputs, and as text, so that a test can make the two
// disagree or spell the count oddly.
QByteArray ztn(const QByteArray& count, const QList<QByteArray>& outputs) {
  QByteArray b = "<?xml version=\"1.0\"?><Curve><Info><NumberOfPoints>" + count + "</NumberOfPoints></Info>";
  for (const QByteArray& o : outputs) b += "<P x=\"1\"><Output>" + o + "</Output></P>";
  return b + "</Curve>";
}

TEST(CurveFiles, ARampReadIntoEachKind) {
  const CurveShape output = importShape(CurveOutput, 0);
  EXPECT_EQ(output.points, 255);
  EXPECT_EQ(output.maximum, 4095);
  std::vector<int> v = readTextCurve(ramp(), CurveOutput, output);
  ASSERT_EQ(v.size(), 255u);
  EXPECT_EQ(v.front(), 0);
  EXPECT_EQ(v.back(), 4095);
  // Value 1 of 255 scales to 16.06 of 4095, and adding 0.5 before the cut gives 16.
  EXPECT_EQ(v[1], int(1 * 4095.0 / 255 + 0.5));  // point 1 is line 255 / 254 = 1
  const CurveShape flexo = importShape(CurveFlexoDepth, 0);
  v = readTextCurve(ramp(), CurveFlexoDepth, flexo);
  ASSERT_EQ(v.size(), 4096u);
  EXPECT_EQ(v.back(), 30000);
  // Emboss takes the maximum it is handed, whereas output above was handed 0 and still has 4095.
  EXPECT_EQ(importShape(CurveEmboss, 777).maximum, 777);
}

TEST(CurveFiles, MissingLinesAreZeroAndValuesOutsideTheByteAreRefused) {
  const CurveShape s = importShape(CurveEmboss, 255);
  const std::vector<int> v = readTextCurve("7\n8", CurveEmboss, s);
  // The scale is 30000 although the shape's maximum is 255: 7 gives 823.53, which rounds to 824.
  EXPECT_EQ(v[0], int(7 * 30000.0 / 255 + 0.5));
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[255], 0);
  // One step past each end of 0 to 255; the second case has a good line first, so a later bad line
  // must be refused too.
  for (const QByteArray& bad : {QByteArray("256\n"), QByteArray("1\n-1\n")})
    EXPECT_EQ(errorOf([&] { readTextCurve(bad, CurveEmboss, s); }), 4136) << bad.constData();
}

TEST(CurveFiles, XmlCurvesCompareTheirCountExactlyAndScaleByKind) {
  const CurveShape output = importShape(CurveOutput, 0);
  QList<QByteArray> fifties;
  for (int i = 0; i < 255; ++i) fifties << "50";
  // Outputs are percentages and are cut, not rounded: 50 of 4095 is 2047.5 and gives 2047.
  EXPECT_EQ(readXmlCurve(ztn("255", fifties), CurveOutput, output)[0], 2047);
  // The leading space shows that the count must match as written, not merely as a number.
  for (const QByteArray& count : {QByteArray("256"), QByteArray(" 255")})
    EXPECT_EQ(errorOf([&] { readXmlCurve(ztn(count, fifties), CurveOutput, output); }), 5518) << count.constData();
  // Too few values for the points.
  EXPECT_EQ(errorOf([&] { readXmlCurve(ztn("255", fifties.mid(0, 200)), CurveOutput, output); }), 5518);
  const CurveShape flexo = importShape(CurveFlexoDepth, 0);
  QList<QByteArray> many;
  for (int i = 0; i < 4096; ++i) many << "50";
  EXPECT_EQ(readXmlCurve(ztn("4096", many), CurveFlexoDepth, flexo)[4095], 15000);
  // Malformed and empty input share one number, distinct from the 5518 for a wrong count or too
  // few values.
  EXPECT_EQ(errorOf([&] { readXmlCurve("not xml <", CurveOutput, output); }), 5517);
  EXPECT_EQ(errorOf([&] { readXmlCurve("", CurveOutput, output); }), 5517);
}

TEST(CurveFiles, ExportWritesCrLfLinesResampledAndClamped) {
  std::vector<int> values(256);
  for (int i = 0; i < 256; ++i) values[std::size_t(i)] = i * 200;  // up to 51000
  const QByteArray flexo = exportTextCurve(values, 256, 30000, true);
  const QList<QByteArray> lines = flexo.split('\n');
  ASSERT_EQ(lines.size(), 4097);  // the last line ends the file
  EXPECT_EQ(lines[0], "0\r");
  EXPECT_EQ(lines[16], "0\r");  // 16 × 255 / 4095 is 0
  EXPECT_EQ(lines[17], "200\r");
  EXPECT_EQ(lines[4095], "30000\r");
  const QList<QByteArray> gph = exportTextCurve({0, 2048, 4095}, 3, 4095, false).split('\n');
  ASSERT_EQ(gph.size(), 257);
  EXPECT_EQ(gph[0], "0\r");
  EXPECT_EQ(gph[255], "255\r");
  EXPECT_EQ(gph[128], "128\r");  // index 1: 2048 × 255 / 4095 + 0.5
  // Each pair is count and maximum: no values, a zero maximum, and a count above the three values
  // supplied.
  for (auto bad : {std::tuple{0, 4095}, std::tuple{3, 0}, std::tuple{4, 4095}})
    EXPECT_EQ(errorOf([&] { exportTextCurve({1, 2, 3}, std::get<0>(bad), std::get<1>(bad), false); }), 8);
}

TEST(CurveFiles, AnImportedNameCountsPastTheNumbersStored) {
  EXPECT_EQ(importedPresetName("curve", {"other"}), "curve");
  EXPECT_EQ(importedPresetName("curve", {"curve"}), "curve(1)");
  EXPECT_EQ(importedPresetName("curve", {"curve", "curve(1)"}), "curve(2)");
  // The number goes past the highest one stored, so the gap at "curve(1)" is not filled.
  EXPECT_EQ(importedPresetName("curve", {"curve", "curve(2)"}), "curve(3)");
}

}  // namespace
}  // namespace curve_files_test
}  // namespace veyra::controls::graph
