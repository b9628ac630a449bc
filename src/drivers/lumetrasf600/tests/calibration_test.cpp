/*
 * Runs the driver's calibration against a simulated instrument and checks the commands sent, the
 * data file left behind and the state after reopening. Most tests open the device, calibrate it
 * fully or step by step through a five-number record, then compare state(), options() or
 * calibration(). Others damage a file, change the simulator's geometry or set a fault, and expect
 * an exact error code and text. The tests share the fixture's folder, device and simulator, so the
 * order of closing, changing and reopening within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "sf600_fixture.h"

namespace veyra::lumetrasf600 {
namespace {

using Fault = Sf600Simulator::Fault;

// The data file the calibration at area N must leave, written with printf's "%6.3f " columns
// from the instrument's own tables as the driver received them (four decimals).
std::string expectedDataFile(const std::string& status) {
  // The tenth cell of each line ends in a newline instead of a space, which gives the 70-character
  // lines of valueLine().
  auto section = [](const char* heading, auto value) {
    std::string text = heading;
    for (int i = 0; i < 40; ++i) {
      char cell[32];
      std::snprintf(cell, sizeof cell, i % 10 == 9 ? "%6.3f\n" : "%6.3f ", static_cast<double>(value(i)));
      text += cell;
    }
    return text;
  };
  // The values pass through four decimals on their way to the driver. Rounding the exact value
  // straight to three could differ in the last digit.
  auto received = [](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
    return std::strtof(text, nullptr);
  };
  const auto& white = Sf600Simulator::whiteReading();
  const auto& black = Sf600Simulator::blackReading();
  // At area N the white table holds white minus black and the black table is zero, so
  // readSpectrum() still divides by the right span.
  return section("Wc_ABS\n", [](int i) { return Sf600Simulator::whiteReference()[static_cast<std::size_t>(i)]; }) +
         section("Wc_xAV\n",
                 [&](int i) {
                   const auto at = static_cast<std::size_t>(i);
                   return received(white[at] - black[at]);
                 }) +
         section("Bc_xAV\n", [](int) { return 0.0f; }) + section("Fc_UVx\n", [](int) { return 1.0f; }) + status + "\n";
}

// Within this unnamed namespace the name hides the driver's struct of the same name.
class Sf600Calibration : public Sf600Test {};

// Follows one whole calibration, from the fields sent to the file's bytes, and then proves that
// the file alone restores it.
TEST_F(Sf600Calibration, AtAreaNTakesThreeCallsAndKeepsItsResult) {
  open();
  EXPECT_EQ(device().state(), 0);
  // Starts as true, so that the false below must have been written by the call.
  bool calibrated = true;
  device().isCalibrated(&calibrated);
  EXPECT_FALSE(calibrated);
  // Leaves out what opening and isCalibrated() sent, so that only the calibration's own lines are
  // compared.
  const std::size_t before = sim_.fields().size();
  EXPECT_EQ(calibrateFully(), 3);
  EXPECT_EQ(device().state(), 5);
  const std::vector<std::string> all = sim_.fields();
  const std::vector<std::string> sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  // Fields are padded to four characters by send(); an empty one is a bare poll. S comes last
  // because saveCalibration() asks for the status only after the tables.
  const std::vector<std::string> order = {"", "GI  ", "AN  ", "F000", "R   ", "B2R ", "", "W2R ", "", "S   "};
  std::vector<std::string> commands;
  for (const std::string& f : sent) {
    // Polls that follow each other count as one, so the test does not depend on how many are sent.
    if (commands.empty() || !(f.empty() && commands.back().empty())) commands.push_back(f);
  }
  EXPECT_EQ(commands, order);
  // The status keeps its own line end and saveCalibration() adds another newline, so the file ends
  // with an empty line.
  EXPECT_EQ(readFile("LumetraSF600.dat"), expectedDataFile("SINR  0  x      s   \r\n"));
  device().isCalibrated(&calibrated);
  EXPECT_TRUE(calibrated);

  // Opened again with the same geometry: calibrated at once, with the stored tables.
  const auto tables = device().calibration();
  // A new device object has empty tables, so what it holds afterwards came from the file. The
  // comparison is exact, so the tables must survive the file's three decimals unchanged.
  device().close();
  device_.reset();
  open();
  EXPECT_EQ(device().state(), 5);
  EXPECT_EQ(device().calibration().whiteReading, tables.whiteReading);
  EXPECT_EQ(device().calibration().whiteReference, tables.whiteReference);
}

// Areas 1 and 2 need two calls more than area N, and their black table holds real readings where
// area N leaves zeros.
TEST_F(Sf600Calibration, AtTheSmallAreasTakesFiveCalls) {
  for (const auto& [area, field] : {std::pair{1, "AU  "}, std::pair{2, "AS  "}}) {
    SCOPED_TRACE(field);
    open();
    LumetraOptions options{area, 0, 0};
    device().setOptions(&options);
    EXPECT_EQ(calibrateFully(), 5);
    EXPECT_EQ(device().state(), 5);
    const auto fields = sim_.fields();
    EXPECT_NE(std::find(fields.begin(), fields.end(), field), fields.end());
    for (std::size_t i = 0; i < 40; ++i)
      EXPECT_NEAR(device().calibration().blackReading[i], Sf600Simulator::blackReading()[i], 1e-6);
    device().close();
    // Puts the instrument back to area N. The file just saved is for a small area, so the next
    // open drops it and the second round starts from state 0.
    sim_.setGeometry('I', 'N', '0');
  }
}

// Dropping a calibration resets only the state; the file stays, so returning to area N makes it
// valid again.
TEST_F(Sf600Calibration, AChangedGeometryDropsTheStoredCalibration) {
  open();
  calibrateFully();
  device().close();
  sim_.setGeometry('I', 'S', '0');
  open();
  EXPECT_EQ(device().state(), 0);
  EXPECT_EQ(device().options().area, 2);

  sim_.setGeometry('I', 'N', '0');
  device().close();
  open();
  EXPECT_EQ(device().state(), 5);
  // Equal to the current geometry in all three members, so nothing is reset. The next options
  // change specular alone, which is enough.
  LumetraOptions same{4, 1, 1};
  device().setOptions(&same);
  EXPECT_EQ(device().state(), 5);
  LumetraOptions excluded{0, 0, 2};
  device().setOptions(&excluded);
  EXPECT_EQ(device().state(), 0);
}

TEST_F(Sf600Calibration, ADataFileWithAnUnreadableValueIsNotTaken) {
  open();
  calibrateFully();
  device().close();
  std::string text = readFile("LumetraSF600.dat");
  // The heading is seven characters long, so this hits the first value. The replacement is six
  // wide and leaves the other columns in place: one bad cell is enough to reject the file.
  text.replace(text.find("Wc_xAV\n") + 7, 6, "  ab.c");
  writeFile("LumetraSF600.dat", text);
  open();
  EXPECT_EQ(device().state(), 0);
}

// Asking for the next step before a start gives zeros and leaves 1 in the last place, whatever the
// record held. An unknown value throws and marks the record as failed, while a finished record
// stays finished.
TEST_F(Sf600Calibration, RecordStatesOutsideTheProtocolChangeNothing) {
  open();
  int32_t record[5] = {9, 9, 9, 9, LumetraCalibrationNextStep};
  device().calibrate(record);
  EXPECT_EQ(std::vector<int32_t>(record, record + 5), (std::vector<int32_t>{0, 0, 0, 0, 1}));
  record[4] = 7;
  EXPECT_EQ(failure([&] { device().calibrate(record); }),
            std::make_pair(256, std::string("incorrect calibration (7)")));
  EXPECT_EQ(record[4], LumetraCalibrationFailed);
  record[4] = LumetraCalibrationDone;
  device().calibrate(record);
  EXPECT_EQ(record[4], LumetraCalibrationDone);
}

TEST_F(Sf600Calibration, AFailedStepStartsOver) {
  open();
  int32_t record[5] = {0, 0, 0, 0, LumetraCalibrationStart};
  device().calibrate(record);
  EXPECT_EQ(std::vector<int32_t>(record, record + 5), (std::vector<int32_t>{4, 0, 0, 2, 1}));
  // Only B2R goes unanswered. Its row allows 15 extra reads, so 15 pauses of a second are expected
  // before the failure.
  sim_.setFault(Fault::Silence, "B2R ");
  pausesOf(std::chrono::milliseconds(1000));
  EXPECT_EQ(failure([&] { device().calibrate(record); }),
            std::make_pair(259, std::string("(B2R) no response, check cable and configuration")));
  EXPECT_EQ(pausesOf(std::chrono::milliseconds(1000)), 15);
  EXPECT_EQ(record[4], LumetraCalibrationFailed);
  EXPECT_EQ(device().state(), 0);
  // Opening looks only for whitesi.dat, so the missing second tile file shows up when a
  // calibration with specular 2 starts.
  std::filesystem::remove(folder_ + "/whitese.dat");
  LumetraOptions excluded{0, 0, 2};
  device().setOptions(&excluded);
  record[4] = LumetraCalibrationStart;
  EXPECT_EQ(failure([&] { device().calibrate(record); }),
            std::make_pair(256, "whitese.dat not found: the instrument's white tile files belong in " + folder_ + "/"));
}

// Runs without opening the port, since neither the masks nor setOptions() need the instrument.
TEST_F(Sf600Calibration, TakesOnlyTheGeometriesTheInstrumentHas) {
  int32_t masks[5];
  device().getOptionMasks(masks);
  EXPECT_EQ(std::vector<int32_t>(masks, masks + 5), (std::vector<int32_t>{7, 3, 3, 1, 2}));
  // The zero members are skipped, so each case fails on its one bad value.
  const std::pair<LumetraOptions, const char*> cases[] = {
      {{3, 0, 0}, "invalid area (3)"}, {{0, 3, 0}, "invalid uvLight (3)"}, {{0, 0, -1}, "invalid specular (-1)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(failure([&] { device().setOptions(&c.first); }), std::make_pair(260, std::string(c.second)));
  }
  LumetraOptions partly{2, 5, 0};
  EXPECT_EQ(failure([&] { device().setOptions(&partly); }).first, 260);
  EXPECT_EQ(device().options().area, 2);  // applied before the failing member
}

TEST_F(Sf600Calibration, AWhiteTileFileWithAShortLineIsNotCorrect) {
  std::string text = Sf600Simulator::referenceFile();
  // The line is left with 61 characters, the carriage return included, while readValueLine() looks
  // for the tenth value at 63. Opening still succeeds because it checks only that the file exists.
  text.replace(text.find('\n') + 1 + 60, 16, "\r\n");  // the first value line ends after 60 characters
  writeFile("whitesi.dat", text);
  open();
  int32_t record[5] = {0, 0, 0, 0, LumetraCalibrationStart};
  EXPECT_EQ(failure([&] { device().calibrate(record); }), std::make_pair(256, folder_ + "/whitesi.dat not correct"));
  EXPECT_EQ(record[4], LumetraCalibrationFailed);
}

// Selects uvLight 2, where the factors that readSpectrum() multiplies by are measured; the default
// geometry leaves them all at 1.
TEST_F(Sf600Calibration, TheUvFilterFactorsComeFromTheTileReadTwice) {
  open();
  LumetraOptions uv{0, 2, 0};
  device().setOptions(&uv);
  calibrateFully();
  for (std::size_t i = 0; i < 40; ++i)
    EXPECT_NEAR(device().calibration().uvFactor[i], Sf600Simulator::uvFactor()[i], 2e-4);
}

// Each failed open is followed by another one. Had the port stayed open, the next would report
// "comport already open" instead of the expected text.
TEST_F(Sf600Calibration, OpeningFindsItsWhiteTileAndAnInstrumentOfItsModel) {
  std::filesystem::remove(folder_ + "/whitesi.dat");
  EXPECT_EQ(failure([&] { open(); }),
            std::make_pair(256, "whitesi.dat not found: the instrument's white tile files belong in " + folder_ + "/"));
  writeFile("whitesi.dat", Sf600Simulator::referenceFile());
  sim_.setFault(Fault::ModelT, "S   ");
  EXPECT_EQ(failure([&] { open(); }), std::make_pair(260, std::string("invalid instrument model (t)")));
  // The model is checked before the area, so this message also shows that the model letter was
  // accepted.
  sim_.setFault(Fault::AreaX, "S   ");
  EXPECT_EQ(failure([&] { open(); }), std::make_pair(260, std::string("invalid area (X)")));
  sim_.setFault(Fault::None);
  open();  // every failure closed the port again
  // No calibration has been stored, so opening takes the path that sends R before asking for the
  // status.
  EXPECT_EQ(sim_.fields().front(), "R   ");
}

}  // namespace
}  // namespace veyra::lumetrasf600
