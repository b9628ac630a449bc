#pragma once
// Messages of the frame through the published text manager; nothing is shown when none is
// published.
#include <QString>

struct _QVComError;

namespace veyra::shell {

void showErrorRecord(const _QVComError& record);
void showWarning(int number);
// A text-manager string; empty without a text manager.
QString textOf(int number);

}  // namespace veyra::shell
