// The hand-over of a second start's file to the running instance, over the real local socket:
// the answers, the refused requests and many second starts at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/shell/startup/hand_over.h"
#include "services/textmanager/shown_errors.h"
#include "testsupport/temp_env.h"

namespace hand_over_test {

using namespace veyra::app;

namespace {

QString socketIn(const QString& name) {
  return handOverSocketPath(veyra::test::freshDir(name) + QStringLiteral("/instance.lock"));
}

// Runs the clients on threads while this thread serves.
template <class Client>
void whileServing(int clients, Client&& client) {
  std::atomic<int> left{clients};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&, i] {
      client(i);
      --left;
    });
  while (left > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  for (std::thread& t : threads) t.join();
}

// What a raw client gets for the bytes it sends.
qint32 rawAnswer(const QString& socketPath, const QByteArray& bytes) {
  QLocalSocket socket;
  // A name without a folder is the abstract one the program takes where a path would not fit.
  if (!socketPath.startsWith(u'/')) socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(5000)) return 1;
  socket.write(bytes);
  socket.waitForBytesWritten(5000);
  while (socket.bytesAvailable() < 4)
    if (!socket.waitForReadyRead(5000)) return 2;
  return qFromLittleEndian<qint32>(socket.read(4).constData());
}

QByteArray lengthOf(quint32 n) {
  QByteArray b(4, '\0');
  qToLittleEndian<quint32>(n, b.data());
  return b;
}

}  // namespace

TEST(HandOver, TheRunningInstanceAnswersWithTheStatusOfItsOpen) {
  const QString path = socketIn(QStringLiteral("handover-open"));
  QStringList opened;
  HandOverServer server(path, [&](const QString& file) {
    opened << file;
    if (file.endsWith(QStringLiteral("throws"))) throw std::runtime_error("broken");
    // What the open tells its user comes back to the second start.
    if (file.endsWith(QStringLiteral("missing")))
      veyra::textmanager::ShownErrorWatch::note(QStringLiteral("Error 5126:\n") + file);
    return !file.endsWith(QStringLiteral("missing"));
  });
  ASSERT_TRUE(server.isListening());
  const QString odd = QStringLiteral("/designs/Stoff \u00e4 1\nzwei.ziz");
  const struct {
    QString file;
    HRESULT status;
    QString told;
  } cases[] = {{odd, S_OK, {}},
               {QStringLiteral("/designs/missing"), E_FAIL, QStringLiteral("Error 5126: /designs/missing")},
               {QStringLiteral("/x/throws"), E_FAIL, {}}};
  for (const auto& c : cases) {
    HRESULT status = 1;
    QString told;
    whileServing(1, [&](int) { status = handOverFile(path, c.file, kHandOverTimeout, &told); });
    EXPECT_EQ(status, c.status) << c.file.toStdString();
    EXPECT_EQ(told, c.told) << c.file.toStdString();
  }
  EXPECT_EQ(opened, (QStringList{odd, QStringLiteral("/designs/missing"), QStringLiteral("/x/throws")}));
}

// The open's box waits for its user, who may take longer than the hand-over's time-out: the
// running instance keeps the connection, and the second start waits on (asking whether to)
// for the answer, which a give-up or the instance's end cut short.
TEST(HandOver, ASecondStartWaitsForAnOpenWhoseBoxWaitsForItsUser) {
  using std::chrono::milliseconds;
  const QString path = socketIn(QStringLiteral("handover-pace"));
  HandOverServer server(path, [](const QString& file) {
    QEventLoop box;  // the box's own loop, answered after the file's number of milliseconds
    QTimer::singleShot(file.section(u'/', -1).toInt(), &box, &QEventLoop::quit);
    box.exec();
    veyra::textmanager::ShownErrorWatch::note(QStringLiteral("Error 5126:\n") + file);
    return false;
  });
  ASSERT_TRUE(server.isListening());
  const struct {
    int boxOpenMs;
    milliseconds timeout;
    int waitingSlices;  // how long the second start waits past its time-out
    HRESULT status;
    bool asked;
  } cases[] = {{0, kHandOverTimeout, 1000, E_FAIL, false},
               {int(kHandOverTimeout.count()) + 1500, kHandOverTimeout, 1000, E_FAIL, true},
               {3000, milliseconds(500), 2, E_ABORT, true}};
  for (const auto& c : cases) {
    const QString file = QStringLiteral("/gone/") + QString::number(c.boxOpenMs);
    HRESULT status = 1;
    QString told;
    int asked = 0;
    whileServing(1, [&](int) {
      status = handOverFile(path, file, c.timeout, &told, [&] { return ++asked <= c.waitingSlices; });
    });
    EXPECT_EQ(status, c.status) << c.boxOpenMs;
    EXPECT_EQ(asked > 0, c.asked) << c.boxOpenMs;
    if (c.status == E_FAIL) {
      EXPECT_EQ(told, QStringLiteral("Error 5126: ") + file);
    }
  }
  // An instance that ends before it answers ends the wait at once.
  const QString gone = socketIn(QStringLiteral("handover-pace-gone"));
  QLocalServer quitter;
  quitter.setSocketOptions(gone.startsWith(u'/') ? QLocalServer::UserAccessOption
                                                 : QLocalServer::AbstractNamespaceOption);
  ASSERT_TRUE(quitter.listen(gone));
  QObject::connect(&quitter, &QLocalServer::newConnection, [&] {
    QLocalSocket* s = quitter.nextPendingConnection();
    QTimer::singleShot(1000, s, [s] { s->abort(); });
  });
  HRESULT status = 1;
  int asked = 0;
  whileServing(1, [&](int) {
    status = handOverFile(gone, QStringLiteral("/a.ziz"), milliseconds(200), nullptr, [&] { return ++asked < 200; });
  });
  EXPECT_EQ(status, E_ABORT);
  EXPECT_LT(asked, 200) << "the wait went on after the instance had gone";
}

