#pragma once
// While a message is up, every other top-level window is disabled; afterwards each one
// gets back the state it had. Nested messages only count: the outermost lock records
// and the outermost unlock restores. User-interface thread only.
namespace veyra::textmanager {

void lockWindows();
void unlockWindows();

class WindowLockGuard {
 public:
  WindowLockGuard() { lockWindows(); }
  ~WindowLockGuard() { unlockWindows(); }
  WindowLockGuard(const WindowLockGuard&) = delete;
  WindowLockGuard& operator=(const WindowLockGuard&) = delete;
};

// Counts the messages that are up (the keep-on-top timer waits while any is).
void beginMessage();
void endMessage();
bool messageShowing();

class MessageShowingGuard {
 public:
  MessageShowingGuard() { beginMessage(); }
  ~MessageShowingGuard() { endMessage(); }
  MessageShowingGuard(const MessageShowingGuard&) = delete;
  MessageShowingGuard& operator=(const MessageShowingGuard&) = delete;
};

}  // namespace veyra::textmanager
