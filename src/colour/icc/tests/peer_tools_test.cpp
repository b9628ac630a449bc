// Own profiles read by independent colour management programs: samples made with Little
// CMS's transicc from a real RGB profile, read back by Argyll's xicclu and by transicc,
// and the printer model's answers checked through the real profile.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <random>

#include "colour/icc/printer_model.h"
#include "colour/icc/profile_io.h"
#include "funclib/colour_conversion/colour_space.h"
#include "icc_fixtures.h"
#include "peer_run.h"
#include "platform/com_object.h"

namespace veyra::icc {
namespace peer_tools_test {
namespace {

using test::runTriples;

// Sample n is split into its three levels with channel 1 running fastest: n = 137 gives c1 = 5, c2
// = 1, c3 = 1, since 5 + 11 + 121 = 137. The tests pair the printed rows with the samples by
// index, so this order must match the one in transiccSamples. A scale of 1 writes 0 to 255, a
// scale of 255 writes 0 to 1.
QByteArray gridInput(double scale) {
  QByteArray in;
  for (int n = 0; n < kSampleCount; ++n) {
    const int c1 = n % 11, c2 = n / 11 % 11, c3 = n / 121;
    in += QByteArray::number(kGridLevels[c1] / scale, 'f', 6) + ' ' +
          QByteArray::number(kGridLevels[c2] / scale, 'f', 6) + ' ' +
          QByteArray::number(kGridLevels[c3] / scale, 'f', 6) + '\n';
  }
  return in;
}

// Plain Euclidean distance in Lab: (50, 3, 4) against (50, 0, 0) gives 5. Raw pointers let it take
// a parsed row as well as a position inside the flat sample vector.
double deltaE(const double* x, const double* y) {
  return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]));
}

class PeerTools : public ::testing::Test {
 protected:
  // The device grid through the real profile with transicc; none when it is missing.
  std::vector<double> transiccSamples() {
    // "-t1" asks for relative colorimetric and "-n" for bare numbers, which is what runTriples can
    // parse.
    const auto lab = runTriples(
        QStringLiteral("transicc"),
        {QStringLiteral("-n"), QStringLiteral("-t1"), QStringLiteral("-i") + test::kAdobeRgb, QStringLiteral("-o*Lab")},
        gridInput(1));
    // ASSERT cannot be used in a function that returns a value, so a short output is only recorded
    // here. The loop below therefore stops at the rows there are, and the remaining samples stay
    // zero.
    EXPECT_EQ(lab.size(), std::size_t(kSampleCount));
    std::vector<double> values(kValueCount);
    for (int n = 0; n < kSampleCount && n < int(lab.size()); ++n) {
      // One sample is six doubles in a row: the three device levels, then L, a and b.
      double* s = &values[n * kValuesPerSample];
      s[0] = kGridLevels[n % 11], s[1] = kGridLevels[n / 11 % 11], s[2] = kGridLevels[n / 121];
      std::copy(lab[n].begin(), lab[n].end(), s + 3);
    }
    return values;
  }
  // The same printer on a tinted paper, as measured.
  std::vector<double> paperSamples() { return test::onPaper(transiccSamples(), {93, 1.5, -5}); }
  // The path is returned even when the save fails, since EXPECT does not end the test. The file
  // lies in the fixture's own temporary folder, so no test meets a profile, or its gamut table,
  // left by another. The space in the name is harmless because QProcess gets the arguments as a
  // list.
  QString saveOwn(const std::vector<double>& values) {
    const QString file = dir.filePath(QStringLiteral("adobe printer.icc"));
    auto icc = makeComObject<test::FakeICC>(test::chromaAtLeast40);
    EXPECT_EQ(io->SaveProfile(file, values.data(), QStringLiteral("Adobe-like printer"), QStringLiteral("Proof"),
                              QStringLiteral("Paper"), icc.Get()),
              S_OK);
    return file;
  }
  QTemporaryDir dir;
  ComPtr<CTREVOProfileIO> io = makeComObject<CTREVOProfileIO>();
};

// The colours asked for are the samples' own device colours, so the readers should give back the
// stored values themselves. That is why the tolerance is 0.1 here and not the units allowed where
// colours lie between the samples.
TEST_F(PeerTools, XiccluAndTransiccReadTheSamplesBack) {
  REQUIRE_TOOL("transicc");
  REQUIRE_TOOL("xicclu");
  const auto samples = transiccSamples();
  const QString file = saveOwn(samples);
  // xicclu takes device values from 0 to 1 unless told otherwise, transicc takes 0 to 255; the
  // scale divides the grid levels to suit each.
  const struct {
    const char* tool;
    QStringList args;
    double scale;
  } readers[] = {
      {"xicclu", {"-v0", "-ff", "-ir", "-pl", file}, 255},
      {"transicc", {"-n", "-t1", "-i" + file, "-o*Lab"}, 1},
  };
  for (const auto& r : readers) {
    const auto lab = runTriples(QString::fromLatin1(r.tool), r.args, gridInput(r.scale));
    // Must stop the test here: the loop below indexes lab by sample number.
    ASSERT_EQ(lab.size(), std::size_t(kSampleCount)) << r.tool;
    double worst = 0;
    for (int n = 0; n < kSampleCount; ++n) {
      double expected[3];
      std::copy_n(&samples[n * kValuesPerSample + 3], 3, expected);
      // A sample with a = -130 can only be stored as -128, so it is compared with -128; otherwise
      // it would count as 2 units of error.
      expected[1] = std::max(expected[1], -128.0), expected[2] = std::max(expected[2], -128.0);  // lut range
      worst = std::max(worst, deltaE(lab[n].data(), expected));
    }
    EXPECT_LT(worst, 0.1) << r.tool;
  }
}

