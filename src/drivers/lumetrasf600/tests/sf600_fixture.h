// A driver on a simulated instrument: the white tile files in a folder of the test's own,
// waits recorded with the duration the driver asked for and cut to a fiftieth.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/lumetrasf600/sf600_device.h"
#include "testsupport/sf600_simulator.h"

namespace veyra::lumetrasf600 {

using veyra::test::Sf600Simulator;

class Sf600Test : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sf600-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    writeFile("whitesi.dat", Sf600Simulator::referenceFile());
    writeFile("whitese.dat", Sf600Simulator::referenceFile());
    ASSERT_FALSE(sim_.portPath().empty());
  }
  void TearDown() override {
    device_.reset();
    std::filesystem::remove_all(folder_);
  }

  void writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
  }
  std::string readFile(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Sf600Timing timing() {
    Sf600Timing t;
    t.pause = [this](std::chrono::milliseconds d) {
      pauses_.push_back(d);
      std::this_thread::sleep_for(d / 50);
    };
    return t;
  }
  Lumetra_SF600& device() {
    if (!device_) device_ = std::make_unique<Lumetra_SF600>(timing(), Sf600Folders{folder_, {folder_}});
    return *device_;
  }
  void open() { device().open(("port=" + sim_.portPath()).c_str()); }
  // Pauses of one duration asked for since the last call.
  int pausesOf(std::chrono::milliseconds d) {
    int n = 0;
    for (auto p : pauses_) n += p == d;
    pauses_.clear();
    return n;
  }
  // Runs one failing call; its code and text.
  template <typename Call>
  std::pair<int, std::string> failure(Call call) {
    try {
      call();
    } catch (const kvdException& e) {
      return {e.code(), e.text()};
    }
    return {0, "no failure"};
  }
  // Calibrates, presenting what each step asks for; the number of calls.
  int calibrateFully() {
    int32_t record[5] = {0, 0, 0, 0, LumetraCalibrationStart};
    int calls = 0;
    do {
      device().calibrate(record);
      ++calls;
      sim_.present(record[LumetraCalibrationStandard] == 2 ? Sf600Simulator::Presented::BlackTrap
                                                           : Sf600Simulator::Presented::WhiteTile);
      if (record[LumetraCalibrationState] == LumetraCalibrationNextStep) record[LumetraCalibrationState] = 1;
    } while (record[LumetraCalibrationState] == LumetraCalibrationNextStep && calls < 10);
    EXPECT_EQ(record[LumetraCalibrationState], LumetraCalibrationDone);
    return calls;
  }

  Sf600Simulator sim_;
  std::string folder_;
  std::vector<std::chrono::milliseconds> pauses_;
  std::unique_ptr<Lumetra_SF600> device_;
};

}  // namespace veyra::lumetrasf600
