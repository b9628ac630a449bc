// The package page's property windows through the real host on a real design: what a double
// click opens and enables, the job 29, 30 and 31 flags their confirmations record, the name
// checks' messages, and the opacities shown while a slider moves and put back on Cancel.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include "color_info_window_fixture.h"
#include "fake_color_info_command.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/colour_conversion/colour_space.h"
#include "plugins/colorinfo/dialogs/add_screen_colour.h"
#include "plugins/colorinfo/dialogs/colorway_name_window.h"
#include "plugins/colorinfo/dialogs/design_reads_p.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/property_colour_windows.h"
#include "plugins/colorinfo/dialogs/property_windows.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/items/rows/item.h"
#include "ui/items/rows/item_colours.h"
#include "ui/items/rows/mask_item.h"
#include "ui/items/rows/picture_item.h"
#include "ui/items/rows/screen_colour_item.h"
#include "ui/items/rows/screen_item.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo::test {
namespace {

using controls::ControlMessageEvent;

class PropertyWindows : public ColorInfoWindow {
 protected:
  CPackageDialog* pageOf(bool engraving, unsigned short p = 0) {
    d = design ? reshow() : show();
    if (!d) return nullptr;
    d->SetListMode(engraving);
    drain();
    return d->packageDialog(p);
  }
  unsigned int doneCount() {
    unsigned int n = 0;
    cmds->GetNrOfDoneEntries(&n);
    return n;
  }
  // The job the last confirmation recorded, once its run has ended.
  QByteArray jobAfter(unsigned int before) {
    waitForRun(before);
    return archiveBytes(colorInfo->recorder().archive());
  }
  bool nothingRan(unsigned int before) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return doneCount() == before;
  }
  static unsigned int flagsOf(const QByteArray& job) {
    return job.size() < 8 ? 0u : qFromLittleEndian<quint32>(job.constData() + 4);
  }
  static int codeOf(const QByteArray& job) { return job.size() < 4 ? 0 : qFromLittleEndian<qint32>(job.constData()); }
  std::vector<int> errors() const { return texts->texts->numbers(QStringLiteral("error")); }
  unsigned short opacityOf(unsigned short package, unsigned short screen) {
    unsigned short v = 0;
    design->GetModelOpacity(package, ModelType_Screen, screen, &v);
    return v;
  }
  // The first screen of package p's list, past the background in package 0.
  unsigned short firstScreen(unsigned short p) {
    for (unsigned short s : reads::screenSequence(reads::colorInfoOf(design.Get()).Get(), p))
      if (p != 0 || s != 0) return s;
    return 0;
  }
  void doubleClick(CPackageDialog* page, bool engraving, unsigned short screen) {
    if (engraving)
      ControlMessageEvent::send(page, items::screen_msg::DoubleClick, 0, screen);
    else
      ControlMessageEvent::send(page, items::screen_colour_msg::DoubleClick, screen, 0);
    drain();
  }
  QString otherScreenName(unsigned short screen) {
    for (unsigned short s : reads::screenSequence(reads::colorInfoOf(design.Get()).Get(), 0))
      if (s != screen && s != 0) return reads::screenName(design.Get(), s);
    return {};
  }

  CColorInfoDialog* d = nullptr;
};

// A double click opens the screen window for that screen: its name, and in package 0 no
// opacity slider; a second double click refills the same window.
TEST_F(PropertyWindows, ADoubleClickOpensTheScreenWindowOnce) {
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  const unsigned short s = firstScreen(0);
  doubleClick(page, true, s);
  CPropDialog* w = page->propertyWindow();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->objectName(), QStringLiteral("6057"));
  EXPECT_EQ(w->nameField()->text(), reads::screenName(design.Get(), s));
  EXPECT_EQ(page->GetSelectedScreenNr(), s);
  EXPECT_FALSE(w->allScreensBox()->isEnabled());
  doubleClick(page, true, s);
  EXPECT_EQ(page->propertyWindow(), w);
  EXPECT_EQ(page->findChildren<CPropDialog*>().size(), 1);
}

