/*
 * Turns every event a display fires into one text line, such as "d up 0", in a shared list, so
 * that a test checks values and order by comparing strings. makeDisplay creates a control and
 * connects it to the list; the fixture's display method then gives it colours, the design and its
 * layout, and remembers it for repainting and teardown. A test makes its displays, calls show,
 * sends input and reads the lines with take, which also empties the list. At the end the displays
 * let go of the design before it is destroyed.
 */
#pragma once
// Screen displays shown offscreen in a host widget, each event written down, on a real test
// design, in a process with the observer service and the real text manager.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "platform/com_ptr.h"
#include "testsupport/qstring_print.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/screen_display/tintwell_ctl.h"

namespace veyra::controls::tintwell::test {

// The lambdas keep log as a bare pointer, so the list must outlive the display's events; name is
// copied into them. A failed creation gives null.
inline CTintwellCtl* makeDisplay(QWidget* host, QStringList* log, const QString& name, QRect where) {
  ITintwellCtl* t = nullptr;
  if (FAILED(createControl(CLSID_TintwellCtl, host, iid_of<ITintwellCtl>(), reinterpret_cast<void**>(&t))))
    return nullptr;
  // The class ID makes exactly this class, so the cast from its interface back to the control is
  // valid.
  auto* d = static_cast<CTintwellCtl*>(t);
  d->setGeometry(where);
  auto say = [log, name](const QString& what) { log->append(name + QLatin1Char(' ') + what); };
  // Colours are logged in hex without a prefix: shade 1 of greys(10) is 255 - 25 = 230, logged as
  // e6e6e6.
  d->lButtonClicked().connect(
      [=](unsigned long c, short s) { say(QStringLiteral("click %1 %2").arg(c, 0, 16).arg(s)); });
  d->lButtonDoubleClicked().connect([=](unsigned long c, short) { say(QStringLiteral("dclick %1").arg(c, 0, 16)); });
  d->rButtonClicked().connect([=](long, short) { say(QStringLiteral("rclick")); });
  d->protectChanged().connect([=](long on, short) { say(QStringLiteral("protect %1").arg(on)); });
  d->markChanged().connect([=](long on, short) { say(QStringLiteral("mark %1").arg(on)); });
  d->protectAreaChanged().connect([=](short) { say(QStringLiteral("protect area")); });
  d->markAreaChanged().connect([=](short) { say(QStringLiteral("mark area")); });
  d->focusChanged().connect([=](long v, short) { say(QStringLiteral("focus %1").arg(v)); });
  d->markColorChanged().connect(
      [=](long c, long st, short) { say(QStringLiteral("mark colour %1 %2").arg(c, 0, 16).arg(st)); });
  d->firstMouseMove().connect([=](short) { say(QStringLiteral("first move")); });
  d->lButtonUp().connect([=](long upper, short) { say(QStringLiteral("up %1").arg(upper)); });
  d->compressionChanged().connect([=](long v, short) { say(QStringLiteral("compress %1").arg(v)); });
  d->editShadeChanged().connect(
      [=](long e, short, long shift) { say(QStringLiteral("edit shade %1 %2").arg(e).arg(shift)); });
  d->updateEditShade().connect([=](long e, short) { say(QStringLiteral("update edit shade %1").arg(e)); });
  d->markColorOpacityChanged().connect([=](long o, short) { say(QStringLiteral("opacity %1").arg(o)); });
  d->shortkeyScreenRemove().connect([=](short) { say(QStringLiteral("remove")); });
  d->shortkeyConvertToHalftone().connect([=](short) { say(QStringLiteral("halftone")); });
  return d;
}

// n grey shades from light to dark.
inline std::vector<unsigned int> greys(int n) {
  std::vector<unsigned int> c(std::size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    // With n = 4 the values are 255, 192, 128 and 64, so the last shade is not black. All three
    // bytes are equal, which makes red and blue order irrelevant.
    const unsigned v = 255u - unsigned(i * 255 / std::max(n, 1));
    c[std::size_t(i)] = v | v << 8 | v << 16;
  }
  return c;
}

class DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    host.setFont(f);
    host.resize(440, 260);
    veyra::test::DesignSpec spec;
    spec.minimal = true;
    design = veyra::test::buildDesign(dir.filePath("display.vey"), spec);
    ASSERT_TRUE(design);
  }
  // RevokeDragDrop ends each display's observing and releases its design pointer, which has to
  // happen while the design still exists.
  void TearDown() override {
    for (CTintwellCtl* d : made) d->RevokeDragDrop();
    design->Destroy();
  }
  CTintwellCtl* display(const QString& name, QRect where, int shades, bool special) {
    CTintwellCtl* d = makeDisplay(&host, &events, name, where);
    EXPECT_NE(d, nullptr);
    const auto colours = greys(shades);
    // SetColorArray copies the entries, so the local vector may end with this call.
    d->SetColorArray(static_cast<short>(shades), colours.data());
    d->SetPattern(design.Get());
    // put_Special computes the layout from the widget's size, which makeDisplay has already set.
    if (special) d->put_Special(1);
    made.push_back(d);
    return d;
  }
  void show() {
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    settle();
  }
  void settle() {
    // repaint draws at once, where update would only queue it; the event loop then delivers what
    // was posted meanwhile.
    for (CTintwellCtl* d : made) d->repaint();
    QCoreApplication::processEvents();
  }
  QStringList take() { return std::exchange(events, {}); }
  // A press, moves and a release of `button` through the points, as the pointer would.
  static void drag(QWidget* w, Qt::MouseButton button, const std::vector<QPoint>& points) {
    // points must hold at least one entry, as front and back are read unchecked; a single point
    // makes a plain click.
    QTest::mousePress(w, button, {}, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
      QMouseEvent move(QEvent::MouseMove, points[i], w->mapToGlobal(points[i]), Qt::NoButton, button, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, button, {}, points.back());
  }

  QWidget host;
  QStringList events;
  QTemporaryDir dir;
  // Members end in reverse order, so this reference goes before dir removes the folder with the
  // design's file.
  ComPtr<IPattern> design;
  std::vector<CTintwellCtl*> made;
};

}  // namespace veyra::controls::tintwell::test
