// The pages of the setup sheet: stored values shown and written back per page, Reset and
// Cancel, the general page's pairs that exclude each other, the confirmation rows by their
// index, the system page's free-space allowance against df and the nearest slider position,
// the directory page's folders and the share through a stand-in of net.
#include <stdlib.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/single_color.h"
#include "framework/interfaces/text_manager.h"
#include "settings/managers/cursor_manager.h"
#include "setup_fixture.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::setup::test {
namespace {

using Pages = SetupTest;

TEST_F(Pages, TheColourPageShowsNoneForAValueOutsideItsListAndWritesMinusOne) {
  store->SetRenderingIntent(1);
  store->SetOverlayType(5);
  CColorSetupDialog page;
  EXPECT_EQ(page.intentList()->currentIndex(), 1);
  EXPECT_EQ(page.overlayList()->currentIndex(), -1);
  page.Apply();
  int overlay = 0;
  store->GetOverlayType(&overlay);
  EXPECT_EQ(overlay, -1);
  // Reset then Cancel leaves the store and shows it again.
  page.Reset();
  page.Cancel();
  int intent = 0;
  store->GetRenderingIntent(&intent);
  EXPECT_EQ(intent, 1);
  EXPECT_EQ(page.intentList()->currentIndex(), 1);
  store->SetOverlayType(0);
}

// The monitor profile the display's conversion uses is shown, with the word that one put on
// the display later is taken at the next start (it is not taken up while the program runs).
TEST_F(Pages, TheColourPageShowsTheMonitorProfileAndThatAChangeNeedsARestart) {
  QString profile;
  store->GetMonitorProfileString(&profile);
  ASSERT_FALSE(profile.isEmpty());
  CColorSetupDialog page;
  ASSERT_TRUE(page.monitorProfile());
  EXPECT_EQ(page.monitorProfile()->toolTip(), profile);
  auto* restart = page.findChild<QLabel*>(QStringLiteral("monitorProfileRestart"));
  ASSERT_TRUE(restart);
  EXPECT_TRUE(restart->text().contains(QStringLiteral("started again")));
}

// The profile is named by its own description, also where the program keeps a copy of the
// display's profile under a name of its own; a file that is no profile is named by its path.
TEST_F(Pages, TheColourPageNamesTheMonitorProfileByItsDescription) {
  QString before;
  store->GetMonitorProfileString(&before);
  const QString kept = veyra::test::freshDir("display") + QStringLiteral("/monitor-0.icc");
  struct Case {
    const char* source;  // copied to monitor-0.icc; null: a file of text
    QString shown;
  };
  for (const Case& c :
       {Case{"/usr/share/color/icc/colord/sRGB.icc", QStringLiteral("sRGB")},
        Case{"/usr/share/color/icc/colord/AdobeRGB1998.icc", QStringLiteral("Compatible with Adobe RGB (1998)")},
        Case{nullptr, kept}}) {
    QFile::remove(kept);
    if (c.source) {
      if (!QFileInfo::exists(QLatin1String(c.source))) GTEST_SKIP() << c.source << " is not installed";
      ASSERT_TRUE(QFile::copy(QLatin1String(c.source), kept));
    } else {
      QFile text(kept);
      ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a profile") > 0);
    }
    store->SetMonitorProfileString(kept);
    CColorSetupDialog page;
    EXPECT_EQ(page.monitorProfile()->text(), c.shown) << (c.source ? c.source : "text");
    EXPECT_EQ(page.monitorProfile()->toolTip(), kept);
  }
  store->SetMonitorProfileString(before);
}

TEST_F(Pages, ConfirmationRowsKeepTheirIndexAndFollowEvent107) {
  CConfirmationSetupDialog page;
  QTreeWidget* list = page.list();
  ASSERT_GT(list->topLevelItemCount(), 0);
  QTreeWidgetItem* first = list->topLevelItem(0);
  const unsigned index = first->data(0, Qt::UserRole).toUInt();
  store->SetConfiguration(index, 1);
  page.Cancel();
  EXPECT_EQ(first->checkState(0), Qt::Checked);
  first->setCheckState(0, Qt::Unchecked);
  page.Cancel();
  EXPECT_EQ(first->checkState(0), Qt::Checked) << "Cancel ticks it again";
  first->setCheckState(0, Qt::Unchecked);
  page.Apply();
  char on = 1;
  store->GetConfiguration(index, &on);
  EXPECT_EQ(on, 0);
  // Switched on elsewhere: the text manager's event reloads the page.
  store->SetConfiguration(index, 1);
  page.sink()->InformedAction(0, ObserverEvent_ConfirmationSettingsChanged, nullptr, 0);
  EXPECT_EQ(first->checkState(0), Qt::Checked);
}

TEST_F(Pages, TheFreeSpaceAllowanceIsHalfTheDriveAndTheSliderTakesTheNearestPosition) {
  QTemporaryDir dir;
  QProcess df;
  df.start("df", {"-B1", "--output=size", dir.path()});
  ASSERT_TRUE(df.waitForFinished(10000));
  const QStringList lines = QString::fromLatin1(df.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  const unsigned long long bytes = lines[1].trimmed().toULongLong();
  EXPECT_EQ(CSystemSetupDialog::freeSpaceMaximum(dir.path()), std::max<unsigned long long>(500, bytes >> 21));
  for (int position = 0; position < 20; ++position) {
    const float factor = static_cast<float>(position * 0.01 + 0.6);
    EXPECT_EQ(CSystemSetupDialog::factorPosition(factor), position) << "an untouched slider stores its factor";
  }
}

// The messages of the system page written down in place of the real ones.
class InfoTexts : public veyra::test::RecordingTextManager {
 public:
  std::vector<int> infos;
  HRESULT SetInfoDialog(int n) override {
    infos.push_back(n);
    return S_OK;
  }
};

TEST_F(Pages, TheSystemPageShowsThisComputerAndStoresTheMemorySettings) {
  ComPtr<ITextManager> real;
  DllGetLexivar(real.ReleaseAndGetAddressOf(), false);
  const auto texts = makeComObject<InfoTexts>();
  DllSetLexivar(texts.Get());
  struct Restore {
    ITextManager* t;
    ~Restore() { DllSetLexivar(t); }
  } restore{real.Get()};
  CSystemSetupDialog page;
  page.Apply();
  EXPECT_TRUE(texts->infos.empty()) << "nothing changed: no message 29";
  EXPECT_EQ(page.nameText()->text(), QHostInfo::localHostName());
  // The address is the first the system's resolver gives for the name.
  QProcess getent;
  getent.start(QStringLiteral("getent"), {QStringLiteral("ahosts"), QHostInfo::localHostName()});
  if (getent.waitForFinished(10000) && getent.exitCode() == 0) {
    const QString first = QString::fromLatin1(getent.readAllStandardOutput()).section(u'\n', 0, 0);
    EXPECT_EQ(page.addressText()->text(), first.section(u' ', 0, 0));
  }
  page.shapesEdit()->SetValue(7);
  page.Apply();
  unsigned int shapes = 0;
  memory->GetNrOfShapes(&shapes);
  EXPECT_EQ(shapes, 7u);
  EXPECT_EQ(texts->infos, std::vector<int>{29});
  page.shapesEdit()->SetValue(9);
  page.Cancel();
  EXPECT_EQ(page.shapesEdit()->GetValue(), 7);
}

TEST_F(Pages, FoldersEndInASlashAndTheTemporaryFolderIsAlsoTheScratchFolder) {
  EXPECT_EQ(CDirectorySetupDialog::asFolder("/data/designs"), "/data/designs/");
  EXPECT_EQ(CDirectorySetupDialog::asFolder("/"), "/");
  EXPECT_EQ(CDirectorySetupDialog::logStartFolder("/var/log/veyra.log"), "/var/log");
  EXPECT_EQ(CDirectorySetupDialog::logStartFolder("veyra.log"), "");
  QTemporaryDir dir;
  CDirectorySetupDialog page;
  page.field(21013)->setText(dir.path() + "/");
  page.Apply();
  QString scratch;
  memory->GetScratchDir(&scratch);
  EXPECT_EQ(scratch, dir.path() + "/");
  page.field(21025)->setText("/edited");
  page.Cancel();
  QString v300;
  store->Get_3_00_Dir(&v300);
  EXPECT_EQ(page.field(21025)->text(), v300);
}

// The file printers write into the Designs folder until their own folder is chosen: a new
// Designs folder takes them along (they went on into the old one), a folder of their own stays.
TEST_F(Pages, TheFilePrintersFolderFollowsTheDesignsFolderUnlessChosen) {
  ComPtr<IPrintHeaderSettings> print;
  ASSERT_EQ(queryInterface(store.Get(), print.ReleaseAndGetAddressOf()), S_OK);
  QTemporaryDir dir;
  const QString old = dir.path() + "/designs/", next = dir.path() + "/designs2/";
  ASSERT_EQ(store->SetPatternDir(old), S_OK);
  ASSERT_EQ(print->SetDir(old), S_OK);
  CDirectorySetupDialog page;
  page.Reset();
  page.field(21023)->setText(next);
  page.Apply();
  QString folder;
  print->GetDir(&folder);
  EXPECT_EQ(folder, next);
  ASSERT_EQ(print->SetDir(dir.path() + "/tiffs/"), S_OK);
  page.field(21023)->setText(old);
  page.Apply();
  print->GetDir(&folder);
  EXPECT_EQ(folder, dir.path() + "/tiffs/");
}

// A stand-in of net on PATH: it writes its arguments, one a line, and answers by the folder;
// as the real one, "usershare info" ends with 0 and names the share only where there is one.
class NetStandIn {
 public:
  NetStandIn() {
    const QString script = bin.filePath("net");
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write(
        "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"$NET_LOG\"; done\necho -- >> \"$NET_LOG\"\n"
        "[ \"$2\" = info ] && { [ -n \"$NET_INFO\" ] && echo '[InfoMgtDir]'; exit 0; }\n"
        "case \"$4\" in *denied*) echo 'permission denied' >&2; exit 255;; *broken*) exit 3;; esac\nexit 0\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    qputenv("NET_LOG", bin.filePath("log").toLocal8Bit());
  }
  ~NetStandIn() { qputenv("PATH", path); }
  QStringList calls() {
    QFile f(bin.filePath("log"));
    f.open(QIODevice::ReadOnly);
    const QStringList all = QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.remove();
    return all;
  }
  QTemporaryDir bin;
  QByteArray path;
};

TEST_F(Pages, TheShareTakesTheFolderAsOneArgumentAndTellsEachOutcome) {
  NetStandIn net;
  ASSERT_TRUE(canShare());
  QTemporaryDir dir;
  const QString folder = dir.filePath("Data base; rm -rf x");
  QDir().mkpath(folder);
  EXPECT_EQ(shareFolder(folder + "/"), 63);
  EXPECT_EQ(net.calls(), (QStringList{"usershare", "info", "InfoMgtDir", "--", "usershare", "add", "InfoMgtDir", folder,
                                      "InfoManagement Database Directory", "Everyone:F", "guest_ok=n", "--"}));
  qputenv("NET_INFO", "1");
  EXPECT_EQ(shareFolder(folder), 65) << "a share of that name exists";
  qunsetenv("NET_INFO");
  EXPECT_EQ(shareFolder(dir.filePath("missing")), 66);
  EXPECT_EQ(shareFolder("relative/folder"), 66);
  const QString denied = dir.filePath("denied");
  QDir().mkpath(denied);
  EXPECT_EQ(shareFolder(denied), 64);
  const QString broken = dir.filePath("broken");
  QDir().mkpath(broken);
  EXPECT_EQ(shareFolder(broken), 0) << "another failure is only logged";
}

TEST_F(Pages, WhiteCursorsAndStippledLinesExcludeEachOther) {
  CGeneralSetupDialog page;
  QComboBox* colour = page.list(21009);
  QComboBox* style = page.list(21011);
  style->setCurrentIndex(LineStyle_Stippled);
  colour->setCurrentIndex(CursorColor_White);
  emit colour->activated(CursorColor_White);
  EXPECT_EQ(style->currentIndex(), LineStyle_Normal);
  style->setCurrentIndex(LineStyle_Stippled);
  emit style->activated(LineStyle_Stippled);
  EXPECT_EQ(colour->currentIndex(), CursorColor_Black);
  EXPECT_EQ(page.list(21008)->itemText(3), page.list(21008)->itemText(3)) << "five cursor types";
  EXPECT_EQ(page.list(21008)->count(), 5);
}

TEST_F(Pages, TheGeneralPageStoresUnitsCursorAndColours) {
  CGeneralSetupDialog page;
  page.list(21007)->setCurrentIndex(1);  // inch
  emit page.list(21007)->activated(1);
  page.list(21012)->setCurrentIndex(1);
  page.decimalsEdit()->SetValue(3);
  page.list(21009)->setCurrentIndex(CursorColor_Color);
  emit page.list(21009)->activated(CursorColor_Color);
  page.colourField(21130)->put_EnableControl(1, 0);
  page.colourField(21130)->put_color(0x00123456);
  page.colourField(21132)->put_color(0x00654321);
  page.Apply();
  _ELengthUnit unit{};
  _EUnitMode mode{};
  int comma = 0;
  store->GetUnit(&unit);
  store->GetUnitMode(&mode);
  store->GetAfterComma(&comma);
  EXPECT_EQ(mode, UnitMode_Inch);
  EXPECT_EQ(unit, LengthUnit_inch);
  EXPECT_EQ(comma, 3);
  EXPECT_EQ(GCursorManager::Instance()->GetCursorColor(), CursorColor_Color);
  EXPECT_EQ(GCursorManager::Instance()->GetLineColor(), 0x00123456u);
  unsigned long quick = 0;
  store->GetQuickMaskColor(&quick);
  EXPECT_EQ(quick, 0x00654321u);
  // Cancel after other edits shows the stored ones.
  page.list(21007)->setCurrentIndex(0);
  page.Cancel();
  EXPECT_EQ(page.list(21007)->currentIndex(), 1);
  GCursorManager::Instance()->SetCursorColor(CursorColor_Black, 0);
}

}  // namespace
}  // namespace veyra::setup::test
