#pragma once
// Win32-style events: manual or automatic reset, timed waits and a wait for the first
// of several events.
//
// Each event keeps the list of threads waiting on it, so setting one wakes only those.
// An automatic-reset event released to a waiter is consumed by exactly that waiter.
#include <memory>
#include <span>

#include "hresult.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

namespace veyra {

class Event {
 public:
  enum class Reset { Manual, Auto };

  explicit Event(Reset mode = Reset::Auto, bool initiallySet = false);
  ~Event();  // no thread may be waiting on it any more
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void set();
  void reset();
  bool isSet() const;

  // True when the event was (or became) set within timeoutMs (INFINITE: no limit).
  bool wait(DWORD timeoutMs = INFINITE);

  // Waits until one of the events is set: WAIT_OBJECT_0 + its index (the lowest index
  // when several already are), WAIT_TIMEOUT, or WAIT_FAILED for an empty list or a null
  // entry.
  static DWORD waitAny(std::span<Event* const> events, DWORD timeoutMs = INFINITE);

 private:
  struct Impl;
  struct Waiter;
  std::unique_ptr<Impl> d_;
};

}  // namespace veyra
