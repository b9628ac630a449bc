// The output parameter component: creation, defaults from the real settings store, the
// graph and media rules through IOutputParam, copying, events and the stored form.
#include <gtest/gtest.h>

#include "document/designdata/error_numbers.h"
#include "document/designdata/testing/colorway_fake_design.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/output_param.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/record_bytes.h"

namespace output_param_component_test {

using namespace designdata_test;
using namespace veyra::test;
namespace err = veyra::designdata::err;

namespace {

// Tests the component through its interfaces, with a fake design, a recording screen and the real
// settings store. A Set builds one component from a kind (10 printer, 20 engraver) and a number of
// shades, and keeps the creation result so that refused creations can be examined too. Settings
// have to be written before the Set or the SetDefault call that should pick them up. The sink
// lists of design and screen show which links the component holds, and the stored form is tested
// in both byte orders.
class ScreenRecord : public ComObject<ScreenRecord, RecordingObserving> {};

// Holds the design, the screen and the component together for the length of a test. After a
// refused creation the out pointer is null, so such a test reads its error from create.
struct Set {
  ComPtr<FakeDesign> design;
  ComPtr<ScreenRecord> screen{new ScreenRecord};
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_OutputParam);
  ComPtr<IOutputParam> out;
  ComPtr<ITagObject> tag;
  HRESULT created = E_FAIL;

  // The default argument is evaluated anew for each call, so Sets made without a design do not
  // share one.
  Set(unsigned short kind, unsigned short shades, ComPtr<FakeDesign> d = ComPtr<FakeDesign>(new FakeDesign))
      : design(std::move(d)) {
    // Set before Create, because the component asks the design for the screen's shades. A design
    // passed in by the test has its number overwritten.
    design->screens->shades = shades;
    _OutputParamCreateInfo info{kind,
                                1,
                                shades,
                                design.Get(),
                                static_cast<IObserving*>(screen.Get()),
                                static_cast<IObserverSink*>(screen.Get())};
    created = create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
    queryInterface(create.Get(), &out);
    queryInterface(create.Get(), &tag);
  }
  std::vector<unsigned short> graph() {
    int n = 0;
    unsigned short* v = nullptr;
    EXPECT_EQ(out->GetRasterGraph(&n, &v), S_OK);
    // An empty graph comes as null and 0, which gives an empty vector.
    std::vector<unsigned short> g(v, v + n);
    CoTaskMemFree(v);
    return g;
  }
  unsigned short outputable() {
    // 9 is neither flag value, so a getter that writes nothing is noticed.
    unsigned short o = 9;
    out->GetOutputable(&o);
    return o;
  }
};

// Writes the same three values for both kinds, so a test can go on with a printer or an engraver
// set.
void settings(double circumference, double speed, double width) {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), true);
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_TRUE(s);
  ComPtr<IEndlessOutputParamReg> e;
  ComPtr<INoneEndlessOutputParamReg> p;
  queryInterface(s.Get(), &e);
  queryInterface(s.Get(), &p);
  ASSERT_TRUE(e && p);
  e->SetCircumference(circumference);
  e->SetSpeed(speed);
  e->SetWidth(width);
  p->SetCircumference(circumference);
  p->SetSpeed(speed);
  p->SetWidth(width);
}

}  // namespace

TEST(OutputParam, TheSetAppearsOnlyAfterCreateAndReachesTheComponent) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_OutputParam);
  ComPtr<IOutputParam> none;
  // Before Create there is no inner set that could answer, and the component reports this as
  // E_POINTER.
  EXPECT_EQ(c->QueryInterface(iid_of<IOutputParam>(), reinterpret_cast<void**>(none.ReleaseAndGetAddressOf())),
            E_POINTER);
  Set s(20, 256);
  ASSERT_EQ(s.created, S_OK);
  ASSERT_TRUE(s.out && s.tag);
  ComPtr<IQVError> e;
  // The set does not answer IQVError itself, so success shows that the query was passed on to the
  // component.
  EXPECT_EQ(queryInterface(s.out.Get(), &e), S_OK);
  EXPECT_EQ(s.design->sinks.size(), 1u);
  EXPECT_EQ(s.screen->sinks.size(), 1u);
}

