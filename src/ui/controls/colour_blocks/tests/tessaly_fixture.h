/*
 * Puts a live colour block view into a host widget and turns what it fires into lines of text that
 * a test can compare. ViewTest prepares the process once per suite and builds a fresh view for
 * each test; makeView connects the signals to handlers that append to one shared list, and take()
 * hands that list over and empties it. Painting and the notifications queued after it come late,
 * so show(), fill() and click() end in settle(). A test that changes the view directly has to call
 * settle() itself before it relies on the new state.
 */
#pragma once
// Colour block views shown offscreen in a host widget, each event they fire written down, in
// a process with the observer service, the display on colord's sRGB profile and the real text
// manager.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "framework/interfaces/text_manager.h"
#include "funclib/colour_conversion/colour_space.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/display_env.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/qstring_print.h"
#include "ui/controls/colour_blocks/tessaly_browser.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/controls/colour_blocks/tessaly_page_bar.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::colour_blocks::test {

inline void prepareProcess() {
  // The initialiser of a static local runs once, so every suite may call this and only the first
  // call does the work.
  static const bool done = [] {
    veyra::test::ObserverServiceEnvironment().SetUp();
    veyra::test::initDisplayOnSrgb();
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), true);
    return true;
  }();
  (void)done;
}

// An entry of book and name with the colour of Lab (L, a, b).
inline ColorEntry entry(const QString& book, const QString& name, float l, float a, float b, int properties = 0) {
  ColorEntry e;
  const float lab[3] = {l, a, b};
  float xyz[3] = {};
  LabToXYZ(lab, xyz);
  e.x = xyz[0], e.y = xyz[1], e.z = xyz[2];
  drag::writeText(e.bookName, book);
  drag::writeText(e.colourName, name);
  e.properties = properties;
  return e;
}

// n entries of book "Pastel" named "C1", "C2", … spread over the hues.
inline std::vector<ColorEntry> entries(int n, const QString& book = QStringLiteral("Pastel")) {
  std::vector<ColorEntry> out;
  for (int i = 0; i < n; ++i) {
    // Same spread as the gallery's colours: index 2 is "C3" with L 60 at 1.4 radians.
    const float angle = float(i) * 0.7f;
    out.push_back(entry(book, QStringLiteral("C%1").arg(i + 1), 40.0f + float(i % 5) * 10.0f, 40.0f * std::cos(angle),
                        40.0f * std::sin(angle)));
  }
  return out;
}

class ViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { prepareProcess(); }
  void SetUp() override {
    host.resize(424, 344);
    // Less the 20-pixel page bar, 404 by 304 remains for the blocks, which at 6 rows and 5 columns
    // gives blocks of 80 by 50.
    view = makeView(&host, QRect(10, 10, 404, 324));
    ASSERT_NE(view, nullptr);
  }
  CTessalyCtrl* makeView(QWidget* parent, QRect where) {
    ITessalyCtrl* t = nullptr;
    if (FAILED(createControl(CLSID_Tessaly, parent, iid_of<ITessalyCtrl>(), reinterpret_cast<void**>(&t))))
      return nullptr;
    auto* c = static_cast<CTessalyCtrl*>(t);
    c->setGeometry(where);
    // The handlers copy this lambda, so it outlives makeView. It writes to the fixture, so several
    // views made here share one event list.
    auto say = [this](const QString& what) { events.append(what); };
    c->changeSel().connect([=](long i) { say(QStringLiteral("ChangeSel %1").arg(i)); });
    c->rBtnDown().connect([=](long i) { say(QStringLiteral("RBtnDown %1").arg(i)); });
    c->lBtnDblClk().connect([=](long i) { say(QStringLiteral("LBtnDblClk %1").arg(i)); });
    c->deletePressed().connect([=](long i) { say(QStringLiteral("DeletePressed %1").arg(i)); });
    c->startDragging().connect([=](long i) { say(QStringLiteral("StartDragging %1").arg(i)); });
    c->stopDragging().connect([=] { say(QStringLiteral("StopDragging")); });
    c->dropColor().connect([=, this](const ColorEntry& e) {
      dropped.push_back(e);
      say(QStringLiteral("DropColor %1:%2").arg(drag::readText(e.bookName), drag::readText(e.colourName)));
    });
    return c;
  }
  void show() {
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    settle();
  }
  // Lets the paints and the bar's notification queued after them run.
  void settle() {
    // repaint() paints at once. The first round of events delivers what the paint queued, the
    // second what those handlers queued in turn.
    view->browser()->repaint();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  void fill(int n) {
    auto list = entries(n);
    view->AddColors(list.data(), short(list.size()));
    settle();
  }
  // The middle of block i's cell on the page shown.
  QPoint blockCentre(long i) const {
    // Blocks fill a column from the top before the next begins. With 6 rows of 80 by 50 blocks and
    // no scrolling, block 8 is column 1, row 2, centred at (122, 127). A block scrolled off the
    // page gets a point outside the browser.
    const auto& g = view->grid();
    const int c = int(i / g.rows), r = int(i % g.rows);
    return {g.blockWidth * c - view->browser()->scrollOffset() + 2 + g.blockWidth / 2,
            g.blockHeight * r + 2 + g.blockHeight / 2};
  }
  void click(long i, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(view->browser(), Qt::LeftButton, mods, blockCentre(i));
    settle();
  }
  // Read from the entries' own flags, in ascending order, so a test can hold it against what the
  // view reports.
  std::vector<long> selected() const {
    std::vector<long> out;
    for (std::size_t i = 0; i < view->grid().list.size(); ++i)
      if (view->grid().list[i].selected) out.push_back(long(i));
    return out;
  }
  // The first entry marked current, or -1 when none is.
  long current() const {
    for (std::size_t i = 0; i < view->grid().list.size(); ++i)
      if (view->grid().list[i].current) return long(i);
    return -1;
  }
  QStringList take() { return std::exchange(events, {}); }

  QWidget host;
  CTessalyCtrl* view = nullptr;
  QStringList events;
  std::vector<ColorEntry> dropped;
};

}  // namespace veyra::controls::colour_blocks::test
