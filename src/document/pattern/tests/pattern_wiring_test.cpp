// The design document as other components reach it by class id: its command list and lock,
// the library lock it holds, its repeater and what a failed save leaves behind.
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <optional>

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_apartment.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/repeater.h"
#include "pattern_wiring_fixture.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/temp_env.h"

namespace veyra::pattern::test {

namespace {

// A module manager whose command manager lets every command go.
class CReleasingModuleMgr : public ComObject<CReleasingModuleMgr, IModuleMgr, IModuleMgrCmdRelease> {
 public:
  // Keeps the ids in the order of release, so a test can check both which commands were let go and
  // when.
  HRESULT ReleaseCmd(unsigned int id) override {
    released.push_back(id);
    return S_OK;
  }
  std::vector<unsigned int> released;
};

ComPtr<IPatternCmds> cmdsOf(IPattern* p) {
  ComPtr<IPatternCmds> cmds;
  EXPECT_EQ(queryInterface(p, cmds.ReleaseAndGetAddressOf()), S_OK);
  return cmds;
}

int errorNumber(IUnknown* p) {
  ComPtr<IQVError> error;
  // Stays 0 when the object has no error interface, so a test expecting a real number fails
  // instead of crashing.
  int n = 0;
  if (SUCCEEDED(queryInterface(p, error.ReleaseAndGetAddressOf()))) error->GetError(&n);
  return n;
}

unsigned int doneCount(IPatternCmds* cmds) {
  // Starts at an unlikely count, so a call that succeeds without writing its result is not taken
  // for an empty list.
  unsigned int n = 12345;
  EXPECT_EQ(cmds->GetNrOfDoneEntries(&n), S_OK);
  return n;
}

class PatternWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fakeColorInfoRegistered());
    dir = veyra::test::freshDir(QStringLiteral("wiring"));
    path = dir + QStringLiteral("/D.ziz");
  }
  // Withdraws the module manager after each test, whether or not the test published it, so that no
  // later test reaches this fixture's object through the global.
  void TearDown() override { DllReleaseModuleMgr(); }
  void publishModuleMgr() { DllSetModuleMgr(moduleMgr.Get()); }

  QString dir, path;
  ComPtr<CReleasingModuleMgr> moduleMgr{new CReleasingModuleMgr};
};

}  // namespace

TEST_F(PatternWiring, TheDesignKeepsItsCommandListAndRefusesASecondCommandLock) {
  Design d;
  const ComPtr<IPatternCmds> cmds = cmdsOf(d.p.Get());
  ASSERT_TRUE(cmds);
  // COM gives one object a single IUnknown pointer, whichever interface it is asked through. Equal
  // pointers therefore show that the command list is part of the design itself and not a separate
  // object.
  ComPtr<IUnknown> a, b;
  queryInterface(d.p.Get(), a.ReleaseAndGetAddressOf());
  queryInterface(cmds.Get(), b.ReleaseAndGetAddressOf());
  EXPECT_EQ(a.Get(), b.Get());

  ASSERT_EQ(cmds->AddCmdEntry(QStringLiteral("Fill"), 1), S_OK);
  ASSERT_EQ(cmds->AddCmdEntry(QStringLiteral("Blur"), 2), S_OK);
  EXPECT_EQ(doneCount(cmds.Get()), 2u);
  ASSERT_EQ(cmds->LockByCmd(3), S_OK);
  EXPECT_EQ(cmds->LockByCmd(4), E_FAIL);
  EXPECT_EQ(errorNumber(d.p.Get()), err::LockedByOtherCmd);  // recorded in the design's own error store
  // Command 3 holds the lock, so undoing on behalf of command 4 is refused just as its own lock
  // was.
  EXPECT_EQ(cmds->SetLastDoneToUndone(4), E_FAIL);
  ASSERT_EQ(cmds->SetLastDoneToUndone(3), S_OK);  // the holder goes on
  ASSERT_EQ(cmds->TerminateLocking(3), S_OK);
  // Once the holder has ended its lock, the command refused above can take it.
  ASSERT_EQ(cmds->LockByCmd(4), S_OK);
}

