/*
 * Builds a test design, finds its first mask model and lets tests exchange that model's pixels as
 * one flat byte vector. A derived fixture calls makeDesign from its SetUp; the design, its size,
 * its resolution and the mask's position are then shared by the other methods. A test typically
 * writes a known tile, runs the operation under test on the design and reads the tile back to
 * compare. TearDown gives up the helper interfaces before it destroys the design.
 */
#pragma once
// A real design for the mask tests: its first mask model, read and written whole through the
// design's repeater (column-major, x × height + y), and polygons from pixel points.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "platform/class_table.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::quickmasktest {

using Points = std::vector<std::pair<int, int>>;
using Tile = std::vector<unsigned char>;

// Pair and polygon share one resolution, so the points keep their pixel values. An empty list
// gives a polygon without points.
inline ComPtr<ICoordPolygon> polygonOf(const Points& points, double res = 1.0) {
  auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  polygon->SetRes(res, res);
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  pair->SetRes(res, res);
  for (const auto& [x, y] : points) {
    pair->SetFP(x, y);
    polygon->AddPoint(pair.Get());
  }
  return polygon;
}

class MaskDesign : public testing::Test {
 protected:
  // The ASSERTs return from this method only, so a caller that goes on to use the design has to
  // check HasFatalFailure.
  void makeDesign(veyra::test::DesignSpec spec) {
    const QString dir = veyra::test::freshDir(QStringLiteral("masks"));
    design = veyra::test::buildDesign(dir + QStringLiteral("/M.ziz"), spec);
    ASSERT_EQ(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->GetRepeater(repeater.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IRawData> raw;
    ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    raw->GetWidthPixel(&W);
    raw->GetHeightPixel(&H);
    raw->GetResX(&resX);
    unsigned short count = 0;
    container->GetNrOfModels(&count);
    // Stops at the first mask model. Models that fail to answer are skipped, and maskModel stays
    // -1 if none matches.
    for (unsigned short m = 0; m < count && maskModel < 0; ++m) {
      ComPtr<IImageModel> model;
      _EModelType type = ModelType_Screen;
      if (SUCCEEDED(container->GetImageModel(model.ReleaseAndGetAddressOf(), m)) &&
          SUCCEEDED(model->GetModelType(&type)) && type == ModelType_Mask)
        maskModel = m;
    }
    ASSERT_GE(maskModel, 0) << "the test design has no mask";
  }
  void TearDown() override {
    repeater.Reset();
    container.Reset();
    // The design is null if building it failed.
    if (design) design->Destroy();
  }

  // A negative model stands for maskModel.
  Tile tile(int model = -1) {
    Tile t(std::size_t{W} * H);
    EXPECT_EQ(repeater->CopyBlockToBuffer(0, unsigned(model < 0 ? maskModel : model), 0, 0, t.data(), int(W), int(H), 0,
                                          0, int(W), int(H), 1.0, 1.0, BufferMode_VertLines_OrgLB),
              S_OK);
    return t;
  }
  // t must hold W * H bytes, because the copy is told the dimensions but not the vector's length.
  void setTile(const Tile& t) {
    ASSERT_EQ(repeater->CopyBlockFromBuffer(const_cast<unsigned char*>(t.data()), int(W), int(H), 0, 0, 0,
                                            unsigned(maskModel), 0, 0, int(W), int(H), BufferMode_VertLines_OrgLB, 0),
              S_OK);
  }
  // A mask with every value somewhere: a ramp across and down.
  Tile ramp() const {
    // The value depends on the position alone, so repeated calls give equal tiles. Pixel (40, 10)
    // gets 280 + 50 = 330, which wraps to 74.
    Tile t(std::size_t{W} * H);
    for (unsigned x = 0; x < W; ++x)
      for (unsigned y = 0; y < H; ++y) t[x * H + y] = static_cast<unsigned char>((x * 7 + y * 5) % 256);
    return t;
  }
  // With H = 64, pixel (10, 3) is byte 643.
  unsigned char& at(Tile& t, unsigned x, unsigned y) const { return t[std::size_t{x} * H + y]; }

  ComPtr<IPattern> design;
  ComPtr<IImageModelContainer> container;
  ComPtr<IRepeater> repeater;
  unsigned int W = 0, H = 0;
  double resX = 0;
  int maskModel = -1;
};

}  // namespace veyra::quickmasktest
