// The SF600's files: the white tile references that come with the instrument ("whitesi.dat",
// "whitese.dat") and the calibration data the driver keeps ("LumetraSF600.dat"). Numbers are
// read and written in the C locale, ten to a line in columns of seven characters.
#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace veyra::lumetrasf600 {

using Table = std::array<float, 40>;

struct Sf600Calibration {
  Table whiteReference;
  Table whiteReading;
  Table blackReading;
  Table uvFactor;
};

// Where the files are looked for: the user's folder first (which also keeps the data file),
// then the installation's. An empty user folder keeps no data file.
struct Sf600Folders {
  std::string user;
  std::vector<std::string> search;
};
Sf600Folders defaultFolders();

std::string findFile(const Sf600Folders& folders, const std::string& name);  // empty if absent
// Ten values of a line, value k from character 7k; false for a line too short or unreadable.
bool readValueLine(const std::string& line, float* ten);
std::string valueLine(const float* ten);
// 40 values from four lines; the caller's message names the file on failure.
bool readTable(std::istream& in, Table& out);
// Whether a white reading has the white tile's shape: its ratio to the tile's stored values
// stays within half and twice its median at every wavelength (the instrument's own
// sensitivity differs from the tile's curve by far less; a coloured patch by far more).
bool readingFitsTile(const Table& reading, const Table& reference);

// The tables and the status line of a data file; empty when it is missing or incomplete.
struct StoredCalibration {
  Sf600Calibration tables;
  std::string status;
};
std::optional<StoredCalibration> loadCalibration(const std::string& path);
// Writes the four tables beside the file, then the status line the callback gives (none when
// it fails), and moves the result over the file. False when nothing could be written.
class Sf600StatusSource {
 public:
  virtual ~Sf600StatusSource() = default;
  virtual std::string statusLine() = 0;  // may throw
};
void saveCalibration(const std::string& path, const Sf600Calibration& tables, Sf600StatusSource& status);

}  // namespace veyra::lumetrasf600
