// The small component helpers: creating a template component.
#include <gtest/gtest.h>

#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/connection_point.h"
#include "plugins/base/template_component.h"
#include "testsupport/error_record.h"

namespace veyra {
namespace {

using test::errorOf;

// A template component that takes creation records of four bytes only.
class FourByteComponent final : public ComObject<FourByteComponent, IVeyraCreate, CQVErrorImpl> {
 public:
  HRESULT Create(unsigned char*, unsigned int size) override {
    if (size == 4) return S_OK;
    AddError(4711, __LINE__, "FourByte");
    return E_FAIL;
  }
};

constexpr CLSID kFourByte = GUID::parse("{5C1D7E2A-9B34-4F60-8A17-D2E9C4B6A053}");
const bool g_registered = ClassTable::instance().registerClass(
    {kFourByte,
     QStringLiteral("PlugInTest.FourByte.1"),
     QString(),
     QString(),
     [](REFIID riid, void** ppv) { return createComObject<FourByteComponent>(riid, ppv); },
     {}});

TEST(TemplateComponent, CreatedInitialisedAndAskedForTheWantedInterface) {
  ASSERT_TRUE(g_registered);
  const int record = 7;
  ComPtr<IQVError> made;
  CreateTemplateComponent(made, kFourByte, &record, 4);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->AddRef(), 2u);  // the target holds the only other reference
  made->Release();

  ComPtr<IQVError> kept = made;
  EXPECT_EQ(errorOf([&] { CreateTemplateComponent(made, kFourByte, &record, 8); }), 4711);
  EXPECT_EQ(made.Get(), kept.Get());  // a failed creation leaves the target
  ComPtr<IConnectionPointContainer> none;
  EXPECT_EQ(errorOf([&] { CreateTemplateComponent(none, kFourByte, &record, 4); }), 3);
  EXPECT_EQ(errorOf([&] {
              CreateTemplateComponent(none, GUID::parse("{00000000-0000-0000-0000-0000000000AB}"), &record, 4);
            }),
            3);
}

}  // namespace
}  // namespace veyra
