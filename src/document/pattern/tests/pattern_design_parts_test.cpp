// What the design's parts learn from and ask of it: the name that spares the older formats
// the project registration, the state that decides whether a loaded drop is announced, and
// the removal of a package.
#include <QFile>
#include <cstring>
#include <vector>

#include "document/pattern/error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/observer.h"
#include "pattern_file_fixture.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/time_registration_fake.h"

namespace veyra::test {

namespace {

struct Heard {
  _EObserverEvent event;
  std::vector<unsigned char> data;
};

class CDesignListener : public ComObject<CDesignListener, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    heard.push_back({e, std::vector<unsigned char>(data, data + (data ? size : 0))});
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this));
    return S_OK;
  }
  std::vector<Heard> drops() const {
    std::vector<Heard> out;
    for (const Heard& h : heard)
      if (h.event == ObserverEvent_DropChanged) out.push_back(h);
    return out;
  }
  std::vector<Heard> heard;
};

// Listens to a design while it lives; declared after the design it listens to.
struct Listening {
  explicit Listening(IPattern* p) : sink(makeComObject<CDesignListener>()) {
    EXPECT_EQ(queryInterface(p, observing.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(observing->AddObserver(sink.Get()), S_OK);
  }
  ~Listening() { observing->RemoveObserver(sink.Get()); }
  ComPtr<IObserving> observing;
  ComPtr<CDesignListener> sink;
};

class PatternParts : public PatternFile {
 protected:
  void TearDown() override { DllReleaseTimeReg(); }
  // D.ziz with a side drop of 5 mm.
  void saveWithDrop() {
    Design d;
    makeDesign(d);
    ComPtr<IRawData> raw;
    ASSERT_EQ(d.p->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
    ASSERT_EQ(raw->SetDropmm(5), S_OK);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
  }
};

}  // namespace

// A view tells the user (information 22) when a design is held only in part; a new design whose
// every line is held must not say so.
TEST_F(PatternParts, ANewDesignHeldWholeCountsAsFullInMemory) {
  // As an import makes it: a picture, or a grey screen, and no model added afterwards.
  for (const _EHalftoneMode halftone : {HalftoneMode_None, HalftoneMode_256}) {
    SCOPED_TRACE(halftone);
    Design d;
    ASSERT_EQ(d.p->SetName(path), S_OK);
    ASSERT_EQ(d.p->NewFile(40, 30, 0, DropKind_None, 2, 2, 0, halftone, CompressMode_Expanded, 0), S_OK)
        << lastError(d.p.Get()).toStdString();
    unsigned int lines = 0;
    ASSERT_EQ(d.package0()->GetCachedNrOfLines(&lines), S_OK);
    ASSERT_EQ(lines, 40u);
    char full = 0;
    ASSERT_EQ(d.p->IsModelFullInMemory(&full), S_OK);
    EXPECT_EQ(full, 1);
    d.p->CloseFile(0);
  }
}

// The older formats are never registered; a design file is, once its project is unknown.
TEST_F(PatternParts, TheProjectRegistrationIsAskedOnlyForDesignsThatAreNotOfAnOlderFormat) {
  const struct {
    const char* name;
    bool asked;
  } cases[] = {{"D.ziz", true}, {"OLD.D16", false}, {"old.p08", false}, {"x.t32", false}, {"x.g08.ziz", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<CFakeTimeReg> reg = makeComObject<CFakeTimeReg>();
    reg->isKnown = 1;
    DllSetTimeReg(reg.Get());
    Design d;
    ASSERT_EQ(d.p->SetName(dir + QLatin1Char('/') + QLatin1String(c.name)), S_OK);
    ASSERT_EQ(d.p->NewFile(40, 30, 0, DropKind_None, 2, 2, 0, HalftoneMode_256, CompressMode_Expanded, 0), S_OK)
        << lastError(d.p.Get()).toStdString();
    char valid = 0;
    ASSERT_EQ(d.p->IsValid(&valid), S_OK);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(!reg->asked.empty(), c.asked);
    EXPECT_TRUE(reg->registered.empty());
    d.p->CloseFile(0);
    DllReleaseTimeReg();
  }
}

TEST_F(PatternParts, AnUnknownProjectOfADesignFileIsRegisteredAndTakesTheIdentificationGivenBack) {
  ComPtr<CFakeTimeReg> reg = makeComObject<CFakeTimeReg>();
  DllSetTimeReg(reg.Get());
  Design d;
  makeDesign(d);
  ASSERT_EQ(reg->registered.size(), 1u);
  ComPtr<IRawData> raw;
  ASSERT_EQ(d.p->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  GUID project;
  raw->GetProjectIdentification(&project);
  EXPECT_EQ(project, reg->assigned);
}

// A design opened for its pixels alone (ForceDefaultProjectID) takes the registration's default
// project; any other open keeps the file's.
TEST_F(PatternParts, AForcedOpenTakesTheDefaultProjectOfTheTimeRegistration) {
  ComPtr<CFakeTimeReg> reg = makeComObject<CFakeTimeReg>();
  DllSetTimeReg(reg.Get());
  saveWithDrop();
  reg->isKnown = 1;  // the check after the load keeps what it finds
  for (const char force : {char(0), char(1)}) {
    SCOPED_TRACE(int(force));
    Design opened;
    ASSERT_EQ(opened.p->SetName(path), S_OK);
    ASSERT_EQ(opened.p->ForceDefaultProjectID(force), S_OK);
    ASSERT_EQ(opened.p->OpenFile(PatternAccess_Read), S_OK) << lastError(opened.p.Get()).toStdString();
    ComPtr<IRawData> raw;
    ASSERT_EQ(opened.p->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    GUID project{};
    raw->GetProjectIdentification(&project);
    if (force)
      EXPECT_EQ(project, reg->fallback);
    else
      EXPECT_EQ(project, reg->assigned);  // the file's, registered when it was made
    ASSERT_EQ(opened.p->CloseFile(0), S_OK);
  }
  DllReleaseTimeReg();
}

// A drop read into a design that is in use is announced with its 16-byte record; while an
// open is still reading, the design is not valid yet and nothing is announced.
TEST_F(PatternParts, ALoadedDropIsAnnouncedOnlyToADesignInUse) {
  saveWithDrop();

  {
    Design opened;
    const Listening duringOpen(opened.p.Get());
    ASSERT_EQ(opened.p->SetName(path), S_OK);
    ASSERT_EQ(opened.p->OpenFile(PatternAccess_ReadWrite), S_OK) << lastError(opened.p.Get()).toStdString();
    EXPECT_TRUE(duringOpen.sink->drops().empty());
    ASSERT_EQ(opened.p->CloseFile(0), S_OK);
  }

  Design inUse;
  ASSERT_EQ(inUse.p->SetName(dir + QStringLiteral("/E.ziz")), S_OK);
  ASSERT_EQ(inUse.p->NewFile(40, 30, 0, DropKind_Side, 2, 2, 0, HalftoneMode_256, CompressMode_Expanded, 0), S_OK);
  const Listening listening(inUse.p.Get());
  CDesignListener* heard = listening.sink.Get();
  ASSERT_EQ(inUse.p->SetName(path), S_OK);
  ASSERT_EQ(inUse.p->FastOpenFile(), S_OK) << lastError(inUse.p.Get()).toStdString();
  const std::vector<Heard> drops = heard->drops();
  ASSERT_EQ(drops.size(), 1u);
  ASSERT_EQ(drops[0].data.size(), 16u);
  double drop = 0;
  int kind = 0, reserved = -1;
  std::memcpy(&drop, drops[0].data.data(), 8);
  std::memcpy(&kind, drops[0].data.data() + 8, 4);
  std::memcpy(&reserved, drops[0].data.data() + 12, 4);
  EXPECT_EQ(drop, 5.0);
  EXPECT_EQ(kind, DropKind_Side);
  EXPECT_EQ(reserved, 0);

  // The same drop again changes nothing and is not announced.
  heard->heard.clear();
  ASSERT_EQ(inUse.p->FastOpenFile(), S_OK);
  EXPECT_TRUE(heard->drops().empty());
}

TEST_F(PatternParts, RemovingAPackageKeepsPackageZeroAndWarnsTheObserversBeforeItGoes) {
  Design d;
  makeDesign(d);
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(d.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(header->AddImageModelContainer(QStringLiteral("Motif"), QStringLiteral("pic"), 2, 2, 6, 4, 0, 0,
                                           CompressMode_Expanded),
            S_OK);
  unsigned short packages = 0;
  ASSERT_EQ(d.p->GetNrOfPackages(&packages), S_OK);
  ASSERT_EQ(packages, 2);
  const Listening listening(d.p.Get());
  for (unsigned short refused : {0, 2}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(d.p->RemovePackage(refused), E_FAIL);
    EXPECT_EQ(lastErrorNumber(d.p.Get()), veyra::pattern::err::PackageOutOfRange);
  }
  EXPECT_TRUE(listening.sink->heard.empty());

  ASSERT_EQ(d.p->RemovePackage(1), S_OK) << lastError(d.p.Get()).toStdString();
  ASSERT_FALSE(listening.sink->heard.empty());
  EXPECT_EQ(listening.sink->heard.front().event, ObserverEvent_BeforeDocChanged);
  header->GetNrOfPackages(&packages);
  EXPECT_EQ(packages, 1);
}

}  // namespace veyra::test
