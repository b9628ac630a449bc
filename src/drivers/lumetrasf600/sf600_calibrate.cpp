// The instrument calibration, one operator step per call: white reference from its file,
// black trap and white tile at area N, and for the small areas white and black again there.
#include <fstream>

#include "drivers/lumetrasf600/sf600_commands_p.h"
#include "drivers/lumetrasf600/sf600_device.h"

namespace veyra::lumetrasf600 {
namespace {

using namespace commands;

using std::chrono::milliseconds;

// What the operator has to present for the next step; kNone when there is nothing to place.
enum Standard { kNone = 0, kWhiteTile = 1, kBlackTrap = 2 };

// Another standard at the white step (a coloured patch) would be taken as white, and every
// later reading would be wrong: the step is refused and the calibration starts over.
void requireWhiteTile(const Table& reading, const Table& reference) {
  if (!readingFitsTile(reading, reference))
    throw kvdException(kErrorDeviceState,
                       "the white reading does not match the white tile's stored values: calibrate again and "
                       "measure the white tile at the white step");
}

void answer(int32_t* record, int32_t area, int32_t standard, int32_t state) {
  record[LumetraCalibrationArea] = area;
  record[LumetraCalibrationStandard] = standard;
  record[LumetraCalibrationState] = state;
}

// The status answer, read for the data file after a completed calibration.
class StatusLine : public Sf600StatusSource {
 public:
  // Keeps references only; complete() builds it on the stack for the length of one saveCalibration
  // call.
  StatusLine(Lumetra_SF600& device, const Sf600Link& link) : device_(device), link_(link) {}
  // Asks the device directly, since the exported functions would lock its calls mutex again, which
  // the running calibration call already holds. The decoded options are dropped: the raw line the
  // link keeps is what is wanted.
  std::string statusLine() override {
    LumetraOptions options{};
    device_.getStatus(&options);
    return link_.answer();
  }

