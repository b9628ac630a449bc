// The display's wait on the user-interface thread: a drop meanwhile is refused and told, and a
// local connection (a second start's hand-over) waits until the work has ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMimeData>
#include <QWidget>

#include "services/service_registry/service_registry.h"
#include "testsupport/recording_text_manager.h"
#include "ui/widgets/view_progress.h"

namespace veyra::widgets {
namespace {

class DropTarget : public QWidget {
 public:
  DropTarget() { setAcceptDrops(true); }
  int drops = 0;
  // Drops go to the widget that took the drag's entry.
  void enter(const QMimeData* data) {
    QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &e);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
  void dropEvent(QDropEvent* e) override {
    ++drops;
    e->acceptProposedAction();
  }
};

class ViewProgressWait : public ::testing::Test {
 protected:
  void SetUp() override { DllSetLexivar(texts.Get()); }
  void TearDown() override { DllSetLexivar(nullptr); }
  ComPtr<test::RecordingTextManager> texts = makeComObject<test::RecordingTextManager>();
};

TEST_F(ViewProgressWait, ADropWhileTheDisplayDrawsIsRefusedAndTold) {
  DropTarget target;
  ViewProgress progress;
  progress.Begin(nullptr);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.tif"))});
  target.enter(&data);
  QCoreApplication::postEvent(&target, new QDropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::NoButton, {}));
  EXPECT_FALSE(progress.Update(10));
  EXPECT_EQ(target.drops, 0);
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{69});
  progress.End();
  texts->messages.clear();
  target.enter(&data);
  QCoreApplication::sendEvent(
      &target,
      std::make_unique<QDropEvent>(QPointF(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::KeyboardModifiers{}).get());
  EXPECT_EQ(target.drops, 1);  // after the work drops are taken again
  EXPECT_TRUE(texts->messages.empty());
}

TEST_F(ViewProgressWait, ALocalConnectionWaitsUntilTheWorkHasEnded) {
  QLocalServer server;
  const QString name = QStringLiteral("veyra-view-progress-%1").arg(QCoreApplication::applicationPid());
  QLocalServer::removeServer(name);
  ASSERT_TRUE(server.listen(name));
  int connections = 0;
  QObject::connect(&server, &QLocalServer::newConnection, [&] {
    while (QLocalSocket* s = server.nextPendingConnection()) {
      ++connections;
      s->deleteLater();
    }
  });
  {
    ViewProgress progress;
    progress.Begin(nullptr);
    QLocalSocket client;
    client.connectToServer(name);
    for (int i = 0; i < 20; ++i) {
      progress.Update(unsigned(i * 5));
      QApplication::processEvents();  // a message of the work shown meanwhile runs a loop too
    }
    EXPECT_EQ(connections, 0) << "the connection was taken under the work";
    progress.End();
    QElapsedTimer t;
    t.start();
    while (connections == 0 && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(connections, 1);
  }
}

}  // namespace
}  // namespace veyra::widgets
