#pragma once
// Messages of the frame through the published text manager; nothing is shown when none is
// published.
#include <QString>

struct _QVComError;

namespace veyra::shell {

void showErrorRecord(const _QVComError& record);
// Inside a catch clause: shows the exception in flight with info as its first free
// additional information.
void showCaughtWithInfo(int info, const char* fileName, int line) noexcept;
void showWarning(int number);
// A text-manager string; empty without a text manager.
QString textOf(int number);

}  // namespace veyra::shell
