// Destination designs a job asks host access for, cloned from its source design.
#include <QFile>

#include "command_fixture.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/raw_data.h"

namespace veyra::commands::test {
namespace {

using DestinationDesign = CommandFixture;

TEST_F(DestinationDesign, ACloneWithEmptyModelsIsTheJobsDestinationAndIsWrittenToItsPath) {
  QString name;
  ASSERT_EQ(design->GetName(&name), S_OK);
  const QString path = pixelCloneName(name);
  pixelCmd->setMode(PixelCommandMode_CloneWithEmptyModels);
  unsigned int job = kNoCmdID;
  ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
  ASSERT_TRUE(waitForEnd(job));
  // Fetching the job's error before the assertion lets a failure print the number, source file and
  // line that the command manager holds for this job.
  _QVComError failure{};
  cmdMgr->GetJobError(job, &failure);
  ASSERT_EQ(pixelCmd->lastTerminatedError(), 0)
      << failure.inErrNumber << " " << failure.szSourceFileName << ":" << failure.inSourceLineNumber;
  // The job must leave the source design alone, so its pixels still equal the copy held in before.
  EXPECT_EQ(pixels(), before);
  ASSERT_TRUE(QFile::exists(path));

  // The clone is opened again from its path through a new pattern object, so the checks below see
  // what reached the disk and not what the job had in memory.
  ComPtr<IPattern> clone;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, clone.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(clone->SetName(path), S_OK);
  ASSERT_EQ(clone->OpenFile(PatternAccess_Read), S_OK) << veyra::test::errorText(clone.Get()).toStdString();
  unsigned short packages = 0, sourcePackages = 0;
  clone->GetNrOfPackages(&packages);
  design->GetNrOfPackages(&sourcePackages);
  EXPECT_EQ(packages, sourcePackages);
  ComPtr<IColorInfo> info;
  clone->GetColorInfo(info.ReleaseAndGetAddressOf());
  EXPECT_TRUE(info);
  ComPtr<IRawData> raw;
  ASSERT_EQ(clone->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  unsigned int width = 0, height = 0;
  raw->GetWidthPixel(&width);
  raw->GetHeightPixel(&height);
  EXPECT_EQ(std::tuple(width, height), std::tuple(48u, 16u));  // the job's raw data, twice as wide

  ComPtr<IImageModelContainer> c, sourceC;
  ASSERT_EQ(clone->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(design->GetImageModelContainer(0, sourceC.ReleaseAndGetAddressOf()), S_OK);
  unsigned short models = 0, sourceModels = 0;
  c->GetNrOfModels(&models);
  sourceC->GetNrOfModels(&sourceModels);
  // Empty models still count: the clone has as many models as the source, and only their content
  // is blank.
  EXPECT_EQ(models, sourceModels);
  unsigned int shape = 0;
  c->GetShapeWidth(&shape);
  EXPECT_EQ(shape, 48u);
  ComPtr<IImageModel> m;
  ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), 0), S_OK);
  // The steps sample the 48 by 16 shape without visiting each pixel: x takes 0, 7 and so on up to
  // 42, y takes 0, 5, 10 and 15, which gives 28 positions.
  for (int x = 0; x < 48; x += 7)
    for (int y = 0; y < 16; y += 5) {
      // Starting at 1 makes a call that writes nothing fail the comparison with 0.
      unsigned int v = 1;
      m->GetColorFromPosition(x, y, &v);
      EXPECT_EQ(v, 0u) << x << "," << y;
    }
  m.Reset();
  c.Reset();
  info.Reset();
  clone->CloseFile(0);
  clone->Destroy();
}

}  // namespace
}  // namespace veyra::commands::test
