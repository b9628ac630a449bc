#pragma once
// Single colour fields shown offscreen in a host widget, each event they fire written down,
// in a process with the observer service, the display on colord's sRGB profile and the real
// text manager.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "framework/error_display_hook.h"
#include "framework/interfaces/single_color.h"
#include "framework/qv_error.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/color_picker_fake.h"
#include "testsupport/qstring_print.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"

namespace veyra::controls::huemark::test {

// Made by class id, as a dialog makes it; its events go to log with its name first.
inline CSingleColorCtrl* makeField(QWidget* host, QStringList* log, const QString& name, QRect where) {
  ISingleColor* s = nullptr;
  if (FAILED(createControl(CLSID_SingleColor, host, iid_of<ISingleColor>(), reinterpret_cast<void**>(&s))))
    return nullptr;
  auto* c = static_cast<CSingleColorCtrl*>(s);
  c->setGeometry(where);
  auto say = [log, name](const QString& what) { log->append(name + QLatin1Char(' ') + what); };
  auto hex = [](unsigned long v) { return QStringLiteral("%1").arg(v, 6, 16, QLatin1Char('0')); };
  c->lButtonClicked().connect([=](unsigned long v) { say(QStringLiteral("lclick ") + hex(v)); });
  c->rButtonClicked().connect([=](unsigned long v) { say(QStringLiteral("rclick ") + hex(v)); });
  c->colorChanged().connect([=](unsigned long v) { say(QStringLiteral("changed ") + hex(v)); });
  c->colorDeleted().connect([=] { say(QStringLiteral("deleted")); });
  c->focusChanged().connect([=](long v) { say(QStringLiteral("focus %1").arg(v)); });
  c->colorFocusChanged().connect([=](long v) { say(QStringLiteral("colourfocus %1").arg(v)); });
  c->sliderPosChanged().connect([=](long v) { say(QStringLiteral("slider %1").arg(v)); });
  c->sliderMoveFinish().connect([=](long v) { say(QStringLiteral("finish %1").arg(v)); });
  c->mouseLeave().connect([=] { say(QStringLiteral("leave")); });
  c->dragEntered().connect([=](const QMimeData*) { say(QStringLiteral("dragenter")); });
  return c;
}

class FieldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);  // the same pixels on every host
    host.setFont(f);
    host.resize(240, 120);
    field = makeField(&host, &events, QStringLiteral("a"), QRect(10, 10, 104, 24));
    ASSERT_NE(field, nullptr);
  }
  void TearDown() override {
    DllReleaseColorPicker();
    DllReleaseColorClipboard();
  }
  void show() {
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    settle();
  }
  // Lets the queued paints and the events queued after them run.
  void settle() {
    field->repaint();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  QImage grab() {
    settle();
    return field->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QStringList take() { return std::exchange(events, {}); }
  ComPtr<veyra::test::FakeColorPicker> publishPicker() {
    auto p = makeComObject<veyra::test::FakeColorPicker>();
    DllSetColorPicker(p.Get());
    return p;
  }

  QWidget host;
  QStringList events;
  CSingleColorCtrl* field = nullptr;
};

}  // namespace veyra::controls::huemark::test

namespace veyra::controls::huemark::test {

// The error records shown while it lives, in place of the error dialog.
class ShownErrors {
 public:
  ShownErrors() : before_(setErrorRecordDisplay(&ShownErrors::note)) { numbers().clear(); }
  ~ShownErrors() { setErrorRecordDisplay(before_); }
  static std::vector<int>& numbers() {
    static std::vector<int> n;
    return n;
  }

 private:
  static void note(const _QVComError& r) { numbers().push_back(r.inErrNumber); }
  ErrorRecordDisplay before_;
};

// The number of the newest error record of an object.
inline int lastError(IUnknown* o) {
  ComPtr<IQVError> e;
  int n = 0;
  if (SUCCEEDED(queryInterface(o, &e)) && e) e->GetError(&n);
  return n;
}

}  // namespace veyra::controls::huemark::test
