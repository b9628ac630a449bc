// The pattern proxy's parameter methods on a real design: each reaches the design object it
// forwards to and reads back, the last-screen selector follows added screens, and screen,
// colorway, model and sequence numbers from files are refused with nothing written.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using veyra::import::CPatternProxy;
// Minus one as an unsigned short. Where a call takes a screen number, the proxy resolves it to the
// last screen at the time of the call; SetBlotch and SetColorwayProperty take the same value in
// place of a colorway number.
constexpr unsigned short kLast = 0xFFFF;

// Each test writes through the proxy and mostly reads back through the design's own interfaces, so
// a setter and getter that merely agree with each other aren't enough to pass. Every test gets a
// fresh design, so screen and colorway numbers start from the same state.
class PatternProxyParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("proxyparams")) + QStringLiteral("/d.vey"),
                                      {.width = 16, .height = 8, .minimal = true});
    proxy = makeComObject<CPatternProxy>();
    // The proxy and the two interfaces fetched below must belong to the same design, or the values
    // read past the proxy would say nothing about what it wrote.
    ASSERT_EQ(proxy->SetData(design.Get()), S_OK);
    ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  }
  void TearDown() override {
    // The proxy was given the design, so it is let go before the design is destroyed.
    proxy = nullptr;
    info.Reset();  // held past the design's end, it would be an outstanding reference
    // gtest runs TearDown even after an ASSERT in SetUp has failed, so the design can be null
    // here.
    if (design) design->Destroy();
  }
  // A failed ASSERT in this helper returns from the helper and not from the test: the test is
  // marked as failed but goes on with fewer screens than it counts on.
  void addScreen() {
    ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
    c->SetRGBColor(0x20C020);
    ASSERT_EQ(proxy->AddScreen(c.Get(), HalftoneMode_256, CompressMode_Default, CMYKProperty_None), S_OK)
        << veyra::test::errorText(proxy.Get()).toStdString();
  }
  std::string error() const { return veyra::test::errorText(proxy.Get()).toStdString(); }

  ComPtr<IPattern> design;
  ComPtr<IPatternProxy> proxy;
  ComPtr<IColorInfo> info;
  ComPtr<IScreenInfo> screens;
};

using SetDouble = HRESULT (IPatternProxy::*)(unsigned short, double);
using GetDouble = HRESULT (IPatternProxy::*)(unsigned short, double*);
using SiGetDouble = HRESULT (IScreenInfo::*)(unsigned short, double*);
// One row of member pointers: the proxy's setter and getter, and the getter of the screen
// information that reads the same value without the proxy.
struct DoubleParam {
  const char* name;
  SetDouble set;
  GetDouble get;
  SiGetDouble stored;
};
// A new double parameter is covered by adding a row here; the loop below needs no change.
const DoubleParam kDoubles[] = {
    {"circumference", &IPatternProxy::SetOutputCircumference, &IPatternProxy::GetOutputCircumference,
     &IScreenInfo::GetOutputCircumference},
    {"repeat width", &IPatternProxy::SetOutputRepeatWidth, &IPatternProxy::GetOutputRepeatWidth,
     &IScreenInfo::GetOutputRepeatWidth},
    {"repeat height", &IPatternProxy::SetOutputRepeatHeight, &IPatternProxy::GetOutputRepeatHeight,
     &IScreenInfo::GetOutputRepeatHeight},
    {"drop", &IPatternProxy::SetOutputDrop, &IPatternProxy::GetOutputDrop, &IScreenInfo::GetOutputDrop},
    {"pulse length", &IPatternProxy::SetOutputPulseLength, &IPatternProxy::GetOutputPulseLength,
     &IScreenInfo::GetOutputPulsLength},
    {"vertical resolution", &IPatternProxy::SetOutputVRes, &IPatternProxy::GetOutputVRes, &IScreenInfo::GetOutputVRes},
    {"horizontal resolution", &IPatternProxy::SetOutputHRes, &IPatternProxy::GetOutputHRes,
     &IScreenInfo::GetOutputHRes},
    {"width", &IPatternProxy::SetOutputWidth, &IPatternProxy::GetOutputWidth, &IScreenInfo::GetOutputWidth},
    {"height", &IPatternProxy::SetOutputHeight, &IPatternProxy::GetOutputHeight, &IScreenInfo::GetOutputHeight},
    {"speed", &IPatternProxy::SetOutputSpeed, &IPatternProxy::GetOutputSpeed, &IScreenInfo::GetOutputSpeed},
    {"power", &IPatternProxy::SetOutputPower, &IPatternProxy::GetOutputPower, &IScreenInfo::GetOutputPower},
    {"focus", &IPatternProxy::SetOutputFocus, &IPatternProxy::GetOutputFocus, &IScreenInfo::GetOutputFocus},
    {"start x", &IPatternProxy::SetOutputStartPositionX, &IPatternProxy::GetOutputStartPositionX,
     &IScreenInfo::GetOutputStartPositionX},
    {"start y", &IPatternProxy::SetOutputStartPositionY, &IPatternProxy::GetOutputStartPositionY,
     &IScreenInfo::GetOutputStartPositionY},
    {"meshlow", &IPatternProxy::SetMeshlow, &IPatternProxy::GetMeshlow, &IScreenInfo::GetMeshlow},
};

