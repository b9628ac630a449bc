// The component frame every line operator shares: creation records, the engine
// interface served by the implementation object, and the class table entries.
#include <gtest/gtest.h>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/line_copier.h"
#include "framework/interfaces/line_setter.h"
#include "framework/interfaces/line_stepper.h"

namespace frame_test {

using namespace veyra::test::lineops;

// Exercises line operators through COM: a component is made from its class id, and `Create` then
// takes a record whose 32-bit integer selects the variant. Until a `Create` succeeds, a query for
// the engine interface is refused; afterwards the engine and the component share one identity.
// Failures are checked twice, as the returned HRESULT and as the number read back with `lastError`
// from the same object.
TEST(LineOperatorFrame, TheEngineInterfaceAnswersOnlyAfterASuccessfulCreate) {
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineStepper);
  // The pointer starts out non-null so that the check after the refused query proves the component
  // cleared it.
  ILineStepper* raw = reinterpret_cast<ILineStepper*>(0x1);
  EXPECT_EQ(create->QueryInterface(iid_of<ILineStepper>(), reinterpret_cast<void**>(&raw)), E_NOINTERFACE);
  EXPECT_EQ(raw, nullptr);
  // All the refused records go to the same object, which must still accept a good one further
  // down.
  for (std::int32_t bad : {0, 7, -1}) {
    std::int32_t rec = bad;
    EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&rec), 4), E_FAIL);
    EXPECT_EQ(lastError(create.Get()), 4330);
    EXPECT_FALSE(create.As<ILineStepper>());
  }
  // A record shorter than its integer is not read.
  std::int32_t rec = 1;
  // The value 1 is valid, so only the size of 2 can cause this failure, and error 3 instead of
  // 4330 tells the two apart.
  EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&rec), 2), E_FAIL);
  EXPECT_EQ(lastError(create.Get()), 3);
  ASSERT_EQ(create->Create(reinterpret_cast<unsigned char*>(&rec), 4), S_OK);
  ComPtr<ILineStepper> s = create.As<ILineStepper>();
  ASSERT_TRUE(s);
  // The implementation lends the component's identity and interfaces.
  EXPECT_EQ(s.As<IVeyraCreate>().Get(), create.Get());
  // COM compares objects by their IUnknown pointer, so both paths must end at the same address.
  EXPECT_EQ(s.As<IUnknown>().Get(), create.As<IUnknown>().Get());
  EXPECT_TRUE(s.As<IQVError>());
}

TEST(LineOperatorFrame, ARepeatedCreateKeepsTheEarlierEngineAlive) {
  HRESULT hr = E_FAIL;
  auto create = created(CLSID_LineSetter, {1}, &hr);
  ComPtr<ILineSetter> first = create.As<ILineSetter>();
  // `first` still holds the engine made from record 1 while the same component is given record 2.
  std::int32_t rec = 2;
  ASSERT_EQ(create->Create(reinterpret_cast<unsigned char*>(&rec), 4), S_OK);
  _EPixmapType t{};
  EXPECT_EQ(first->GetPixmapType(&t), S_OK);
  EXPECT_EQ(t, PixmapType_L08Compressed);
  // A new query reaches the second engine. `t` still holds the compressed type here, so a call
  // that wrote nothing would fail the check.
  create.As<ILineSetter>()->GetPixmapType(&t);
  EXPECT_EQ(t, PixmapType_L08Expanded);
}

TEST(LineOperatorFrame, RecordsPerComponent) {
  struct Case {
    CLSID clsid;
    std::int32_t type;
    HRESULT hr;
  } cases[] = {
      {CLSID_LineSetter, 6, S_OK},    {CLSID_LineSetter, 0, E_FAIL}, {CLSID_LineShifter, 3, S_OK},
      {CLSID_LineShifter, 7, E_FAIL}, {CLSID_LineFlipper, 5, S_OK},  {CLSID_LineFlipper, 9, E_FAIL},
      {CLSID_LineCopier, 7, S_OK},    {CLSID_LineCopier, 1, S_OK},
  };
  for (const Case& c : cases) {
    // Starting from success means the E_FAIL rows pass only if the helper really reports the
    // failure.
    HRESULT hr = S_OK;
    auto create = created(c.clsid, {c.type}, &hr);
    EXPECT_EQ(hr, c.hr) << c.type;
    if (FAILED(hr)) {
      EXPECT_EQ(lastError(create.Get()), 4330);
    }
  }
}

TEST(LineOperatorFrame, ClassesAreRegisteredUnderTheirProgIds) {
  struct Case {
    const char* progId;
    CLSID clsid;
  } cases[] = {{"Rowsmith.LineStepper.1", CLSID_LineStepper},
               {"Rowsmith.LineSetter", CLSID_LineSetter},
               {"Rowsmith.LineShifter.1", CLSID_LineShifter},
               {"Rowsmith.LineCopier", CLSID_LineCopier},
               {"Rowsmith.LineFlipper.1", CLSID_LineFlipper}};
  for (const Case& c : cases) {
    CLSID got{};
    EXPECT_EQ(CLSIDFromProgID(QString::fromLatin1(c.progId), &got), S_OK);
    EXPECT_EQ(got, c.clsid) << c.progId;
  }
  // A non-null outer object asks for aggregation. The out pointer is null as well, yet the
  // aggregation error is the one expected.
  EXPECT_EQ(CoCreateInstance(CLSID_LineStepper, createInstance<IUnknown>(CLSID_LineSetter).Get(), CLSCTX_INPROC_SERVER,
                             iid_of<IUnknown>(), nullptr),
            CLASS_E_NOAGGREGATION);
}

}  // namespace frame_test
