// The dialog bases: Enter never closes, the sizing switch, dialog units and centring.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/dialogs/resizing_dialog.h"

namespace veyra::dialogs {
namespace {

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
  for (CResizingDialog* d :
       {&resizing, static_cast<CResizingDialog*>(&centredResizing), static_cast<CResizingDialog*>(&centred)}) {
    withOkButton(*d);
    d->show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d, &enter);
    EXPECT_TRUE(d->isVisible()) << d->templateId();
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
  EXPECT_LE((d.geometry().center() - area.center()).manhattanLength(), 4 + d.width() - 200 + d.height() - 100);
}

TEST(DialogBases, DialogUnitsFollowTheFont) {
  QWidget small, large;
  QFont f = small.font();
  f.setPixelSize(10);
  small.setFont(f);
  f.setPixelSize(20);
  large.setFont(f);
  EXPECT_GT(dialogUnitsX(&large, 100), dialogUnitsX(&small, 100));
  EXPECT_GT(dialogUnitsY(&large, 100), dialogUnitsY(&small, 100));
  EXPECT_EQ(dialogUnitsX(&small, 0), 0);
}

}  // namespace
}  // namespace veyra::dialogs
