// The questions about a design's models, asked of the full test design: virtual,
// compressed and kind queries, halftone modes and opacities.
#include <gtest/gtest.h>

#include <functional>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries.h"
#include "model_queries_fixture.h"
#include "platform/com_object.h"
#include "testsupport/error_record.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"

namespace veyra::design_utils::test {

using ::veyra::test::errorOf;

namespace {

// A design that answers nothing: the real document always has parts to ask.
class CSilentDesign : public ComObject<CSilentDesign, veyra::test::PatternStub> {};

}  // namespace

TEST_F(MotivoDesign, ScreensAreVirtualWhereTheyHaveNoModelOfTheirOwn) {
  struct Case {
    unsigned short package, screen;
    bool isVirtual;
  };
  for (const Case& c : std::vector<Case>{{0, 0, false},
                                         {0, 1, false},
                                         {0, 2, false},
                                         {0, 3, true},  // a virtual model
                                         {1, 0, false},
                                         {1, 1, true},
                                         {1, 3, false}}) {
    SCOPED_TRACE(testing::Message() << "package " << c.package << " screen " << c.screen);
    EXPECT_EQ(IsScreenVirtual(d.Get(), c.package, c.screen), c.isVirtual);
  }
  EXPECT_FALSE(IsPictureVirtual(d.Get(), 0));
  EXPECT_FALSE(IsPackageVirtual(d.Get(), 0));
  EXPECT_FALSE(IsPackageNullVirtual(d.Get()));
}

TEST(MotivoQueries, ScreenZeroIsNotVirtualWithoutAskingTheDesign) {
  const auto silent = makeComObject<CSilentDesign>();
  EXPECT_FALSE(IsScreenVirtual(silent.Get(), 0, 0));
  EXPECT_THROW(IsScreenVirtual(silent.Get(), 0, 1), CVeyraException);
}

TEST_F(MotivoDesign, TheBlotchScreenCountsAsNotVirtualAndTheOneBeforeIsExamined) {
  unsigned short current = 0, n = 0;
  char blotch = 0;
  info()->GetCurrentColorway(&current);
  ASSERT_EQ(colorway(current)->SetBlotch(1, 0), S_OK);
  colorway(current)->GetNrOfScreens(&n, &blotch);
  ASSERT_EQ(n, 5);
  ASSERT_TRUE(blotch);
  // The blotch screen 4 has no model; screen 3's model in package 0 is virtual.
  EXPECT_EQ(modelOf(0, 4), -1);
  EXPECT_FALSE(IsScreenVirtual(d.Get(), 0, 4));
  EXPECT_TRUE(IsScreenVirtual(d.Get(), 0, 3));
}

TEST_F(MotivoDesign, APackageOfOnlyAnAlphaMaskAndDeletedModelsIsVirtual) {
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(
      header->AddImageModelContainer(QStringLiteral("Border"), QString(), 0, 0, 8, 8, 0, 0, CompressMode_Compressed),
      S_OK);
  EXPECT_FALSE(IsPackageVirtual(d.Get(), 2));
  ASSERT_EQ(package(2)->RemoveModel(static_cast<unsigned short>(pictureOf(2))), S_OK);
  EXPECT_TRUE(IsPackageVirtual(d.Get(), 2));
}

TEST_F(MotivoDesign, CompressionFollowsThePixmapTypeOfTheModel) {
  EXPECT_TRUE(IsScreenCompressed(d.Get(), 1));
  EXPECT_FALSE(IsScreenCompressed(d.Get(), 2));
  EXPECT_TRUE(IsPictureCompressed(d.Get(), 0));
  EXPECT_TRUE(IsModelCompressed(d.Get(), 0, static_cast<unsigned short>(modelOf(0, 1))));
  EXPECT_FALSE(IsModelCompressed(d.Get(), 0, static_cast<unsigned short>(modelOf(0, 2))));
  EXPECT_TRUE(IsModelCompressed(d.Get(), 1, static_cast<unsigned short>(modelOf(1, 3))));
}

TEST_F(MotivoDesign, CompressionOfAMissingModelIsAnErrorOfMotivo) {
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(header->AddImageModelContainerWithOneScreen(QStringLiteral("Stripe"), 0, 0, 8, 8, HalftoneMode_256, nullptr,
                                                        1, 4, 0, CMYKProperty_None, 0),
            S_OK);
  ASSERT_EQ(pictureOf(2), -1);
  std::string source;
  EXPECT_EQ(errorOf([&] { IsPictureCompressed(d.Get(), 2); }, &source), 4338);
  EXPECT_EQ(source, "Motivo");
  // The background screen has no model.
  EXPECT_EQ(errorOf([&] { IsScreenCompressed(d.Get(), 0); }, &source), 4280);
  EXPECT_EQ(source, "Motivo");
}

TEST_F(MotivoDesign, AlphaMasksAndFourColourScreensAreFoundByTheirModels) {
  unsigned short models = 0;
  package(1)->GetNrOfModels(&models);
  int alphaMasks = 0;
  for (unsigned short m = 0; m < models; ++m) alphaMasks += IsAlphaMask(d.Get(), 1, m);
  EXPECT_EQ(alphaMasks, 1);
  EXPECT_FALSE(IsAlphaMask(d.Get(), 0, static_cast<unsigned short>(modelOf(0, 1))));

  short positions[4] = {7, 7, 7, 7};
  EXPECT_FALSE(IsModelCMYK(d.Get(), 0, 0, positions));
  EXPECT_EQ(std::vector<short>(positions, positions + 4), (std::vector<short>{7, 7, 7, 7}));
}

namespace {

// Four-colour screens: the real document gives a screen a CMYK property only with the
// four-colour printing profile installed, which the test home lacks.
class CCmykScreens : public ComObject<CCmykScreens, veyra::test::ScreenInfoHeaderStub, veyra::test::ScreenInfoStub> {
 public:
  using veyra::test::ScreenInfoHeaderStub::GetAllCMYKProperties;
  HRESULT GetAllCMYKProperties(unsigned short screens[4], _ECMYKProperty properties[4], unsigned int* count) override {
    screens[0] = 5;
    screens[1] = 2;
    properties[0] = CMYKProperty_Black;
    properties[1] = CMYKProperty_Cyan;
    *count = 2;
    return S_OK;
  }
  HRESULT GetImageModelPosition(unsigned short s, unsigned short package, short* position) override {
    *position = static_cast<short>(10 * package + s);
    return S_OK;
  }
};

class CCmykDesign : public ComObject<CCmykDesign, veyra::test::PatternStub> {
 public:
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** out) override { return hand(out); }
  HRESULT GetScreenInfo(IScreenInfo** out) override { return hand(out); }
  ComPtr<CCmykScreens> screens = makeComObject<CCmykScreens>();

