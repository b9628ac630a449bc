// vorn-sim: the simulated board service on a Unix-domain socket, for trying the board's
// programs and pages without the board.
//   vorn-sim [--socket PATH] [--boards N] [--inactive CARD] [--removed CARD] [--log PATH]
//            [--slow CODE:MS]
// The socket defaults to VEYRA_BOARD_SOCKET; "ready" is printed once it listens. SIGTERM or
// SIGINT ends it. With --log every request is written to PATH as it arrives: "request BOARD
// CODE LENGTH", and the value's name for a device-key write. --slow answers every request of
// the code (0x… or decimal) MS milliseconds late, as a busy service would.
#include <pthread.h>
#include <signal.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "drivers/engraver_board/sim/board_simulator.h"

int main(int argc, char** argv) {
  const char* named = std::getenv("VEYRA_BOARD_SOCKET");
  std::string socket = named && *named ? named : "/run/veyra/board.sock";
  int boards = 1;
  std::vector<int> inactive, removed;
  std::string logPath;
  std::vector<std::pair<uint32_t, int>> slow;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--socket")
      socket = argv[i + 1];
    else if (option == "--boards")
      boards = std::atoi(argv[i + 1]);
    else if (option == "--inactive")
      inactive.push_back(std::atoi(argv[i + 1]));
    else if (option == "--removed")
      removed.push_back(std::atoi(argv[i + 1]));
    else if (option == "--log")
      logPath = argv[i + 1];
    else if (option == "--slow") {
      char* rest = nullptr;
      const unsigned long code = std::strtoul(argv[i + 1], &rest, 0);
      if (!rest || *rest != ':') {
        std::fprintf(stderr, "vorn-sim: --slow takes CODE:MS\n");
        return 2;
      }
      slow.emplace_back(static_cast<uint32_t>(code), std::atoi(rest + 1));
    } else {
      std::fprintf(stderr, "vorn-sim: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (boards < 1 || boards > 16) {
    std::fprintf(stderr, "vorn-sim: --boards takes 1 to 16\n");
    return 2;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the serving threads inherit the mask

  vornsim::BoardSimulator sim(boards);
  if (!logPath.empty()) {
    FILE* log = std::fopen(logPath.c_str(), "a");
    if (!log) {
      std::fprintf(stderr, "vorn-sim: cannot write %s\n", logPath.c_str());
      return 1;
    }
    std::setvbuf(log, nullptr, _IOLBF, 0);
    sim.setRequestObserver([log](const vornsim::LoggedRequest& r) {
      std::string name;
      if (r.code == 5 && r.input.size() >= 6)
        name.assign(r.input.begin() + 6, r.input.begin() + 6 + std::min<size_t>(r.input[4], r.input.size() - 6));
      std::fprintf(log, "request %d 0x%08x %llu %s\n", r.board, r.code, static_cast<unsigned long long>(r.length),
                   name.c_str());
    });
  }
  for (int card : inactive)
    if (card >= 0 && card < boards) sim.withBoard(card, [](vornsim::BoardState& b) { b.active = false; });
  for (int card : removed)
    if (card >= 0 && card < boards) sim.withBoard(card, [](vornsim::BoardState& b) { b.removed = true; });
  for (const auto& [code, ms] : slow) {
    vornsim::Fault late;
    late.delayMs = ms;
    sim.setFault(code, late);
  }
  std::string error;
  if (!sim.listen(socket, &error)) {
    std::fprintf(stderr, "vorn-sim: cannot listen on %s\n", error.c_str());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  sim.stop();
  return 0;
}
