// What the raw data's design hears of its changes, the check with the project registration,
// and the raw data's part as an observer of its design.
#include <cstring>

#include "raw_data_fixture.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/time_registration_fake.h"

namespace veyra::pattern::test {

namespace {

using E = std::vector<_EObserverEvent>;
// A drop change is framed by the two document events, so the drop record is found at index 1 of
// the log.
const E kDropEvents = {ObserverEvent_BeforeDocChanged, ObserverEvent_DropChanged, ObserverEvent_DocChanged};

// Mirrors the bytes sent with the drop event: 8 for the double and 4 for each int, 16 together
// with no padding.
struct DropRecord {
  double drop;
  int kind;
  int reserved;
};

DropRecord dropRecordOf(const Event& e) {
  DropRecord r{};
  EXPECT_EQ(e.data.size(), 16u);
  // A record of another size is not copied; the zeroed one is answered, and the failed expectation
  // has already marked the test.
  if (e.data.size() == 16) std::memcpy(&r, e.data.data(), 16);
  return r;
}

using veyra::test::CFakeTimeReg;

}  // namespace

TEST_F(RawDataTest, ADropChangeIsAnnouncedOnceAndReachesEveryContainer) {
  attach(2);
  size(400, 250);
  ASSERT_EQ(raw->SetDropmm(10), S_OK);
  EXPECT_EQ(log->kinds(), kDropEvents);
  const DropRecord r = dropRecordOf(log->events[1]);
  EXPECT_EQ(r.drop, 10.0);
  EXPECT_EQ(r.kind, DropKind_Side);
  EXPECT_EQ(r.reserved, 0);
  // The containers get the drop in pixels. At 10 pixels per mm, where 400 pixels make 40 mm, a
  // drop of 10 mm arrives as 100, once in each container.
  for (const auto& c : design->containers) EXPECT_EQ(c->drops, std::vector<int>{100});
  EXPECT_EQ(design->modified, 1);

  log->events.clear();
  ASSERT_EQ(raw->SetDropmm(10), S_OK);  // the same drop: nothing happens
  EXPECT_TRUE(log->events.empty());

  // The kind travels in the same record as the drop, so changing it alone sends the same three
  // events.
  ASSERT_EQ(raw->SetDropKind(DropKind_Head), S_OK);
  EXPECT_EQ(log->kinds(), kDropEvents);
  EXPECT_EQ(dropRecordOf(log->events[1]).kind, DropKind_Head);
  EXPECT_EQ(design->containers[0]->drops.size(), 1u);  // a kind change leaves the containers
  EXPECT_EQ(design->modified, 2);
}

TEST_F(RawDataTest, SettingSizesSendsNothingAndWithoutADesignNothingIsSent) {
  attach();
  size(400, 250);
  ASSERT_EQ(raw->SetWidthmm(80, 1), S_OK);
  EXPECT_TRUE(log->events.empty());
  // Without a design the setters still succeed and keep their values; there is just nobody to
  // tell.
  auto alone = makeRawData();
  EXPECT_EQ(alone->SetDropmm(5), S_OK);
  EXPECT_EQ(alone->SetJobSizeMode(JobSizeMode_Variable), S_OK);
  _EJobSizeMode mode{};
  alone->GetJobSizeMode(&mode);
  EXPECT_EQ(mode, JobSizeMode_Variable);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(RawDataTest, TheWholeGeometryAtOnceAnnouncesADropChangeOnce) {
  attach(1);
  size(400, 250);
  // Drop and kind both change here, yet the events come once for the call and not once for each
  // value.
  ASSERT_EQ(raw->SetAllPixel(500, 300, 7, DropKind_Head, 10, 10), S_OK);
  EXPECT_EQ(log->kinds(), kDropEvents);
  EXPECT_EQ(dropRecordOf(log->events[1]).drop, 7.0);
  log->events.clear();
  // The width does change, from 500 to 600, but sizes are not announced.
  ASSERT_EQ(raw->SetAllPixel(600, 300, 7, DropKind_Head, 10, 10), S_OK);  // drop and kind as they were
  EXPECT_TRUE(log->events.empty());
}

TEST_F(RawDataTest, ARejectedWholeGeometryRestoresEveryValueAndClosesTheAnnouncedChange) {
  attach();
  ASSERT_EQ(raw->SetAllmm(40, 25, 3, DropKind_Side, 10, 20), S_OK);
  log->events.clear();
  // Each argument differs from the values set before, so anything left unrestored shows in the
  // checks below. At 5 pixels per mm, a width of 0.01 mm is 0.05 of a pixel.
  EXPECT_EQ(raw->SetAllmm(0.01, 30, 4, DropKind_Head, 5, 8), E_FAIL);  // the width fails
  EXPECT_EQ(lastError(raw.get()), 4097);
  // The opening event had already gone out, so the closing one must follow even on failure. No
  // drop event comes between them, as the drop ends up unchanged.
  EXPECT_EQ(log->kinds(), (E{ObserverEvent_BeforeDocChanged, ObserverEvent_DocChanged}));
  double rx = 0, ry = 0, w = 0, h = 0, drop = 0;
  _EDropKind kind{};
  raw->GetResX(&rx);
  raw->GetResY(&ry);
  raw->GetWidthmm(&w);
  raw->GetHeightmm(&h);
  raw->GetDropmm(&drop);
  raw->GetDropKind(&kind);
  EXPECT_EQ((std::array{rx, ry, w, h, drop}), (std::array{10.0, 20.0, 40.0, 25.0, 3.0}));
  EXPECT_EQ(kind, DropKind_Side);
}

TEST_F(RawDataTest, JobSizeChangesAreAnnouncedOnlyWhenSomethingChanges) {
  attach();
  size(400, 250);
  // A single repeat is the mode the raw data starts with, so setting it is no change.
  ASSERT_EQ(raw->SetJobSizeMode(JobSizeMode_SingleRepeat), S_OK);
  EXPECT_TRUE(log->events.empty());
  ASSERT_EQ(raw->SetJobSizeMode(JobSizeMode_UseOutputData), S_OK);
  // A job size mode change is one event of its own, without the document events that frame a drop
  // change.
  ASSERT_EQ(log->events.size(), 1u);
  EXPECT_EQ(log->events[0].event, ObserverEvent_JobSizeModeChanged);
  ASSERT_EQ(log->events[0].data.size(), 4u);
  int mode = 0;
  std::memcpy(&mode, log->events[0].data.data(), 4);
  EXPECT_EQ(mode, JobSizeMode_UseOutputData);

  log->events.clear();
  ASSERT_EQ(raw->SetJobSize(1, 2, 3, 4), S_OK);
  // Repeats the same values; the log must still hold one event after both calls.
  ASSERT_EQ(raw->SetJobSize(1, 2, 3, 4), S_OK);
  EXPECT_EQ(log->kinds(), E{ObserverEvent_JobSizeChanged});
  EXPECT_TRUE(log->events[0].data.empty());
  // One change for the mode and one for the job size; the calls that changed nothing are not
  // counted.
  EXPECT_EQ(design->modified, 2);

  log->events.clear();
  // Changes mode and job size together without an announcement, unlike the separate setters.
  ASSERT_EQ(raw->AdaptJobSizeParam(JobSizeMode_Variable, 5, 6, 7, 8), S_OK);
  EXPECT_TRUE(log->events.empty());
  ASSERT_EQ(raw->SetJobSizeMode(JobSizeMode_SingleRepeat), S_OK);
  double x, y, w, h;
  raw->GetJobSize(&x, &y, &w, &h);
  // In single-repeat mode the job is the design itself: it starts at 0, 0 and measures 400 / 10 =
  // 40 by 250 / 10 = 25 mm, not the 5 to 8 given above.
  EXPECT_EQ((std::array{x, y, w, h}), (std::array{0.0, 0.0, 40.0, 25.0}));
}

TEST_F(RawDataTest, CheckRefusesGeometryThatIsNotADesign) {
  struct Case {
    const char* what;
    unsigned w, h;
    double res, drop;
    _EDropKind kind;
  };
  // At 10 pixels per mm the design is 40 mm wide and 25 mm high. A side drop is measured against
  // the height and a head drop against the width, so 25 and 41 are both out of range.
  for (const Case& c : {Case{"side drop of the whole height", 400, 250, 10, 25, DropKind_Side},
                        Case{"head drop beyond the width", 400, 250, 10, 41, DropKind_Head},
                        Case{"negative drop", 400, 250, 10, -1, DropKind_None}}) {
    SCOPED_TRACE(c.what);
    size(c.w, c.h, c.res);
    // The setters accept these values without complaint; the geometry is judged as a whole by
    // Check.
    ASSERT_EQ(raw->SetDropKind(c.kind), S_OK);
    ASSERT_EQ(raw->SetDropmm(c.drop), S_OK);
    EXPECT_EQ(raw->Check(PatternAccess_ReadWrite), E_FAIL);
    EXPECT_EQ(lastError(raw.get()), 4102);
  }
  auto fresh = makeRawData();  // not yet sized
  EXPECT_EQ(fresh->Check(PatternAccess_Create), E_FAIL);
  EXPECT_EQ(lastError(fresh.get()), 4102);
  size(400, 250);
  raw->SetDropKind(DropKind_Side);
  // Just below the height of 25 mm, the side drop is valid again.
  ASSERT_EQ(raw->SetDropmm(24.9), S_OK);
  EXPECT_EQ(raw->Check(PatternAccess_ReadWrite), S_OK);
}

TEST_F(RawDataTest, CheckRegistersAnUnknownProjectUnlessTheDesignIsOfAnOlderFormat) {
  attach();
  size(400, 250);
  const GUID project = GUID::parse("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  raw->SetProjectIdentification(project);
  // Taken after the project id is set, because setting it counts as a modification too.
  const int modifiedBefore = design->modified;
  ComPtr<CFakeTimeReg> reg(new CFakeTimeReg);
  DllSetTimeReg(reg.Get());

  design->name = QStringLiteral("/designs/OLD.D16");
  EXPECT_EQ(raw->Check(PatternAccess_ReadWrite), S_OK);
  // For a name ending in .D16 the registration is not even asked.
  EXPECT_TRUE(reg->asked.empty());

  design->name = QStringLiteral("/designs/D.ziz");
  reg->isKnown = 1;
  EXPECT_EQ(raw->Check(PatternAccess_ReadWrite), S_OK);
  // A known project is looked up once and left as it is.
  EXPECT_EQ(reg->asked, std::vector<GUID>{project});
  EXPECT_TRUE(reg->registered.empty());

  reg->isKnown = 0;
  EXPECT_EQ(raw->Check(PatternAccess_ReadWrite), S_OK);
  // The unknown project is registered under its old id, and the raw data then takes over the id
  // assigned in return.
  EXPECT_EQ(reg->registered, std::vector<GUID>{project});
  GUID now;
  raw->GetProjectIdentification(&now);
  EXPECT_EQ(now, reg->assigned);
  // Of the three checks, just the one that replaced the id modifies the design.
  EXPECT_EQ(design->modified, modifiedBefore + 1);
  DllReleaseTimeReg();
}

TEST_F(RawDataTest, TheDesignsDestroyNoticeLetsItGoAndIsPassedOn) {
  attach();
  ComPtr<CEventLog> ours(new CEventLog);
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(raw.get(), &observing), S_OK);
  ASSERT_EQ(observing->AddObserver(ours.Get()), S_OK);

  // AddRef answers the count including the new reference, so one less is the count as it stood.
  // The Release that follows undoes the probe.
  const ULONG before = design->AddRef() - 1;
  design->Release();
  ASSERT_EQ(design->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  // The raw data passes the notice on to its own observers, here exactly once.
  EXPECT_EQ(ours->kinds(), E{ObserverEvent_Destroy});
  EXPECT_EQ(design->AddRef() - 1, before - 1);  // the raw data's reference is given back
  design->Release();
  observing->RemoveObserver(ours.Get());

  // Detached, it hears nothing of the design any more, and sends it nothing.
  log->events.clear();
  ASSERT_EQ(raw->SetDropmm(3), S_OK);
  EXPECT_TRUE(log->events.empty());
  EXPECT_EQ(raw->Destroy(), S_OK);
}

TEST_F(RawDataTest, DestroyDetachesFromTheDesign) {
  attach();
  ASSERT_EQ(raw->Destroy(), S_OK);
  // Cleared after Destroy, so that anything found later was sent by the detached raw data.
  log->events.clear();
  ASSERT_EQ(raw->SetDropmm(3), S_OK);
  EXPECT_TRUE(log->events.empty());
  // A second design may take it afterwards; the first one's notice no longer matters.
  ComPtr<CFakePattern> other(new CFakePattern);
  ASSERT_EQ(raw->SetPattern(other.Get()), S_OK);
  // The notice comes from the design that was let go. If it still counted, the raw data would drop
  // the second design as well, and the change below would not reach it.
  EXPECT_EQ(design->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  ASSERT_EQ(raw->SetProjectIdentification(GUID{}), S_OK);
  // One modification shows that the raw data is still attached to the second design.
  EXPECT_EQ(other->modified, 1);
}

}  // namespace veyra::pattern::test