// Three screens were added to a design with one: -1 is screen 4, and only it changes.
TEST_F(PatternProxyParamsTest, OutputParametersOfTheLastScreenReachTheScreenInformation) {
  for (int i = 0; i < 3; ++i) addScreen();
  double value = 10.25;
  for (const DoubleParam& p : kDoubles) {
    // Each row gets a value of its own, 11.75 for the first, 13.25 for the second and so on, so a
    // setter that writes another row's field can't pass on a value left from an earlier row. Steps
    // of a half are exact in binary.
    value += 1.5;
    double before = 0;
    // Screen 3 is the neighbour that must keep its value; what it held is read before the write
    // because its default isn't known here.
    ASSERT_EQ((screens.Get()->*p.stored)(3, &before), S_OK) << p.name;
    ASSERT_EQ((proxy.Get()->*p.set)(kLast, value), S_OK) << p.name << ": " << error();
    double stored = 0;
    // Written by selector, read by number: this fails if 0xFFFF is resolved to anything but screen
    // 4, for instance to the last screen the design had before the three were added.
    ASSERT_EQ((screens.Get()->*p.stored)(4, &stored), S_OK) << p.name;
    EXPECT_DOUBLE_EQ(stored, value) << p.name;
    double read = 0;
    ASSERT_EQ((proxy.Get()->*p.get)(4, &read), S_OK) << p.name;
    EXPECT_DOUBLE_EQ(read, value) << p.name;
    double other = 0;
    // Guards against a setter that writes to more than the chosen screen.
    ASSERT_EQ((screens.Get()->*p.stored)(3, &other), S_OK) << p.name;
    EXPECT_DOUBLE_EQ(other, before) << p.name;
  }
  double start = 0;
  // The start is read back through the proxy alone, so it has no row in the table.
  ASSERT_EQ(proxy->SetOutputStart(kLast, 1.0), S_OK) << error();
  ASSERT_EQ(proxy->GetOutputStart(4, &start), S_OK);
  EXPECT_DOUBLE_EQ(start, 1.0);
  unsigned int time = 0, repeats = 0;
  ASSERT_EQ(proxy->SetOutputTime(kLast, 77), S_OK) << error();
  ASSERT_EQ(screens->GetOutputTime(4, &time), S_OK);
  EXPECT_EQ(time, 77u);
  // A plain screen number in the middle of the range, to show that the setters don't depend on the
  // selector.
  ASSERT_EQ(proxy->SetOutputRepeatsInCircumference(2, 5), S_OK) << error();
  ASSERT_EQ(proxy->GetOutputRepeatsInCircumference(2, &repeats), S_OK);
  EXPECT_EQ(repeats, 5u);
  float depth = 0, f[6] = {};
  ASSERT_EQ(proxy->SetOutputEngravingDepth(1, 0.5f), S_OK) << error();
  ASSERT_EQ(screens->GetOutputEngravingDepth(1, &depth), S_OK);
  EXPECT_FLOAT_EQ(depth, 0.5f);
  // Six different values, so that two parameters swapped on the way in or out show up: f[i] must
  // come back as i + 1. Setter and getter both take the selector here.
  ASSERT_EQ(proxy->SetFlexoParameter(kLast, 1, 2, 3, 4, 5, 6), S_OK) << error();
  ASSERT_EQ(proxy->GetFlexoParameter(kLast, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]), S_OK) << error();
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(f[i], static_cast<float>(i + 1)) << i;
  ASSERT_EQ(proxy->SetScreenName(kLast, QStringLiteral("Olive")), S_OK) << error();
  QString name;
  ASSERT_EQ(screens->GetName(4, &name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Olive"));
  // One call carries five raster settings; the angle is the one read back from the screen
  // information.
  ASSERT_EQ(proxy->SetRasterParameter(kLast, 45.0, 0.3, RasterMode_CrossLine, static_cast<_ERasterCorr>(0), 0.25), S_OK)
      << error();
  double angle = 0;
  ASSERT_EQ(screens->GetRasterAngle(4, &angle), S_OK);
  EXPECT_DOUBLE_EQ(angle, 45.0);
}

// The count belongs to the parameter set of the screen's device kind.
TEST_F(PatternProxyParamsTest, TheOutputCountIsThatOfTheScreensDeviceKind) {
  ASSERT_EQ(proxy->SetTypeOfDevice(1, TypeOfOutputDevice_NoneEndless), S_OK) << error();
  // The count comes first and the screen second, the reverse of the other setters: this gives
  // screen 1 three outputs.
  ASSERT_EQ(proxy->SetNrOfOutputs(3, 1), S_OK) << error();
  ASSERT_EQ(proxy->SetTypeOfDevice(1, TypeOfOutputDevice_Endless), S_OK);
  // No screen was added here, so the last screen is screen 1, the same one the calls above name by
  // number.
  ASSERT_EQ(proxy->SetNrOfOutputs(7, kLast), S_OK) << error();
  unsigned int count = 0;
  ASSERT_EQ(proxy->GetNrOfOutputs(1, &count), S_OK) << error();
  EXPECT_EQ(count, 7u);
  // Going back to the first kind must bring back its 3, not the 7 set in between: changing the
  // kind selects a parameter set and copies nothing over.
  ASSERT_EQ(proxy->SetTypeOfDevice(1, TypeOfOutputDevice_NoneEndless), S_OK);
  ASSERT_EQ(proxy->GetNrOfOutputs(1, &count), S_OK);
  EXPECT_EQ(count, 3u);
  // Starts as the other kind, so the check below passes only if the getter writes its result.
  _ETypeOfOutputDevice kind = TypeOfOutputDevice_Endless;
  ASSERT_EQ(proxy->GetTypeOfDevice(1, &kind), S_OK);
  EXPECT_EQ(kind, TypeOfOutputDevice_NoneEndless);
}

TEST_F(PatternProxyParamsTest, GeometryAndTextsReachTheRawDataAndTheComments) {
  // The numbers are width, height, drop and the two resolutions. They differ from the 16 x 8 the
  // design was built with, so values left unchanged can't pass. No drop kind is passed; the design
  // is expected to report the side kind.
  ASSERT_EQ(proxy->SetPixel(40, 20, 2.5, 4.0, 5.0), S_OK) << error();
  unsigned int w = 0, h = 0;
  double drop = 0, rx = 0, ry = 0;
  _EDropKind kind{};
  ASSERT_EQ(proxy->GetAllPixel(&w, &h, &drop, &kind, &rx, &ry), S_OK) << error();
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 20u);
  EXPECT_DOUBLE_EQ(drop, 2.5);
  EXPECT_EQ(kind, DropKind_Side);
  EXPECT_DOUBLE_EQ(rx, 4.0);
  EXPECT_DOUBLE_EQ(ry, 5.0);
  const GUID id = GUID::parse("{0C0FFEE0-1234-4321-ABCD-0123456789AB}");
  ASSERT_EQ(proxy->SetProjectID(id), S_OK);
  // Starts as the null GUID, so the comparison can't succeed unless the raw data hands back the ID
  // that was set.
  GUID got{};
  ComPtr<IRawData> rd;
  ASSERT_EQ(design->GetRawData(rd.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(rd->GetProjectIdentification(&got), S_OK);
  EXPECT_EQ(got, id);

  using Set = HRESULT (IPatternProxy::*)(const QString&);
  using Get = HRESULT (IComments::*)(QString*);
  // Pairs each text setter of the proxy with the getter of the comments object that must return
  // the same text.
  const std::pair<Set, Get> texts[] = {
      {&IPatternProxy::SetRemarks, &IComments::GetRemarks},
      {&IPatternProxy::SetCustomer, &IComments::GetCustomer},
      {&IPatternProxy::SetDate, &IComments::GetDate},
      {&IPatternProxy::SetDesign, &IComments::GetDesign},
      {&IPatternProxy::SetChartRemarks, &IComments::GetChartRemarks},
      {&IPatternProxy::SetOrder, &IComments::GetOrder},
  };
  ComPtr<IComments> comments;
  ASSERT_EQ(design->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
  int n = 0;
  for (const auto& [set, get] : texts) {
    // The texts are numbered, \"text 1\" for the remarks up to \"text 6\" for the order, so two
    // setters that share a field are noticed.
    const QString text = QStringLiteral("text %1").arg(++n);
    ASSERT_EQ((proxy.Get()->*set)(text), S_OK) << n;
    QString stored;
    (comments.Get()->*get)(&stored);
    EXPECT_EQ(stored, text) << n;
  }
  QString remarks;
  ASSERT_EQ(proxy->GetRemarks(&remarks), S_OK);
  // Read after the five later setters have run, so it also shows that none of them overwrote the
  // remarks.
  EXPECT_EQ(remarks, QStringLiteral("text 1"));
}

TEST_F(PatternProxyParamsTest, ColorwayHeadersTakeNamesSequencesAndTheCurrentOnesBlotch) {
  ASSERT_EQ(proxy->AddColorway(QStringLiteral("Dusk")), S_OK) << error();
  addScreen();
  unsigned short colorways = 0;
  ASSERT_EQ(proxy->GetNrOfColorways(&colorways), S_OK);
  // With two or more colorways the last is not colorway 0, which serves below as the one that must
  // stay unchanged.
  ASSERT_GE(colorways, 2);
  const auto last = static_cast<unsigned short>(colorways - 1);
  ASSERT_EQ(proxy->SetNameOfColorway(last, QStringLiteral("Night")), S_OK) << error();
  QString name;
  ASSERT_EQ(proxy->GetNameOfColorway(last, &name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Night"));
  // This must come before the calls with 0xFFFF below: they name no colorway, and the header
  // checked afterwards is that of the one made current here.
  ASSERT_EQ(proxy->SetCurrentColorway(last, 0), S_OK);
  ASSERT_EQ(proxy->SetBlotch(1, kLast), S_OK) << error();
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(info->GetColorwayHeader(last, header.ReleaseAndGetAddressOf()), S_OK);
  char blotch = 0;
  ASSERT_EQ(header->GetBlotch(&blotch), S_OK);
  EXPECT_EQ(blotch, 1);
  // Colorway 0 keeps its 0, so the blotch went to the chosen colorway and not to both.
  ASSERT_EQ(proxy->GetBlotch(&blotch, 0), S_OK);
  EXPECT_EQ(blotch, 0);
  ASSERT_EQ(proxy->SetColorwayProperty(CWP_Etch, kLast, 0), S_OK) << error();
  unsigned int property = 0;
  ASSERT_EQ(header->GetProperty(&property), S_OK);
  // The property is a set of bits and others may be set already, so just the one bit is compared.
  EXPECT_EQ(property & CWP_Etch, static_cast<unsigned int>(CWP_Etch));
  // The sequence the header holds, its last two swapped.
  unsigned short count = 0;
  // GetSequence allocates the array and the caller owns it: it is copied into a vector and then
  // released with CoTaskMemFree. The second read further down allocates a new one, which needs its
  // own release.
  unsigned short* held = nullptr;
  ASSERT_EQ(header->GetSequence(0, &count, &held, 1), S_OK);
  // The swap below indexes count - 2, which needs at least two entries.
  ASSERT_GE(count, 2);
  std::vector<unsigned short> sequence(held, held + count);
  CoTaskMemFree(held);
  // Reordering what the header already holds keeps the length and the screen numbers valid: 0, 1,
  // 2 becomes 0, 2, 1. The changed order is what tells a stored sequence from a call that did
  // nothing.
  std::swap(sequence[count - 1], sequence[count - 2]);
  ASSERT_EQ(proxy->SetSequence(last, count, sequence.data()), S_OK) << error();
  ASSERT_EQ(header->GetSequence(0, &count, &held, 1), S_OK);
  EXPECT_EQ(std::vector<unsigned short>(held, held + count), sequence);
  CoTaskMemFree(held);
}

TEST_F(PatternProxyParamsTest, NumbersOutsideTheDesignAreRefusedAndNothingIsWritten) {
  double speed = 0;
  // The speed, and the colorway name below, are read before the refused calls, to be compared once
  // they have run.
  ASSERT_EQ(screens->GetOutputSpeed(1, &speed), S_OK);
  QString name;
  ASSERT_EQ(proxy->GetNameOfColorway(0, &name), S_OK);
  // The design has the screens 0 and 1, so the 5 is out of range while the length of two is fine.
  unsigned short badSequence[] = {0, 5};
  // The opposite case: each entry names an existing screen, but four entries are more than the
  // design has screens.
  unsigned short longSequence[] = {0, 1, 1, 1};
  unsigned short graph[] = {1, 2};
  char c = 0;
  _EModelType type{};
  struct Case {
    const char* what;
    std::function<HRESULT()> call;
  };
  // The lambdas capture by reference and run in the loop below, so the locals they use must live
  // until then. Each row is refused for one reason. 65537 is 0x10001, which cut to 16 bits would
  // be the valid screen 1: the call can fail only if the number is tested at its full width. A
  // graph of two entries with length -2 tests the sign, and a null graph with length 2 the
  // pointer.
  const Case cases[] = {
      {"speed of a screen beyond the last", [&] { return proxy->SetOutputSpeed(2, 99.0); }},
      {"outputs of a screen beyond the last", [&] { return proxy->SetNrOfOutputs(4, 2); }},
      {"name of a screen beyond the last", [&] { return proxy->SetScreenName(9, QStringLiteral("x")); }},
      {"outputable of a 32-bit screen", [&] { return proxy->SetOutputable(1, 65537); }},
      {"raster graph of negative length", [&] { return proxy->SetRasterGraph(1, graph, -2); }},
      {"raster graph without entries", [&] { return proxy->SetRasterGraph(1, nullptr, 2); }},
      {"name of a colorway beyond the last", [&] { return proxy->SetNameOfColorway(5, QStringLiteral("x")); }},
      {"blotch of a colorway beyond the last", [&] { return proxy->SetBlotch(1, 5); }},
      {"a sequence with a screen beyond the last", [&] { return proxy->SetSequence(0, 2, badSequence); }},
      {"a sequence longer than the screens", [&] { return proxy->SetSequence(0, 4, longSequence); }},
      {"a sequence position beyond the last", [&] { return proxy->ChangeSequence(0, 7, 0); }},
      {"a model beyond the last", [&] { return proxy->IsModelDeleted(40, &c); }},
      {"the type of a model beyond the last", [&] { return proxy->GetModelType(40, &type); }},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.call(), E_FAIL) << k.what;
    // A refusal must also leave an error number on the proxy, not just return E_FAIL.
    EXPECT_GT(veyra::test::errorNumber(proxy.Get()), 0) << k.what;
  }
  double after = 0;
  ASSERT_EQ(screens->GetOutputSpeed(1, &after), S_OK);
  EXPECT_DOUBLE_EQ(after, speed);
  QString nameAfter;
  ASSERT_EQ(proxy->GetNameOfColorway(0, &nameAfter), S_OK);
  EXPECT_EQ(nameAfter, name);
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(info->GetColorwayHeader(0, header.ReleaseAndGetAddressOf()), S_OK);
  // Colorway 0 still has no blotch: the refused call for colorway 5 did not fall back to another
  // one.
  ASSERT_EQ(header->GetBlotch(&c), S_OK);
  EXPECT_EQ(c, 0);
  // The same two model methods succeed for model 0, so the refusals above came from the number 40
  // and not from methods that fail for any model.
  ASSERT_EQ(proxy->IsModelSelected(0, &c), S_OK) << error();
  ASSERT_EQ(proxy->GetModelType(0, &type), S_OK) << error();
}

}  // namespace
