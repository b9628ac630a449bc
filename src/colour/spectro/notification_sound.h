#pragma once
// The sound of a measurement that no observer takes: the application's beep, played on the
// user-interface thread. Tests put their own counter in its place.
#include <functional>

namespace veyra::spectro {

void playNotificationSound();
// An empty function restores the beep; answers the previous one.
std::function<void()> setNotificationSound(std::function<void()> sound);

}  // namespace veyra::spectro
