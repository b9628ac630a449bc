#pragma once
// Messages other threads leave for the user-interface thread. The print dialog's own close
// reaches the print entries through its Setup::closed (print_dialog.h).
#include <QObject>

namespace veyra::shell {

namespace msg {
inline constexpr int ForwardToWindow = 0x8B0;  // 2224
}  // namespace msg

// Message 2224 for a window, from any thread: delivered to it on the user-interface thread as
// a frame message with wParam 0 and this lParam; nothing for a null window or one gone by then.
void forwardToWindow(QObject* window, long long lParam);

}  // namespace veyra::shell
