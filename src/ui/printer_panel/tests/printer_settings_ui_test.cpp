// The printer panel over the real printer manager and a CUPS scheduler of the test's own
// (the PDF queue vpdf and, left out, a raw queue): which printers it lists and chooses, what
// it shows and hides for each, the ICC choice and the changes it tells its parent of.
#include <gtest/gtest.h>

#include <lcms2.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <memory>

#include "plugins/print/printers/printer_mgr.h"
#include "testsupport/cups_printer_fixture.h"
#include "testsupport/cups_server.h"
#include "testsupport/printer_fixture.h"
#include "testsupport/qstring_print.h"
#include "ui/printer_panel/printer_settings_ui.h"
#include "ui/widgets/color_dc.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::test {
namespace printer_settings_ui_test {
namespace {

using print::CPrinterMgr;
using print::CPrinterSettingsUI;

// An RGB output profile; older: marked as one of the system's older own printer profiles.
void writeOutputProfile(const QString& path, bool older) {
  cmsHPROFILE p = cmsCreate_sRGBProfile();
  cmsSetProfileVersion(p, 2.1);
  cmsSetDeviceClass(p, cmsSigOutputClass);
  if (older) {
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Copyright 2002 TREVO ZUL");
    cmsWriteTag(p, cmsSigCopyrightTag, text);
    cmsMLUfree(text);
  }
  cmsSaveProfileToFile(p, QFile::encodeName(path).constData());
  cmsCloseProfile(p);
}

class Panel : public CupsPrinterTest<Panel> {
 protected:
  void SetUp() override {
    CupsPrinterTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(print->SetDefaultPrinter(QString()), S_OK);
    mgr = makeComObject<CPrinterMgr>();
  }
  // The manager loaded, and the panel made over it inside a parent window.
  CPrinterSettingsUI& create(int quiet = 0, bool labs = true) {
    unsigned int n = 0;
    EXPECT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
    EXPECT_EQ(n, 3u);
    parent = std::make_unique<QWidget>();
    panel = new CPrinterSettingsUI(parent.get());
    panel->EnableBlackIceLabPrinters(labs);
    panel->Create(10, 10, mgr.Get(), 4711, parent.get(), quiet);
    return *panel;
  }
  ComPtr<IPrinter> selected() {
    ComPtr<IPrinter> p;
    panel->GetSelectedPrinter(p.ReleaseAndGetAddressOf());
    return p;
  }
  template <class W>
  W* control(int id) {
    return child<W>(panel, id);
  }

