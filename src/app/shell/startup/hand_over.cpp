#include "app/shell/startup/hand_over.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

#include "platform/byte_names.h"
#include "platform/log_hook.h"
#include "services/textmanager/shown_errors.h"

namespace veyra::app {

namespace {

const QByteArray kOpenFile = QByteArrayLiteral("OpenFile\n");
constexpr qsizetype kLengthBytes = 4;
// The address's room less its terminator, and one byte more: Qt's listen with the user-only
// permission refuses a path that fills the room exactly.
constexpr qsizetype kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 2;

// A name without a folder lives in the abstract namespace.
QLocalServer::SocketOptions optionsFor(const QString& socketPath) {
  return socketPath.startsWith(u'/') ? QLocalServer::UserAccessOption : QLocalServer::AbstractNamespaceOption;
}

// The socket's folder is the user's own, but a peer of another user is refused all the same.
bool peerIsThisUser(const QLocalSocket* socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == geteuid();
}

// A name of this process's platform layer (a name that is no UTF-8 text) goes as the file:
// address of its bytes: the running instance reaches the file through a name of its own.
QByteArray request(const QString& path) {
  const QByteArray payload = kOpenFile + platform::lastingName(path).toUtf8();
  QByteArray bytes(kLengthBytes, '\0');
  qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), bytes.data());
  return bytes + payload;
}

constexpr int kWaitingSlice = 250;  // ms between two questions whether to wait on

// Past the deadline the wait goes on in slices while waiting says so and the peer is there.
bool readExactly(QLocalSocket& socket, qsizetype count, QByteArray& into, const QDeadlineTimer& deadline,
                 const HandOverWaiting& waiting) {
  while (socket.bytesAvailable() < count) {
    if (socket.state() != QLocalSocket::ConnectedState) return false;
    if (!deadline.hasExpired()) {
      socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    } else {
      if (!waiting || !waiting()) return false;
      socket.waitForReadyRead(kWaitingSlice);
    }
  }
  into = socket.read(count);
  return true;
}

}  // namespace

QString handOverSocketPath(const QString& lockPath) {
  QString path = lockPath;
  if (path.endsWith(QStringLiteral(".lock"))) path.chop(5);
  path += QStringLiteral(".socket");
  if (path.toLocal8Bit().size() <= kLongestSocketPath) return path;
  // Too long for a socket address: a name of the lock's in the abstract namespace, which has
  // no file permissions; the peer check alone keeps other users out.
  return QStringLiteral("veyra-") +
         QString::fromLatin1(QCryptographicHash::hash(lockPath.toUtf8(), QCryptographicHash::Sha1).toHex());
}

HandOverServer::HandOverServer(const QString& socketPath, Open open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {
  server_.setSocketOptions(optionsFor(socketPath));
  // Only the holder of the instance lock serves, so a socket left by a killed instance is stale.
  if (!server_.listen(socketPath) && server_.serverError() == QAbstractSocket::AddressInUseError) {
    QLocalServer::removeServer(socketPath);
    server_.listen(socketPath);
  }
  if (!server_.isListening()) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: a second start cannot hand its file over: %1: %2")
                                     .arg(socketPath, server_.errorString()));
    return;
  }
  connect(&server_, &QLocalServer::newConnection, this, &HandOverServer::accept);
}

HandOverServer::~HandOverServer() { server_.close(); }

void HandOverServer::accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // A client that says nothing in time is dropped; once its request is read, it waits for the
    // open however long its user takes over a box the open shows.
    QTimer::singleShot(kHandOverTimeout, socket, [socket] {
      if (!socket->property("veyraRequest").toBool()) socket->abort();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    read(socket);
  }
}

void HandOverServer::read(QLocalSocket* socket) {
  if (socket->bytesAvailable() < kLengthBytes || socket->property("veyraRequest").toBool()) return;
  const quint32 length = qFromLittleEndian<quint32>(socket->peek(kLengthBytes).constData());
  if (length > kHandOverMaxRequest) return answer(socket, E_INVALIDARG);
  if (socket->bytesAvailable() < kLengthBytes + qsizetype{length}) return;
  socket->read(kLengthBytes);
  const QByteArray payload = socket->read(length);
  socket->setProperty("veyraRequest", true);
  if (!payload.startsWith(kOpenFile)) return answer(socket, E_NOTIMPL);
  const QString named = platform::fileAddressName(payload.mid(kOpenFile.size()));
  const QString path = named.isNull() ? QString::fromUtf8(payload.mid(kOpenFile.size())) : named;
  // Opened from the event loop, as a file the user chose, never inside the socket's signal.
  const QPointer<QLocalSocket> guard(socket);
  QTimer::singleShot(0, this, [this, guard, path] {
    if (guard) openAndAnswer(guard, path);
  });
}

void HandOverServer::openAndAnswer(QLocalSocket* socket, const QString& path) {
  VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: a second start hands over %1").arg(platform::shownText(path)));
  const QPointer<QLocalSocket> guard(socket);
  bool opened = false;
  const textmanager::ShownErrorWatch shown;
  try {
    opened = open_ && open_(path);
  } catch (...) {
    opened = false;
  }
  if (guard) answer(guard, opened ? S_OK : E_FAIL, shown.errors().join(QStringLiteral("; ")));
}

void HandOverServer::answer(QLocalSocket* socket, HRESULT status, const QString& told) {
  char bytes[kLengthBytes];
  qToLittleEndian<qint32>(status, bytes);
  socket->write(bytes, kLengthBytes);
  if (status == E_FAIL) {
    const QByteArray text = told.toUtf8().left(kHandOverMaxRequest);
    qToLittleEndian<quint32>(static_cast<quint32>(text.size()), bytes);
    socket->write(bytes, kLengthBytes);
    socket->write(text);
  }
  socket->flush();
  socket->disconnectFromServer();
}

HRESULT handOverFile(const QString& socketPath, const QString& path, std::chrono::milliseconds timeout, QString* told,
                     const HandOverWaiting& waiting) {
  const QByteArray bytes = request(path);
  if (bytes.size() - kLengthBytes > kHandOverMaxRequest) return E_INVALIDARG;
  const QDeadlineTimer deadline(timeout);
  QLocalSocket socket;
  if (!socketPath.startsWith(u'/')) socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
    return socket.error() == QLocalSocket::ServerNotFoundError || socket.error() == QLocalSocket::ConnectionRefusedError
               ? CONNECT_E_CANNOTCONNECT
               : E_ABORT;
  socket.write(bytes);
  while (socket.bytesToWrite() > 0)
    if (deadline.hasExpired() || !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
      return E_ABORT;
  QByteArray status;
  if (!readExactly(socket, kLengthBytes, status, deadline, waiting)) return E_ABORT;
  const HRESULT answer = qFromLittleEndian<qint32>(status.constData());
  // What the instance told its user follows a failed open; an answer without it still counts.
  QByteArray length, text;
  if (answer == E_FAIL && told && readExactly(socket, kLengthBytes, length, deadline, waiting)) {
    const quint32 size = qFromLittleEndian<quint32>(length.constData());
    if (size <= kHandOverMaxRequest && readExactly(socket, size, text, deadline, waiting))
      *told = QString::fromUtf8(text);
  }
  return answer;
}

}  // namespace veyra::app
