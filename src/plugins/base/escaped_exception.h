#pragma once
// What the application does with an exception that escapes an event handler: the one
// QApplication::notify override of the shell calls this inside its catch clause.
//
//   bool CShellApp::notify(QObject* receiver, QEvent* event) {
//     try {
//       return QApplication::notify(receiver, event);
//     } catch (...) {
//       return veyra::handleEscapedException(event, VEYRA_SOURCE_FILE, __LINE__);
//     }
//   }
//
// The failure is logged with its record and shown through the text manager's error dialog;
// where none is published (a job without a window) the log line is all that remains.
class QEvent;

namespace veyra {

// Called inside a catch clause. A CVeyraException keeps its record; out of memory becomes
// error 1 and anything else error 3, with fileName and line. Answers what notify returns:
// true for a shortcut (the command was handled), false for every other event. Never throws.
bool handleEscapedException(const QEvent* event, const char* fileName, int line) noexcept;

}  // namespace veyra
