/*
 * Grabs the splash window as an image and compares it with the bare picture, which shows where the
 * notice, the status text and the progress painter draw. The window deletes itself after closing,
 * so the fixture watches it through a QPointer whose address the window also receives, to null it
 * on closing. A test creates the window, calls Create and only then sets texts or a painter, sends
 * input or lets the time-out run. TearDown closes a window that is still open.
 */
#include "app/shell/startup/splash_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "app/shell/frame/help/program_pictures.h"
#include "platform/com_creation.h"

namespace veyra::shell {
namespace splash_window_test {
namespace {

constexpr QRgb kFrame = qRgb(0x63, 0x61, 0x66);

// Draws a red bar and remembers the size it was given.
class BarPainter : public ComObject<BarPainter, IProgressPainter> {
 public:
  // The size passed to the latest Paint call.
  QSize seen;
  HRESULT Paint(QPainter* p, int w, int h) override {
    seen = {w, h};
    p->fillRect(10, 20, 30, 5, Qt::red);
    return S_OK;
  }
};

// A fixed 32-bit format, so that grabbed images can be compared with each other directly.
QImage shot(CSplashWindow& s) { return s.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Pixels of the area that differ from the bare picture at the same place.
int changedPixels(const QImage& image, const QRect& area) {
  // Static, so the picture is loaded once, on the first call.
  static const QImage picture = loadProgramPicture(kSplashPicture);
  int n = 0;
  // The frame is one pixel wide, so window pixel (1, 1) is picture pixel (0, 0). Areas must lie
  // inside the frame, or the picture would be read out of range.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) != picture.pixel(x - 1, y - 1);
  return n;
}

const QRect kStatusBand(2, 222, 300, 34);  // below the notice, where the status line sits
// Ends at row 209, above the status band's first row 222, so each text is measured without the
// other.
const QRect kNoticeBand(300, 180, 258, 30);

class Splash : public ::testing::Test {
 protected:
  QPointer<CSplashWindow> holder;
  // The plain new has no owner here: Close, the time-out or an input event ends the window's life.
  CSplashWindow* make() {
    auto* s = new CSplashWindow(kSplashPicture, CSplashWindow::kNever, &holder);
    holder = s;
    return s;
  }
  void TearDown() override {
    if (holder) holder->Close();
  }
};

TEST_F(Splash, IsThePictureInAFrameCentredOnTheFirstScreen) {
  CSplashWindow* s = make();
  ASSERT_TRUE(s->Create());
  EXPECT_TRUE(s->isVisible());
  EXPECT_TRUE(s->windowFlags().testFlag(Qt::SplashScreen));
  EXPECT_TRUE(s->windowFlags().testFlag(Qt::FramelessWindowHint));
  ASSERT_EQ(s->size(), QSize(562, 258));
  const QRect screen = QGuiApplication::screens().first()->geometry();
  // 281 and 129 are half of 562 and 258. On a screen 1920 wide starting at 0, x is 960 - 281 =
  // 679.
  EXPECT_EQ(s->pos(), QPoint(screen.left() + screen.width() / 2 - 281, screen.top() + screen.height() / 2 - 129));
  const QImage image = shot(*s);
  for (const QPoint& p : {QPoint(0, 0), QPoint(561, 0), QPoint(0, 257), QPoint(561, 257), QPoint(280, 257)})
    EXPECT_EQ(image.pixel(p), kFrame) << p.x() << "," << p.y();
  EXPECT_EQ(changedPixels(image, QRect(1, 1, 200, 150)), 0);
}

TEST_F(Splash, NoticeStaysOnEveryPaintAndAStatusTextReplacesTheLastAtOnce) {
  CSplashWindow* s = make();
  ASSERT_TRUE(s->Create());
  const QImage first = shot(*s);
  EXPECT_GT(changedPixels(first, kNoticeBand), 20) << "the notice";
  EXPECT_EQ(changedPixels(first, kStatusBand), 0) << "no status text yet";

  s->SetStatusText(QStringLiteral("Initializing..."));
  const QImage initializing = shot(*s);
  EXPECT_EQ(initializing.copy(kNoticeBand), first.copy(kNoticeBand)) << "the notice after a repaint";
  EXPECT_GT(changedPixels(initializing, kStatusBand), 20);
  s->SetStatusText(QStringLiteral("Loading Plugins..."));
  const QImage loading = shot(*s);
  EXPECT_NE(loading.copy(kStatusBand), initializing.copy(kStatusBand));
  s->SetStatusText(QString());
  EXPECT_EQ(changedPixels(shot(*s), kStatusBand), 0) << "an empty text draws nothing";
}

TEST_F(Splash, AKeyOrAClickClosesItAndNullsTheHolder) {
  const std::function<void(QWidget*)> inputs[] = {[](QWidget* w) {
                                                    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
                                                    QCoreApplication::sendEvent(w, &key);
                                                  },
                                                  [](QWidget* w) {
                                                    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5),
                                                                      QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                                                                      Qt::NoModifier);
                                                    QCoreApplication::sendEvent(w, &click);
                                                  }};
  for (const auto& input : inputs) {
    CSplashWindow* s = make();
    ASSERT_TRUE(s->Create());
    // A second pointer the window does not know of, which tells the nulled holder apart from the
    // real deletion.
    QPointer<CSplashWindow> watch(s);
    input(s);
    EXPECT_EQ(holder, nullptr) << "later texts are skipped at once";
    EXPECT_FALSE(s->isVisible());
    // Deferred deletes wait for an event loop, and none runs here, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(watch, nullptr) << "and the splash is gone";
  }
}

TEST_F(Splash, AMissingPictureShowsNothingAndCloseStillDeletesIt) {
  // No picture loads for id 1, so Create fails, yet the object exists and still needs Close.
  auto* s = new CSplashWindow(1, CSplashWindow::kNever, &holder);
  holder = s;
  EXPECT_FALSE(s->Create());
  EXPECT_FALSE(s->isVisible());
  s->Close();
  EXPECT_EQ(holder, nullptr);
}

TEST_F(Splash, TheProgressPainterDrawsOverThePictureAtTheWindowSize) {
  CSplashWindow* s = make();
  ASSERT_TRUE(s->Create());
  const ComPtr<BarPainter> painter = makeComObject<BarPainter>();
  s->SetProgressPainter(painter.Get());
  // Checked before any grab: setting the painter already paints, with the frame included in the
  // size.
  EXPECT_EQ(painter->seen, QSize(562, 258));
  // The bar covers x 10 to 39 and y 20 to 24, so (20, 22) lies inside it.
  EXPECT_EQ(shot(*s).pixel(20, 22), qRgb(255, 0, 0));
}

TEST_F(Splash, ATimeOutClosesIt) {
  auto* s = new CSplashWindow(kSplashPicture, 10, &holder);
  holder = s;
  ASSERT_TRUE(s->Create());
  QEventLoop wait;
  QObject::connect(s, &QObject::destroyed, &wait, &QEventLoop::quit);
  // An upper limit, so that a window that never closes fails the test instead of hanging it.
  QTimer::singleShot(5000, &wait, &QEventLoop::quit);
  wait.exec();
  EXPECT_EQ(holder, nullptr);
}

}  // namespace
}  // namespace splash_window_test
}  // namespace veyra::shell