TEST_F(PatternWiring, SavingAModifiedDesignAndClosingItEmptyTheCommandList) {
  // Published before the design is made, so that the commands dropped by the saves and the close
  // below are reported to it.
  publishModuleMgr();
  Design d;
  d.makeWithPixels(path);
  // This first save clears the changes made while filling the pixels; without it the next save
  // would have something to write and would empty the list.
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
  const ComPtr<IPatternCmds> cmds = cmdsOf(d.p.Get());
  cmds->AddCmdEntry(QStringLiteral("Fill"), 1);
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK);
  EXPECT_EQ(doneCount(cmds.Get()), 1u);  // nothing changed since the last save: the steps stay

  // Adding a command entry does not mark the design as modified, so the flag is set by hand to
  // make the next save a real one.
  d.p->SetModifiedFlag(1);
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK);
  EXPECT_EQ(doneCount(cmds.Get()), 0u);
  // The emptied list hands its one command, id 1, to the module manager; the earlier save that
  // changed nothing released none.
  EXPECT_EQ(moduleMgr->released, (std::vector<unsigned int>{1}));

  cmds->AddCmdEntry(QStringLiteral("Blur"), 2);
  ASSERT_EQ(cmds->LockByCmd(2), S_OK);  // a close does not wait for a command's lock
  ASSERT_EQ(d.p->CloseFile(0), S_OK);
  EXPECT_EQ(doneCount(cmds.Get()), 0u);
  // The close adds id 2 behind id 1, which shows that the save had not left command 1 to be
  // released a second time.
  EXPECT_EQ(moduleMgr->released, (std::vector<unsigned int>{1, 2}));
}

TEST_F(PatternWiring, BothClassesAreFoundByTheirProgIdsAndEveryLiveDesignKeepsTheLibraryInUse) {
  const struct {
    const char* progId;
    CLSID clsid;
  } names[] = {{"Quorvane.Patter.1", CLSID_Pattern},
               {"Quorvane.Patter", CLSID_Pattern},
               {"Quorvane.PatternInAnySTA.1", CLSID_PatternInAnySTA},
               {"Quorvane.PatternInAnySTA", CLSID_PatternInAnySTA}};
  // The names with and without the version suffix must lead to the same class id.
  for (const auto& n : names) {
    const std::optional<CLSID> clsid = ClassTable::instance().clsidFromProgId(QString::fromLatin1(n.progId));
    ASSERT_TRUE(clsid.has_value()) << n.progId;
    EXPECT_EQ(*clsid, n.clsid) << n.progId;
  }

  // Lock counts are compared with this starting value, so objects that live outside the test do
  // not disturb the result.
  const long before = ModuleLockCount();
  {
    Design apartment;
    ComPtr<IPattern> any;
    ASSERT_EQ(createInstance<IPattern>(CLSID_PatternInAnySTA, any.ReleaseAndGetAddressOf()), S_OK);
    // One lock for each of the two live designs is the least that must be held; the lower bound
    // leaves room for locks taken by their parts.
    EXPECT_GE(ModuleLockCount(), before + 2);
    any->Destroy();
  }
  // Both designs have been destroyed and released by the end of the block, so the count must be
  // back exactly where it began.
  EXPECT_EQ(ModuleLockCount(), before);

  for (const CLSID& clsid : {CLSID_Pattern, CLSID_PatternInAnySTA}) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(GetServerClassObject(clsid, iid_of<IClassFactory>(),
                                   reinterpret_cast<void**>(factory.ReleaseAndGetAddressOf())),
              S_OK);
    // The result starts as a non-null value so that the check for nullptr proves the factory
    // cleared it. The outer pointer is no real object either: the factory has to refuse
    // aggregation because it is non-null, without calling through it.
    void* made = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(0x10), iid_of<IUnknown>(), &made),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(made, nullptr);
    ComPtr<IPattern> p;
    ASSERT_EQ(
        factory->CreateInstance(nullptr, iid_of<IPattern>(), reinterpret_cast<void**>(p.ReleaseAndGetAddressOf())),
        S_OK);
    p->Destroy();
  }
}

