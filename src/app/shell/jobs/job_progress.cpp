/*
 * Turns the progress manager's figures into text on stderr. Each update() asks runningPercent()
 * for a value and hands it to show(), which compares it with shown_, the last value printed, and
 * stays silent if too little changed. finish() sets finished_, after which update(), show() and
 * finish() return at once, so the destructor's finish() adds no second line end after an explicit
 * one.
 */
#include "app/shell/jobs/job_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "framework/interfaces/progress.h"
#include "platform/com_ptr.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app {
namespace {

// The slowest sub-thread of the first running entry; -1 when none runs.
int runningPercent() {
  ComPtr<IProgress> progress;
  DllGetFenwarp(progress.ReleaseAndGetAddressOf());
  ComPtr<IQueryProgress> query;
  if (!progress || FAILED(progress.As(query.ReleaseAndGetAddressOf())) || !query) return -1;
  unsigned int count = 0;
  if (FAILED(query->GetNrOfProgresses(&count))) return -1;
  for (unsigned int i = 0; i < count; ++i) {
    unsigned int threads = 0;
    unsigned int* values = nullptr;
    QString remaining, name;
    char running = 0, slowest = 0;
    if (FAILED(query->GetProgressStatus(i, &threads, &values, &remaining, &name, &running, &slowest))) continue;
    int percent = -1;
    if (running && values && threads > 0) percent = static_cast<int>(*std::min_element(values, values + threads));
    // The array is freed before the return below; its minimum has already been copied into
    // percent.
    CoTaskMemFree(values);
    if (percent >= 0) return std::clamp(percent, 0, 100);
  }
  return -1;
}

}  // namespace

JobProgress::Mode JobProgress::modeFor(bool quiet) {
  if (quiet) return Mode::None;
  return ::isatty(STDERR_FILENO) ? Mode::Terminal : Mode::Lines;
}

void JobProgress::update() {
  if (mode_ == Mode::None || finished_) return;
  const int percent = runningPercent();
  if (percent >= 0) show(percent);
}

void JobProgress::show(int percent) {
  if (mode_ == Mode::None || finished_) return;
  percent = std::clamp(percent, 0, 100);
  const std::string name = name_.toStdString();
  if (mode_ == Mode::Terminal) {
    if (percent == shown_) return;
    std::fprintf(stderr, "\r%s: %3d %%", name.c_str(), percent);
  } else {
    // A line at each tenth reached.
    if (shown_ >= 0 && percent / 10 <= shown_ / 10) return;
    // The value is rounded down to its tenth: after 29 was shown, 37 prints as 30 %, and 38 or 39
    // then print nothing.
    std::fprintf(stderr, "%s: %d %%\n", name.c_str(), percent / 10 * 10);
  }
  std::fflush(stderr);
  shown_ = percent;
}

void JobProgress::finish() {
  if (mode_ == Mode::None || finished_) return;
  // With shown_ still -1 nothing was written, so there is no line to end.
  if (mode_ == Mode::Terminal && shown_ >= 0) {
    std::fputs("\n", stderr);
    std::fflush(stderr);
  }
  finished_ = true;
}

}  // namespace veyra::app
