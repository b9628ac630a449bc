// The command of mask_from_polygon_command.h. The plug-in base stores the mask model before
// the run; the run is one RenderPolygon of the mask creator.
#include "engines/quickmask/tests/maskcmd/mask_from_polygon_command.h"

#include "framework/interfaces/coord.h"
#include "framework/interfaces/mask_creator.h"
#include "framework/interfaces/raw_data.h"
#include "platform/class_table.h"
#include "platform/plugin_entry.h"

namespace veyra::quickmasktest {

// The mask creator lives for a single run: Run makes it, points it at the target mask, renders
// once and ends it.
class CMaskFromPolygonCommand final : public veyra::test::MaskCommand<CMaskFromPolygonCommand> {
 public:
  int GetModuleNumber() override { return kMaskFromPolygonNr; }
  QString GetJobName() override { return QStringLiteral("Mask from polygon"); }

  void Run(bool) override {
    const ComPtr<IPattern> design = sourceDesign();
    VEYRA_REQUIRE_IN(design.Get());
    const unsigned short package = currentPackage();
    const unsigned short model = targetModel(design.Get(), package);
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
    // Polygon and pair take the design's own resolution, so the star's points count as design
    // pixels.
    double resX = 0, resY = 0;
    VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
    VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
    auto star = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
    auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
    VEYRA_CHECK(star->SetRes(resX, resY), star.Get());
    VEYRA_CHECK(pair->SetRes(resX, resY), pair.Get());
    for (const auto& p : kStarPoints) {
      VEYRA_CHECK(pair->SetFP(p[0], p[1]), pair.Get());
      VEYRA_CHECK(star->AddPoint(pair.Get()), star.Get());
    }
    auto creator = createInstance<IMaskCreator>(CLSID_MaskCreator);
    VEYRA_REQUIRE_IN(creator.Get());
    // Destroy alone does not end the creator; FinalDestroy has to follow it, through a separate
    // interface.
    const auto ended = [](IMaskCreator* c) {
      c->Destroy();
      ComPtr<IFinalDestroy> end;
      if (SUCCEEDED(c->GetFinalDestroy(end.ReleaseAndGetAddressOf())) && end) end->FinalDestroy();
    };
    // Ends the creator whichever way Run is left, also when a later step fails. It is declared
    // after creator and so destroyed before it, while the pointer is still held. The null check
    // above comes first because the destructor calls through the pointer unconditionally.
    struct End {
      IMaskCreator* c;
      void (*f)(IMaskCreator*);
      ~End() { f(c); }
    } end{creator.Get(), ended};
    // The destination has to be set before the render, which fails without one.
    VEYRA_CHECK(creator->SetDstModel(design.Get(), package, model), creator.Get());
    VEYRA_CHECK(creator->RenderPolygon(star.Get(), kStarSoft, SubMaskOperation_Replace, 255, PolygonMaskDirection_Both,
                                       -1, -1, nullptr, 0),
                creator.Get());
  }
};

}  // namespace veyra::quickmasktest

// The class id comes from the header, where the host test takes it too, so both sides name the
// same command.
VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::quickmasktest::CMaskFromPolygonCommand, FENCEMARK_MASK_COMMAND_CLSID,
                                        "FencemarkTest.MaskFromPolygon.1", "FencemarkTest.MaskFromPolygon", "Function"))
