// The zoom boxes: what the user types reaches the active design view as a zoom, refused
// input is told and the box shows the view's zoom again.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>

#include "app/shell/childframes/child_frame.h"
#include "app/shell/childframes/design_window_view.h"
#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/toolbars/zoom_text.h"
#include "app/shell/tests/document_fixture.h"

namespace veyra::shell {
namespace zoom_box_test {
namespace {

TEST(ZoomText, TypedTextsAndShownZooms) {
  struct Case {
    const char* typed;
    bool fractional;
    int info;
    double zoom;
    const char* shown;
  };
  for (const Case c :
       {Case{"150%", false, 0, 1.5, "150%"}, Case{"150", false, 0, 1.5, "150%"}, Case{"12.5", true, 0, 0.125, "12.5%"},
        Case{"33.3%", true, 0, 0.333, "33.3%"}, Case{"12.5", false, 1, 0, ""}, Case{"1%5", false, 1, 0, ""},
        Case{"15 ", false, 1, 0, ""}, Case{"-5", false, 1, 0, ""}, Case{"0", false, 2, 0, ""},
        Case{"", false, 2, 0, ""}, Case{"%", false, 2, 0, ""}, Case{".", true, 2, 0, ""},
        Case{"1.5.5", true, 0, 0.015, "1.5.5%"}, Case{"\u0663", false, 1, 0, ""}}) {
    const ZoomInput in = readZoomInput(QString::fromUtf8(c.typed), c.fractional);
    EXPECT_EQ(in.info, c.info) << c.typed;
    EXPECT_DOUBLE_EQ(in.zoom, c.zoom) << c.typed;
    EXPECT_EQ(in.shown, QString::fromUtf8(c.shown)) << c.typed;
  }
  EXPECT_EQ(zoomText(0.333, true), QStringLiteral("33.3%"));
  EXPECT_EQ(zoomText(0.333, false), QStringLiteral("33%"));
  EXPECT_EQ(zoomText(1.0, true), QStringLiteral("100%"));
  EXPECT_EQ(zoomText(0.125, false), QStringLiteral("13%"));
}

}  // namespace
}  // namespace zoom_box_test
}  // namespace veyra::shell

namespace veyra::app {
namespace zoom_box_test {
namespace {

// Writes down the information messages too.
class InfoTexts : public test::RecordingTextManager {
 public:
  HRESULT SetInfoDialog(int n) override { return infos.push_back(n), S_OK; }
  std::vector<int> infos;
};

class ZoomBoxTest : public DocumentTest {
 protected:
  void SetUp() override {
    DllGetLexivar(previous_.ReleaseAndGetAddressOf(), false);
    DllSetLexivar(infoTexts.Get());
    ASSERT_TRUE(frame.create());
    frame.setApplicationTarget(&docs);
    window = docs.OpenDocumentFile(savedDesign(QStringLiteral("zoom.ziz")));
    ASSERT_NE(window, nullptr);
    window->document().pattern()->SetModifiedFlag(0);
    box = frame.GetComboButton(shell::cmd::ZoomCombo);
    ASSERT_NE(box, nullptr);
  }
  void TearDown() override {
    if (window) window->closeAgreed();
    frame.mdiArea()->closeAllSubWindows();
    DllReleaseLexivar();
    if (previous_) DllSetLexivar(previous_.Get());
  }
  void type(const QString& text) {
    box->setEditText(text);
    emit box->lineEdit()->editingFinished();
  }
  DesignView* view() { return window->childFrame().view(); }

  shell::CMainFrame frame;
  CDocTemplate docs{frame.mdiArea(), hooks()};
  CDocWindow* window = nullptr;
  QComboBox* box = nullptr;
  ComPtr<InfoTexts> infoTexts = makeComObject<InfoTexts>();

 private:
  ComPtr<ITextManager> previous_;
};

TEST_F(ZoomBoxTest, ATypedZoomReachesTheViewAndRefusedInputRestoresIt) {
  ASSERT_EQ(frame.GetActiveVeyraView(), view());
  frame.show();
  view()->SetZoomModeEx(ZoomMode_Zoom, 1);
  EXPECT_EQ(frame.GetZoomModeSelection(), 0);
  type(QStringLiteral("150"));
  EXPECT_DOUBLE_EQ(view()->GetZoomX(), 1.5);
  EXPECT_EQ(box->currentText(), QStringLiteral("150%"));
  type(QStringLiteral("12.5"));  // the view takes no fractional zoom
  type(QStringLiteral("0"));
  EXPECT_EQ(infoTexts->infos, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(view()->GetZoomX(), 1.5);
  EXPECT_EQ(box->currentText(), QStringLiteral("150%"));
  // The zoom mode goes to the view too; Real size would grey the zoom box.
  QComboBox* mode = frame.GetComboButton(shell::cmd::ZoomModeCombo);
  ASSERT_NE(mode, nullptr);
  mode->setCurrentIndex(1);
  emit mode->activated(1);
  EXPECT_EQ(view()->GetZoomMode(), ZoomMode_Repeat);
  EXPECT_TRUE(box->isEnabled());
}

// Keys that make no zoom do not reach the box (a path typed into it stayed shown), and a typed
// zoom is applied, not added to the box's list.
TEST_F(ZoomBoxTest, TheBoxTakesOnlyAZoom) {
  frame.show();
  view()->SetZoomModeEx(ZoomMode_Zoom, 1);
  const int items = box->count();
  const auto typeKeys = [&](const QString& text) {
    box->lineEdit()->clear();
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box->lineEdit(), &press);
    }
  };
  typeKeys(QStringLiteral("/home/d1.ziz"));
  EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("1."));
  typeKeys(QStringLiteral("12.5 %x"));
  EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("12.5 %"));
  typeKeys(QStringLiteral("150"));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box->lineEdit(), &press);
  EXPECT_DOUBLE_EQ(view()->GetZoomX(), 1.5);
  EXPECT_EQ(box->count(), items);
}

TEST_F(ZoomBoxTest, ReturnAppliesATypedZoomOnce) {
  // On a design 37 pixels wide 25 % is taken as 9/37 and shown as 24 %; read again from the
  // box that would become 8/37 (22 %).
  CDocWindow* narrow = docs.OpenDocumentFile(savedDesign(QStringLiteral("zoom37.ziz"), 37, 23));
  ASSERT_NE(narrow, nullptr);
  narrow->document().pattern()->SetModifiedFlag(0);
  frame.show();
  DesignView* shown = narrow->childFrame().view();
  ASSERT_EQ(frame.GetActiveVeyraView(), shown);
  shown->SetZoomModeEx(ZoomMode_Zoom, 1);
  for (const char* typed : {"25", "24%"}) {
    box->setEditText(QString::fromLatin1(typed));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box->lineEdit(), &press);
    QApplication::sendEvent(box->lineEdit(), &release);
    EXPECT_DOUBLE_EQ(shown->GetZoomX(), 9.0 / 37) << typed;
    EXPECT_EQ(box->currentText(), QStringLiteral("24%")) << typed;
  }
  narrow->closeAgreed();
}

}  // namespace
}  // namespace zoom_box_test
}  // namespace veyra::app