// OK hands what changed to job 29: the name (16), the compression (256); nothing changed,
// nothing recorded. A used name shows 4288 with a numbered proposal; a forbidden character
// 4287 with the old name back; neither records.
TEST_F(PropertyWindows, TheScreenWindowRecordsWhatChanged) {
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  const unsigned short s = firstScreen(0);
  doubleClick(page, true, s);
  CPropDialog* w = page->propertyWindow();
  ASSERT_TRUE(w);
  const QString name = w->nameField()->text();
  unsigned int before = doneCount();
  EXPECT_TRUE(w->Commit());
  EXPECT_TRUE(nothingRan(before));

  texts->texts->messages.clear();
  const QString used = otherScreenName(s);
  ASSERT_FALSE(used.isEmpty());
  w->nameField()->setText(used);
  before = doneCount();
  EXPECT_FALSE(w->Commit());
  EXPECT_EQ(errors(), std::vector<int>{4288});
  EXPECT_NE(w->nameField()->text(), used);
  texts->texts->messages.clear();
  w->nameField()->setText(QStringLiteral("a/b"));
  EXPECT_FALSE(w->Commit());
  EXPECT_EQ(errors(), std::vector<int>{4287});
  EXPECT_EQ(w->nameField()->text(), name);
  EXPECT_EQ(doneCount(), before);

  w->nameField()->setText(QStringLiteral("Renamed"));
  before = doneCount();
  ASSERT_TRUE(w->Commit());
  QByteArray job = jobAfter(before);
  EXPECT_EQ(codeOf(job), 29);
  EXPECT_EQ(flagsOf(job), 16u);
  EXPECT_EQ(reads::screenName(design.Get(), s), QStringLiteral("Renamed"));

  doubleClick(page, true, s);
  w->compressBox()->setChecked(!w->compressBox()->isChecked());
  before = doneCount();
  ASSERT_TRUE(w->Commit());
  job = jobAfter(before);
  EXPECT_EQ(codeOf(job), 29);
  EXPECT_EQ(flagsOf(job), 256u);
}

// Package 1: the slider shows the opacity on the design at once, Cancel puts it back; 50 and
// OK records job 29 with the opacity (4096), and undoing it gives the first opacity back.
TEST_F(PropertyWindows, TheOpacityIsShownAtOnceAndPutBackOnCancel) {
  CPackageDialog* page = pageOf(true, 1);
  ASSERT_TRUE(page);
  const unsigned short s = firstScreen(1);
  const unsigned short first = opacityOf(1, s);
  doubleClick(page, true, s);
  CPropDialog* w = page->propertyWindow();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->allScreensBox()->isEnabled());
  w->OnOpacityChanged(first == 30 ? 20 : 30);
  EXPECT_EQ(opacityOf(1, s), first == 30 ? 20 : 30);
  unsigned int before = doneCount();
  w->reject();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(opacityOf(1, s), first);
  EXPECT_TRUE(nothingRan(before));

  doubleClick(page, true, s);
  w->OnOpacityChanged(50);
  before = doneCount();
  ASSERT_TRUE(w->Commit());
  const QByteArray job = jobAfter(before);
  EXPECT_EQ(codeOf(job), 29);
  EXPECT_EQ(flagsOf(job), 4096u);
  EXPECT_EQ(opacityOf(1, s), 50);
  unsigned int id = 0;
  cmds->GetLastDoneCmdID(0, &id);
  undo(id);
  EXPECT_EQ(opacityOf(1, s), first);
}

// The package window: a used name shows 4303 and records nothing; the background flag alone
// records job 31 with flag 16.
TEST_F(PropertyWindows, ThePackageWindowRenamesAndSetsTheBackgroundFlag) {
  CPackageDialog* page = pageOf(true, 1);
  ASSERT_TRUE(page);
  page->ShowPackageProperties();
  CPropDialogPackage* w = page->packageWindow();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->backgroundBox()->isHidden());
  texts->texts->messages.clear();
  w->nameField()->setText(packageName(0));
  unsigned int before = doneCount();
  w->OnOk();
  EXPECT_EQ(errors(), std::vector<int>{4303});
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(doneCount(), before);
  w->nameField()->setText(packageName(1));
  w->backgroundBox()->setChecked(!w->backgroundBox()->isChecked());
  w->OnOk();
  const QByteArray job = jobAfter(before);
  EXPECT_EQ(codeOf(job), 31);
  EXPECT_EQ(flagsOf(job), 16u);
  EXPECT_FALSE(w->isVisible());

  CPackageDialog* main = d->packageDialog(0);
  main->ShowPackageProperties();
  EXPECT_TRUE(main->packageWindow()->backgroundBox()->isHidden());
}