 private:
  Lumetra_SF600& device_;
  const Sf600Link& link_;
};

}  // namespace

void Lumetra_SF600::calibrate(int32_t* record) {
  if (!record) throw kvdException(kErrorUnknown, "unknown exception");
  // Taken out first, because the answers overwrite this field of the same record.
  const int32_t requested = record[LumetraCalibrationState];
  for (int i = 0; i < LumetraCalibrationState; ++i) record[i] = 0;
  if (!link_.port().isOpen()) {
    // Written before requireOpen, so that a raise from it leaves the record marked as failed.
    record[LumetraCalibrationState] = LumetraCalibrationFailed;
    requireOpen();
  }
  if (requested == LumetraCalibrationDone) return answer(record, 0, kNone, LumetraCalibrationDone);
  if (requested != LumetraCalibrationStart && requested != LumetraCalibrationNextStep) {
    answer(record, 0, kNone, LumetraCalibrationFailed);
    throw kvdException(kErrorDeviceState, "incorrect calibration (%d)", requested);
  }
  // state_ holds the last step completed, 0 when none is. For area 1 a start runs step 1 and each
  // further call the next one, up to 5; for area 4 step 3 is the last and gives 5 directly. With
  // state_ at 0 or 5 a next-step request gives step 0 and sends nothing.
  const int step = requested == LumetraCalibrationStart ? 1 : state_ >= 1 && state_ <= 4 ? state_ + 1 : 0;
  if (!step) return answer(record, 0, kNone, LumetraCalibrationNextStep);
  try {
    state_ = runStep(step);
  } catch (...) {
    // A failed step ends the sequence, so only a new start gets a step to run again.
    state_ = 0;
    record[LumetraCalibrationState] = LumetraCalibrationFailed;
    throw;
  }
  // The answer names the area and standard for the coming step, not the one just done: after step
  // 1 it asks for the black trap, which step 2 measures.
  switch (state_) {
    case 1: return answer(record, 4, kBlackTrap, LumetraCalibrationNextStep);
    case 2: return answer(record, 4, kWhiteTile, LumetraCalibrationNextStep);
    case 3: return answer(record, options_.area, kWhiteTile, LumetraCalibrationNextStep);
    case 4: return answer(record, options_.area, kBlackTrap, LumetraCalibrationNextStep);
    default: break;
  }
  answer(record, 0, kNone, LumetraCalibrationDone);
  complete();
}

int Lumetra_SF600::runStep(int step) {
  switch (step) {
    case 1: referenceStep(); return 1;
    case 2: blackStep(); return 2;
    case 3: whiteStep(); return options_.area == 4 ? 5 : 3;
    case 4: areaWhiteStep(); return 4;
    default: areaBlackStep(); return 5;
  }
}

// Loads the white tile's stored values for the chosen specular setting and resets the tables to
// neutral ones: black 0, factor 1. The later steps replace these as they measure.
void Lumetra_SF600::referenceStep() {
  const char* name = options_.specular == 1 ? "whitesi.dat" : options_.specular == 2 ? "whitese.dat" : nullptr;
  if (!name) throw kvdException(kErrorOptionValue, "invalid specular (%d)", options_.specular);
  const std::string path = findFile(folders_, name);
  if (path.empty()) missingFile(name);
  std::ifstream in(path);
  if (!in) throw kvdException(kErrorDeviceState, "%s not opened", name);
  std::string first;
  Table reference{};
  // The first line is read past and not used. The values go to a local table, so a file that
  // cannot be read leaves tables_ unchanged.
  if (!std::getline(in, first) || !readTable(in, reference))
    throw kvdException(kErrorDeviceState, "%s not correct", path.c_str());
  tables_.whiteReference = reference;
  tables_.whiteReading = reference;
  tables_.blackReading.fill(0.0f);
  tables_.uvFactor.fill(1.0f);
}

// Sends its commands in this order and reads no values back, so blackReading keeps the zeros of
// step 1 until areaBlackStep measures it for a small area.
void Lumetra_SF600::blackStep() {
  link_.wakeUp();
  for (const Sf600Command* row : {&kGI, &kAN, &kF0, &kR, &kB2R}) link_.command(*row);
}

// Takes up to three readings of the white tile. With specular 2 the second overwrites the first;
// with uvLight 2 another goes to a separate table to form the factors. The tile check comes last
// and judges the reading that is kept.
void Lumetra_SF600::whiteStep() {
  link_.wakeUp();
  link_.command(kW2R);
  link_.readValues(tables_.whiteReading, milliseconds(100), kW2R.noResponse);
  link_.drain();
  if (options_.specular == 2) {
    link_.wakeUp();
    link_.command(kGE);
    link_.command(kM2);
    link_.readValues(tables_.whiteReading, kSecond, kM2.noResponse);
  }
  if (options_.uvLight == 2) {
    link_.wakeUp();
    link_.command(kF001);
    link_.command(kM2);
    Values filtered{};
    link_.readValues(filtered, kSecond, kM2.noResponse);
    for (int i = 0; i < kValues; ++i) {
      const auto at = static_cast<std::size_t>(i);
      // Values at or below 0.001 are not divided by and keep the factor 1 from step 1. A white
      // reading of 90 against a filtered 60 gives 1.5.
      if (filtered[at] > 0.001f) tables_.uvFactor[at] = tables_.whiteReading[at] / filtered[at];
    }
  }
  requireWhiteTile(tables_.whiteReading, tables_.whiteReference);
}

// Reached only for areas other than 4, as runStep ends those after step 3. The reading replaces
// the one taken at area 4, while the UV factors from there stay.
void Lumetra_SF600::areaWhiteStep() {
  link_.wakeUp();
  if (options_.area != 1 && options_.area != 2)
    throw kvdException(kErrorOptionValue, "invalid area (%d)", options_.area);
  link_.command(options_.area == 1 ? kAU : kAS);
  if (options_.uvLight == 2) link_.command(kF000);
  link_.command(kM2);
  link_.readValues(tables_.whiteReading, kSecond, kMF0NoResponse);
  requireWhiteTile(tables_.whiteReading, tables_.whiteReference);
}

void Lumetra_SF600::areaBlackStep() {
  link_.wakeUp();
  link_.command(kM2);
  link_.readValues(tables_.blackReading, kSecond, kM2.noResponse);
  link_.drain();
  // Sends kF001 again after the reading, because areaWhiteStep had switched to kF000 for uvLight
  // 2.
  if (options_.uvLight == 2) {
    link_.wakeUp();
    link_.command(kF001);
  }
}

void Lumetra_SF600::complete() {
  // Without a data file the calibration lives only in tables_.
  if (dataFile_.empty()) return;
  StatusLine status(*this, link_);
  saveCalibration(dataFile_, tables_, status);
}

}  // namespace veyra::lumetrasf600
