#include "thread.h"

#include <unistd.h>
#include <chrono>
#include <thread>

unsigned long GetCurrentThreadId() { return static_cast<unsigned long>(gettid()); }

void Sleep(DWORD ms) {
  if (ms == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
