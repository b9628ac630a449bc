// VORNDRV_Write of 64 MiB to the simulated board service against a plain write of the same
// bytes on a socketpair to a reader that discards them, in the same run. Counters: ratio (the
// library's time / the plain write's) with its target.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "bench_timing.h"
#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/sim/board_simulator.h"

namespace {

// Times a driver write through a simulated board and a plain socket write of equal size in each
// iteration, and reports the quotient of the summed times. The simulator is installed as the
// transport before the handle is opened and removed after it is closed.
constexpr uint32_t kBytes = 64u << 20;

// Only borrows the simulator, which must outlive the transport.
class SimulatorTransport final : public engraver_board::BoardTransport {
 public:
  explicit SimulatorTransport(vornsim::BoardSimulator* sim) : sim_(sim) {}
  int connect() override { return sim_->connect(); }

 private:
  vornsim::BoardSimulator* sim_;
};

double plainWrite(const std::vector<uint16_t>& words) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) std::abort();
  std::thread reader([fd = pair[1]] {
    std::vector<char> sink(1 << 20);
    while (::read(fd, sink.data(), sink.size()) > 0) {
    }
  });
  // Only the sending is timed, not the thread's start or the reading of bytes still buffered at
  // the end.
  const double s = veyra::bench::seconds([&] {
    const auto* at = reinterpret_cast<const char*>(words.data());
    size_t left = kBytes;
    while (left > 0) {
      // A send may take fewer bytes than offered, so the loop moves on by n. MSG_NOSIGNAL turns a
      // vanished reader into an error return instead of SIGPIPE.
      const ssize_t n = ::send(pair[0], at, left, MSG_NOSIGNAL);
      if (n <= 0) std::abort();
      at += n;
      left -= static_cast<size_t>(n);
    }
  });
  ::close(pair[0]);
  // The reader ends when read returns 0, which needs the sending end closed first; joining before
  // that would wait forever.
  reader.join();
  ::close(pair[1]);
  return s;
}

void BM_BoardWriteVsPlainSocket(benchmark::State& state) {
  vornsim::BoardSimulator sim;
  engraver_board::setBoardTransport(std::make_shared<SimulatorTransport>(&sim));
  VORN_HANDLE h = VORNDRV_Open(0);
  if (h == VORN_INVALID_HANDLE) std::abort();
  std::vector<uint16_t> words(kBytes / 2, 0x5A5A);
  double board = 0, plain = 0;
  for (auto _ : state) {
    plain += plainWrite(words);
    const double t = veyra::bench::seconds([&] {
      if (!VORNDRV_Write(h, words.data(), kBytes)) std::abort();
    });
    board += t;
    // UseManualTime makes this the reported time, leaving out the plain write and the clearing
    // below.
    state.SetIterationTime(t);
    sim.clearRequests();
  }
  VORNDRV_Close(h);
  engraver_board::setBoardTransport(nullptr);
  state.counters["ratio"] = board / plain;
  state.counters["target"] = 1.5;
  state.SetBytesProcessed(int64_t{kBytes} * state.iterations());
}

}  // namespace

BENCHMARK(BM_BoardWriteVsPlainSocket)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