// The final-destroy sequence frees the design with its last reference: FinalDestroy gives
// back exactly the five references the part took, so the part's own one still holds it.
// Ending a design with Destroy and a plain Release frees it as well.
TEST_F(PatternWiring, TheFinalDestroySequenceGivesBackFiveReferencesAndAPlainReleaseStillFreesTheDesign) {
  const long before = ModuleLockCount();
  for (const CLSID& clsid : {CLSID_Pattern, CLSID_PatternInAnySTA}) {
    Design d(clsid);
    d.makeWithPixels(dir + (clsid == CLSID_Pattern ? QStringLiteral("/F.ziz") : QStringLiteral("/G.ziz")));
    // Moves the design out of d, whose destructor then finds an empty pointer and does not call
    // Destroy a second time.
    ComPtr<IPattern> p = std::move(d.p);
    ASSERT_EQ(p->Destroy(), S_OK);
    int unmarshalled = 0;
    EXPECT_EQ(p->GetFinalDestroyUnMshld(&unmarshalled), E_NOTIMPL);
    // The refused call must not take any references; if it did, the count below would come out
    // higher than 8.
    EXPECT_TRUE(FAILED(p->GetFinalDestroy(nullptr)));
    IFinalDestroy* part = nullptr;
    ASSERT_EQ(p->GetFinalDestroy(&part), S_OK);
    // Takes over the reference that GetFinalDestroy handed out without adding another, so clearing
    // end later really releases the part.
    ComPtr<IFinalDestroy> end = ComPtr<IFinalDestroy>::adopt(part);
    // The holder's reference, the part's and the five.
    EXPECT_EQ(p->AddRef(), 8u);
    // Gives back the reference added just to read the count. Dropping p then leaves six of the
    // seven, and FinalDestroy returns five of those, so the part's own reference is the last one.
    p->Release();
    p = nullptr;
    EXPECT_EQ(end->FinalDestroy(), S_OK);
    EXPECT_EQ(ModuleLockCount(), before + 1) << "the design went before its part was released";
    EXPECT_EQ(end->FinalDestroy(), S_OK);  // nothing left to give back
    EXPECT_EQ(ModuleLockCount(), before + 1);
    // Releasing the part drops the last reference to the design, and with it the library lock.
    end = nullptr;
    EXPECT_EQ(ModuleLockCount(), before);
  }
  {
    // Here no final-destroy part is ever asked for: the destructor calls Destroy and the smart
    // pointer's release frees the design.
    Design d;
    d.makeWithPixels(path);
  }
  EXPECT_EQ(ModuleLockCount(), before);
}

