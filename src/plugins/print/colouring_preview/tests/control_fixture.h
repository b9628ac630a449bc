/*
 * Gives each test a live control of its own in an active window, and a helper that puts text
 * objects on its page. The control is made by class id, as a host would make it, and goes away
 * before the base fixture is torn down.
 */
#pragma once
// The colouring print-preview control as its host makes it, over the print objects' fixture.
#include <QApplication>
#include <QTest>

#include <memory>

#include "plugins/print/colouring_preview/print_text_obj.h"
#include "plugins/print/colouring_preview/qualmont_ctrl.h"
#include "qualmont_fixture.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::test {

// The control made through the controls' table, shown and active, 1200 x 800.
class Control : public QualmontTest {
 protected:
  void SetUp() override {
    QualmontTest::SetUp();
    ComPtr<IQualmontCtrl> made;
    ASSERT_EQ(controls::createControl(CLSID_Qualmont, nullptr, iid_of<IQualmontCtrl>(),
                                      reinterpret_cast<void**>(made.ReleaseAndGetAddressOf())),
              S_OK);
    // Detach hands over the pointer without releasing it, which leaves the unique_ptr as the only
    // owner here. The cast relies on this class id making a CQualmontCtrl.
    ctrl.reset(static_cast<print::colouring_preview::CQualmontCtrl*>(made.Detach()));
    ctrl->resize(1200, 800);
    ctrl->show();
    QApplication::setActiveWindow(ctrl.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ctrl.get()));
  }
  void TearDown() override {
    ctrl.reset();
    QualmontTest::TearDown();
  }
  print::colouring_preview::CPrintObject* addText(int left, int top, const QString& text) {
    auto t = std::make_unique<print::colouring_preview::CPrintTextObj>(int(ctrl->Objects().size()));
    t->SetText(text);
    print::colouring_preview::CPageRect& r = t->GetPageRect();
    r.SetResX(300), r.SetResY(300);
    // With both edges counted, the text covers 600 by 300 pixels.
    r.SetLeftPx(left), r.SetTopPx(top), r.SetRightPx(left + 599), r.SetBottomPx(top + 299);
    ctrl->Objects().push_back(std::move(t));
    // The list owns the object; the pointer is good only while it stays there.
    return ctrl->Objects().back().get();
  }

  std::unique_ptr<print::colouring_preview::CQualmontCtrl> ctrl;
};

}  // namespace veyra::test
