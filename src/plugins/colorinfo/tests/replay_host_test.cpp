// Recorded colour-information jobs run by the real module and command managers on real
// designs opened from files, without a dialog: the job's bytes are written as the recorder
// lays them out, the host runs the command, and the result is read back through the design,
// again after save and reopen, and taken back and repeated by undo and redo.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <optional>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/color_info_start.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/screen_info.h"
#include "plugins/base/module_resources.h"
#include "plugins/colorinfo/error_numbers.h"
#include "plugins/colorinfo/job_names_p.h"
#include "replay_fixture.h"

namespace veyra::colorinfo::test {
namespace {

using veyra::test::DesignSnapshot;

// What the tests read of a design's colour information.
struct ColourState {
  QStringList screens, masks, colorways, packages;
  unsigned short currentColorway = 0;
  bool operator==(const ColourState&) const = default;
};

std::ostream& operator<<(std::ostream& o, const ColourState& s) {
  return o << "screens " << s.screens.join(u',').toStdString() << "; masks " << s.masks.join(u',').toStdString()
           << "; colorways " << s.colorways.join(u',').toStdString() << " (current " << s.currentColorway
           << "); packages " << s.packages.join(u',').toStdString();
}

ColourState colourState(IPattern* d) {
  ColourState s;
  ComPtr<IColorInfo> info;
  ComPtr<IScreenInfo> screens;
  ComPtr<IMaskInfo> masks;
  ComPtr<IImageModelContainerHeader> header;
  EXPECT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(d->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(d->GetMaskInfo(masks.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  unsigned short n = 0;
  info->GetNumberOfScreens(0, &n);
  for (unsigned short i = 0; i < n; ++i) {
    QString name;
    screens->GetName(i, &name);
    s.screens << name;
  }
  info->GetNumberOfMasks(&n);
  for (unsigned short i = 0; i < n; ++i) {
    QString name;
    masks->GetName(i, &name);
    s.masks << name;
  }
  info->GetNumberOfColorways(&n);
  for (unsigned short i = 0; i < n; ++i) {
    ComPtr<IColorwayHeader> way;
    QString name;
    if (SUCCEEDED(info->GetColorwayHeader(i, way.ReleaseAndGetAddressOf())) && way) way->GetName(&name);
    s.colorways << name;
  }
  info->GetCurrentColorway(&s.currentColorway);
  d->GetNrOfPackages(&n);
  for (unsigned short i = 0; i < n; ++i) {
    QString name;
    header->GetPackageName(i, &name);
    while (name.endsWith(QChar(0))) name.chop(1);  // the name's field is padded
    s.packages << name;
  }
  return s;
}

struct JobCase {
  const char* name;
  bool minimal;  // the design: one screen, or packages, screens, masks and colorways
  QByteArray bytes;
  std::function<void(ColourState&)> expect;  // from the state before the job
};

std::ostream& operator<<(std::ostream& o, const JobCase& c) { return o << c.name; }

class ReplayedJob : public ColorInfoReplay, public ::testing::WithParamInterface<JobCase> {};

// Each job changes what it names and nothing else, the change is kept by a save, and undo
// and redo bring back the design's records byte for byte.
TEST_P(ReplayedJob, ChangesTheDesignAndIsUndoneAndRedone) {
  const JobCase& c = GetParam();
  open(c.minimal);
  ASSERT_FALSE(HasFatalFailure());
  const ColourState was = colourState(design.Get());
  ColourState expected = was;
  const DesignSnapshot before = records();
  c.expect(expected);

  const unsigned int id = run(c.bytes);
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(colourState(design.Get()), expected);
  const DesignSnapshot after = records();
  // The package names are in the colour state only.
  EXPECT_TRUE(!(expected == was) || !veyra::test::snapshotDifferences(before, after).isEmpty()) << "nothing changed";

  expectUndoRedo(id, before, after);
  EXPECT_EQ(colourState(design.Get()), expected);
}

const QString kNew = QStringLiteral("Neu ✓");

INSTANTIATE_TEST_SUITE_P(Jobs, ReplayedJob,
                         ::testing::Values(JobCase{"RenameTheOnlyScreen", true,
                                                   job(23, [](Bytes& b) { b.u16(0).u16(0).text(kNew); }),
                                                   [](ColourState& s) { s.screens[0] = kNew; }},
                                           JobCase{"RenameALaterScreen", false,
                                                   job(23, [](Bytes& b) { b.u16(0).u16(2).text(kNew); }),
                                                   [](ColourState& s) { s.screens[2] = kNew; }},
                                           JobCase{"RenameAMask", false, job(26, [](Bytes& b) { b.u16(1).text(kNew); }),
                                                   [](ColourState& s) { s.masks[1] = kNew; }},
                                           JobCase{"AddAColorway", true, job(10, [](Bytes& b) { b.u16(0).text(kNew); }),
                                                   [](ColourState& s) {
                                                     s.colorways << kNew;
                                                     s.currentColorway =
                                                         static_cast<unsigned short>(s.colorways.size() - 1);
                                                   }},
                                           JobCase{"RenameAColorway", false,
                                                   job(27, [](Bytes& b) { b.u16(2).text(kNew); }),
                                                   [](ColourState& s) {
                                                     s.colorways[2] = kNew;
                                                     s.currentColorway = 2;
                                                   }},
                                           JobCase{"RemoveAColorway", false, job(11, [](Bytes& b) { b.u16(1); }),
                                                   [](ColourState& s) { s.colorways.removeAt(1); }},
                                           JobCase{"KeepOneColorway", false, job(12, [](Bytes& b) { b.u16(1); }),
                                                   [](ColourState& s) {
                                                     s.colorways = QStringList{s.colorways[1]};
                                                     s.currentColorway = 0;
                                                   }},
                                           JobCase{"ChooseAColorway", false, job(28, [](Bytes& b) { b.u16(2); }),
                                                   [](ColourState& s) { s.currentColorway = 2; }},
                                           JobCase{"RenameTheOnlyPackage", true,
                                                   job(25, [](Bytes& b) { b.u16(0).text(kNew); }),
                                                   [](ColourState& s) { s.packages[0] = kNew; }},
                                           JobCase{"RenameAPackageByItsProperties", false,
                                                   job(31, [](Bytes& b) { b.u32(0x1).u16(1).text(kNew).u8(0); }),
                                                   [](ColourState& s) { s.packages[1] = kNew; }},
                                           JobCase{"RemoveAScreenFromEveryPackage", false,
                                                   job(3, [](Bytes& b) { b.u16(0).u16(1); }),
                                                   [](ColourState& s) { s.screens.removeAt(1); }},
                                           // The screen stays in the colour information: package 0 holds it too.
                                           JobCase{"RemoveAScreenFromItsPackageOnly", false,
                                                   job(3, [](Bytes& b) { b.u16(1).u16(3); }), [](ColourState&) {}},
                                           JobCase{"RemoveTwoScreens", false,
                                                   job(4, [](Bytes& b) { b.u16(0).i32(2).i32(2).i32(1); }),
                                                   [](ColourState& s) {
                                                     s.screens = QStringList{s.screens[0], s.screens[3]};
                                                   }},
                                           JobCase{"KeepOneScreen", false, job(5, [](Bytes& b) { b.u16(0).u16(2); }),
                                                   [](ColourState& s) {
                                                     s.screens = QStringList{s.screens[0], s.screens[2]};
                                                   }},
                                           JobCase{"AddAMask", true, job(8, [](Bytes& b) { b.u16(0).text(kNew); }),
                                                   [](ColourState& s) { s.masks << kNew; }},
                                           JobCase{"RemoveAMask", false, job(9, [](Bytes& b) { b.u16(0); }),
                                                   [](ColourState& s) { s.masks.removeAt(0); }},
                                           // The package's alpha mask goes with it.
                                           JobCase{"RemoveAPackage", false, job(14, [](Bytes& b) { b.u16(1); }),
                                                   [](ColourState& s) {
                                                     s.packages.removeAt(1);
                                                     s.masks.removeAll(QStringLiteral("P 1"));
                                                   }},
                                           JobCase{"RemoveAPicture", false, job(15, [](Bytes& b) { b.u16(0); }),
                                                   [](ColourState&) {}}));

// The undo list names every job the command can record from the module's own texts.
TEST_F(ColorInfoReplay, EveryJobHasItsNameInTheModuleTexts) {
  ASSERT_EQ(modules->GetModuleIndex(kColorInfoModuleNr, &index), S_OK);
  for (int code = 1; code <= 58; ++code) {
    const std::optional<QString> name = plugin::loadModuleString(kColorInfoModuleNr, JobNameText(code), 0);
    EXPECT_TRUE(name && !name->isEmpty()) << "job " << code << ", text " << JobNameText(code);
  }
  EXPECT_EQ(JobNameText(59), 0);
}

TEST_F(ColorInfoReplay, AJobNamingAColorwayBeyondTheCountIsRefusedAndChangesNothing) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  const DesignSnapshot before = records();
  EXPECT_EQ(run(job(11, [](Bytes& b) { b.u16(7); })), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
}

// Cut short (a name longer than its bytes), and a list count beyond the bytes left: the job
// is refused before the host stores anything for an undo, and the design is as it was.
TEST_F(ColorInfoReplay, ARecordCutShortOrACountBeyondItsBytesIsRefusedBeforeAnythingChanges) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  const DesignSnapshot before = records();
  Bytes cut;
  cut.i32(23).u16(0).u16(1).u32(400).units(kNew);
  Bytes count;
  count.i32(4).u16(0).i32(1000000).i32(2);
  for (const QByteArray& bytes : {cut.bytes(), count.bytes()}) {
    EXPECT_EQ(run(bytes), kNoCmdID);
    EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  }
  unsigned int done = 0;
  cmds->GetNrOfDoneEntries(&done);
  EXPECT_EQ(done, 0u);
}

// The undo list names the job, and after a save and a reopen the design holds what the job
// made of it.
TEST_F(ColorInfoReplay, AReplayedRenameIsKeptBySaveAndReopen) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(run(job(27, [](Bytes& b) { b.u16(1).text(kNew); })), kNoCmdID);
  QString entry;
  ASSERT_EQ(cmds->GetNameOfDoneEntry(0, &entry), S_OK);
  EXPECT_EQ(entry, QStringLiteral("Rename colorway"));  // the undo list names the job
  const ColourState expected = colourState(design.Get());
  ASSERT_EQ(design->SaveFile(path), S_OK);
  const QString copy = path + QStringLiteral(".copy.ziz");  // the saved file, opened beside the open design
  ASSERT_TRUE(QFile::copy(path, copy));
  ComPtr<IPattern> again;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, again.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(again->SetName(copy), S_OK);
  ASSERT_EQ(again->OpenFile(PatternAccess_Read), S_OK);
  EXPECT_EQ(colourState(again.Get()), expected);
  EXPECT_EQ(colourState(again.Get()).colorways[1], kNew);
  again->CloseFile(0);
  again->Destroy();
}

// A remote start whose record asks for nothing (a kind above 3, or a polygon job without a
// polygon) starts nothing; one that asks for the quick mask records its job.
TEST_F(ColorInfoReplay, RemoteStartsRecordTheQuickMaskJobOfTheirKind) {
  open(true);
  ASSERT_FALSE(HasFatalFailure());
  ColorInfoStartRecord start;
  start.kind = 0;
  start.mode = 1;
  EXPECT_EQ(colorInfo->StartCmd(nullptr, CmdMode_Background, &start), -1);
  EXPECT_EQ(colorInfo->StartCmd(nullptr, CmdMode_Background, nullptr), -1);
  start.kind = 4;
  EXPECT_EQ(colorInfo->StartCmd(nullptr, CmdMode_Background, &start), -1);
  EXPECT_EQ(colorInfo->recorder().jobCode(), 0);
  EXPECT_EQ(warnings(), (std::vector<int>{8, 8, 8, 8}));  // the open's start asked for nothing too

  struct Kind {
    int kind, mode, code;
  };
  for (const Kind k : {Kind{0, 4, 44}, Kind{1, 0, 46}, Kind{2, 0, 47}, Kind{3, 0, 58}}) {
    start = ColorInfoStartRecord{};
    start.kind = k.kind;
    start.mode = k.mode;
    start.value = -3;
    const int id = colorInfo->StartCmd(nullptr, CmdMode_Background, &start);
    EXPECT_NE(id, -1) << "kind " << k.kind;
    EXPECT_EQ(colorInfo->recorder().jobCode(), k.code);
    if (id != -1) waitFor([&] { return !cmdMgr->IsJobRunning(static_cast<unsigned int>(id)); });
    drain();
  }
  // Clearing, inverting and framing the quick mask run; the flood fill is not built.
  unsigned int done = 0;
  cmds->GetNrOfDoneEntries(&done);
  EXPECT_EQ(done, 3u);
}

// Job 54 makes screen 1 the cyan separation: every colorway gives it the cyan of the CMYK
// profile, the design's own or, for a design without one, the default profile of the data
// folder, which the design keeps from then on. Undo gives the design back byte for byte,
// without the profile; redo repeats it. Without the default profile the run fails naming it,
// and the design is as it was.
TEST_F(ColorInfoReplay, ACmykSeparationTakesTheProfilesInkAndIsUndoneAndRedone) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ASSERT_TRUE(settings);
  QString profilePath;
  ASSERT_EQ(settings->GetDefaultCMYKProfileString(&profilePath), S_OK);
  QFile::remove(profilePath);
  const DesignSnapshot before = records();
  const QByteArray cyan = job(54, [](Bytes& b) { b.u16(1).i32(CMYKProperty_Cyan); });

  CBinFileArchiver& a = colorInfo->recorder().archive();
  a.Seek(0, 0);
  a.SetLength(0);
  a.SaveBuffer(cyan.constData(), static_cast<UINT>(cyan.size()));
  const unsigned int failed = colorInfo->RunRecordedJob(nullptr, CmdMode_Background);
  ASSERT_NE(failed, kNoCmdID);
  waitFor([&] { return std::ranges::count(view->endedJobs(), failed) != 0; });
  _QVComError error;
  ASSERT_EQ(cmdMgr->GetJobError(failed, &error), S_OK);
  EXPECT_NE(error.inErrNumber, 0);
  EXPECT_TRUE(error.bstrLangIndependant.contains(profilePath)) << error.bstrLangIndependant.toStdString();
  drain();
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());