TEST_F(PatternWiring, TheRepeaterReadsTheModelsPixelsAndLetsTheDesignGoWhenItIsDestroyed) {
  const long before = ModuleLockCount();
  ComPtr<IRepeater> kept;
  {
    Design d;
    const unsigned short index = d.makeWithPixels(path);
    ASSERT_EQ(d.p->GetRepeater(nullptr), E_POINTER);
    ComPtr<IRepeater> r, again;
    ASSERT_EQ(d.p->GetRepeater(r.ReleaseAndGetAddressOf()), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->GetRepeater(again.ReleaseAndGetAddressOf()), S_OK);
    // Asking twice gives the same object, so the design keeps one repeater instead of making one
    // for each call.
    EXPECT_EQ(r.Get(), again.Get());
    ComPtr<IImageModel> m;
    ASSERT_EQ(d.package0()->GetImageModel(m.ReleaseAndGetAddressOf(), index), S_OK);

    // A block inside the design and one in its far corner.
    for (const auto& [x0, kY0] : {std::pair{5, 4}, std::pair{30, 22}}) {
      // The second block covers columns 30 to 39 and rows 22 to 29, ending exactly at the last
      // column and row of the 40 x 30 design without wrapping into the next repeat.
      constexpr int kW = 10, kH = 8;
      // The filler 0xEE shows bytes that were never written: the pattern's values in these two
      // blocks run from 47 to 131 and from 20 to 104, so none equals it.
      std::vector<unsigned char> block(kW * kH, 0xEE);
      ASSERT_EQ(
          r->CopyBlockToBuffer(0, index, x0, kY0, block.data(), kW, kH, 0, 0, kW, kH, 1, 1, BufferMode_VertLines_OrgLB),
          S_OK)
          << lastError(r.Get()).toStdString();
      // The buffer holds one column after another, kH bytes each: column 2, row 3 lies at 2 * 8 +
      // 3 = 19. Each byte is compared with the model's own answer, which is first checked against
      // the formula.
      for (int k = 0; k < kW; ++k)
        for (int i = 0; i < kH; ++i) {
          unsigned int expected = 0;
          ASSERT_EQ(m->GetColorFromPosition(x0 + k, kY0 + i, &expected), S_OK);
          ASSERT_EQ(expected, pixelAt(x0 + k, kY0 + i));
          ASSERT_EQ(block[static_cast<std::size_t>(k * kH + i)], expected)
              << "x0 " << x0 << " column " << k << " row " << i;
        }
    }
    // Carries the repeater out of the block, where the design is destroyed while this reference is
    // still held.
    kept = r;
  }
  // The repeater outlives the design without keeping it (or the library) alive.
  EXPECT_EQ(ModuleLockCount(), before);
  // The buffer is large enough for the 2 x 2 block, so the refusal comes from the missing design
  // and not from the room given.
  std::vector<unsigned char> block(4);
  EXPECT_EQ(kept->CopyBlockToBuffer(0, 0, 0, 0, block.data(), 2, 2, 0, 0, 2, 2, 1, 1, BufferMode_VertLines_OrgLB),
            E_FAIL);
}

namespace {

// Files of this process cannot grow beyond the limit while it is held, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error instead and the save can react to it.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Lowers just the soft limit. The hard limit stays, so the destructor can raise the soft one
    // again without special rights.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler; the other way round, a write in between could
    // still end the process.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit a second time, possibly while another holder still relies on
  // it.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

// Every pixel of the model, with line 3 changed to 0x11 when changed.
void expectPixels(IPattern* p, unsigned short index, bool changed) {
  ComPtr<IImageModelContainer> c;
  ASSERT_EQ(p->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModel> m;
  ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), index), S_OK);
  // The bounds are those of the 200 x 150 design the caller makes. A failed ASSERT leaves this
  // helper but not the calling test.
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 150; ++y) {
      unsigned int v = 0;
      ASSERT_EQ(m->GetColorFromPosition(x, y, &v), S_OK) << lastError(m.Get()).toStdString();
      ASSERT_EQ(v, changed && x == 3 ? 0x11u : pixelAt(x, y)) << "x " << x << " y " << y;
    }
}

}  // namespace