// The picture window: package 0 has no opacity slider; a name is checked and recorded (30).
TEST_F(PropertyWindows, ThePictureWindowRecordsItsName) {
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->ShowsPictureItem());
  ControlMessageEvent::send(page, items::picture_msg::DoubleClick, 0, 0);
  drain();
  CPropDialogPicture* w = page->pictureWindow();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(page->IsPictureCurrent());
  w->nameField()->setText(QStringLiteral("Ground"));
  const unsigned int before = doneCount();
  w->CommitPicture();
  const QByteArray job = jobAfter(before);
  EXPECT_EQ(codeOf(job), 30);
  EXPECT_EQ(flagsOf(job), 1u);
  EXPECT_EQ(page->GetPictureNameOrBlank(0), QStringLiteral("Ground"));
  EXPECT_EQ(page->GetPictureNameOrBlank(40), QStringLiteral(" "));
  EXPECT_EQ(page->GetPackageNameOrBlank(40), QStringLiteral(" "));
}

// An open window follows the current item: clicking the picture puts the picture window in
// the screen window's place.
TEST_F(PropertyWindows, AnOpenWindowFollowsTheCurrentItem) {
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  doubleClick(page, true, firstScreen(0));
  CPropDialog* w = page->propertyWindow();
  ASSERT_TRUE(w && w->isVisible());
  w->move(w->pos() + QPoint(30, 20));
  drain();
  const QPoint at = w->pos();
  EXPECT_EQ(page->propertyWindowPos(), std::optional<QPoint>(at));
  ControlMessageEvent::send(page, items::picture_msg::LeftPress, 0, 0);
  drain();
  EXPECT_FALSE(w->isVisible());
  ASSERT_TRUE(page->pictureWindow());
  EXPECT_TRUE(page->pictureWindow()->isVisible());
}

// The colour look's window: the texts of the property values, and the clipboard names split
// only at a single colon.
TEST(ScreenColourWindow, SearchPatternsAndClipboardNames) {
  EXPECT_EQ(screenColourSearchPattern(QStringLiteral("abc")), QStringLiteral("abc%"));
  EXPECT_EQ(screenColourSearchPattern(QStringLiteral("a*c")), QStringLiteral("a%c"));
  struct Case {
    const char *name, *book, *colour;
    bool split;
  };
  for (const Case& c : {Case{"Fab:Blue", "Fab", "Blue", true}, Case{"Blue", "---", "Blue", false},
                        Case{"a:b:c", "---", "a:b:c", false}, Case{":Blue", "", "Blue", true}}) {
    QString book, colour;
    EXPECT_EQ(splitClipboardColourName(QString::fromUtf8(c.name), &book, &colour), c.split) << c.name;
    EXPECT_EQ(book, QString::fromUtf8(c.book)) << c.name;
    EXPECT_EQ(colour, QString::fromUtf8(c.colour)) << c.name;
  }
}