  ComPtr<CPrinterMgr> mgr;
  std::unique_ptr<QWidget> parent;
  CPrinterSettingsUI* panel = nullptr;
};

// CUPS's default is the raw queue, which is not listed: the first entry is taken.
TEST_F(Panel, WithoutALastOrDefaultPrinterListedTheFirstEntryIsChosen) {
  ASSERT_TRUE(server_->lpadmin({QStringLiteral("-d"), QStringLiteral("rawq")}));
  CPrinterSettingsUI& p = create();
  EXPECT_EQ(p.listNames(), (QStringList{QStringLiteral("vpdf"), QStringLiteral("Print to Tiff RGB"),
                                        QStringLiteral("Print to Tiff Lab")}));
  EXPECT_EQ(control<QComboBox>(5000)->currentIndex(), 0);
  int last = -1;
  ASSERT_EQ(mgr->GetLastUsedPrinter(&last), S_OK);
  EXPECT_EQ(last, 0);
  QString name;
  ASSERT_EQ(print->GetDefaultPrinter(&name), S_OK);
  EXPECT_EQ(name, QStringLiteral("vpdf"));
  EXPECT_EQ(control<QLabel>(21090)->text(), QStringLiteral("1200 dpi x 1200 dpi"));
  EXPECT_EQ(control<QLabel>(5004)->text(), QStringLiteral("Letter"));
  EXPECT_EQ(control<QLabel>(5005)->text(), QStringLiteral("215 mm x 279 mm"));
  ASSERT_TRUE(server_->lpadmin({QStringLiteral("-d"), QStringLiteral("vpdf")}));
}

// Hidden Lab printers leave every other printer at its number.
TEST_F(Panel, TheSettingsDefaultPrinterIsChosenAndHiddenLabPrintersKeepTheNumbers) {
  ASSERT_EQ(print->SetDefaultPrinter(QStringLiteral("Print to Tiff RGB")), S_OK);
  CPrinterSettingsUI& p = create(0, false);
  auto* list = control<QComboBox>(5000);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemData(1).toUInt(), 1u);
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_EQ(p.listNames().last(), QStringLiteral("Print to Tiff RGB"));
  EXPECT_EQ(control<QLabel>(5005)->text(), QStringLiteral("210.00 mm x 297.00 mm"));
  EXPECT_FALSE(control<widgets::CVeyraEdit>(21091)->isEnabled());
}

TEST_F(Panel, AFilePrinterWithoutThePaperSizeHasNoOrientationAndPrintsPortrait) {
  ASSERT_EQ(print->SetUsePaperSize(0), S_OK);
  CPrinterSettingsUI& p = create();
  p.SelectPrinter(0);
  EXPECT_TRUE(control<QRadioButton>(5003)->isVisibleTo(panel));
  control<QRadioButton>(5003)->click();
  p.SelectPrinter(1);
  EXPECT_FALSE(control<QRadioButton>(5002)->isVisibleTo(panel));
  EXPECT_FALSE(control<QRadioButton>(5003)->isVisibleTo(panel));
  short orientation = 0;
  ASSERT_EQ(selected()->GetOrientation(&orientation), S_OK);
  EXPECT_EQ(orientation, 1);
  ASSERT_EQ(print->SetUsePaperSize(1), S_OK);
}

// The queue lists the data folder's printer profiles; without any its ICC choice is off.
TEST_F(Panel, AQueueWithoutPrinterProfilesHasNoICCChoice) {
  CPrinterSettingsUI& p = create();
  p.SelectPrinter(0);
  EXPECT_FALSE(control<QCheckBox>(21093)->isEnabled());
  EXPECT_FALSE(control<QCheckBox>(21093)->isChecked());
  EXPECT_FALSE(p.UseICC());
  char use = 0;
  ASSERT_EQ(selected()->GetUseICC(&use), S_OK);
  EXPECT_EQ(use, 1) << "the printer's own flag stays";

  // The CMYK printer profiles the program ships are no choice for a queue's RGB pages: the
  // default prints through sRGB, and a page begins.
  for (const char* name : {"/CMYK Trevo Default 2.10.icm", "/CMYK Trevo Pigment.icm"})
    ASSERT_TRUE(QFile::copy(kGhostscriptCmyk, dataDir + QLatin1String(name)));
  p.SelectPrinter(0);
  EXPECT_FALSE(control<QCheckBox>(21093)->isEnabled());
  EXPECT_EQ(control<QComboBox>(21124)->count(), 0);
  QString path;
  ASSERT_EQ(selected()->GetICMPath(&path), S_OK);
  EXPECT_EQ(path, dataDir + QStringLiteral("/sRGB.icm"));
  // The page's colour path is built to the printer profile as the job's start builds it.
  const auto beginPage = [&] { CVeyraColorDC dc(selected().Get(), 1, 0, DropKind_None, VeyraColorDCMode_Default); };
  EXPECT_NO_THROW(beginPage());
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("vpdf"))) << server_->log().toStdString();
  // An RGB printer profile is one.
  const QString rgb = dataDir + QStringLiteral("/press.icc");
  writeOutputProfile(rgb, false);
  p.SelectPrinter(0);
  EXPECT_TRUE(control<QCheckBox>(21093)->isEnabled());
  EXPECT_EQ(control<QComboBox>(21124)->count(), 1);
  EXPECT_EQ(control<QComboBox>(21124)->currentText(), QStringLiteral("press.icc"));
  ASSERT_EQ(selected()->GetICMPath(&path), S_OK);
  EXPECT_EQ(path, rgb);
}

TEST_F(Panel, AnOlderOwnProfileIsWarnedOfUnlessQuiet) {
  const QString older = dataDir + QStringLiteral("/older.icc");
  writeOutputProfile(older, true);
  for (int quiet : {0, 1}) {
    recorder.texts->messages.clear();
    create(quiet).SelectPrinter(0);
    const std::vector<int> expected = quiet ? std::vector<int>() : std::vector<int>(2, 49);
    EXPECT_EQ(recorder.texts->numbers(QStringLiteral("warning")), expected) << "quiet " << quiet;
  }
}

// Changes go into the printer at once and are told to the parent after the event.
TEST_F(Panel, ChangesGoIntoThePrinterAndAreToldQueued) {
  CPrinterSettingsUI& p = create();
  QCoreApplication::processEvents();
  int settings = 0, printer = 0;
  QObject::connect(&p, &CPrinterSettingsUI::settingsChanged, [&] { ++settings; });
  QObject::connect(&p, &CPrinterSettingsUI::printerChanged, [&] { ++printer; });
  control<QRadioButton>(5003)->click();
  auto* copies = control<widgets::CVeyraEdit>(21091);
  copies->setText(QStringLiteral("3"));
  p.UpdateCopies();
  EXPECT_EQ(settings, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(settings, 1);
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(selected()->GetDevMode(&mode), S_OK);
  EXPECT_EQ(mode->orientation, 2);
  EXPECT_EQ(mode->copies, 3);
  EXPECT_EQ(control<QLabel>(5005)->text(), QStringLiteral("279 mm x 215 mm"));
  p.SelectPrinter(2);
  QCoreApplication::processEvents();
  EXPECT_EQ(printer, 1);
  int last = -1;
  ASSERT_EQ(mgr->GetLastUsedPrinter(&last), S_OK);
  EXPECT_EQ(last, 2);
  p.onStatusTimer();
  EXPECT_EQ(control<QLabel>(5006)->text(), QStringLiteral("Ready"));
}

}  // namespace
}  // namespace printer_settings_ui_test
}  // namespace veyra::test
