// A SpectroFlash 600 on a pseudo-terminal, for the driver's tests: it answers the poll, the
// status and every command of the protocol from its own state and tables, reads values of the
// white tile, the black trap or a sample, records every byte it receives and plays faults.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veyra::test {

class Sf600Simulator {
 public:
  using Table = std::array<float, 40>;
  enum class Fault {
    None,
    Silence,          // no answer
    Late,             // the answer after delayMs
    Garbage,          // an answer that fits nothing
    BangToPoll,       // "!" to the poll
    ModelT,           // another model letter in the status
    AreaX,            // an unknown area letter in the status
    CutInTwo,         // the answer in two parts, 80 ms apart
    FourNumbers,      // a line of four numbers before the values
    LongLine,         // 300 characters without a line feed before the answer
    HangUpMidValues,  // the line hung up after three value lines
    Chatter,          // lines without end, whatever is asked
  };
  enum class Presented { WhiteTile, BlackTrap, Sample };

  Sf600Simulator();
  ~Sf600Simulator();
  Sf600Simulator(const Sf600Simulator&) = delete;
  Sf600Simulator& operator=(const Sf600Simulator&) = delete;

  const std::string& portPath() const { return slavePath_; }
  int slaveFd() const { return slave_; }

  // The fault plays on the answers to one command field ("" the poll, "*" every line).
  void setFault(Fault fault, const std::string& field = "*", int delayMs = 0);
  void setGeometry(char specular, char area, char uvDigit);
  void setCalibrated(bool calibrated);
  // Switched off and on: the calibration and the black offset it took are gone.
  void restart();
  void present(Presented what, const Table& reflectance = {});
  // The cable pulled: the line hangs up (the terminal's every holder reads its end). Plugged
  // back: the same terminal name once the driver has let the old line go, the instrument as it
  // was (still switched on). False when the name could not be had again within timeoutMs.
  void unplug();
  bool plugIn(int timeoutMs = 5000);

  // Held measurements: a measurement command gets its answer only once a table is released
  // for it (one released before the command waits for it). Another command first drops a
  // held measurement, as the driver has given up on it.
  void holdMeasurements();
  void releaseMeasurement(const Table& reflectance);

  std::string received() const;
  std::vector<std::string> fields() const;  // the command field of every line received

  // The instrument's tables: the white tile's absolute reflectance (as its file gives it, three
  // decimals), its readings of the tile and the trap with filter 0, the UV filter's factor.
  static const Table& whiteReference();
  static const Table& whiteReading();
  static const Table& blackReading();
  static const Table& uvFactor();
  // A white tile file as it comes on the instrument's disk.
  static std::string referenceFile();

 private:
  bool openLine();
  void closeLine();
  void serve();
  void answer(const std::string& line);
  void sendValues(const Table& values);
  void write(const std::string& text);
  std::string status() const;
  Table reading() const;

  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  std::atomic<bool> running_{true};
  std::thread thread_;
  mutable std::mutex lock_;
  std::string received_;
  std::vector<std::string> fields_;
  std::string pending_;
  Fault fault_ = Fault::None;
  std::string faultField_;
  int delayMs_ = 0;
  char specular_ = 'I', area_ = 'N', uv_ = '0';
  bool calibrated_ = false;
  bool blackTaken_ = false;
  Presented presented_ = Presented::WhiteTile;
  Table sample_{};
  bool hold_ = false, measurementWaiting_ = false;
  std::vector<Table> released_;
};

}  // namespace veyra::test