// A colour typed in the screen's colour window, confirmed: the window's values equal the row's
// values of the colour the design then holds (stored in hundredths of XYZ), for colours whose
// unrounded values round the other way.
TEST_F(PropertyWindows, TheColourWindowShowsTheValuesTheRowShows) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  const unsigned short s = firstScreen(0);
  const QString name = reads::screenName(design.Get(), s);
  const bool compress = false;
  const unsigned short opacity = opacityOf(0, s);
  texts->texts->strings[220] = QStringLiteral("L: %.2f  a: %.2f  b: %.2f");
  const float labs[][3] = {{59.12f, 63.86f, 20.0f},  {45.0f, 59.12f, 63.86f},   {70.37f, -0.01f, 0.0f},
                           {31.5f, 12.25f, -40.75f}, {88.88f, -20.11f, 75.55f}, {12.34f, 5.67f, -8.9f},
                           {64.5f, 33.33f, 11.11f},  {50.0f, 0.0f, 0.0f}};
  for (const auto& lab : labs) {
    float xyz[3] = {};
    LabToXYZ(lab, xyz);
    const QString shown = colourValuesText(xyz);
    const unsigned int before = doneCount();
    page->ApplyScreenProperties(s, xyz, name, QString(), QString(), 0, compress, opacity);
    waitForRun(before);
    const ScreenColour kept = page->GetScreenColor(reads::currentColorway(reads::colorInfoOf(design.Get()).Get()), s);
    EXPECT_EQ(shown.toStdString(), items::colourValuesText(kept.xyz).toStdString())
        << lab[0] << " " << lab[1] << " " << lab[2];
    EXPECT_TRUE(shown.startsWith(QStringLiteral("L: "))) << shown.toStdString();
  }
}

// The colorway's name window: the same name closes it without a job; another colorway's name
// shows 4294 and leaves a proposal; a new name is job 27.
TEST_F(PropertyWindows, TheColorwayWindowRenamesAColorway) {
  CPackageDialog* page = pageOf(false);
  ASSERT_TRUE(page);
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  ASSERT_GE(reads::colorwayCount(info.Get()), 2);
  d->ShowColorwayProperties(1);
  CPropDialogColorway* w = d->colorwayWindow();
  ASSERT_TRUE(w && w->isVisible());
  EXPECT_EQ(w->nameField()->text(), reads::colorwayName(info.Get(), 1));
  unsigned int before = doneCount();
  w->OnOk();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(nothingRan(before));

  d->ShowColorwayProperties(1);
  texts->texts->messages.clear();
  const QString used = reads::colorwayName(info.Get(), 0);
  w->nameField()->setText(used);
  w->OnOk();
  EXPECT_EQ(errors(), std::vector<int>{4294});
  EXPECT_TRUE(w->isVisible());
  EXPECT_NE(w->nameField()->text(), used);
  EXPECT_TRUE(nothingRan(before));

  w->nameField()->setText(QStringLiteral("Noon"));
  w->OnOk();
  const QByteArray job = jobAfter(before);
  EXPECT_EQ(codeOf(job), 27);
  EXPECT_EQ(reads::colorwayName(info.Get(), 1), QStringLiteral("Noon"));
  EXPECT_FALSE(w->isVisible());
}

// The shown colorway window is refilled for the colorway a refresh names; a hidden one is not.
TEST_F(PropertyWindows, TheColorwayWindowFollowsItsRefresh) {
  ASSERT_TRUE(pageOf(false));
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  ASSERT_GE(reads::colorwayCount(info.Get()), 2);
  d->ShowColorwayProperties(1);
  CPropDialogColorway* w = d->colorwayWindow();
  ASSERT_TRUE(w && w->isVisible());
  w->nameField()->setText(QStringLiteral("typed"));
  d->RefreshColorwayPropertyDialog(0);
  EXPECT_EQ(w->colorway(), 0);
  EXPECT_EQ(w->nameField()->text(), reads::colorwayName(info.Get(), 0));
  w->hide();
  d->RefreshColorwayPropertyDialog(1);
  EXPECT_EQ(w->colorway(), 0);
}

// The mask's name window, opened by a double click on the mask's row: the same name closes it
// without a job; another mask's name shows 4290 and leaves a proposal; Enter in the edit
// renames (job 26).
TEST_F(PropertyWindows, TheMaskWindowRenamesAMask) {
  ASSERT_TRUE(pageOf(false));
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  ASSERT_EQ(info->AddMask(ModelType_Mask, 0x40, -1, 0), S_OK);
  drain();
  ASSERT_TRUE(pageOf(false));
  ASSERT_GE(d->GetMaskCount(), 2);
  ControlMessageEvent::send(d, items::mask_msg::DoubleClick, 1, 0);
  CPropDialogMask* w = d->maskWindow();
  ASSERT_TRUE(w && w->isVisible());
  EXPECT_EQ(w->nameField()->text(), d->GetMaskName(1));
  unsigned int before = doneCount();
  w->OnOk();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(nothingRan(before));

  d->ShowMaskProperties(1);
  texts->texts->messages.clear();
  const QString used = d->GetMaskName(0);
  w->nameField()->setText(used);
  w->OnOk();
  EXPECT_EQ(errors(), std::vector<int>{4290});
  EXPECT_TRUE(w->isVisible());
  EXPECT_NE(w->nameField()->text(), used);
  EXPECT_TRUE(nothingRan(before));

  w->nameField()->setText(QStringLiteral("Selvedge"));
  QTest::keyClick(w->nameField(), Qt::Key_Return);
  EXPECT_EQ(codeOf(jobAfter(before)), 26);
  EXPECT_EQ(d->GetMaskName(1), QStringLiteral("Selvedge"));
  EXPECT_FALSE(w->isVisible());
}