 private:
  template <class T>
  HRESULT hand(T** out) {
    *out = screens.Get();
    (*out)->AddRef();
    return S_OK;
  }
};

}  // namespace

TEST(MotivoQueries, FourColourScreensFillThePositionsInTheOrderOfTheDesignsList) {
  const auto design = makeComObject<CCmykDesign>();
  short positions[4] = {7, 7, 7, 7};
  ASSERT_TRUE(IsModelCMYK(design.Get(), 0, 1, positions));
  EXPECT_EQ(std::vector<short>(positions, positions + 4), (std::vector<short>{15, 12, -1, -1}));
}

TEST_F(MotivoDesign, HalftoneModeIsTheShadesOfTheModelsScreen) {
  struct Case {
    unsigned short package;
    short model;
    _EHalftoneMode mode;
  };
  for (const Case& c : std::vector<Case>{{0, modelOf(0, 1), HalftoneMode_256},
                                         {0, modelOf(0, 2), HalftoneMode_4096},
                                         {1, modelOf(1, 3), HalftoneMode_256},
                                         {0, pictureOf(0), HalftoneMode_None}}) {
    SCOPED_TRACE(testing::Message() << "package " << c.package << " model " << c.model);
    EXPECT_EQ(GetHalftoneMode(d.Get(), c.package, static_cast<unsigned short>(c.model)), c.mode);
  }
}

TEST_F(MotivoDesign, OpacitiesAreReadAndWrittenOnTheModels) {
  SetScreenOpacity(d.Get(), 0, 2, 40);
  SetPictureOpacity(d.Get(), 1, 70);
  unsigned short opacity = 1;
  EXPECT_TRUE(GetScreenOpacity(d.Get(), 0, 2, &opacity));
  EXPECT_EQ(opacity, 40);
  EXPECT_TRUE(GetPictureOpacity(d.Get(), 1, &opacity));
  EXPECT_EQ(opacity, 70);
  // The background screen has no model: nothing to read or write.
  SetScreenOpacity(d.Get(), 0, 0, 10);
  EXPECT_FALSE(GetScreenOpacity(d.Get(), 0, 0, &opacity));
  EXPECT_EQ(opacity, 0);

  unsigned short models = 0;
  package(0)->GetNrOfModels(&models);
  const std::vector<unsigned int> all = GetModelOpacitiesOfPackage(d.Get(), 0);
  ASSERT_EQ(all.size(), models);
  EXPECT_EQ(all[static_cast<std::size_t>(modelOf(0, 2))], 40u);

  IImageModel* model = nullptr;
  GetImageModelFromScreen(d.Get(), 0, 2, &model);
  ComPtr<IImageModel> held;
  held.Attach(model);  // the caller's reference
  EXPECT_EQ(model, this->model(0, modelOf(0, 2)).Get());
  IImageModel* untouched = reinterpret_cast<IImageModel*>(0x10);
  GetImageModelFromScreen(d.Get(), 0, 0, &untouched);
  EXPECT_EQ(untouched, reinterpret_cast<IImageModel*>(0x10));
}

}  // namespace veyra::design_utils::test