TEST_F(PatternWiring, ASaveThatFailsWhileWritingTheLinesLeavesThemReadableFromThePreviousFile) {
  unsigned short index = 0;
  {
    Design d;
    index = d.makeWithPixels(path, 200, 150);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
  }
  const qint64 good = QFileInfo(path).size();
  // One byte for each of the 200 x 150 pixels makes 30000, so a larger file has room for all of
  // them uncompressed, plus its description.
  ASSERT_GT(good, 30000);

  Design d;
  ASSERT_EQ(d.p->SetName(path), S_OK);
  // Lines come from the file as they are asked for.
  ASSERT_EQ(d.p->OpenFileWithVariableModelSize(PatternAccess_ReadWrite, LoadModelMode_Min), S_OK)
      << lastError(d.p.Get()).toStdString();
  {
    ComPtr<IImageModel> m;
    ASSERT_EQ(d.package0()->GetImageModel(m.ReleaseAndGetAddressOf(), index), S_OK);
    ILineData* line = nullptr;
    ASSERT_EQ(m->ReadLines(3, 1, &line), S_OK);
    for (unsigned y = 0; y < 150; ++y) line->SetPixel(y, 0x11);
    line->Release();
    ASSERT_EQ(m->WriteLines(3, 1), S_OK);
  }
  {
    // Half the previous size is too little for the pixel lines, so the save runs out of room while
    // writing. The block ends the limit before the checks and the second save.
    const FileSizeLimit full(static_cast<rlim_t>(good / 2));
    EXPECT_EQ(d.p->SaveFile(QString()), E_FAIL);
  }
  // The failed save must leave the previous file at its full length and remove its own unfinished
  // one.
  EXPECT_EQ(QFileInfo(path).size(), good);
  EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.new")}, QDir::Files).size(), 0);
  // Reads the changed line as well as the untouched ones, so both the edit and the link to the old
  // file must have survived the failure.
  expectPixels(d.p.Get(), index, true);

  // With the limit gone, the same design saves without being reopened. The fresh design then shows
  // that the change reached the disk.
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
  ASSERT_EQ(d.p->CloseFile(0), S_OK);
  Design again;
  ASSERT_EQ(again.p->SetName(path), S_OK);
  ASSERT_EQ(again.p->OpenFile(PatternAccess_ReadWrite), S_OK) << lastError(again.p.Get()).toStdString();
  expectPixels(again.p.Get(), index, true);
}

TEST_F(PatternWiring, TheInformationFileHoldsTheDescriptionThatAFastOpenReads) {
  {
    Design d;
    d.makeWithPixels(path, 64, 48);
    ComPtr<IComments> comments;
    ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(comments->SetDesign(QStringLiteral("Tulip")), S_OK);
    ComPtr<IColorInfo> ci;
    d.p->GetColorInfo(ci.ReleaseAndGetAddressOf());
    // The cast holds because the fixture registered CFakeColorInfo under the class id from which
    // the design makes its colour information.
    static_cast<CFakeColorInfo*>(ci.Get())->mode = 0x2468;
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->SaveFileInfo(), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->SaveFileInfo(), S_OK);  // replaces the previous one
    d.p->CloseFile(0);
  }
  const QString info = dir + QStringLiteral("/D.zih");
  ASSERT_TRUE(QFile::exists(info));
  EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.new")}, QDir::Files).size(), 0);

  // The information file and the full design must give the same description through the same fast
  // open.
  for (const QString& file : {info, path}) {
    SCOPED_TRACE(file.toStdString());
    Design d;
    ASSERT_EQ(d.p->SetName(file), S_OK);
    ASSERT_EQ(d.p->FastOpenFile(), S_OK) << lastError(d.p.Get()).toStdString();
    ComPtr<IRawData> raw;
    ASSERT_EQ(d.p->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    unsigned int w = 0, h = 0;
    raw->GetWidthPixel(&w);
    raw->GetHeightPixel(&h);
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 48u);
    ComPtr<IComments> comments;
    ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
    QString design;
    comments->GetDesign(&design);
    EXPECT_EQ(design, QStringLiteral("Tulip"));
    ComPtr<IColorInfo> ci;
    ASSERT_EQ(d.p->GetColorInfo(ci.ReleaseAndGetAddressOf()), S_OK);
    unsigned int mode = 0;
    ci->GetColorInfoMode(&mode);
    EXPECT_EQ(mode, 0x2468u);
    // Both start at 1, so the zeros checked below must have been written by the calls.
    char valid = 1, open = 1;
    d.p->IsValid(&valid);
    d.p->IsArchiverOpen(&open);
    EXPECT_EQ(valid, 0);  // a fast open makes no design to work on
    EXPECT_EQ(open, 0);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".tmp")));
  }

  QFile cut(info);
  // With its last three bytes gone the file is incomplete, and the fast open has to fail rather
  // than answer part of a description.
  ASSERT_TRUE(cut.resize(cut.size() - 3));
  Design d;
  ASSERT_EQ(d.p->SetName(info), S_OK);
  EXPECT_EQ(d.p->FastOpenFile(), E_FAIL);
}