// What other programs print for an in-gamut colour through the Lab-to-device tables lands
// on that colour: targets and prints both read through Argyll's device-to-Lab lookup.
TEST_F(PeerTools, OtherProgramsPrintInGamutColoursWhereTheyAre) {
  REQUIRE_TOOL("transicc");
  REQUIRE_TOOL("xicclu");
  const QString file = saveOwn(paperSamples());
  // A fixed seed repeats the same colours from run to run. Levels 30 to 225 keep clear of the ends
  // of each channel, so the targets are colours the printer can reach.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> level(30, 225);
  QByteArray devices;
  for (int n = 0; n < 300; ++n)
    devices += QByteArray::number(level(random)) + ' ' + QByteArray::number(level(random)) + ' ' +
               QByteArray::number(level(random)) + '\n';
  // "-s255" makes xicclu read and print device values from 0 to 255 like transicc, so the same
  // text can be fed to either tool.
  const QStringList forward = {"-v0", "-s255", "-ff", "-ir", "-pl", file};
  const auto targets = runTriples("xicclu", forward, devices);
  // runRows drops lines that are not exactly three numbers. One dropped line would shift all later
  // rows against their targets, so the count is checked before anything is compared by index.
  ASSERT_EQ(targets.size(), 300u);
  QByteArray labs;
  for (const auto& t : targets)
    labs += QByteArray::number(t[0], 'f', 4) + ' ' + QByteArray::number(t[1], 'f', 4) + ' ' +
            QByteArray::number(t[2], 'f', 4) + '\n';
  // Both entries go from Lab to device: xicclu by its backward lookup "-fb", transicc by taking
  // its built-in Lab as input and the own profile as output.
  const struct {
    const char* tool;
    QStringList args;
  } printers[] = {
      {"xicclu", {"-v0", "-s255", "-fb", "-ir", "-pl", file}},
      {"transicc", {"-n", "-t1", "-i*Lab", "-o" + file}},
  };
  for (const auto& p : printers) {
    const auto printed = runTriples(p.tool, p.args, labs);
    ASSERT_EQ(printed.size(), 300u) << p.tool;
    // Device values keep three decimals; rounding them to whole levels would add an error that is
    // not the table's.
    QByteArray again;
    for (const auto& d : printed)
      again += QByteArray::number(d[0], 'f', 3) + ' ' + QByteArray::number(d[1], 'f', 3) + ' ' +
               QByteArray::number(d[2], 'f', 3) + '\n';
    const auto landed = runTriples("xicclu", forward, again);
    ASSERT_EQ(landed.size(), 300u) << p.tool;
    double sum = 0, worst = 0;
    for (std::size_t n = 0; n < landed.size(); ++n) {
      const double e = deltaE(landed[n].data(), targets[n].data());
      sum += e, worst = std::max(worst, e);
    }
    // The mean catches a table that is off everywhere, the maximum a single bad region.
    EXPECT_LE(sum / 300, 1.0) << p.tool;
    EXPECT_LE(worst, 3.0) << p.tool;
  }
}

