// The simulated board's answers to the device requests.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "drivers/engraver_board/board_protocol.h"
#include "drivers/engraver_board/sim/board_simulator.h"
#include "drivers/engraver_board/sim/sim_bytes_p.h"

namespace vornsim {
namespace {

using namespace engraver_board;

// Yields exactly `count` records whatever the size of `values`: extra values are dropped and
// missing ones filled with value-initialised records. Callers derive `count` from the capacity of
// the request, so with two channels and room for three records the answer carries two real records
// and one filler.
template <typename T>
std::vector<uint8_t> arrayBytes(const std::vector<T>& values, size_t count) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < count; ++i) {
    const T value = i < values.size() ? values[i] : T{};
    const auto b = bytesOf(value);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

// Both home flags are derived from position 0. moveAxis updates the position only when a move
// ends, so a move that started at 0 reports moving and home together until then; `remaining` is
// what changes meanwhile.
_AxisStatus axisRecord(const AxisState& a, bool all) {
  _AxisStatus s{};
  s.remainingSteps = a.remaining;
  s.position = a.position;
  s.flags = static_cast<uint8_t>((a.moving ? AxisStatus_Moving : 0) | (a.position == 0 ? AxisStatus_SwitchHome : 0) |
                                 (all && a.position == 0 ? AxisStatus_SensorHome : 0));
  return s;
}

// The two records differ only at position 0, where the second also carries the sensor's home flag.
std::vector<uint8_t> twoAxisRecords(const AxisState& a) {
  auto out = bytesOf(axisRecord(a, false));
  const auto all = bytesOf(axisRecord(a, true));
  out.insert(out.end(), all.begin(), all.end());
  return out;
}

// Takes up to `capacity` bytes of the pending text.
std::vector<uint8_t> takeText(std::string* text, uint32_t capacity) {
  // What doesn't fit stays in `*text`. The console passes its stored string and so keeps the rest
  // for the next read; callers that pass a local string let the rest go.
  const size_t n = std::min<size_t>(text->size(), capacity);
  std::vector<uint8_t> out(text->begin(), text->begin() + static_cast<long>(n));
  text->erase(0, n);
  return out;
}

// The IOD outputs 0 to 23 are read back as inputs 81 to 104.
uint32_t stateId(uint32_t input) {
  // Both bounds are inclusive. Outputs and inputs share the `digital` map, so an output that was
  // set reads back through its input id without a second entry.
  return input >= DigitalInputID_IOD_OutputFirst && input <= DigitalInputID_IOD_OutputLast
             ? input - DigitalInputID_IOD_OutputFirst + DigitalOutputID_IOD_0
             : input;
}

}  // namespace

// Blocks the connection's thread until the move ends and answers the steps actually made. The
// caller holds the lock; each wait releases it, which lets other connections read the status or
// send a stop. `b` and `axis` are references kept across those waits, so `boards_` must not be
// resized meanwhile.
BoardSimulator::Answer BoardSimulator::moveAxis(BoardState& b, AxisState BoardState::*axisOf,
                                                const std::vector<uint8_t>& input, std::unique_lock<std::mutex>& lock) {
  _AxisParams params{};
  if (input.size() != sizeof(params)) return {Status_InvalidParameter, 0, {}};
  std::memcpy(&params, input.data(), sizeof(params));
  AxisState& axis = b.*axisOf;
  // The stop itself answers 0 steps at once; the pending move wakes, leaves its loop and reports
  // its own count.
  if (params.flags & AxisFlag_Stop) {  // ends a move pending on another handle
    axis.stopRequested = true;
    changed_.notify_all();
    return {0, 0, bytesOf(uint32_t{0})};
  }
  // A stop sent while nothing moved leaves the flag set; without this reset the next move would
  // end at 0 steps.
  axis.stopRequested = false;
  axis.moving = true;
  axis.remaining = params.steps;
  const auto start = std::chrono::steady_clock::now();
  uint32_t moved = 0;
  while (moved < params.steps && !axis.stopRequested && !stopping_) {
    // Needs no predicate: an early or spurious wake-up only recomputes the progress from the
    // clock. The count is also refreshed after the wake-up that a stop causes, before the loop
    // ends.
    changed_.wait_for(lock, std::chrono::milliseconds(5));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Computed from the start time, so short waits add no rounding error. At 1000 steps per
    // second, 250 ms make 250 steps, or 200 if only 200 were asked for. The 64-bit product keeps
    // long moves from wrapping.
    moved = static_cast<uint32_t>(std::min<uint64_t>(params.steps, uint64_t(ms.count()) * stepsPerSecond_ / 1000));
    axis.remaining = params.steps - moved;
  }
  // Any direction but 1 counts down and is held at 0: from position 30, 50 steps back end at 0,
  // while the answer still says 50.
  axis.position = params.direction == 1 ? axis.position + moved : axis.position - std::min(axis.position, moved);
  axis.moving = false;
  axis.remaining = 0;
  axis.stopRequested = false;
  return {0, 0, bytesOf(moved)};
}

BoardSimulator::Answer BoardSimulator::waitForSwitch(const std::vector<uint8_t>& input,
                                                     std::unique_lock<std::mutex>& lock) {
  // Input shorter than four bytes gives mask 0, which no press matches, so only stopping ends that
  // wait.
  const uint32_t mask = u32At(input, 0);
  // Switches left in `pressed_` by an earlier press don't count; the generation must change after
  // this point.
  const uint64_t generation = pressGeneration_;
  // Raised before the wait releases the lock, so a thread that sees the count under the lock can
  // press and be sure this request notices.
  ++waiting_;
  changed_.wait(lock, [&] { return stopping_ || (pressGeneration_ != generation && (pressed_ & mask) != 0); });
  --waiting_;
  if (stopping_) return {Status_GeneralFailure, 0, {}};
  // Only the requested switches are reported: pressed 6 with mask 3 answers 2.
  return {0, 0, bytesOf(pressed_ & mask)};
}

// Runs with the lock held; axis moves and switch waits get `lock` passed on because they must
// release it while they block. Where a setter reads through u32At, short input stores 0, while
// those that copy one whole record insist on its exact size.
BoardSimulator::Answer BoardSimulator::device(BoardState& b, uint32_t code, const std::vector<uint8_t>& in,
                                              uint32_t capacity, std::unique_lock<std::mutex>& lock) {
  const Answer ok{};
  switch (code) {
    case Code_Reset: b.outputStatus = defaultOutputStatus(); return ok;
    case Code_SetError: b.error = in.empty() ? 0 : in[0]; return ok;
    case Code_SetOperatingHours: b.operatingHours = u32At(in, 0); return ok;
    case Code_GetOperatingHours: return {0, 0, bytesOf(b.operatingHours)};
    case Code_SetHardwareInfo:
      if (in.size() != sizeof(_HardwareInfo)) return {Status_InvalidParameter, 0, {}};
      std::memcpy(&b.info, in.data(), sizeof(b.info));
      return ok;
    case Code_GetHardwareInfo: return {0, 0, bytesOf(b.info)};
    case Code_GetHardwareStatus: {
      // The answer is built before the progress rises, so reads starting from 0 give 0, 250, 500,
      // 750, 1000 and then stay at 1000.
      const Answer a{0, 0, bytesOf(b.status)};
      b.status.downloadProgress = std::min(1000u, b.status.downloadProgress + 250);
      return a;
    }
    case Code_SetDigitalOutput: b.digital[u32At(in, 0)] = in.size() > 4 ? (in[4] & 1) : 0; return ok;
    case Code_GetDigitalInputs: {
      Answer a;
      // One state byte per complete four-byte id; leftover bytes are ignored. An id never set
      // reads 0, and the lookup adds it to the map.
      for (size_t at = 0; at + 4 <= in.size(); at += 4) a.bytes.push_back(b.digital[stateId(u32At(in, at))]);
      return a;
    }
    case Code_SetAnalogOutput: b.analog[u32At(in, 0)] = u32At(in, 4); return ok;
    case Code_GetAnalogInput: return {0, 0, bytesOf(b.analog[u32At(in, 0)])};
    case Code_SetIPGAndEncoderPulses:
      if (in.size() != sizeof(b.pulses)) return {Status_InvalidParameter, 0, {}};
      std::memcpy(&b.pulses, in.data(), sizeof(b.pulses));
      return ok;
    case Code_GetIPGAndEncoderPulses: return {0, 0, bytesOf(b.pulses)};
    case Code_GetSyncImpulse: return {0, 0, {b.syncImpulse}};
    case Code_SetHeartBeat: b.heartBeat = u32At(in, 0); return ok;
    case Code_SetOutputParams: {
      if (in.size() != sizeof(b.output)) return {Status_InvalidParameter, 0, {}};
      std::memcpy(&b.output, in.data(), sizeof(b.output));
      // A run start always selects bank 1; each later set switches banks, so a start and two more
      // sets give 1, 2, 1.
      if (b.output.flags & OutputFlag_RunStart) {
        b.outputStatus = defaultOutputStatus();
        b.outputStatus.activeBank = 1;
      } else {
        b.outputStatus.activeBank = b.outputStatus.activeBank == 1 ? 2 : 1;
      }
      // Must follow the reset above, which would otherwise overwrite these flags.
      b.outputStatus.flags =
          OutputStatus_ParamsInitialized | OutputStatus_WriteAllowed | OutputStatus_PixelDecoderReady;
      return ok;
    }
    case Code_GetOutputStatus: return {0, 0, bytesOf(b.outputStatus)};
    case Code_SetAMUParams: b.amuCount = static_cast<uint32_t>(in.size() / sizeof(_AMUParams)); return ok;
    case Code_SetSimmerParams:
      if (in.size() != sizeof(b.simmer)) return {Status_InvalidParameter, 0, {}};
      std::memcpy(&b.simmer, in.data(), sizeof(b.simmer));
      return ok;
    case Code_MoveAxisX: return moveAxis(b, &BoardState::axisX, in, lock);
    case Code_MoveAxisZ: return moveAxis(b, &BoardState::axisZ, in, lock);
    case Code_GetAxisXStatus: return {0, 0, twoAxisRecords(b.axisX)};
    case Code_GetAxisZStatus: return {0, 0, twoAxisRecords(b.axisZ)};
    case Code_SetDrum:
      // The value is per mille of the maximum: 500 with a maximum of 600 gives 300 rpm. Input too
      // short to hold it gives 0, and the drum then reports no movement.
      b.drumRpm = static_cast<uint32_t>(uint64_t{u32At(in, 9)} * b.drumMaxRpm / 1000);
      return {0, 0, bytesOf(uint32_t{0})};
    case Code_GetDrumStatus: {
      _AxisStatus s{};
      s.speed = b.drumRpm;
      s.flags = b.drumRpm ? AxisStatus_Moving : 0;
      return {0, 0, bytesOf(s)};
    }
    case Code_WaitForSensorOrSwitch: return waitForSwitch(in, lock);
    case Code_SetFacilities: b.facilities = u32At(in, 0); return ok;
    case Code_GetFixingSystemID: return {0, 0, bytesOf(b.fixingSystem)};
    case Code_SetFixingSystemID: b.fixingSystem = u32At(in, 0); return ok;
    case Code_SetSuctionValue: b.suction = u32At(in, 0); return ok;
    case Code_GetSuctionValue: return {0, 0, bytesOf(b.suction)};
    case Code_SetPulseExplicit: b.pulseExplicit = in.empty() ? 0 : in[0]; return ok;
    case Code_SetShutterOpen: b.shutter = in.empty() ? 0 : in[0]; return ok;
    case Code_SetCoverLock: b.coverLock = in.empty() ? 0 : in[0]; return ok;
    case Code_SetChannelParams:
      for (size_t i = 0; i < in.size() / sizeof(_ChannelParams) && i < b.channels.size(); ++i) {
        _ChannelParams p;
        std::memcpy(&p, in.data() + i * sizeof(p), sizeof(p));
        b.channels[i].desiredPower = p.desiredPower;
        // A channel that is off keeps its desired power but reports 0 as its actual power.
        b.channels[i].power = p.flags & ChannelFlag_PowerOn ? p.desiredPower : 0;
        b.channels[i].flags = p.flags & ChannelFlag_PowerOn;
      }
      return ok;
    case Code_GetChannelStatus: return {0, 0, arrayBytes(b.channels, capacity / sizeof(_ChannelStatus))};
    case Code_SetBlowupValue: b.blowup = u32At(in, 0); return ok;
    case Code_ReadPort: {
      uint16_t port = 0;
      if (in.size() == 2) std::memcpy(&port, in.data(), 2);
      return {0, 0, bytesOf(b.ports[port])};
    }
    case Code_WritePort: {
      uint16_t port = 0, value = 0;
      if (in.size() != 5) return {Status_InvalidParameter, 0, {}};
      std::memcpy(&port, in.data(), 2);
      std::memcpy(&value, in.data() + 2, 2);
      if (!(in[4] & 1)) b.ports[port] = value;
      return ok;
    }
    case Code_TransmitCommand: b.console.append(in.begin(), in.end()); return ok;
    case Code_ReceiveCommand: {
      std::string reply = "OK ";
      reply.append(in.begin(), in.end());
      return {0, 0, takeText(&reply, capacity)};
    }
    case Code_FlashHardware: b.flashed = in; return ok;
    case Code_StoreNonVolatile: b.nonVolatile = in; return ok;
    case Code_RestoreNonVolatile: {
      // Empty input asks for the stored size; otherwise the first four bytes limit the read. With
      // 10 bytes stored, a limit of 4 returns 4 and a limit of 64 returns 10.
      if (in.empty()) return {0, 0, bytesOf(static_cast<uint32_t>(b.nonVolatile.size()))};
      const size_t n = std::min<size_t>(b.nonVolatile.size(), u32At(in, 0));
      return {0, 0, {b.nonVolatile.begin(), b.nonVolatile.begin() + static_cast<long>(n)}};
    }
    case Code_WriteConsoleString: b.console.append(in.begin(), in.end()); return ok;
    case Code_ReadConsoleString: return {0, 0, takeText(&b.console, capacity)};
    case Code_ReadLoggingString: {
      if (b.logLines.empty()) return ok;
      // The line leaves the queue before it is cut to the capacity, so each read uses up one whole
      // line.
      std::string line = b.logLines.front();
      b.logLines.erase(b.logLines.begin());
      return {0, 0, takeText(&line, capacity)};
    }
    case Code_ReadPortExtended: return {0, 0, bytesOf(b.extendedPorts[u32At(in, 0)])};
    case Code_WritePortExtended: b.extendedPorts[u32At(in, 0)] = u32At(in, 4); return ok;
    case Code_SetGasLaserParams:
      for (size_t i = 0; i < in.size() / sizeof(_GasLaserParams) && i < b.gasLasers.size(); ++i)
        std::memcpy(&b.gasLasers[i], in.data() + i * sizeof(_GasLaserParams), sizeof(_GasLaserParams));
      return ok;
    case Code_GetGasLaserStatus: {
      std::vector<_GasLaserStatus> status(b.gasLasers.size());
      for (size_t i = 0; i < status.size(); ++i) {
        status[i] = {};
        status[i].condition = 1;  // connection OK
        status[i].params = b.gasLasers[i];
      }
      return {0, 0, arrayBytes(status, capacity / sizeof(_GasLaserStatus))};
    }
    default: return {Status_InvalidFunction, 0, {}};
  }
}

}  // namespace vornsim
