// The CMYK profile window: the path split, the profile a browse picks (ghostscript's CMYK
// profile, its description as lcms2 reads it), and the page's command that records job 55 on
// OK and nothing on Cancel.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include "color_info_window_fixture.h"
#include "fake_color_info_command.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/veyra_app_class.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "plugins/colorinfo/dialogs/cmyk_profile_dialog.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "testsupport/selection_dlg_stub.h"

namespace veyra::colorinfo::test {
namespace {

// Both window tests need this file and are skipped where it is not installed.
const QString kProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

// Reads the description straight from lcms2, so the dialog's text is compared with a second
// reading and not with a fixed string. A file that cannot be opened gives an empty string, which
// the browse test rules out before comparing.
QString lcmsDescription(const QString& path) {
  cmsHPROFILE h = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
  if (!h) return QString();
  char text[256] = {};
  cmsGetProfileInfoASCII(h, cmsInfoDescription, "en", "US", text, sizeof text);
  cmsCloseProfile(h);
  return QString::fromLatin1(text);
}

// The folder keeps its closing slash, so folder and file joined give the path again: "/" and
// "coated.icc" make "/coated.icc". Without a slash the folder is empty; with nothing after the
// last one the file is.
TEST(CmykProfilePath, SplitsAtTheLastSlash) {
  struct Case {
    QString path, folder, file;
  };
  for (const Case& c : std::vector<Case>{{{}, {}, {}},
                                         {"coated.icc", {}, "coated.icc"},
                                         {"/usr/share/color/", "/usr/share/color/", {}},
                                         {"/usr/share/color/coated.icm", "/usr/share/color/", "coated.icm"},
                                         {"/coated.icc", "/", "coated.icc"}}) {
    const ProfilePath p = SplitProfilePath(c.path);
    EXPECT_EQ(p.folder, c.folder) << c.path.toStdString();
    EXPECT_EQ(p.file, c.file) << c.path.toStdString();
  }
}

// The common selection answered by the test: what it was asked and what it answers.
struct Selection {
  // These and the flags are written by the fake on each call, so they hold the latest request
  // only.
  QString initial, extension, filter;
  unsigned long flags = 0;
  // Set by the test beforehand; left empty, it makes the fake answer as a cancelled selection.
  QString answer;
  int calls = 0;
};

class FakeSelection final : public ComObject<FakeSelection, veyra::test::SelectionDlgStub> {
 public:
  // The class table creates the object by itself, so the test cannot hand it anything. This shared
  // pointer links the two and must be set before a selection is shown, because the call uses it
  // unchecked.
  static Selection*& current() {
    static Selection* s = nullptr;
    return s;
  }
  HRESULT ShowFileSBEx(long, long, const QString& dir, const QString& ext, const QString& filter, const QString&,
                       unsigned long flags, long* result, QString* file, _structImportParameters*,
                       _structExportParameters*) override {
    Selection& s = *current();
    s.initial = dir, s.extension = ext, s.filter = filter, s.flags = flags, ++s.calls;
    *result = s.answer.isEmpty() ? 0 : 1;
    *file = s.answer;
    // A cancelled selection is a success too: only the result, 0 or 1, tells it from a chosen
    // file.
    return S_OK;
  }
  HRESULT ShowSimpleFileSB(long, QString*, QString*, QString*, QString*, unsigned long, QWidget*, long*) override {
    return E_NOTIMPL;
  }
};

class CmykProfile : public ColorInfoWindow {
 protected:
  void SetUp() override {
    // The skip returns from here before the base SetUp() has run. TearDown() is still called by
    // gtest, so it tests the same condition.
    if (!QFile::exists(kProfile)) GTEST_SKIP() << "ghostscript's CMYK profile is not installed";
    // The present registration is kept, since the table is shared by the whole process and
    // TearDown() has to put it back.
    saved_ = ClassTable::instance().find(CLSID_SelectionDlg);
    FakeSelection::current() = &asked;
    ClassTable::instance().registerClass(
        {CLSID_SelectionDlg,
         QStringLiteral("Test.CmykSelection.1"),
         {},
         {},
         [](REFIID riid, void** ppv) { return makeComObject<FakeSelection>()->QueryInterface(riid, ppv); },
         {}});
    // Comes after the registration, so whatever the base fixture creates already finds the fake.
    ColorInfoWindow::SetUp();
  }
  void TearDown() override {
    if (!QFile::exists(kProfile)) return;
    // Undone in reverse order: the window goes first, while the fake and its record are still in
    // place.
    ColorInfoWindow::TearDown();
    if (saved_)
      ClassTable::instance().registerClass(*saved_);
    else
      ClassTable::instance().unregisterClass(CLSID_SelectionDlg);
    FakeSelection::current() = nullptr;
  }
  static QString text(QWidget* w, int id) { return w->findChild<QLabel*>(QString::number(id))->text(); }
  // Runs action on the modal profile window once it is shown.
  static void whenShown(std::function<void(CSelectCMYKProfileDialog&)> action) {
    // Must be called before the command that opens the window, because that command does not
    // return until the window closes. The timer fires inside the modal loop, and the action is
    // copied as it outlives this call.
    QTimer::singleShot(0, [action] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
          if (auto* p = dynamic_cast<CSelectCMYKProfileDialog*>(d)) return action(*p);
      ADD_FAILURE() << "no profile window";
    });
  }
  Selection asked;
  std::optional<ClassInfo> saved_;
};

// Without a profile both texts are dashes and the browse starts in the data folder; a chosen
// file shows lcms2's description, its name and its folder.
TEST_F(CmykProfile, ABrowsedProfileShowsItsDescription) {
  // The dialog is built directly and never run modally here; its browse is called as a method.
  open(false);
  CSelectCMYKProfileDialog dialog(design.Get(), QString(), QString(), host.get());
  EXPECT_EQ(text(&dialog, CSelectCMYKProfileDialog::kDescription), QStringLiteral("----------"));
  EXPECT_EQ(text(&dialog, CSelectCMYKProfileDialog::kFileName), QStringLiteral("----------"));
  dialog.BrowseProfile();
  EXPECT_EQ(asked.calls, 1);
  EXPECT_EQ(asked.extension, QStringLiteral("icm"));
  EXPECT_EQ(asked.flags, 0x22404u);
  // section() with -1 gives the part after the last slash, so the start must not already name the
  // profile's file.
  EXPECT_FALSE(asked.initial.endsWith(QLatin1Char('/') + kProfile.section(QLatin1Char('/'), -1)));
  EXPECT_EQ(dialog.chosenPath(), QString()) << "a cancelled selection changes nothing";
  asked.answer = kProfile;
  dialog.BrowseProfile();
  const QString description = lcmsDescription(kProfile);
  ASSERT_FALSE(description.isEmpty());
  EXPECT_EQ(text(&dialog, CSelectCMYKProfileDialog::kDescription), description);
  EXPECT_EQ(text(&dialog, CSelectCMYKProfileDialog::kFileName), QStringLiteral("default_cmyk.icc"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("6137"))->toolTip(),
            QStringLiteral("/usr/share/color/icc/ghostscript/"));
  EXPECT_EQ(dialog.chosenPath(), kProfile);
  dialog.BrowseProfile();
  EXPECT_EQ(asked.initial, kProfile) << "the next browse starts at the chosen file";
}

// The screen menu's Profile...: OK records job 55 with the full path and the run sets the
// design's CMYK profile; Cancel after choosing records nothing.
TEST_F(CmykProfile, TheMenuCommandRecordsTheChosenProfile) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  d->SetListMode(true);
  drain();
  CPackageDialog* page = d->packageDialog(0);
  ASSERT_TRUE(page);
  // Keeps the last selected screen, or takes screen 1 if none is selected, so the command has a
  // screen to work on.
  const auto screen = static_cast<short>(page->selectedScreens().empty() ? 1 : page->selectedScreens().back());
  page->SelectScreen(screen);
  asked.answer = kProfile;
  unsigned int before = 0;
  cmds->GetNrOfDoneEntries(&before);
  // The profile is chosen and then dropped, which shows that the choice alone records nothing.
  whenShown([](CSelectCMYKProfileDialog& p) {
    p.BrowseProfile();
    p.reject();
  });
  page->OnItemCommand(32792);
  drain();
  unsigned int after = 0;
  cmds->GetNrOfDoneEntries(&after);
  EXPECT_EQ(after, before) << "Cancel";
  whenShown([](CSelectCMYKProfileDialog& p) {
    p.BrowseProfile();
    p.accept();
  });
  page->OnItemCommand(32792);
  // The count from before the cancelled try still serves, as that try was shown to leave it
  // unchanged.
  waitForRun(before);
  const QByteArray expected = Bytes().i32(55).text(kProfile).bytes();
  // Only the start of the archive is compared, the job number and the full path; what follows them
  // is left open.
  EXPECT_EQ(archiveBytes(colorInfo->recorder().archive()).left(expected.size()), expected);
  ComPtr<IZizEmbeddedProfile> profile;
  ASSERT_EQ(design->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
  QString file, name;
  profile->GetCMYKProfileFileName(&file);
  profile->GetCMYKProfileName(&name);
  EXPECT_EQ(file, QStringLiteral("default_cmyk.icc")) << "the design keeps the file's name";
  EXPECT_EQ(name, lcmsDescription(kProfile));
}

}  // namespace
}  // namespace veyra::colorinfo::test
