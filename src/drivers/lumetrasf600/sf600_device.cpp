/*
 * Opens and closes the SF600, keeps the measuring geometry and decides whether a stored
 * calibration still holds. The geometry lives in options_ and the calibration progress in state_,
 * where 5 means complete; a geometry member that changes sets state_ back to 0. Opening loads the
 * data file, asks the instrument for its status and passes the answer through setOptions(), so a
 * mismatch drops the stored result. The status line is read by fixed columns: 1 specular, 2 area,
 * 3 and 9 calibration flags, 6 UV light, 16 model.
 */
#include "drivers/lumetrasf600/sf600_device.h"

#include <cctype>
#include <cstdio>

#include "drivers/lumetrasf600/kvd_ini_parser.h"

namespace veyra::lumetrasf600 {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kWakeRetry{1000};
constexpr std::size_t kPortItemCharacters = 255;
constexpr const char* kNotOpened = "object not opened";
constexpr const char* kStatusNoResponse = "(S) no response, check cable and configuration";

// Gives single bits that together make the area mask 7 of getOptionMasks(). 0 means an unknown
// letter, which is kept out of options_ because setOptions() reads 0 as "leave unchanged".
int areaOf(char letter) { return letter == 'N' ? 4 : letter == 'S' ? 2 : letter == 'U' ? 1 : 0; }
int uvOf(char digit) { return digit == '0' ? 1 : digit == '1' ? 2 : 0; }
int specularOf(char letter) { return letter == 'I' ? 1 : letter == 'E' ? 2 : 0; }

// Returns the pointer it has checked, so that a call can stand inside the dereference, as in
// *required(count) = kValues.
template <typename T>
T* required(T* pointer) {
  if (!pointer) throw kvdException(kErrorUnknown, "unknown exception");
  return pointer;
}

// The option text's port item and line settings, with the instrument's defaults.
struct OpenItems {
  std::string port;
  std::string settings;
};

// Items left out fall back one by one: a text with only a port gives "baud=19200 parity=N data=8
// stop=1".
OpenItems readOpenItems(const char* text) {
  kvdIniParser parser(text);
  parser.setSection(nullptr);
  char port[kPortItemCharacters + 1];
  parser.getText("port", port, sizeof port);
  const int baud = parser.hasItem("baudrate") ? parser.getInt("baudrate") : 19200;
  char parity[2] = "N";
  if (parser.hasItem("parity")) parser.getText("parity", parity, sizeof parity);
  const int data = parser.hasItem("databits") ? parser.getInt("databits") : 8;
  const int stop = parser.hasItem("stopbits") ? parser.getInt("stopbits") : 1;
  char settings[96];
  // The cast matters because toupper() is undefined for a negative char.
  std::snprintf(settings, sizeof settings, "baud=%d parity=%c data=%d stop=%d", baud,
                std::toupper(static_cast<unsigned char>(parity[0])), data, stop);
  return {port, settings};
}

}  // namespace

Lumetra_SF600::Lumetra_SF600(Sf600Timing timing, Sf600Folders folders)
    : link_(std::move(timing)), folders_(std::move(folders)) {}

Lumetra_SF600::~Lumetra_SF600() { close(); }

void Lumetra_SF600::getType(LumetraText* type) { copyText(kType, type); }

void Lumetra_SF600::getNumberOfReflections(int32_t* count) { *required(count) = kValues; }

// Writes five values, so the caller needs room for five. The first three are the allowed bits of
// area, uvLight and specular.
void Lumetra_SF600::getOptionMasks(int32_t* masks) {
  required(masks);
  const int32_t values[] = {7, 3, 3, 1, 2};
  for (int i = 0; i < 5; ++i) masks[i] = values[i];
}

void Lumetra_SF600::requireOpen() const {
  if (!link_.port().isOpen()) throw kvdException(kErrorDeviceState, "%s", kNotOpened);
}

void Lumetra_SF600::missingFile(const char* name) const {
  if (folders_.user.empty()) throw kvdException(kErrorDeviceState, "%s not found", name);
  throw kvdException(kErrorDeviceState, "%s not found: the instrument's white tile files belong in %s/", name,
                     folders_.user.c_str());
}

// The check comes before the try block, so a second open throws without closing the port already
// in use.
void Lumetra_SF600::open(const char* options) {
  if (link_.port().isOpen()) throw kvdException(kErrorDeviceState, "comport already open");
  const OpenItems items = readOpenItems(options);
  link_.port().open(items.port, items.settings);
  try {
    restoreOrWake();
  } catch (...) {
    close();  // a failed open leaves the port closed
    throw;
  }
}

