/*
 * Takes whole measurements from the simulated instrument and checks the reflectances and the
 * CIELAB values the driver derives from them. A measurement needs an opened and calibrated device,
 * so the tests open, calibrate, present a sample and then read, and some break one of these steps
 * on purpose. Expected colours come from modelLab, which does not call the driver's own
 * conversion. The Sf600Lab tests need no device and check that conversion against modelLab and the
 * external tool spec2cie.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include "drivers/lumetrasf600/sf600_lab.h"
#include "sf600_fixture.h"

namespace veyra::lumetrasf600 {
namespace {

using Table = Sf600Simulator::Table;

// Builds a bell curve on a constant floor over 40 bands from 360 to 750 nm. peak is the height
// above the floor, and width the distance at which the bell has dropped to 1/e. smooth(450, 40, 5,
// 80) is 85 at 450 nm and about 34.4 at 490 nm.
Table smooth(double centre, double width, double floor, double peak) {
  Table t{};
  for (int i = 0; i < 40; ++i) {
    const double nm = 360 + 10 * i;
    t[static_cast<std::size_t>(i)] = static_cast<float>(floor + peak * std::exp(-std::pow((nm - centre) / width, 2)));
  }
  return t;
}

// CIELAB from the instrument's 20 nm table and D65/10° white, written from the formula.
Lab modelLab(const Table& r) {
  // Each row holds a wavelength and its X, Y and Z weights. The columns add up to the white below
  // (94.811, 100.0, 107.304), so a reflectance of 100 in every band gives exactly that white once
  // scaled by 0.01. A changed weight must keep these sums.
  static const double w[16][4] = {
      {400, 0.334, 0.031, 1.460},    {420, 3.138, 0.320, 14.979},  {440, 6.701, 1.104, 34.461},
      {460, 6.054, 2.605, 35.120},   {480, 1.739, 4.961, 15.986},  {500, 0.071, 8.687, 4.038},
      {520, 2.183, 13.844, 1.031},   {540, 6.801, 17.327, 0.229},  {560, 12.171, 17.153, 0.002},
      {580, 16.465, 14.150, -0.003}, {600, 17.230, 10.119, 0.001}, {620, 12.872, 6.012, 0.000},
      {640, 6.248, 2.593, 0.000},    {660, 2.126, 0.832, 0.000},   {680, 0.544, 0.210, 0.000},
      {700, 0.134, 0.052, 0.000}};
  const double white[3] = {94.811, 100.0, 107.304};
  double xyz[3] = {0, 0, 0};
  for (const auto& row : w) {
    // 400 nm is band 4 and 420 nm band 6: every second band from 400 to 700 nm is used, and the
    // others have no influence on the colour.
    const double reflectance = r[static_cast<std::size_t>((static_cast<int>(row[0]) - 360) / 10)];
    for (int c = 0; c < 3; ++c) xyz[c] += reflectance * row[c + 1];
  }
  double f[3];
  for (int c = 0; c < 3; ++c) {
    // Reflectances are percentages, hence the 0.01. The sum is held between 0.001 and the white,
    // so black does not come out as exactly 0 and nothing is lighter than L = 100.
    const double t = std::min(std::max(xyz[c] * 0.01, 0.001), white[c]) / white[c];
    // Below 0.008856 CIELAB replaces the cube root by a straight line, which black samples reach.
    f[c] = t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
  }
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

Lab labOf(const Table& r) {
  LumetraSample samples[40];
  for (int i = 0; i < 40; ++i) samples[i] = {360 + 10 * i, r[static_cast<std::size_t>(i)]};
  return spectrumToLab(samples, 40);
}

// Ties a spectrum of 40 entries to the array it is filled into, so tests pass spectrum_ to the
// driver and read samples_ afterwards.
class Sf600Measurement : public Sf600Test {
 protected:
  LumetraSample samples_[40];
  LumetraSpectrum spectrum_{40, samples_};
};

TEST_F(Sf600Measurement, IsRefusedUntilTheRequestAndTheDeviceAreRight) {
  // Starts as true so that the check further down shows the refused call setting it to false.
  bool measured = true;
  int32_t count = 1;
  EXPECT_EQ(failure([&] { device().readSpectrum(&measured, &spectrum_, &count); }),
            std::make_pair(256, std::string("object not opened")));
  open();
  // count is both request and result: a refused call leaves 0 in it, so it must be set to 1 again
  // before the next try.
  count = 1;
  EXPECT_EQ(failure([&] { device().readSpectrum(&measured, &spectrum_, &count); }),
            std::make_pair(256, std::string("object not initialized or calibrated")));
  EXPECT_FALSE(measured);
  EXPECT_EQ(count, 0);
  // The device is still uncalibrated here, yet the wrong count is what gets reported: the request
  // is checked before the calibration. The same holds for the 39 reflections below.
  count = 2;
  EXPECT_EQ(failure([&] { device().readSpectrum(&measured, &spectrum_, &count); }),
            std::make_pair(261, std::string("incorrect number of expected measurements (2)")));
  LumetraSpectrum short39{39, samples_};
  count = 1;
  EXPECT_EQ(failure([&] { device().readSpectrum(&measured, &short39, &count); }),
            std::make_pair(256, std::string("incorrect number of reflections (39)")));
}

TEST_F(Sf600Measurement, GivesBackTheReflectancesOfThePresentedSample) {
  for (const char area : {'N', 'S'}) {
    SCOPED_TRACE(area);
    open();
    // The two passes measure with different options, 4 for area 'N' and 2 for 'S'. They are set
    // before the calibration, so it is made with the options the readings use.
    LumetraOptions options{area == 'N' ? 4 : 2, 0, 0};
    device().setOptions(&options);
    calibrateFully();
    for (const Table& sample : {smooth(450, 40, 5, 80), smooth(620, 60, 2, 90), Table{}}) {
      sim_.present(Sf600Simulator::Presented::Sample, sample);
      bool measured = false;
      int32_t count = 1;
      device().readSpectrum(&measured, &spectrum_, &count);
      EXPECT_TRUE(measured);
      EXPECT_EQ(count, 1);
      for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(samples_[i].wavelength, 360 + 10 * static_cast<int>(i));
        // Sample values up to 0.001 are expected as 0, which covers the all-zero table.
        EXPECT_NEAR(samples_[i].reflectance, std::max(sample[i] > 0.001f ? sample[i] : 0.0f, 0.0f), 0.01);
      }
      float lab[3];
      device().read(&measured, lab, &count);
      // The model works from the presented table and not from the reflectances read back, so
      // errors of the reading count against the tolerances too.
      const Lab model = modelLab(sample);
      EXPECT_NEAR(lab[0], model.L, 0.02);
      EXPECT_NEAR(lab[1], model.a, 0.05);
      EXPECT_NEAR(lab[2], model.b, 0.05);
    }
    device().close();
    // Puts the simulator into a fixed geometry, so the second pass does not depend on what the
    // first one left.
    sim_.setGeometry('I', 'N', '0');
  }
}

// The instrument switched off and on lost its calibration and black offset: no reading is taken
// as corrected until it is calibrated again.
TEST_F(Sf600Measurement, AnInstrumentThatLostItsCalibrationIsRefusedUntilCalibratedAgain) {
  open();
  calibrateFully();
  const Table sample = smooth(450, 40, 5, 80);
  sim_.present(Sf600Simulator::Presented::Sample, sample);
  sim_.restart();
  bool measured = true, calibrated = true;
  int32_t count = 1;
  EXPECT_EQ(failure([&] { device().readSpectrum(&measured, &spectrum_, &count); }),
            std::make_pair(256, std::string("instrument not calibrated (switched off and on?)")));
  EXPECT_FALSE(measured);
  // The refused reading must also have changed what the driver reports about itself.
  device().isCalibrated(&calibrated);
  EXPECT_FALSE(calibrated);
  calibrateFully();
  // The calibration ran in between, so the sample is presented anew.
  sim_.present(Sf600Simulator::Presented::Sample, sample);
  count = 1;
  device().readSpectrum(&measured, &spectrum_, &count);
  EXPECT_TRUE(measured);
  // Band 10 is 460 nm, where this curve is about 80.15.
  EXPECT_NEAR(samples_[10].reflectance, sample[10], 0.01);
}

// The cable pulled while a measurement waits for the instrument: the wait ends at once (not
// after the measurement's 15 s), and the line plugged back on the same port opens again.
TEST_F(Sf600Measurement, APulledCableEndsTheWaitAndThePluggedOneOpensAgain) {
  open();
  calibrateFully();
  sim_.holdMeasurements();
  // Takes the count and drops it, so that the check after the join sees only the pauses made
  // during this wait.
  pausesOf(std::chrono::milliseconds(1000));
  bool measured = true;
  int32_t count = 1;
  std::pair<int, std::string> outcome;
  // outcome is written in this thread and read only after join(), which puts the two in order.
  std::thread watcher([&] { outcome = failure([&] { device().readSpectrum(&measured, &spectrum_, &count); }); });
  // Gives the reading time to get into its wait before the cable goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sim_.unplug();
  watcher.join();
  EXPECT_EQ(outcome, std::make_pair(259, std::string("connection lost, check cable")));
  EXPECT_LT(pausesOf(std::chrono::milliseconds(1000)), 8) << "the pauses of a silent instrument went on";
  // The loss lasts: a later call on the same connection fails with 259 as well.
  EXPECT_EQ(failure([&] { device().isCalibrated(&measured); }).first, 259);
  device().close();
  ASSERT_TRUE(sim_.plugIn());
  open();
  bool calibrated = false;
  device().isCalibrated(&calibrated);
  EXPECT_TRUE(calibrated) << "the instrument kept its calibration, the driver its tables";
  const Table sample = smooth(550, 60, 10, 50);
  // Ends the hold and supplies the curve that the next reading must return; band 20, at 560 nm, is
  // about 58.6.
  sim_.releaseMeasurement(sample);
  count = 1;
  device().readSpectrum(&measured, &spectrum_, &count);
  EXPECT_TRUE(measured);
  EXPECT_NEAR(samples_[20].reflectance, sample[20], 0.01);
}

// With equal white and black readings the range that a sample is scaled by is zero in the first
// band. That band must come out as 0 and must not spread infinity or NaN into the colour.
TEST_F(Sf600Measurement, AWhiteReadingEqualToTheBlackOneGivesNoReflectance) {
  open();
  calibrateFully();
  device().close();
  // The data file's first black value made the white reading's.
  std::string text = readFile("LumetraSF600.dat");
  // 7 is the length of the label with its line end, so both offsets point at the first value of
  // their table.
  const std::size_t white = text.find("Wc_xAV\n") + 7, black = text.find("Bc_xAV\n") + 7;
  // Six characters replace six, so the rest of the file keeps its columns.
  text.replace(black, 6, text.substr(white, 6));
  writeFile("LumetraSF600.dat", text);
  open();
  ASSERT_EQ(device().state(), 5);
  sim_.present(Sf600Simulator::Presented::Sample, smooth(450, 40, 5, 80));
  bool measured = false;
  int32_t count = 1;
  float lab[3];
  device().read(&measured, lab, &count);
  EXPECT_TRUE(std::isfinite(lab[0]) && std::isfinite(lab[1]) && std::isfinite(lab[2]));
  device().readSpectrum(&measured, &spectrum_, &count);
  EXPECT_EQ(samples_[0].reflectance, 0.0f);
  // The neighbouring band at 370 nm keeps its own black value and still measures; the sample is
  // about 6.5 there.
  EXPECT_GT(samples_[1].reflectance, 1.0f);
}

TEST(Sf600Lab, PerfectWhiteAndBlackGiveTheScaleEnds) {
  Table white{};
  white.fill(100.0f);
  const Lab w = labOf(white);
  EXPECT_NEAR(w.L, 100.0, 1e-3);
  EXPECT_NEAR(w.a, 0.0, 1e-3);
  EXPECT_NEAR(w.b, 0.0, 1e-3);
  const Lab k = labOf(Table{});
  // Black is not 0 because of the lower limit of 0.001: Y/100 is 0.00001, and 116 * 7.787 *
  // 0.00001 gives 0.009.
  EXPECT_NEAR(k.L, 0.009, 5e-4);
  EXPECT_NEAR(k.a, 0.002, 5e-4);
  EXPECT_NEAR(k.b, 0.001, 5e-4);
  for (const Table& t : {smooth(450, 40, 5, 80), smooth(550, 30, 10, 60), smooth(640, 80, 3, 85)}) {
    const Lab got = labOf(t), want = modelLab(t);
    // 1e-9 leaves room for rounding only, so a weight changed in just one of the two tables shows
    // up here.
    EXPECT_NEAR(got.L, want.L, 1e-9);
    EXPECT_NEAR(got.a, want.a, 1e-9);
    EXPECT_NEAR(got.b, want.b, 1e-9);
  }
}

// The 20 nm table against ArgyllCMS's full 1964 observer under D65, on smooth spectra.
TEST(Sf600Lab, StaysCloseToArgyllsColorimetryOfSmoothSpectra) {
  if (std::system("command -v spec2cie >/dev/null 2>&1") != 0) GTEST_SKIP() << "spec2cie is not installed";
  const std::vector<Table> spectra = {smooth(450, 60, 10, 70), smooth(530, 50, 8, 75), smooth(600, 70, 5, 85),
                                      smooth(500, 200, 40, 20)};
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char folder[] = "/tmp/spec2cie-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string in = std::string(folder) + "/in.ti3", out = std::string(folder) + "/out.ti3";
  {
    // The enclosing block closes the stream, and so writes the file out, before spec2cie reads it.
    std::ofstream f(in);
    // The 47 fields are the sample number, three RGB and three XYZ columns and 40 bands; the data
    // rows must keep that order.
    f << "CTI3\n\nDESCRIPTOR \"smooth spectra\"\nORIGINATOR \"test\"\nKEYWORD \"SPECTRAL_BANDS\"\n"
         "SPECTRAL_BANDS \"40\"\nKEYWORD \"SPECTRAL_START_NM\"\nSPECTRAL_START_NM \"360.000000\"\n"
         "KEYWORD \"SPECTRAL_END_NM\"\nSPECTRAL_END_NM \"750.000000\"\nKEYWORD \"SPECTRAL_NORM\"\n"
         "SPECTRAL_NORM \"100.000000\"\nKEYWORD \"DEVICE_CLASS\"\nDEVICE_CLASS \"OUTPUT\"\n"
         "KEYWORD \"COLOR_REP\"\nCOLOR_REP \"RGB_XYZ\"\n\nNUMBER_OF_FIELDS 47\nBEGIN_DATA_FORMAT\n"
         "SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z";
    for (int i = 0; i < 40; ++i) f << " SPEC_" << 360 + 10 * i;
    f << "\nEND_DATA_FORMAT\n\nNUMBER_OF_SETS " << spectra.size() << "\nBEGIN_DATA\n";
    for (std::size_t s = 0; s < spectra.size(); ++s) {
      f << s + 1 << " 0.0 0.0 0.0 0.0 0.0 0.0" << std::fixed;
      for (float v : spectra[s]) f << " " << v;
      f << "\n";
    }
    f << "END_DATA\n";
  }
  const std::string command = "spec2cie -i D65 -o 1964_10 " + in + " " + out + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream result(out);
  std::string line;
  std::vector<std::string> fields;
  bool data = false, format = false;
  std::size_t set = 0;
  while (std::getline(result, line)) {
    if (line == "BEGIN_DATA_FORMAT") {
      format = true;
      continue;
    }
    // Cleared before the line is split, so the end mark does not become a field name.
    if (line == "END_DATA_FORMAT") format = false;
    if (format) {
      std::istringstream words(line);
      for (std::string w; words >> w;) fields.push_back(w);
    }
    if (line == "BEGIN_DATA") {
      data = true;
      continue;
    }
    if (line == "END_DATA") break;
    if (!data || set >= spectra.size()) continue;
    std::istringstream words(line);
    std::vector<std::string> values;
    for (std::string w; words >> w;) values.push_back(w);
    auto valueOf = [&](const std::string& name) {
      // Columns are found by name, whatever their order in the output. With a name that is not
      // there the index equals the number of fields, and at() throws on a row of that length.
      const auto at = std::find(fields.begin(), fields.end(), name) - fields.begin();
      return std::stod(values.at(static_cast<std::size_t>(at)));
    };
    const Lab ours = labOf(spectra[set]);
    // The distance of the two colours in L, a and b, which is the 1976 colour difference.
    const double dE =
        std::hypot(ours.L - valueOf("D65LAB_L"), ours.a - valueOf("D65LAB_A"), ours.b - valueOf("D65LAB_B"));
    EXPECT_LT(dE, 2.0) << "spectrum " << set;
    ++set;
  }
  // Without this check an output with no data rows would pass.
  EXPECT_EQ(set, spectra.size());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace veyra::lumetrasf600
