/*
 * Finds the SF600's files, parses their fixed columns, and loads and replaces the calibration data
 * file. Writing and reading mirror each other: four tables in a fixed order, each a heading and
 * four lines of ten values, then the instrument's status line. That last line marks the file as
 * complete, since loading refuses a file without it. A new file is built under a temporary name
 * and renamed over the old one. A separate check compares a white reading with the tile's stored
 * curve.
 */
#include "drivers/lumetrasf600/sf600_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace veyra::lumetrasf600 {
namespace {

constexpr int kPerLine = 10;
// Six characters of number and one separator; fixedSix() and valueLine() must keep to it, or
// readValueLine() starts inside a neighbouring value.
constexpr int kColumn = 7;
// Same order as the table lists in saveCalibration() and loadCalibration(). Loading skips the
// heading text without comparing it, so only the order tells the tables apart.
constexpr const char* kHeadings[] = {"Wc_ABS\n", "Wc_xAV\n", "Bc_xAV\n", "Fc_UVx\n"};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string programFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

// "%6.3f", with fewer decimals where a value would not fit its six characters, so the columns
// of seven that readers rely on hold for every value.
std::string fixedSix(float value) {
  // 123.456 takes seven characters with three decimals, so it becomes "123.46"; 0.5 becomes "
  // 0.500", padded on the left.
  for (int decimals = 3; decimals >= 0; --decimals) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) continue;
    std::string out(text, end);
    if (out.size() <= 6 || decimals == 0) return std::string(out.size() < 6 ? 6 - out.size() : 0, ' ') + out;
  }
  return "   nan";
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// XDG_DATA_HOME wins over HOME. With neither set, user stays empty: only the installation's folder
// is searched and no data file is kept.
Sf600Folders defaultFolders() {
  Sf600Folders folders;
  std::string data = environment("XDG_DATA_HOME");
  if (data.empty() && !environment("HOME").empty()) data = environment("HOME") + "/.local/share";
  if (!data.empty()) folders.user = data + "/veyra/spectro";
  if (!folders.user.empty()) folders.search.push_back(folders.user);
  const std::string program = programFolder();
  if (!program.empty()) folders.search.push_back(program + "/../share/veyra/spectro");
  return folders;
}

// The first folder with the file wins, so a user's copy hides the installed one. The error_code
// makes an unreadable folder count as a miss instead of throwing.
std::string findFile(const Sf600Folders& folders, const std::string& name) {
  for (const std::string& folder : folders.search) {
    const std::string path = folder + "/" + name;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

bool readValueLine(const std::string& line, float* ten) {
  for (int k = 0; k < kPerLine; ++k) {
    std::size_t at = static_cast<std::size_t>(k * kColumn);
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    // from_chars() does not accept a leading plus sign.
    if (at < line.size() && line[at] == '+') ++at;
    if (at >= line.size()) return false;
    const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), ten[k]);
    if (error != std::errc()) return false;
  }
  return true;
}

// Makes 70 characters: ten numbers of six, nine spaces and the newline, so value 9 starts at
// character 63.
std::string valueLine(const float* ten) {
  std::string line;
  for (int k = 0; k < kPerLine; ++k) line += fixedSix(ten[k]) + (k + 1 < kPerLine ? " " : "\n");
  return line;
}

bool readTable(std::istream& in, Table& out) {
  std::string line;
  for (int row = 0; row < 4; ++row) {
    if (!std::getline(in, line) || !readValueLine(line, out.data() + row * kPerLine)) return false;
  }
  return true;
}

// Expects twenty lines of tables and then the status. getline() removes only the newline, so a
// carriage return stays at the end of status.
std::optional<StoredCalibration> loadCalibration(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  StoredCalibration stored{};
  Table* tables[] = {&stored.tables.whiteReference, &stored.tables.whiteReading, &stored.tables.blackReading,
                     &stored.tables.uvFactor};
  std::string heading;
  for (Table* table : tables) {
    if (!std::getline(in, heading) || !readTable(in, *table)) return std::nullopt;
  }
  if (!std::getline(in, stored.status)) return std::nullopt;
  return stored;
}

void saveCalibration(const std::string& path, const Sf600Calibration& tables, Sf600StatusSource& status) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Created in the target's own folder because rename() cannot move a file across file systems.
  // mkstemp() writes the chosen name into this string.
  std::string aside = path + ".XXXXXX";
  const int fd = mkstemp(aside.data());
  if (fd < 0) return;  // nothing saved, and no failure: the calibration itself holds
  // Once fdopen() succeeds the stream owns the descriptor and closes it; only on failure must it
  // be closed by hand.
  std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "w"));
  if (!file) {
    ::close(fd);
    ::unlink(aside.c_str());
    return;
  }
  const Table* all[] = {&tables.whiteReference, &tables.whiteReading, &tables.blackReading, &tables.uvFactor};
  bool written = true;
  for (int t = 0; t < 4 && written; ++t) {
    written = std::fputs(kHeadings[t], file.get()) >= 0;
    for (int row = 0; row < 4 && written; ++row)
      written = std::fputs(valueLine(all[t]->data() + row * kPerLine).c_str(), file.get()) >= 0;
  }
  // The data is flushed to disk and the stream closed before the rename, so the final name is not
  // given to unwritten data. If the flush or the rename fails, the temporary file is removed and
  // the old one stays.
  auto finish = [&] {
    const bool flushed = std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
    file.reset();
    if (!flushed || std::rename(aside.c_str(), path.c_str()) != 0) ::unlink(aside.c_str());
  };
  try {
    if (written) {
      const std::string line = status.statusLine();
      std::fprintf(file.get(), "%s\n", line.c_str());
    }
  } catch (...) {
    // Without its status line the file is not taken at the next open: an earlier
    // calibration must not stand in for this one.
    finish();
    throw;
  }
  finish();
}

bool readingFitsTile(const Table& reading, const Table& reference) {
  Table ratio{};
  for (std::size_t i = 0; i < ratio.size(); ++i) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(reference[i] > 0.0f) || !(reading[i] > 0.0f)) return false;
    ratio[i] = reading[i] / reference[i];
  }
  Table sorted = ratio;
  // Puts the 21st smallest of the 40 ratios at index 20. With a median of 0.8, each ratio must lie
  // between 0.4 and 1.6.
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const float median = sorted[sorted.size() / 2];
  return std::all_of(ratio.begin(), ratio.end(),
                     [median](float r) { return r >= 0.5f * median && r <= 2.0f * median; });
}

}  // namespace veyra::lumetrasf600
