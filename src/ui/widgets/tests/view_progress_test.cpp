// The display's wait on the user-interface thread: a drop or a window's close meanwhile is
// refused and told in a box that holds no work, and a local connection (a second start's
// hand-over) waits until the work has ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "services/service_registry/service_registry.h"
#include "services/textmanager/message_catalog.h"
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
  void SetUp() override {
    DllSetLexivar(texts.Get());
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.tif"))});
  }
  void TearDown() override { DllSetLexivar(nullptr); }
  ComPtr<test::RecordingTextManager> texts = makeComObject<test::RecordingTextManager>();
  QMimeData data;  // a file dragged from outside
};

// The boxes that tell a refusal, shown now.
QList<QMessageBox*> busyBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == GetInfoString(69))
      boxes << box;
  return boxes;
}

void postDrop(DropTarget& target, const QMimeData& data) {
  target.enter(&data);
  QCoreApplication::postEvent(&target, new QDropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::NoButton, {}));
}

// A drop (as a window's close box) while the work runs is refused and told in one box that
// stays while the work goes on: every Update answers at once, a refusal meanwhile raises the
// same box, and the box takes its own keys. After the work drops are taken again.
TEST_F(ViewProgressWait, ADropWhileTheDisplayDrawsIsRefusedAndToldBesideTheWork) {
  DropTarget target;
  {
    ViewProgress progress;
    progress.Begin(nullptr);
    postDrop(target, data);
    EXPECT_FALSE(progress.Update(10));
    ASSERT_EQ(busyBoxes().size(), 1);
    const QPointer<QMessageBox> box = busyBoxes().front();
    EXPECT_FALSE(box->isModal());
    postDrop(target, data);
    QElapsedTimer t;
    t.start();
    for (unsigned i = 11; i < 40; ++i) EXPECT_FALSE(progress.Update(i));
    EXPECT_LT(t.elapsed(), 2000) << "the work stood still behind the box";
    EXPECT_EQ(busyBoxes().size(), 1);
    EXPECT_EQ(target.drops, 0);
    // Answered during the work: its Return is not taken for the work's keys.
    box->activateWindow();
    QTest::keyClick(box, Qt::Key_Return);
    progress.Update(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull()) << "the box did not take its answer during the work";
    EXPECT_TRUE(texts->messages.empty()) << "a modal box was asked for";
  }
  target.enter(&data);
  QCoreApplication::sendEvent(
      &target,
      std::make_unique<QDropEvent>(QPointF(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::KeyboardModifiers{}).get());
  EXPECT_EQ(target.drops, 1);
  EXPECT_TRUE(busyBoxes().isEmpty());
}

// What came while the last step ran without events is still refused at the end: a close of
// the main window would otherwise reach it once the caller handles events again.
TEST_F(ViewProgressWait, WhatWaitsAtTheEndIsRefusedToo) {
  DropTarget target;
  ViewProgress progress;
  progress.Begin(nullptr);
  postDrop(target, data);
  progress.End();
  QApplication::processEvents();
  EXPECT_EQ(target.drops, 0);
  ASSERT_EQ(busyBoxes().size(), 1);
  delete busyBoxes().front();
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
