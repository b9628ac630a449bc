// The library against the simulated board service, in-process: every connection the library
// makes is a socketpair whose other end a simulator thread serves.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_protocol.h"
#include "drivers/engraver_board/sim/board_simulator.h"

namespace engraver_board::test {

class SimulatorTransport final : public BoardTransport {
 public:
  explicit SimulatorTransport(vornsim::BoardSimulator* sim) : sim_(sim) {}
  int connect() override { return sim_->connect(); }

 private:
  vornsim::BoardSimulator* sim_;
};

class BoardTest : public ::testing::Test {
 protected:
  explicit BoardTest(int boards = 1) : sim_(std::make_unique<vornsim::BoardSimulator>(boards)) {
    setBoardTransport(std::make_shared<SimulatorTransport>(sim_.get()));
  }
  ~BoardTest() override {
    for (VORN_HANDLE h : opened_) VORNDRV_Close(h);
    sim_.reset();
    setBoardTransport(nullptr);
  }

  VORN_HANDLE open(uint32_t card = 0) {
    VORN_HANDLE h = VORNDRV_Open(card);
    if (h != VORN_INVALID_HANDLE) opened_.push_back(h);
    return h;
  }

  // The device requests the simulator received since the last call (service requests left out).
  std::vector<vornsim::LoggedRequest> deviceRequests() {
    std::vector<vornsim::LoggedRequest> out;
    for (auto& r : sim_->requests())
      if (r.code >= 0x80000000u || r.code == Service_Write) out.push_back(r);
    sim_->clearRequests();
    return out;
  }

  std::unique_ptr<vornsim::BoardSimulator> sim_;
  std::vector<VORN_HANDLE> opened_;
};

}  // namespace engraver_board::test
