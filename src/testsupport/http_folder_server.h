#pragma once
// A plain HTTP/1.1 server on the loopback address that serves the files of one folder (GET
// only, one request per connection; a folder answers with its entry names, "<name>.redirect"
// redirects <name> to the address it holds) and counts the requests it was sent.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace veyra::test {

class HttpFolderServer : public QObject {
 public:
  explicit HttpFolderServer(QString folder) : folder_(std::move(folder)) {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
    });
  }

  QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }
  // The decoded paths asked for, in order.
  const QStringList& requests() const { return requests_; }

 private:
  void serve(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      buffer_[socket] += socket->readAll();
      if (!buffer_[socket].contains("\r\n\r\n")) return;
      const QList<QByteArray> line = buffer_.take(socket).split('\r').first().split(' ');
      const QString path = line.size() > 1 ? QUrl::fromPercentEncoding(line[1]) : QString();
      requests_ << path;
      const QString local = QDir(folder_).filePath(path.mid(1));
      // "<name>.redirect" beside a name sends the client to the address it holds.
      if (QFile redirect(local + QStringLiteral(".redirect")); redirect.open(QIODevice::ReadOnly)) {
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + redirect.readAll().trimmed() +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
      }
      QFile file(local);
      const bool safe = !path.contains(QLatin1String(".."));
      const bool folder = safe && QFileInfo(local).isDir();
      const bool found = folder || (safe && file.open(QIODevice::ReadOnly));
      // A folder answers with its entries, one a line, as a server's index page lists them.
      const QByteArray body = folder
                                  ? QDir(local).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u'\n').toUtf8()
                              : found ? file.readAll()
                                      : QByteArray("not found");
      socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ") +
                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
      socket->disconnectFromHost();
    });
  }

  QString folder_;
  QTcpServer server_;
  QStringList requests_;
  QHash<QTcpSocket*, QByteArray> buffer_;
};

}  // namespace veyra::test