// Absolute colorimetric gives the samples as measured, paper tint included: the white
// point is the paper's and the tables are relative to it.
TEST_F(PeerTools, AbsoluteColorimetricReproducesTheMeasuredSamples) {
  REQUIRE_TOOL("profcheck");
  REQUIRE_TOOL("transicc");
  const auto samples = paperSamples();
  const QString file = saveOwn(samples);
  const QString ti3 = dir.filePath("samples.ti3");
  QFile chart(ti3);
  ASSERT_TRUE(chart.open(QIODevice::WriteOnly));
  // The header's numbers must agree with the loop below: 7 fields are the id, three device values
  // and three Lab values, and 1331 sets are 11 x 11 x 11 samples.
  chart.write(
      "CTI3\n\nDESCRIPTOR \"Argyll Calibration Target chart information 3\"\n"
      "DEVICE_CLASS \"OUTPUT\"\nCOLOR_REP \"RGB_LAB\"\n\nNUMBER_OF_FIELDS 7\n"
      "BEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B\n"
      "END_DATA_FORMAT\n\nNUMBER_OF_SETS 1331\nBEGIN_DATA\n");
  for (int n = 0; n < kSampleCount; ++n) {
    const double* s = &samples[n * kValuesPerSample];
    chart.write(QByteArray::number(n + 1));
    // Device values go into the chart as percentages: 255 / 2.55 = 100 and 84 / 2.55 = 32.94118.
    // Lab is written unchanged.
    for (int k = 0; k < 6; ++k) chart.write(' ' + QByteArray::number(k < 3 ? s[k] / 2.55 : s[k], 'f', 5));
    chart.write("\n");
  }
  chart.write("END_DATA\n");
  // Closing writes out what is still buffered; profcheck is another process and reads the file
  // from disk.
  chart.close();
  QByteArray report;
  // Only the full text is wanted, so the parsed rows are ignored.
  runTriples("profcheck", {"-v1", ti3, file}, {}, &report);
  // The maximum comes first in the report: capture 1 is held to 3 units, capture 2, the average,
  // to 1.
  const QRegularExpression figures("errors: max. = ([0-9.]+), avg. = ([0-9.]+)");
  const auto m = figures.match(QString::fromLatin1(report));
  ASSERT_TRUE(m.hasMatch()) << report.constData();
  EXPECT_LE(m.captured(2).toDouble(), 1.0) << report.constData();
  EXPECT_LE(m.captured(1).toDouble(), 3.0) << report.constData();

  // The same samples by a second route: "-t3" is absolute colorimetric, so transicc applies the
  // white point itself.
  const auto lab = runTriples("transicc", {"-n", "-t3", "-i" + file, "-o*Lab"}, gridInput(1));
  ASSERT_EQ(lab.size(), std::size_t(kSampleCount));
  double sum = 0;
  for (int n = 0; n < kSampleCount; ++n) sum += deltaE(lab[n].data(), &samples[n * kValuesPerSample + 3]);
  EXPECT_LE(sum / kSampleCount, 1.0) << "transicc";
}

TEST_F(PeerTools, IccdumpShowsTheTags) {
  REQUIRE_TOOL("iccdump");
  const QString file = saveOwn(test::profileSamples());
  QByteArray dump;
  runTriples(QStringLiteral("iccdump"), {QStringLiteral("-v2"), file}, {}, &dump);
  // On a miss the message shows the first 3000 bytes of the dump.
  for (const char* expected :
       {"'desc'", "'cprt'", "'dmdd'", "'scrd'", "'wtpt'", "'bkpt'", "'A2B0'", "'A2B1'", "'A2B2'", "'B2A0'", "'B2A1'",
        "'B2A2'", "'gamt'", "Copyright 2004 TREVO ZUL", "Adobe-like printer", "Lab", "Output"})
    EXPECT_TRUE(dump.contains(expected)) << expected << "\n" << dump.left(3000).constData();
}

// The real profile is both the source of the samples and the judge: its colours go through the
// model to device values, and those go back through the real profile.
TEST_F(PeerTools, LabToDeviceLandsWithinTwoDeltaEThroughTheRealProfile) {
  REQUIRE_TOOL("transicc");
  const auto samples = transiccSamples();
  const auto model = PrinterModel::Build(samples.data(), kValueCount);
  // Targets: colours the real profile makes from device colours away from the gamut's edge.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> level(30, 225);
  QByteArray devices;
  for (int n = 0; n < 200; ++n)
    devices += QByteArray::number(level(random)) + ' ' + QByteArray::number(level(random)) + ' ' +
               QByteArray::number(level(random)) + '\n';
  const QStringList toLab = {QStringLiteral("-n"), QStringLiteral("-t1"), QStringLiteral("-i") + test::kAdobeRgb,
                             QStringLiteral("-o*Lab")};
  const auto targets = runTriples(QStringLiteral("transicc"), toLab, devices);
  ASSERT_EQ(targets.size(), 200u);
  QByteArray answers;
  for (const auto& t : targets) {
    const float lab[3] = {float(t[0]), float(t[1]), float(t[2])};
    const auto d = model->LabToDevice(lab).device;
    answers += QByteArray::number(d[0]) + ' ' + QByteArray::number(d[1]) + ' ' + QByteArray::number(d[2]) + '\n';
  }
  const auto back = runTriples(QStringLiteral("transicc"), toLab, answers);
  ASSERT_EQ(back.size(), 200u);
  // The lookup lands within about 1 unit of the model's own colour; the model itself, a
  // trilinear blend of 11 levels, is up to about 1.5 units off the real profile in the dark
  // saturated colours. Together: 95 of 100 within 2, none beyond 2.5.
  std::vector<double> misses;
  for (std::size_t n = 0; n < back.size(); ++n) misses.push_back(deltaE(back[n].data(), targets[n].data()));
  std::sort(misses.begin(), misses.end());
  // With 200 sorted misses the index is 200 * 95 / 100 = 190, so at least 191 of them must be
  // below 2.
  EXPECT_LT(misses[misses.size() * 95 / 100], 2.0);
  EXPECT_LT(misses.back(), 2.5);
}

}  // namespace
}  // namespace peer_tools_test
}  // namespace veyra::icc
