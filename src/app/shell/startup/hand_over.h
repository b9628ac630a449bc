#pragma once
// A second start hands its file to the running instance instead of opening it itself. The
// running instance listens on a local socket beside its instance lock, only for its own user;
// one request per connection: a 32-bit little-endian length, then that many bytes of UTF-8
// "OpenFile\n<path>" (at most 64 KiB), answered with the 32-bit status code of the open; a
// failed open's (E_FAIL) is followed by a 32-bit length and the UTF-8 text of the errors the
// running instance showed its user (at most 64 KiB).
#include <QLocalServer>
#include <QString>
#include <chrono>
#include <functional>

#include "platform/hresult.h"

class QLocalSocket;

namespace veyra::app {

inline constexpr qsizetype kHandOverMaxRequest = 64 * 1024;
inline constexpr std::chrono::milliseconds kHandOverTimeout{5000};

// The socket that belongs to the instance lock at lockPath ("….lock" becomes "….socket"; a
// path too long for a socket address becomes an abstract name).
QString handOverSocketPath(const QString& lockPath);

class HandOverServer : public QObject {
 public:
  // Opens a handed-over file; true when a document came of it.
  using Open = std::function<bool(const QString& path)>;

  HandOverServer(const QString& socketPath, Open open, QObject* parent = nullptr);
  ~HandOverServer() override;
  bool isListening() const { return server_.isListening(); }

 private:
  void accept();
  void read(QLocalSocket* socket);
  void answer(QLocalSocket* socket, HRESULT status, const QString& told = {});
  void openAndAnswer(QLocalSocket* socket, const QString& path);

  QLocalServer server_;
  Open open_;
};

// Asked while the answer is still awaited after the timeout, every quarter of a second: false
// gives the wait up. The open may wait for its user's answer to a box as long as the user
// takes, and the connection tells when the instance has gone.
using HandOverWaiting = std::function<bool()>;

// Asks the instance listening at socketPath to open path; its status code (E_FAIL: it took the
// file and its open failed, what it told its user in *told), CONNECT_E_CANNOTCONNECT when
// nobody listens there (yet), or E_ABORT when nobody answered in time (past the timeout only
// while waiting says so) or the instance closed the connection unanswered.
HRESULT handOverFile(const QString& socketPath, const QString& path,
                     std::chrono::milliseconds timeout = kHandOverTimeout, QString* told = nullptr,
                     const HandOverWaiting& waiting = {});

}  // namespace veyra::app