TEST(OutputParam, RefusedCreationsLeaveNoRegistrationBehind) {
  // 40 is neither of the two kinds, 10 and 20.
  Set badKind(40, 256);
  EXPECT_EQ(badKind.created, E_FAIL);
  EXPECT_EQ(lastError(badKind.create.Get()), err::OutputParamKind);
  EXPECT_TRUE(badKind.design->sinks.empty());

  ComPtr<FakeDesign> d(new FakeDesign);
  // 100 is none of the accepted shades 2, 256 and 4096. The empty sink lists below show that a
  // refusal leaves no link to the design or the screen.
  Set badShades(10, 100, d);
  EXPECT_EQ(lastError(badShades.create.Get()), err::ShadesNotValid);
  EXPECT_TRUE(d->sinks.empty());
  EXPECT_TRUE(badShades.screen->sinks.empty());
  EXPECT_FALSE(badShades.out);
}

TEST(OutputParam, DefaultsComeFromTheSettingsAndMakeTheSetOutputable) {
  settings(640, 2, 100);
  Set s(20, 256);
  // Creation already runs the defaults but leaves the flag cleared; SetDefault is what raises it.
  EXPECT_EQ(s.outputable(), 0);
  ASSERT_EQ(s.out->SetDefault(), S_OK);
  EXPECT_EQ(s.outputable(), 1);
  unsigned int repeats = 0, time = 0;
  s.out->GetRepeatsInCircumference(&repeats);
  s.out->GetTime(&time);
  EXPECT_EQ(repeats, 10u);  // 640 mm around a 64 mm design
  // Lies above the floor of 30 for computed times, so the computed value itself is tested and not
  // the minimum.
  EXPECT_EQ(time, 320u);

  settings(0, 2, 100);  // no circumference: incomplete
  Set p(10, 256);
  // SetDefault still succeeds without a circumference and raises the flag. The check inside
  // GetOutputable then clears it.
  ASSERT_EQ(p.out->SetDefault(), S_OK);
  EXPECT_EQ(p.outputable(), 0);

  // A design whose raw data fails its check gives no defaults.
  Set q(10, 256);
  q.design->raw->checkResult = E_FAIL;
  EXPECT_EQ(q.out->SetDefault(), E_FAIL);
  EXPECT_EQ(q.outputable(), 0);
}

TEST(OutputParam, GraphsAreConvertedToTheScreensShades) {
  Set s(20, 256);
  unsigned short two[] = {100, 4095};
  ASSERT_EQ(s.out->SetRasterGraph(2, two), S_OK);
  std::vector<unsigned short> g = s.graph();
  ASSERT_EQ(g.size(), 256u);
  // A curve of two values does not keep them as entries: the 100 is gone. The tested entries fit
  // an even ramp up to 4095, where entry 1 is 4095 / 255 = 16.06, stored as 16.
  EXPECT_EQ(g[0], 0);
  EXPECT_EQ(g[1], 16);
  EXPECT_EQ(g[255], 4095);

  Set big(20, 4096);
  std::vector<unsigned short> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[i] = static_cast<unsigned short>(i * 16);
  ASSERT_EQ(big.out->SetRasterGraph(256, ramp.data()), S_OK);
  g = big.graph();
  ASSERT_EQ(g.size(), 4096u);
  // From 256 to 4096 entries each source value covers 16 places. Entries 17 and 31 both fall on
  // source value 1, which is 16, and entry 32 is the first of source value 2, which is 32.
  EXPECT_EQ(g[17], 16);
  EXPECT_EQ(g[31], 16);
  EXPECT_EQ(g[32], 32);

  std::vector<unsigned short> odd(300, 7);
  EXPECT_EQ(big.out->SetRasterGraph(300, odd.data()), E_FAIL);
  EXPECT_EQ(lastError(big.out.Get()), err::ShadesNotValid);
  // The refused curve of 300 has not touched the graph set before it.
  EXPECT_EQ(big.graph()[32], 32);
  // The array is valid here, so the error comes from the count of 0 alone.
  EXPECT_EQ(big.out->SetRasterGraph(0, odd.data()), E_FAIL);
  EXPECT_EQ(lastError(big.out.Get()), err::IndexOutOfRange);

  // Without colour information the curve is taken at its own size.
  ComPtr<FakeDesign> plain(new FakeDesign);
  plain->withColorInfo = false;
  Set free(20, 256, plain);
  ASSERT_EQ(free.out->SetRasterGraph(300, odd.data()), S_OK);
  EXPECT_EQ(free.graph().size(), 300u);
}

