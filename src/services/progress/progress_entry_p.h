#pragma once
// One command's progress: its sub-threads' values and frames, its state flags and the
// remaining-time estimate.
#include <QString>
#include <cstdint>
#include <ctime>
#include <vector>

namespace veyra::progress {

enum ProgressFlag : std::uint8_t {
  Flag_Ended = 0x01,
  Flag_EndedWithError = 0x02,
  Flag_AutoProgressing = 0x04,
  Flag_StopRequested = 0x08,
  Flag_DisplayAsJob = 0x10,
  Flag_DisplaySlowest = 0x20,
  Flag_StopSeen = 0x40,
  Flag_EstimateStarted = 0x80,
};

struct SubThread {
  std::uint16_t value = 0;
  std::uint16_t frameStart = 0;
  std::uint16_t frameEnd = 100;
};

struct ProgressEntry {
  unsigned int cmdId = ~0u;
  unsigned long viewId = 0;  // observer id of the command's view; 0 without one
  std::vector<SubThread> threads;
  std::uint8_t flags = 0;
  QString name;
  QString message;  // null until the command gives one
  unsigned short autoMinutes = 0;
  std::time_t startTime = 0;
  std::time_t lastUpdate = 0;
  std::time_t estimateTime = 0;
  int remaining = 0;  // seconds

  bool has(ProgressFlag f) const { return flags & f; }
  void set(ProgressFlag f, bool on) { flags = on ? (flags | f) : (flags & ~f); }
};

// The sub-thread's value for v percent of its frame; v is clamped to 0 to 100.
std::uint16_t frameValue(const SubThread& t, int v);

// The overall progress: the slowest sub-thread's value, or the fastest's.
int overallProgress(const ProgressEntry& e);

// Moves the remaining-time estimate on and chooses the status text (a single-text number,
// 0 for none).
int advanceEstimate(ProgressEntry& e);

}  // namespace veyra::progress
