#pragma once
// Windows live on the user-interface thread (the messages here, the selection dialogs). A
// caller on another thread waits until the window is closed; the user-interface thread must
// therefore never wait for a thread that asks a question.
#include <functional>

namespace veyra::textmanager {

// True when a widget application runs, so that windows can be shown at all.
bool haveWindowSystem();

// Runs work on the user-interface thread and returns when it is done.
void runOnUiThread(const std::function<void()>& work);

}  // namespace veyra::textmanager
