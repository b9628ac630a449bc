/*
 * Builds a small known design and later checks that a file opened by name gives the same content
 * back. makeDesign has to run before expectDesign on the same fixture, because it stores the index
 * of the added model that expectDesign reads. It does not save the design itself, so that is up to
 * the test. SetUp gives each test an empty directory and the path the design is named after.
 */
#include "pattern_file_fixture.h"

#include <QFile>

#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model_container_header.h"
#include "testsupport/temp_env.h"

namespace veyra::test {

// Gives 0 when the object has no error interface, so 0 does not prove that a call succeeded.
int lastErrorNumber(IUnknown* p) {
  ComPtr<IQVError> error;
  int number = 0;
  if (SUCCEEDED(queryInterface(p, &error))) error->GetError(&number);
  return number;
}

void PatternFile::SetUp() {
  ASSERT_TRUE(veyra::pattern::test::fakeColorInfoRegistered());
  dir = freshDir(QStringLiteral("pattern"));
  path = dir + QStringLiteral("/D.ziz");
}

void PatternFile::makeDesign(Design& d) {
  ASSERT_EQ(d.p->SetName(path), S_OK);
  ASSERT_EQ(d.p->NewFile(40, 30, 0, DropKind_None, 2, 2, 0, HalftoneMode_256, CompressMode_Expanded, 0), S_OK)
      << lastError(d.p.Get()).toStdString();
  ComPtr<IImageModelContainer> c = d.package0();
  unsigned short index = 0;
  ASSERT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, kGrey, &index, 0), S_OK);
  model = index;
  ComPtr<IColorInfo> ci;
  d.p->GetColorInfo(ci.ReleaseAndGetAddressOf());
  // The cast is unchecked. It holds only because SetUp insists that the fake colour info is
  // registered.
  static_cast<veyra::pattern::test::CFakeColorInfo*>(ci.Get())->mode = kColorInfoMode;
  ComPtr<IComments> comments;
  ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(comments->SetDesign(QStringLiteral("Tulip")), S_OK);
}

void PatternFile::expectDesign(Design& d, const QString& name) {
  ASSERT_EQ(d.p->SetName(name), S_OK);
  ASSERT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), S_OK) << lastError(d.p.Get()).toStdString();
  ComPtr<IRawData> raw;
  ASSERT_EQ(d.p->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  unsigned int w = 0, h = 0;
  raw->GetWidthPixel(&w);
  raw->GetHeightPixel(&h);
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 30u);
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(d.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  unsigned short packages = 0;
  header->GetNrOfPackages(&packages);
  EXPECT_EQ(packages, 1);
  ComPtr<IImageModel> m;
  ASSERT_EQ(d.package0()->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
  // One pixel stands for the whole model, which was filled with kGrey when it was added.
  unsigned int colour = 0;
  ASSERT_EQ(m->GetColorFromPosition(3, 4, &colour), S_OK);
  EXPECT_EQ(colour, kGrey);
  EXPECT_EQ(d.colorInfoMode(), kColorInfoMode);
  ComPtr<IComments> comments;
  ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
  QString design;
  comments->GetDesign(&design);
  EXPECT_EQ(design, QStringLiteral("Tulip"));
  _ECreationMode mode = CreationMode_None;
  d.p->GetCreationMode(&mode);
  // Confirms that the design came from the file and was not newly created.
  EXPECT_EQ(mode, CreationMode_Open);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray PatternFile::bytes(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace veyra::test
