// The dialog bases: Enter never closes, the sizing switch, dialog units and centring; the edit
// tools' base and the forwarding of view events to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "ui/dialogs/edit_plugin_dlg.h"
#include "ui/dialogs/resizing_dialog.h"

namespace veyra::dialogs {
namespace dialog_bases_test {
namespace {

// Gives the dialog the default button that Enter presses in a stock QDialog, wired to accept, so
// an Enter that got through would close the dialog and be noticed. The dialog must not have a
// layout yet, as Qt refuses a second one on the same widget. Layout and button both end up owned
// by the dialog.
template <class Dialog>
void withOkButton(Dialog& d) {
  auto* layout = new QVBoxLayout(&d);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  layout->addWidget(ok);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
}

TEST(DialogBases, EnterNeitherAppliesNorClosesAndSizingCanBeSwitchedOff) {
  CResizingDialog resizing(100);
  CVeyraCenteredResizingDialog centredResizing(101);
  CVeyraCenteredDialog centred(102);
  // A braced list takes its element type from its members, so every pointer has to be a
  // CResizingDialog* already; without the casts the loop would not compile.
  for (CResizingDialog* d :
       {&resizing, static_cast<CResizingDialog*>(&centredResizing), static_cast<CResizingDialog*>(&centred)}) {
    withOkButton(*d);
    d->show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d, &enter);
    EXPECT_TRUE(d->isVisible()) << d->templateId();
    // Rejected is 0, which is also the result of a dialog that was never finished. An accept that
    // left the window visible would show up here as 1.
    EXPECT_EQ(d->result(), QDialog::Rejected) << d->templateId();
    EXPECT_EQ(d->objectName(), QString::number(d->templateId()));
  }
  EXPECT_TRUE(resizing.sizingEnabled());
  EXPECT_TRUE(resizing.isSizeGripEnabled());
  EXPECT_FALSE(centred.sizingEnabled());
  EXPECT_FALSE(centred.isSizeGripEnabled());
  EXPECT_EQ(centred.minimumSize(), centred.maximumSize());  // its size is fixed
}

TEST(DialogBases, ACentredDialogOpensInTheMiddleOfTheScreen) {
  CVeyraCenteredDialog d(103, nullptr, 1);
  d.resize(200, 100);
  d.show();
  const QRect area = d.screen()->availableGeometry();
  // The window may come out larger than the 200 by 100 asked for, and its centre may be off by as
  // much as it grew. At exactly 200 by 100 the allowance is 4 pixels; at 220 by 110 it is 4 + 20 +
  // 10 = 34.
  EXPECT_LE((d.geometry().center() - area.center()).manhattanLength(), 4 + d.width() - 200 + d.height() - 100);
}

TEST(DialogBases, DialogUnitsFollowTheFont) {
  QWidget small, large;
  QFont f = small.font();
  f.setPixelSize(10);
  small.setFont(f);
  f.setPixelSize(20);
  large.setFont(f);
  // Only the order is checked, since the exact widths and heights depend on the font that is
  // installed.
  EXPECT_GT(dialogUnitsX(&large, 100), dialogUnitsX(&small, 100));
  EXPECT_GT(dialogUnitsY(&large, 100), dialogUnitsY(&small, 100));
  EXPECT_EQ(dialogUnitsX(&small, 0), 0);
}

// Writes down which operation each event reached.
class RecordingEditDlg : public CEditPlugInDlg {
 public:
  using CEditPlugInDlg::CEditPlugInDlg;
  std::vector<std::string> calls;
  void OnLButtonDown(_EventMSG&) override { calls.push_back("LButtonDown"); }
  void OnRButtonDown(_EventMSG&) override { calls.push_back("RButtonDown"); }
  void OnLButtonUp(_EventMSG&) override { calls.push_back("LButtonUp"); }
  void OnRButtonUp(_EventMSG&) override { calls.push_back("RButtonUp"); }
  void OnLButtonDblClk(_EventMSG&) override { calls.push_back("LButtonDblClk"); }
  void OnRButtonDblClk(_EventMSG&) override { calls.push_back("RButtonDblClk"); }
  void OnMouseMove(_EventMSG&) override { calls.push_back("MouseMove"); }
  void OnKeyDown(_EventMSG&) override { calls.push_back("KeyDown"); }
  void OnKeyUp(_EventMSG&) override { calls.push_back("KeyUp"); }
  // Keeps the message number, so that events without an operation of their own can be told apart:
  // 0x020A arrives as "Other 522".
  void OnOtherEvent(_EventMSG& e) override { calls.push_back("Other " + std::to_string(e.uiMessage)); }
};

TEST(EditPlugInDlg, EveryEventMessageReachesItsOperation) {
  struct Case {
    unsigned int message;
    const char* call;
  };
  // Three messages, 519, 522 and 258, have no named operation and must land in OnOtherEvent.
  const Case cases[] = {{513, "LButtonDown"},   {516, "RButtonDown"},   {514, "LButtonUp"},    {517, "RButtonUp"},
                        {515, "LButtonDblClk"}, {518, "RButtonDblClk"}, {512, "MouseMove"},    {256, "KeyDown"},
                        {257, "KeyUp"},         {519, "Other 519"},     {0x020A, "Other 522"}, {258, "Other 258"}};
  RecordingEditDlg dlg(300);
  CEditPlugInDlg plain(301);  // overrides nothing: every event passes without effect
  for (const Case& c : cases) {
    _EventMSG e;
    e.uiMessage = c.message;
    forwardEditEvent(dlg, e);
    EXPECT_EQ(dlg.calls.back(), c.call) << c.message;
    forwardEditEvent(plain, e);
  }
  // back() sees only the last call, so an event that reached two operations could pass above. One
  // call for each of the twelve cases rules that out.
  EXPECT_EQ(dlg.calls.size(), std::size(cases));
}

TEST(EditPlugInDlg, EnterAndEscapeLeaveItOpenAndTheModalStateDisablesIt) {
  RecordingEditDlg dlg(300);
  withOkButton(dlg);
  dlg.show();
  // In a stock QDialog, Return and Enter press the default button and Escape rejects, so each of
  // these keys would hide the window.
  for (int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &press);
  }
  dlg.findChild<QPushButton*>()->click();  // even an OK button's accept does nothing
  EXPECT_TRUE(dlg.isVisible());
  dlg.BeginModalState();
  EXPECT_FALSE(dlg.isEnabled());
  dlg.EndModalState();
  EXPECT_TRUE(dlg.isEnabled());
}

}  // namespace
}  // namespace dialog_bases_test
}  // namespace veyra::dialogs