TEST_F(PatternWiring, TheExportWritesTheLegacyRecordsInMotorolaOrderAndClosesEveryFile) {
  Design d;
  d.makeWithPixels(path);
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
  long flag = 0;
  d.p->SetPointerOfBitmapFlag(&flag);
  ASSERT_EQ(d.p->SaveAndCloseExportFile(), S_OK) << lastError(d.p.Get()).toStdString();
  EXPECT_EQ(flag, 0);
  char open = 1;
  d.p->IsArchiverOpen(&open);
  EXPECT_EQ(open, 0);
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tag")));

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_GT(bytes.size(), 112);
  EXPECT_EQ(bytes.left(2), QByteArray("MM"));
  // Reads n bytes with the highest first: 0x02 0x58 gives 600. The cast to unsigned char keeps
  // bytes from 0x80 up from being sign-extended into the higher bits.
  const auto be = [&](qsizetype at, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  struct Head {
    std::uint64_t main, sub, version;
  };
  std::vector<Head> heads;
  // Records begin after the first 112 bytes. Each has a 10-byte head, with main id, sub id and
  // version of two bytes each and a four-byte length, and the next one follows its data: a length
  // of 100 leads from 112 to 222.
  qsizetype at = 112;
  while (at + 10 <= bytes.size()) {
    heads.push_back({be(at, 2), be(at + 2, 2), be(at + 4, 2)});
    ASSERT_EQ(heads.back().main & 0x4000, 0u) << "every record has a 32-bit length";
    at += 10 + static_cast<qsizetype>(be(at + 6, 4));
  }
  // Landing exactly on the end shows that the lengths add up and that nothing trails the last
  // record.
  EXPECT_EQ(at, bytes.size());
  // Must stop the test on a mismatch, because the loop below uses the same index for both lists.
  ASSERT_EQ(heads.size(), 5u);
  const Head expected[] = {{600, 0, 100}, {500, 0, 100}, {1400, 0, 100}, {600, 20, 101}, {200, 10, 101}};
  for (std::size_t i = 0; i < heads.size(); ++i) {
    EXPECT_EQ(heads[i].main, expected[i].main) << i;
    EXPECT_EQ(heads[i].sub, expected[i].sub) << i;
    EXPECT_EQ(heads[i].version, expected[i].version) << i;
  }
  // The package record holds the first model's 40 lines of 30 pixels as they are.
  EXPECT_EQ(be(112 + 10 + static_cast<qsizetype>(be(112 + 6, 4)) + 6, 4), 1200u);

  // The parts keep their own record ids: the next save writes the current form again.
  const QString again = dir + QStringLiteral("/E.ziz");
  ASSERT_EQ(d.p->SaveFile(again), S_OK) << lastError(d.p.Get()).toStdString();
  QFile g(again);
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  // Reads the 112 bytes ahead of the first record and the two bytes of its main id.
  const QByteArray current = g.read(114);
  ASSERT_EQ(current.size(), 114);
  // This form stores the low byte first: 0x58 0x42 gives 0x4258, or 16984. That is the exported id
  // 600 with the 0x4000 bit set, the bit the exported records had to lack.
  const unsigned main = static_cast<unsigned char>(current[112]) | static_cast<unsigned char>(current[113]) << 8;
  EXPECT_EQ(main, 16984u);
}

}  // namespace veyra::pattern::test
