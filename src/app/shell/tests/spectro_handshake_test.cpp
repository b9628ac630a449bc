// The spectrophotometer's end at shut-down: an answer ends the wait at once; a front end
// that never answers delays shut-down by the limit once, however many messages arrive.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <thread>

#include "app/shell/startup/spectro_handshake.h"
#include "platform/named_event.h"

namespace spectro_handshake_test {

using namespace veyra;
using namespace std::chrono_literals;

namespace {

TEST(SpectrophotometerEnd, AnAnswerEndsTheWait) {
  openOrCreateNamedEvent(QStringLiteral("LumetraTerminated"))->reset();
  std::thread frontEnd([] {
    openOrCreateNamedEvent(QStringLiteral("TerminateLumetra"))->wait();
    openOrCreateNamedEvent(QStringLiteral("LumetraTerminated"))->set();
  });
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(app::endSpectrophotometerThread(10s));
  EXPECT_LT(t.elapsed(), 5000);
  frontEnd.join();
}

TEST(SpectrophotometerEnd, MessagesDoNotMoveTheDeadline) {
  openOrCreateNamedEvent(QStringLiteral("LumetraTerminated"))->reset();
  int handled = 0;
  QTimer busy;
  QObject::connect(&busy, &QTimer::timeout, [&] { ++handled; });
  busy.start(1);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(app::endSpectrophotometerThread(300ms));
  EXPECT_GE(t.elapsed(), 290);
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_GT(handled, 0);  // the messages were handled while it waited
}

}  // namespace

}  // namespace spectro_handshake_test
