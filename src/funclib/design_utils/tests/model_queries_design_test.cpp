// The questions about a whole design: first screens, background colour, vector objects,
// the quick mask and the touch-fit model.
#include <gtest/gtest.h>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/image_model_container.h"
#include "funclib/design_utils/model_queries.h"
#include "model_queries_fixture.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/colorway_stub.h"
#include "testsupport/pattern_stub.h"

namespace veyra::design_utils::test {

TEST_F(MotivoDesign, FirstPrintAndEngravingScreensFollowTheSequenceOfPackageZero) {
  EXPECT_EQ(GetFirstPrintScreenNr(d.Get()), 1);
  unsigned short screen = 9;
  EXPECT_TRUE(GetFirstCAMOutputScreenNr(d.Get(), &screen));
  EXPECT_EQ(screen, 1);
  ASSERT_EQ(info()->ChangeSequence(1, 2, 0), S_OK);
  EXPECT_EQ(GetFirstPrintScreenNr(d.Get()), 2);
  EXPECT_TRUE(GetFirstCAMOutputScreenNr(d.Get(), &screen));
  EXPECT_EQ(screen, 2);
}

namespace {

// A colorway whose sequence holds only the background: the real document keeps at least
// one screen besides it.
class CBackgroundOnly : public ComObject<CBackgroundOnly, veyra::test::PatternStub, veyra::test::ColorInfoStub,
                                         veyra::test::ColorwayStub> {
 public:
  HRESULT GetColorInfo(IColorInfo** out) override { return hand<IColorInfo>(out); }
  HRESULT GetCurrentColorway(unsigned short* c) override {
    *c = 0;
    return S_OK;
  }
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader** out) override { return hand<IColorwayHeader>(out); }
  HRESULT GetSequence(unsigned short, unsigned short* count, unsigned short** sequence, char) override {
    *count = 1;
    *sequence = static_cast<unsigned short*>(CoTaskMemAlloc(sizeof(unsigned short)));
    **sequence = 0;
    return S_OK;
  }

 private:
  template <class T>
  HRESULT hand(T** out) {
    *out = static_cast<T*>(this);
    (*out)->AddRef();
    return S_OK;
  }
};

}  // namespace

TEST(MotivoQueries, ASequenceOfOnlyTheBackgroundHasNoFirstScreens) {
  const auto design = makeComObject<CBackgroundOnly>();
  EXPECT_EQ(GetFirstPrintScreenNr(design.Get()), 0);
  unsigned short screen = 9;
  EXPECT_FALSE(GetFirstCAMOutputScreenNr(design.Get(), &screen));
  EXPECT_EQ(screen, 0);
}

TEST_F(MotivoDesign, TheBackgroundColourIsTheTrcColourOfScreenZeroInTheColorwayShown) {
  const ComPtr<IBaseColor> base = createInstance<IBaseColor>(CLSID_BaseColor);
  ASSERT_TRUE(base);
  ASSERT_EQ(base->SetRGBColor(0x123456), S_OK);
  unsigned int expected = 0;
  base->GetTrcColor(&expected);
  unsigned short current = 0;
  info()->GetCurrentColorway(&current);
  ASSERT_EQ(colours(current)->SetColor(0, base.Get()), S_OK);
  EXPECT_EQ(GetTrcBackgroundColor(d.Get()), expected);
}

TEST_F(MotivoDesign, VectorObjectsAreFoundInTheFileAndInTheirPackage) {
  EXPECT_TRUE(AnyVectorInFile(d.Get()));
  EXPECT_TRUE(AnyVectorInPackage(d.Get(), 0));
  EXPECT_FALSE(AnyVectorInPackage(d.Get(), 1));
}

TEST_F(MotivoDesign, TheQuickMaskIsAvailableOnceItsModelExists) {
  EXPECT_FALSE(IsQuickMaskAvailable(nullptr));
  EXPECT_FALSE(IsQuickMaskActive(nullptr));
  EXPECT_FALSE(IsQuickMaskAvailable(d.Get()));
  EXPECT_FALSE(IsQuickMaskActive(d.Get()));
  unsigned short index = 0;
  ASSERT_EQ(package(0)->AddModel(PixmapType_L08Expanded, ModelType_QuickMask, 0, &index, 0), S_OK);
  EXPECT_TRUE(IsQuickMaskAvailable(d.Get()));
  // The mask information lists no mask for it, so nothing shows it.
  EXPECT_FALSE(IsQuickMaskActive(d.Get()));
}

TEST_F(MotivoDesign, TouchFitNamesThePictureOrTheFocusScreensModel) {
  struct Case {
    short focus, model;
    bool touchFit;
  };
  const short picture = pictureOf(0), first = modelOf(0, 1), second = modelOf(0, 2);
  for (const Case& c : std::vector<Case>{{-1, picture, true},
                                         {-1, first, false},
                                         {-2, picture, false},
                                         {0, picture, false},
                                         {1, first, true},
                                         {1, second, false},
                                         {2, second, true}}) {
    SCOPED_TRACE(testing::Message() << "focus " << c.focus << " model " << c.model);
    const auto model = static_cast<unsigned short>(c.model);
    EXPECT_EQ(IsModelNrTouchFitForScreen(d.Get(), 0, model, c.focus), c.touchFit);
    ASSERT_EQ(d->SetTouchFitFocus(0, c.focus), S_OK);
    EXPECT_EQ(IsModelNrTouchFit(d.Get(), 0, model), c.touchFit);
  }
}

TEST_F(MotivoDesign, OnlyTheEdgeToEdgeModeErasesModelsOtherThanTheTouchFitOne) {
  ASSERT_EQ(d->SetTouchFitFocus(0, 1), S_OK);
  const auto first = static_cast<unsigned short>(modelOf(0, 1));
  const auto second = static_cast<unsigned short>(modelOf(0, 2));
  EXPECT_FALSE(IsTouchFitModeAndEraseModel(d.Get(), 0, second));
  unsigned int mode = 0;
  info()->GetColorInfoMode(&mode);
  ASSERT_EQ(info()->SetColorInfoMode(mode | ColorInfoMode_EditEdgeToEdge), S_OK);
  EXPECT_TRUE(IsTouchFitModeAndEraseModel(d.Get(), 0, second));
  EXPECT_FALSE(IsTouchFitModeAndEraseModel(d.Get(), 0, first));
}

}  // namespace veyra::design_utils::test