TEST(HandOver, EightSecondStartsAtOnceEachGetTheirAnswer) {
  const QString path = socketIn(QStringLiteral("handover-eight"));
  HandOverServer server(path, [](const QString& file) { return file.toInt() % 2 == 0; });
  std::vector<HRESULT> answers(8, 1);
  whileServing(8, [&](int i) { answers[i] = handOverFile(path, QString::number(i)); });
  for (int i = 0; i < 8; ++i) EXPECT_EQ(answers[i], i % 2 == 0 ? S_OK : E_FAIL) << i;
}

TEST(HandOver, RefusesWhatIsNoOpenRequestAndOpensNothing) {
  const QString path = socketIn(QStringLiteral("handover-refused"));
  int opens = 0;
  HandOverServer server(path, [&](const QString&) { return ++opens > 0; });
  const struct {
    QByteArray bytes;
    qint32 answer;
  } cases[] = {
      {lengthOf(kHandOverMaxRequest + 1) + QByteArray(16, 'x'), E_INVALIDARG},
      {lengthOf(9) + QByteArrayLiteral("PrintFile"), E_NOTIMPL},
  };
  for (const auto& c : cases) {
    qint32 answer = 0;
    whileServing(1, [&](int) { answer = rawAnswer(path, c.bytes); });
    EXPECT_EQ(answer, c.answer);
  }
  EXPECT_EQ(opens, 0);
  // Too long to send at all.
  EXPECT_EQ(handOverFile(path, QString(kHandOverMaxRequest, u'a')), E_INVALIDARG);
}

// Nobody listening is told apart from a failed open: a second start tries again while the
// instance it found still starts.
TEST(HandOver, NobodyListeningIsAFailureOfItsOwnAndALeftSocketIsTakenOver) {
  const QString path = socketIn(QStringLiteral("handover-nobody"));
  EXPECT_EQ(handOverFile(path, QStringLiteral("/a.ziz"), std::chrono::milliseconds(500)), CONNECT_E_CANNOTCONNECT);
  if (path.startsWith(u'/')) {
    QFile left(path);  // what a killed instance leaves (an abstract name goes with its holder)
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    EXPECT_EQ(handOverFile(path, QStringLiteral("/a.ziz"), std::chrono::milliseconds(500)), CONNECT_E_CANNOTCONNECT);
  }
  HandOverServer server(path, [](const QString&) { return true; });
  EXPECT_TRUE(server.isListening());
  HRESULT status = 1;
  whileServing(1, [&](int) { status = handOverFile(path, QStringLiteral("/a.ziz")); });
  EXPECT_EQ(status, S_OK);
}

// Where the socket beside the lock would not fit an address, the name is the hashed abstract
// one; at the longest path that fits, the socket stays beside the lock, and both serve.
TEST(HandOver, TheSocketFitsWhateverTheFolder) {
  const QString base = veyra::test::freshDir(QStringLiteral("handover-fit")) + u'/';
  // The longest lock name whose socket still fits beside it, and one more character; under a
  // long temporary folder no name fits, and only the abstract one is tried.
  const qsizetype room = 106 - base.toLocal8Bit().size() - qsizetype(sizeof(".socket") - 1);
  std::vector<std::pair<qsizetype, bool>> cases{{std::max<qsizetype>(room, 0) + 1, false}};
  if (room > 0) cases.push_back({room, true});
  for (const auto& [length, beside] : cases) {
    const QString path = handOverSocketPath(base + QString(length, u'n') + QStringLiteral(".lock"));
    EXPECT_EQ(path.startsWith(u'/'), beside) << path.toStdString();
    HandOverServer server(path, [](const QString&) { return true; });
    ASSERT_TRUE(server.isListening()) << path.toStdString();
    HRESULT status = 1;
    whileServing(1, [&, p = path](int) { status = handOverFile(p, QStringLiteral("/a.ziz")); });
    EXPECT_EQ(status, S_OK) << path.toStdString();
  }
}

TEST(HandOver, ALockInADeepFolderStillServes) {
  const QString lock = veyra::test::freshDir(QStringLiteral("handover-deep")) + u'/' + QString(120, u'd') +
                       QStringLiteral("/instance.lock");
  const QString path = handOverSocketPath(lock);
  EXPECT_FALSE(path.startsWith(u'/'));
  EXPECT_EQ(path, handOverSocketPath(lock));
  HandOverServer server(path, [](const QString&) { return true; });
  ASSERT_TRUE(server.isListening());
  HRESULT status = 1;
  whileServing(1, [&](int) { status = handOverFile(path, QStringLiteral("/a.ziz")); });
  EXPECT_EQ(status, S_OK);
}

}  // namespace hand_over_test