TEST(OutputParam, MediaRulesFollowThePrintMedium) {
  // Expected result of storing the name Nickel with thickness 2.5 under a given print medium.
  struct Case {
    _EPrintMedium medium;
    bool keepsName;
    double thickness;
  } cases[] = {
      {PrintMedium_Sleeve, true, 0},
      {PrintMedium_SleeveOnPlate, true, 2.5},
      {PrintMedium_Screen, false, 0},
  };
  // One set runs through all the cases, so the screen case at the end also shows that the name
  // from the case before it is dropped.
  Set s(20, 256);
  for (const Case& c : cases) {
    s.out->SetPrintMedium(c.medium);
    ASSERT_EQ(s.out->SetMediumType(QStringLiteral("Nickel"), 2.5), S_OK);
    QString name;
    // Starts at -1 so that a thickness of 0 must really have been written.
    double thickness = -1;
    s.out->GetMediumType(&name, &thickness);
    EXPECT_EQ(name.isNull(), !c.keepsName) << c.medium;
    EXPECT_DOUBLE_EQ(thickness, c.thickness) << c.medium;
  }
  // The start is limited by this width, so it has to be set before the two starts below.
  s.out->SetRepeatWidth(50);
  s.out->SetStart(-1);
  double start = 9;
  s.out->GetStart(&start);
  EXPECT_EQ(start, 0);
  s.out->SetStart(80);
  s.out->GetStart(&start);
  EXPECT_EQ(start, 50);
}

TEST(OutputParam, CopyFromAnEngraverStopsAtThePulseLengthOfAPrinterSet) {
  Set engraver(20, 256);
  Set printer(10, 256);
  engraver.out->SetTime(77);
  engraver.out->SetStartPositionX(5);
  double focus = 0;
  engraver.out->SetFocus(10);  // an engraver keeps any focus
  EXPECT_EQ(engraver.out->CopyTo(printer.out.Get()), E_FAIL);
  // The error is recorded at the source, whose CopyTo failed, although the printer set refused the
  // value.
  EXPECT_EQ(lastError(engraver.out.Get()), err::OutputParamKind);
  unsigned int time = 0;
  printer.out->GetTime(&time);
  // The time is handed over before the pulse length, so it has arrived despite the failed copy.
  EXPECT_EQ(time, 77u);
  printer.out->GetFocus(&focus);
  EXPECT_EQ(focus, 15);  // the printer's own clamp
  double x = -1;
  printer.out->GetStartPositionX(&x);
  EXPECT_EQ(x, 0);  // after the pulse length: not copied

  // The target starts on a screen, which keeps no medium: the medium arrives after its print medium.
  engraver.out->SetPrintMedium(PrintMedium_SleeveOnPlate);
  engraver.out->SetMediumType(QStringLiteral("Nickel"), 2.5);
  Set other(20, 4096);
  // Both sets are engravers, so the pulse length is accepted and the copy runs to its end.
  ASSERT_EQ(engraver.out->CopyTo(other.out.Get()), S_OK);
  other.out->GetStartPositionX(&x);
  EXPECT_EQ(x, 5);
  // The source graph has 256 entries; the target has stretched it to its own screen.
  EXPECT_EQ(other.graph().size(), 4096u);
  QString medium;
  double thickness = 0;
  other.out->GetMediumType(&medium, &thickness);
  EXPECT_EQ(medium, QStringLiteral("Nickel"));
  EXPECT_EQ(thickness, 2.5);
}

