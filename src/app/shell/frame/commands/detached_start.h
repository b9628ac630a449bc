#pragma once
// Starting an outside application the program does not wait for: a failure is logged with
// the process error and told with an error message.
#include <QString>

class QProcess;

namespace veyra::shell {

// failureText holds "%1" for the error; errorNr is told through the text manager. True when
// the process started.
bool startDetachedOrTell(QProcess& process, const QString& failureText, int errorNr);

}  // namespace veyra::shell
