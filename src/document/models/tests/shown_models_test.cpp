// What a full design shows of its models: a model unloaded is hidden and loaded is shown
// again, a transformed package comes back whole after an undo.
#include "framework/interfaces/tag_object.h"
#include "real_design_fixture.h"
#include "tagfile/bin_archiver.h"

namespace veyra::models::test {
namespace shown_models_test {
namespace {

TEST_F(RealDesign, AnUnloadedModelIsHiddenInEveryColorwayAndShownAgainWhenLoaded) {
  const ComPtr<IImageModelContainer> c = package(0);
  const auto screen = static_cast<unsigned short>(modelOf(0, 1));
  ASSERT_EQ(c->UnloadModel(screen), S_OK);
  for (unsigned short w = 0; w < colorways(); ++w) EXPECT_EQ(screenShown(w, 0, 1), SelectStatus_Off) << w;
  EXPECT_EQ(screenShown(0, 0, 2), SelectStatus_On);
  ASSERT_EQ(c->LoadModel(screen), S_OK);
  for (unsigned short w = 0; w < colorways(); ++w) EXPECT_EQ(screenShown(w, 0, 1), SelectStatus_On) << w;

  const auto picture = static_cast<unsigned short>(pictureOf(0));
  ASSERT_EQ(c->UnloadModel(picture), S_OK);
  EXPECT_EQ(pictureShown(0), SelectStatus_Off);
  EXPECT_EQ(pictureShown(1), SelectStatus_On);
  ASSERT_EQ(c->LoadModel(picture), S_OK);
  EXPECT_EQ(pictureShown(0), SelectStatus_On);
}

// The design's undo storage of one part, in the file of its own.
class UndoRecord {
 public:
  UndoRecord(const QString& path, IUnknown* part) : tag_(tagOf(part)) {
    a_.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    queryInterface(part, header_.ReleaseAndGetAddressOf());
    flag(doFlag_Undo);
    EXPECT_EQ(tag_->SaveTagObj_COM(&a_, VersionToSave_Current), S_OK);
    flag(doFlag_None);
  }
  HRESULT undo() {
    flag(doFlag_Undo);
    const HRESULT hr = tag_->LoadTagObjFrom_COM(&a_, 0);
    flag(doFlag_None);
    return hr;
  }

 private:
  static ComPtr<ITagObject> tagOf(IUnknown* part) {
    ComPtr<ITagObject> tag;
    EXPECT_EQ(queryInterface(part, tag.ReleaseAndGetAddressOf()), S_OK);
    return tag;
  }
  void flag(_EdoFlag f) {
    if (header_) {
      EXPECT_EQ(header_->SetUndoRedoFlag(f), S_OK);
    }
  }
  ComPtr<ITagObject> tag_;
  ComPtr<IImageModelContainerHeader> header_;
  CBinFileArchiver a_;
};

// A transform adds the transformed copy of a package and removes the original; its undo
// brings back the colour information and then the original, which is shown whole even when
// it was hidden.
TEST_F(RealDesign, UndoingAPackageTransformShowsTheRestoredPackageWhole) {
  unsigned short current = 0;
  ASSERT_EQ(info()->GetCurrentColorway(&current), S_OK);
  char found = 0;
  ASSERT_EQ(info()->SetToggleStatusForPicture(1, SelectStatus_Off, 0, &found), S_OK);
  ASSERT_TRUE(found);
  ASSERT_EQ(colours(current)->SetToggleStatusForScreen(3, 1, SelectStatus_Off, 0, &found), S_OK);
  ASSERT_TRUE(found);
  const ComPtr<IImageModelContainerHeader> h = header();
  UndoRecord colourInfo(dir + QStringLiteral("/info.undo"), info().Get());
  UndoRecord packages(dir + QStringLiteral("/packages.undo"), h.Get());
  ASSERT_EQ(h->AddImageModelContainer(QStringLiteral("Motif T"), QString(), 4, 2, 20, 16, 0xFFFFFF, 0,
                                      CompressMode_Compressed),
            S_OK);
  ASSERT_EQ(h->RemoveImageModelContainer(1), S_OK);

  ASSERT_EQ(colourInfo.undo(), S_OK) << veyra::test::errorText(info().Get()).toStdString();
  ASSERT_EQ(h->SetUndoRedoInfoForTransformPackage(1), S_OK);
  ASSERT_EQ(packages.undo(), S_OK) << veyra::test::errorText(h.Get()).toStdString();
  EXPECT_EQ(packageName(1), QStringLiteral("Motif"));
  EXPECT_EQ(pictureShown(1), SelectStatus_On);
  EXPECT_EQ(screenShown(current, 1, 3), SelectStatus_On);
  EXPECT_EQ(pictureShown(0), SelectStatus_On);
}

}  // namespace
}  // namespace shown_models_test
}  // namespace veyra::models::test