// Looks for the tile file before anything is sent, so a missing file fails without any dialogue
// with the instrument.
void Lumetra_SF600::restoreOrWake() {
  const std::string white = findFile(folders_, "whitesi.dat");
  if (white.empty()) missingFile("whitesi.dat");
  dataFile_ = folders_.user.empty() ? std::string() : folders_.user + "/LumetraSF600.dat";
  state_ = 0;
  if (const auto stored = dataFile_.empty() ? std::nullopt : loadCalibration(dataFile_)) {
    // The stored line has the columns of a live answer: "SINR  0  x      s" gives area 4, uvLight
    // 1 and specular 1. A line too short yields 0 and the file is ignored.
    const auto& s = stored->status;
    const LumetraOptions saved{areaOf(s.size() > 2 ? s[2] : 0), uvOf(s.size() > 6 ? s[6] : 0),
                               specularOf(s.size() > 1 ? s[1] : 0)};
    if (saved.area && saved.uvLight && saved.specular) {
      tables_ = stored->tables;
      options_ = saved;
      state_ = 5;
    }
  }
  if (state_ == 5) {
    // Read into a local, because writing straight to options_ would overwrite the stored geometry
    // before setOptions() could compare the two.
    LumetraOptions instrument{};
    getStatus(&instrument);
    setOptions(&instrument);  // a changed geometry drops the stored calibration
    return;
  }
  // Without a usable stored calibration the instrument gets up to six reads, a second apart, to
  // answer. There is no geometry to compare, so the status then goes directly into options_.
  link_.send("R");
  link_.awaitAnswer(5, kWakeRetry, "couldn't wake up spectrophotometer, check cable and configuration");
  getStatus(&options_);
}

// Does nothing on a closed port, so open()'s failure path and the destructor can both call it.
// Dropping the partial line keeps a half-received answer from becoming the start of the next
// session's first line.
void Lumetra_SF600::close() {
  if (!link_.port().isOpen()) return;
  link_.port().close();
  link_.dropPartialLine();
}

void Lumetra_SF600::interruptWaits() { link_.port().interrupt(); }

// Fills area, uvLight and specular in that order after zeroing them, so when one letter is refused
// the members before it are already set. wakeUp() drains old lines first, so that column() looks
// at the answer to this S.
void Lumetra_SF600::getStatus(LumetraOptions* out) {
  required(out);
  *out = LumetraOptions{0, 0, 0};
  requireOpen();
  link_.wakeUp();
  link_.send("S");
  link_.awaitAnswer(1, milliseconds(100), kStatusNoResponse);
  if (link_.column(16) != 's') throw kvdException(kErrorOptionValue, "invalid instrument model (%c)", link_.column(16));
  if (!(out->area = areaOf(link_.column(2))))
    throw kvdException(kErrorOptionValue, "invalid area (%c)", link_.column(2));
  if (!(out->uvLight = uvOf(link_.column(6))))
    throw kvdException(kErrorOptionValue, "invalid UV light (%c)", link_.column(6));
  if (!(out->specular = specularOf(link_.column(1))))
    throw kvdException(kErrorOptionValue, "invalid specular (%c)", link_.column(1));
}

// The instrument is asked first, even when state_ is not 5, so a silent one throws here instead of
// giving false.
void Lumetra_SF600::isCalibrated(bool* calibrated) {
  *required(calibrated) = false;
  requireOpen();
  *calibrated = instrumentCalibrated() && state_ == 5;
}

bool Lumetra_SF600::instrumentCalibrated() {
  link_.wakeUp();
  link_.send("S");
  link_.awaitAnswer(1, milliseconds(500), kStatusNoResponse);
  return link_.column(3) == 'R' && link_.column(9) == 'x';
}

// Changes only the driver's record and sends nothing. Members are checked and applied one after
// another, so {2, 5, 0} sets the area and then throws for uvLight. Setting an old value back does
// not bring state_ back to 5.
void Lumetra_SF600::setOptions(const LumetraOptions* options) {
  required(options);
  auto store = [this](int32_t& member, int32_t value) {
    if (member != value) state_ = 0;
    member = value;
  };
  if (options->area) {
    // Exactly one bit is allowed: 3 lies within the mask 7 but would name two areas at once.
    if (options->area != 1 && options->area != 2 && options->area != 4)
      throw kvdException(kErrorOptionValue, "invalid area (%d)", options->area);
    store(options_.area, options->area);
  }
  if (options->uvLight) {
    if (options->uvLight != 1 && options->uvLight != 2)
      throw kvdException(kErrorOptionValue, "invalid uvLight (%d)", options->uvLight);
    store(options_.uvLight, options->uvLight);
  }
  if (options->specular) {
    if (options->specular != 1 && options->specular != 2)
      throw kvdException(kErrorOptionValue, "invalid specular (%d)", options->specular);
    store(options_.specular, options->specular);
  }
}

}  // namespace veyra::lumetrasf600
