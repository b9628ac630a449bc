// The edit lists of a design's packages, its selected models, and the parts it makes on
// request: extra repeaters and the quick mask manager.
#include <gtest/gtest.h>

#include <set>

#include "document/pattern/tests/pattern_packages_fixture.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/repeater.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/quick_mask_mgr_fake.h"

namespace veyra::pattern::test {
namespace pattern_packages_edit_test {
namespace {

using PackagesEdit = FullDesign;

// Compares every entry of the bulk edit list with the answers of the single-model queries, for
// both packages. Screen 2 is deselected first, so that the list holds selected and unselected
// screens and a constant boSelected would be caught.
TEST_F(PackagesEdit, EditPropertiesAgreeWithTheModelQueries) {
  ASSERT_EQ(d->SelectScreen(0, 2, SelectStatus_Off, 0), S_OK);
  for (unsigned short p = 0; p < 2; ++p) {
    unsigned short n = 0;
    _EditProperties* props = nullptr;
    ASSERT_EQ(d->GetEditProperties(p, &n, &props), S_OK);
    unsigned short m = 0;
    char* states = nullptr;
    ASSERT_EQ(d->GetUIStates(p, &m, &states), S_OK);
    ASSERT_EQ(n, m);
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_GT(n, 0);
    for (unsigned short i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << "package " << p << " model " << i);
      _EModelType kind;
      _EPixmapType pixmap;
      ASSERT_EQ(d->GetModelProperties(p, i, &kind, &pixmap), S_OK);
      EXPECT_EQ(props[i].eModelType, kind);
      EXPECT_EQ(props[i].boUIState, states[i]);
      // The edit list shows the selection of screens, masks and pictures only.
      _ESelectStatus selected = SelectStatus_Off;
      ASSERT_EQ(d->IsModelSelected(p, i, &selected), S_OK);
      // The condition groups as (not an alpha mask and selected) ? 1 : 0. An alpha mask therefore
      // has to show 0 even when IsModelSelected answers SelectStatus_On for it.
      EXPECT_EQ(props[i].boSelected, kind != ModelType_AlphaMask && selected == SelectStatus_On ? 1 : 0);
      char isVirtual = 0;
      ASSERT_EQ(d->IsVirtualModel(p, i, &isVirtual), S_OK);
      EXPECT_EQ(props[i].boVirtual, isVirtual);
      EXPECT_EQ(props[i].boTemporary, 0);
      unsigned short control = 0;
      // GetControlNrFromPosition fails for an alpha mask, so the loop has to leave before the
      // assertion below.
      if (kind == ModelType_AlphaMask) continue;
      ASSERT_EQ(d->GetControlNrFromPosition(p, i, &kind, &control), S_OK);
      EXPECT_EQ(props[i].usControlNr, control);
    }
    // Screen 2 (model 1 of the main package) was deselected; screen 1 stays selected.
    if (p == 0) {
      EXPECT_EQ(props[1].boSelected, 0);
      EXPECT_EQ(props[0].boSelected, 1);
    }
    // Both arrays belong to the caller, and each pass of the loop fetches new ones.
    CoTaskMemFree(props);
    CoTaskMemFree(states);
  }
}

// The result of GetSelectedModelProperties as plain values. The odd starting values make an output
// that was not written visible: alpha starts at -2 because -1 is a real answer, meaning that the
// package has no alpha mask.
struct Selected {
  unsigned short package = 0xEEEE, count = 0xEEEE, nonTemporary = 0;
  short alpha = -2;
  std::vector<unsigned short> models;
  std::vector<unsigned int> values;
  std::vector<_EPixmapType> types;
};

// Copies the three parallel arrays into vectors and frees them, so that tests can compare results
// without owning memory. Entry k of models, values and types describes the same model.
Selected selected(IPattern* d, char includingVirtual) {
  Selected s;
  unsigned short* models = nullptr;
  unsigned int* values = nullptr;
  _EPixmapType* types = nullptr;
  // EXPECT is used because ASSERT can only stand in a function that returns void.
  EXPECT_EQ(d->GetSelectedModelProperties(&s.package, &models, &values, &types, &s.count, &s.alpha, &s.nonTemporary,
                                          includingVirtual),
            S_OK);
  // With nothing selected the arrays have to come back null, not as allocations of length zero.
  // The assign calls below then get the empty range from null to null.
  if (s.count == 0) {
    EXPECT_EQ(models, nullptr);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(types, nullptr);
  }
  s.models.assign(models, models + s.count);
  s.values.assign(values, values + s.count);
  s.types.assign(types, types + s.count);
  CoTaskMemFree(models);
  CoTaskMemFree(values);
  CoTaskMemFree(types);
  return s;
}

TEST_F(PackagesEdit, SelectedModelsOfTheCurrentPackageCarryTheirColourAndPixelType) {
  // Main package: screens 1, 2 (models 0, 1), a mask (2), the picture (3) and the virtual
  // stand-in of screen 3 (4); all but the stand-in start selected.
  const Selected all = selected(d.Get(), 0);
  // The package is an output, not an argument: the call answers for the current package, which is
  // 0 until SetCurrentPackage changes it.
  EXPECT_EQ(all.package, 0);
  EXPECT_EQ(all.nonTemporary, 4);
  EXPECT_EQ(all.alpha, -1);
  ASSERT_EQ(all.models, (std::vector<unsigned short>{0, 1, 2, 3}));
  for (std::size_t k = 0; k < all.models.size(); ++k) {
    unsigned int color = 0;
    ASSERT_EQ(d->GetModelRGBColor(0, all.models[k], &color), S_OK);
    EXPECT_EQ(all.values[k], color);
    _EModelType kind;
    _EPixmapType pixmap;
    ASSERT_EQ(d->GetModelProperties(0, all.models[k], &kind, &pixmap), S_OK);
    EXPECT_EQ(all.types[k], pixmap);
  }
  // Including virtual models raises the count from 4 to 5, which is every model of the main
  // package.
  EXPECT_EQ(selected(d.Get(), 1).nonTemporary, 5);

  ASSERT_EQ(d->SelectScreen(0, 1, SelectStatus_Off, 0), S_OK);
  // Screens count from 1 and models from 0, so deselecting screen 1 removes model 0.
  EXPECT_EQ(selected(d.Get(), 0).models, (std::vector<unsigned short>{1, 2, 3}));
  ASSERT_EQ(d->SelectMask(0, SelectStatus_Off, 0), S_OK);
  for (unsigned short s : {2, 3}) ASSERT_EQ(d->SelectScreen(0, s, SelectStatus_Off, 0), S_OK);
  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  char found = 0;
  // The picture is deselected through the colour information, not through the design as screens
  // and masks are.
  ASSERT_EQ(info->SetSelectedStatusForPicture(0, SelectStatus_Off, 0, &found), S_OK);
  const Selected none = selected(d.Get(), 0);
  EXPECT_EQ(none.count, 0);
  // nonTemporary does not depend on the selection: it is still 4 although no model is selected.
  EXPECT_EQ(none.nonTemporary, 4);

  // The second package has an alpha mask (its model 1).
  ASSERT_EQ(d->SetCurrentPackage(1, 0), S_OK);
  // alpha is the model number of the current package's alpha mask, so it changes from -1 to 1 with
  // the package.
  const Selected second = selected(d.Get(), 0);
  EXPECT_EQ(second.package, 1);
  EXPECT_EQ(second.alpha, 1);
}

// GetRepeater hands out the one object the design keeps, while the three Create calls each make a
// new one. Callers of the Create calls must not expect to share state with the kept repeater.
TEST_F(PackagesEdit, TheDesignKeepsOneRepeaterAndMakesAdditionalOnesOnEveryCall) {
  ComPtr<IRepeater> kept, additional, again, dropped, special;
  ASSERT_EQ(d->GetRepeater(kept.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->CreateAdditionalRepeater(additional.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->CreateAdditionalRepeater(again.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->CreateAdditionalRepeaterWithSpecialDropKind(dropped.ReleaseAndGetAddressOf(), DropKind_Side), S_OK);
  ComPtr<IRawData> raw;
  ASSERT_EQ(d->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->CreateAdditionalRepeaterWithSpecialRawData(special.ReleaseAndGetAddressOf(), raw.Get(), 1), S_OK);
  // The set drops equal pointers, so five entries mean five different objects. All five are still
  // held here, so no address can have been reused by a later one.
  const std::set<IRepeater*> distinct{kept.Get(), additional.Get(), again.Get(), dropped.Get(), special.Get()};
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_EQ(distinct.count(nullptr), 0u);
  // Asked again after the additional ones were made, to show that none of them took the kept
  // repeater's place.
  ComPtr<IRepeater> keptAgain;
  ASSERT_EQ(d->GetRepeater(keptAgain.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(keptAgain.Get(), kept.Get());

  // A missing place for the result is reported as E_FAIL with error number 7, unlike
  // GetQuickMaskMgr, which answers E_POINTER.
  EXPECT_EQ(d->CreateAdditionalRepeater(nullptr), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 7);
  // The place for the result is given this time and the raw data is null, which leads to the same
  // error number 7. The value 0x1 is only a marker and must never be used as an object.
  IRepeater* none = reinterpret_cast<IRepeater*>(0x1);
  EXPECT_EQ(d->CreateAdditionalRepeaterWithSpecialRawData(&none, nullptr, 0), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 7);
}

// A quick mask manager that remembers the design it was bound to.
TEST_F(PackagesEdit, TheQuickMaskManagerIsMadeAndBoundOnceOnFirstRequest) {
  // The fake has to be registered before the design first makes its manager. The static_cast
  // further down is valid only because the object then comes from this class.
  ASSERT_TRUE(veyra::test::FakeQuickMaskMgr::registerClass());
  EXPECT_EQ(d->GetQuickMaskMgr(nullptr), E_POINTER);
  ComPtr<IQuickMaskMgr> first, second;
  ASSERT_EQ(d->GetQuickMaskMgr(first.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->GetQuickMaskMgr(second.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_NE(first.Get(), nullptr);
  EXPECT_EQ(first.Get(), second.Get());
  auto* fake = static_cast<veyra::test::FakeQuickMaskMgr*>(first.Get());
  EXPECT_EQ(fake->boundTo, d.Get());
  // One bind is expected over all the calls above, so the second successful request must hand out
  // the existing manager without binding it again.
  EXPECT_EQ(fake->binds, 1);
}

// Removing a package takes its alpha mask along; the masks of the packages after it move one
// package down with them.
TEST_F(PackagesEdit, RemovingAPackageRenumbersTheAlphaMasksOfThoseAfterIt) {
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  for (const char* name : {"Third", "Fourth"})
    ASSERT_EQ(header->AddImageModelContainer(QString::fromLatin1(name), QStringLiteral("Picture"), 2, 2, 8, 8, 0xFFFFFF,
                                             0, CompressMode_Expanded),
              S_OK);
  ComPtr<IMaskInfoHeader> masks;
  ASSERT_EQ(d->GetMaskInfoHeader(masks.ReleaseAndGetAddressOf()), S_OK);
  unsigned short packages = 0;
  ASSERT_EQ(d->GetNrOfPackages(&packages), S_OK);
  // With the two packages of the full design and the two added, packages is 4: package 2 is
  // removed and package 3 is the last one.
  const unsigned short removed = packages - 2, last = packages - 1;
  short lastMask = -1;
  ASSERT_EQ(masks->GetAlphaMaskNrForPackage(last, &lastMask), S_OK);
  ASSERT_GE(lastMask, 0);

  ASSERT_EQ(header->RemoveImageModelContainer(removed), S_OK);
  short moved = -1;
  // The former last package now has the removed one's number, 3 becoming 2, so its mask is looked
  // up there.
  ASSERT_EQ(masks->GetAlphaMaskNrForPackage(removed, &moved), S_OK);
  ASSERT_GE(moved, 0) << "the last package's mask now belongs to the package in the removed one's place";
  EXPECT_EQ(moved, lastMask - 1);  // the removed package's mask went before it
  ComPtr<IMaskInfoPackages> renumbered;
  // The lookup from mask to package is on another interface of the same object. Checking it too
  // shows that both directions were renumbered together.
  ASSERT_EQ(queryInterface(masks.Get(), renumbered.ReleaseAndGetAddressOf()), S_OK);
  short owner = -1;
  ASSERT_EQ(renumbered->GetPackageNrForAlphaMask(static_cast<unsigned short>(moved), &owner), S_OK);
  EXPECT_EQ(owner, static_cast<short>(removed));
  short none = 0;
  // After the removal no package has this number. The query still succeeds and answers -1; none
  // starts at 0 so that the -1 must really be written.
  ASSERT_EQ(masks->GetAlphaMaskNrForPackage(last, &none), S_OK);
  EXPECT_EQ(none, -1);
}

// The call is refused with E_NOTIMPL. Packages are added through IImageModelContainerHeader, as
// the test above does.
TEST_F(PackagesEdit, AddingAPackageByNameIsNotOffered) {
  EXPECT_EQ(d->AddPackage(QStringLiteral("Motif"), QString()), E_NOTIMPL);
}

}  // namespace
}  // namespace pattern_packages_edit_test
}  // namespace veyra::pattern::test