  const QString ghostscript = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
  if (!QFile::exists(ghostscript)) GTEST_SKIP() << "ghostscript's CMYK profile is not installed";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(profilePath).path()));
  ASSERT_TRUE(QFile::copy(ghostscript, profilePath));
  const unsigned int id = run(cyan);
  ASSERT_NE(id, kNoCmdID);
  ComPtr<IScreenInfo> screens;
  ASSERT_EQ(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  _ECMYKProperty property = CMYKProperty_None;
  ASSERT_EQ(screens->GetCMYKProperty(1, &property), S_OK);
  EXPECT_EQ(property, CMYKProperty_Cyan);
  ComPtr<IZizEmbeddedProfile> profile;
  ASSERT_EQ(design->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
  QString kept;
  profile->GetCMYKProfileFileName(&kept);
  EXPECT_EQ(kept, QFileInfo(profilePath).fileName());
  float ink[3] = {};
  ASSERT_EQ(profile->GetCyan(&ink[0], &ink[1], &ink[2]), S_OK);
  ComPtr<IColorInfo> info;
  ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  unsigned short colorways = 0;
  info->GetNumberOfColorways(&colorways);
  ASSERT_GT(colorways, 1);
  for (unsigned short w = 0; w < colorways; ++w) {
    ComPtr<IColorwayHeader> way;
    ComPtr<IColorwayColor> colours;
    ComPtr<IBaseColor> colour;
    ASSERT_EQ(info->GetColorwayHeader(w, way.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(way.As(&colours), S_OK);
    ASSERT_EQ(colours->GetColor(1, colour.ReleaseAndGetAddressOf()), S_OK);
    float xyz[3] = {};
    colour->GetXYZ(&xyz[0], &xyz[1], &xyz[2]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(xyz[k], ink[k], 1e-4) << "colorway " << w << ", component " << k;
  }
  expectUndoRedo(id, before, records());
}

}  // namespace
}  // namespace veyra::colorinfo::test