TEST(OutputParam, DropIsRescaledAtCreationAndFollowsDropEvents) {
  ComPtr<FakeDesign> d(new FakeDesign);
  d->raw->dropmm = 16;
  d->raw->dropKind = DropKind_Side;
  Set s(10, 256, d);
  double drop = 0;
  s.out->GetDrop(&drop);
  EXPECT_DOUBLE_EQ(drop, 16);  // repeat height equals the design's height

  ComPtr<IObserverSink> sink;
  queryInterface(s.create.Get(), &sink);
  // The payload is packed: 8 bytes for the drop, then 4 for its kind. It is filled by memcpy
  // because a struct of the two could be padded to 16 bytes.
  unsigned char data[12];
  const double newDrop = 12.5;
  const std::int32_t kind = DropKind_Head;
  std::memcpy(data, &newDrop, 8);
  std::memcpy(data + 8, &kind, 4);
  ASSERT_EQ(sink->InformedAction(0, ObserverEvent_DropChanged, data, sizeof data), S_OK);
  _EDropKind k = DropKind_None;
  s.out->GetDrop(&drop);
  s.out->GetDropKind(&k);
  EXPECT_EQ(drop, 12.5);
  EXPECT_EQ(k, DropKind_Head);
  // A short payload is not read.
  EXPECT_EQ(sink->InformedAction(0, ObserverEvent_DropChanged, data, 8), S_OK);
}

TEST(OutputParam, DestroyEventsOfTheDesignAndTheScreenEndTheirLinks) {
  Set s(20, 256);
  s.design->sendDestroy();
  EXPECT_TRUE(s.design->sinks.empty());
  // The two links are independent: the end of the design leaves the screen's registration in
  // place.
  EXPECT_EQ(s.screen->sinks.size(), 1u);
  s.screen->sendDestroy();
  EXPECT_TRUE(s.screen->sinks.empty());

  Set t(20, 256);
  // Destroy is called on the inner set but ends the component's link to the design.
  EXPECT_EQ(t.out->Destroy(), S_OK);
  EXPECT_TRUE(t.design->sinks.empty());
}

TEST(OutputParam, TheStoredSetRoundTripsAndChecksItsGraphAgainstTheScreen) {
  for (bool intel : {true, false}) {
    Set s(10, 256);
    s.out->SetRasterParameter(15, 60, RasterMode_Circle, RasterCorr_Raster, 50);
    s.out->SetProductionName(QStringLiteral("Mill"), QStringLiteral("Run 7"));
    s.out->SetCircumference(914.4);
    const QByteArray bytes =
        written(intel, [&](CBinFileArchiver* a) { EXPECT_EQ(s.tag->SaveTagObj_COM(a, VersionToSave_Current), S_OK); });
    // 14 bytes of tag, 370 of body, 8 for the circumference and 2 for each of the 256 graph
    // entries: 904 in all.
    EXPECT_EQ(bytes.size(), 14 + 378 + 2 * 256);  // the circumference follows the body

    // Gives new sets a circumference of 640, so the 914.4 found after loading can only come from
    // the record.
    settings(640, 2, 100);
    Set back(10, 256);
    reading(bytes, intel, [&](CBinFileArchiver* a) { EXPECT_EQ(back.tag->LoadTagObjFrom_COM(a, 0), S_OK); });
    double angle = 0, circumference = 0;
    back.out->GetRasterAngle(&angle);
    EXPECT_EQ(angle, 15);
    back.out->GetCircumference(&circumference);
    EXPECT_EQ(circumference, 914.4);

    QString customer, name;
    back.out->GetProductionName(&customer, &name);
    EXPECT_EQ(name, QStringLiteral("Run 7"));
    // A record written before it ends after the engraving depth and keeps the default.
    QByteArray older = bytes.left(bytes.size() - 8);
    // The length lies at byte 6 of the tag and must shrink with the data, from 890 to 882. The
    // reader goes by it to tell whether a circumference follows the body.
    older.replace(6, 8, Bytes(intel).u64(370 + 2 * 256).data());
    Set old(10, 256);
    reading(older, intel, [&](CBinFileArchiver* a) { EXPECT_EQ(old.tag->LoadTagObjFrom_COM(a, 0), S_OK); });
    old.out->GetCircumference(&circumference);
    EXPECT_EQ(circumference, 640);
    old.out->GetProductionName(&customer, &name);
    // The name lies before the cut, so the shorter record still delivers it.
    EXPECT_EQ(name, QStringLiteral("Run 7"));

    // Loading does not convert a graph as SetRasterGraph does, so 256 stored entries are refused
    // for a screen of 4096 shades.
    Set other(10, 4096);
    reading(bytes, intel, [&](CBinFileArchiver* a) { EXPECT_EQ(other.tag->LoadTagObjFrom_COM(a, 0), E_FAIL); });
    EXPECT_EQ(lastError(other.out.Get()), err::GraphSizeMismatch);
  }
}

}  // namespace output_param_component_test