// A mask taking the focus puts the mask's window where the page's screen window was, refilled
// for each mask focused; the page's screen taken again gives the place back. Before its first
// opening the window reports an empty rectangle, and a mask the design lacks opens nothing.
TEST_F(PropertyWindows, TheMaskWindowTakesThePlaceOfTheScreenWindow) {
  ASSERT_TRUE(pageOf(true));
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  ASSERT_EQ(info->AddMask(ModelType_Mask, 0x40, -1, 0), S_OK);
  drain();
  CPackageDialog* page = pageOf(true);
  ASSERT_TRUE(page);
  ASSERT_GE(d->GetMaskCount(), 2);
  EXPECT_EQ(d->GetMaskPropertiesRect(), QRect(0, 0, 0, 0));
  EXPECT_FALSE(d->IsMaskPropertiesVisible());
  ControlMessageEvent::send(d, items::mask_msg::FocusChanged, 1, d->GetMaskCount());
  EXPECT_FALSE(d->maskWindow());

  const unsigned short s = firstScreen(0);
  doubleClick(page, true, s);
  CPropDialog* screenWindow = page->propertyWindow();
  ASSERT_TRUE(screenWindow && screenWindow->isVisible());
  screenWindow->move(screenWindow->pos() + QPoint(37, 21));
  const QPoint place = screenWindow->frameGeometry().topLeft();

  ControlMessageEvent::send(d, items::mask_msg::FocusChanged, 1, 1);
  drain();
  CPropDialogMask* w = d->maskWindow();
  ASSERT_TRUE(w && w->isVisible());
  EXPECT_FALSE(screenWindow->isVisible());
  EXPECT_EQ(w->frameGeometry().topLeft(), place);
  EXPECT_EQ(w->mask(), 1);
  EXPECT_EQ(w->nameField()->text(), d->GetMaskName(1));
  EXPECT_TRUE(page->selectedScreens().empty());

  ControlMessageEvent::send(d, items::mask_msg::FocusChanged, 1, 0);
  drain();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->mask(), 0);
  EXPECT_EQ(w->nameField()->text(), d->GetMaskName(0));
  EXPECT_EQ(d->GetMaskPropertiesRect().topLeft(), place);

  ControlMessageEvent::send(page, items::screen_msg::FocusChanged, 1, s);
  drain();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(screenWindow->isVisible());
}

// The select window lists package 0's screens of the source design and previews the first.
TEST_F(PropertyWindows, TheSelectWindowListsTheSourcesScreens) {
  open(false);
  ASSERT_TRUE(design);
  CPropDialogBackgroundSelect select(nullptr);
  select.SetSource(design.Get(), path);
  ASSERT_TRUE(select.combo());
  unsigned short listed = 0;
  select.combo()->GetNrOfScreens(&listed);
  ComPtr<IImageModelContainer> container;
  design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf());
  unsigned short screens = 0;
  container->GetNrOfScreens(&screens, 0);
  EXPECT_EQ(listed, screens);
  EXPECT_TRUE(select.okButton()->isEnabled());
  EXPECT_FALSE(select.preview()->image().isNull());
  short current = -1;
  select.combo()->GetCurSelScreenNr(&current);
  EXPECT_GT(current, 0);
  EXPECT_EQ(select.selectedScreen(), -1);
}

}  // namespace
}  // namespace veyra::colorinfo::test
