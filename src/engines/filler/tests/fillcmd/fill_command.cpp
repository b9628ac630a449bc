// The command of fill_command.h. The plug-in base stores the mask model before the run; the
// run is one model fill of the area filler from its seed.
#include "engines/filler/tests/fillcmd/fill_command.h"

#include <algorithm>

#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/filler_operations.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/raw_data.h"
#include "platform/class_table.h"
#include "platform/plugin_entry.h"

namespace veyra::fillertest {

// Fills the area of model 0 around a seed into the current mask. The base class supplies the
// design, the package and the mask model; Run adds the pixel size for the seed and hands both
// models to the filler, which marks straight into the mask model. The filler must be initialised
// with the design before the fill, and how the fill ended is read from it afterwards. A failing
// step throws and ends the run.
class CFillCommand final : public veyra::test::MaskCommand<CFillCommand> {
 public:
  int GetModuleNumber() override { return kFillNr; }
  QString GetJobName() override { return QStringLiteral("Fill"); }

  void Run(bool) override {
    const ComPtr<IPattern> design = sourceDesign();
    VEYRA_REQUIRE_IN(design.Get());
    const unsigned short package = currentPackage();
    const unsigned short model = targetModel(design.Get(), package);
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
    unsigned int w = 0, h = 0;
    VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
    ComPtr<IImageModelContainer> models;
    VEYRA_CHECK(design->GetImageModelContainer(package, models.ReleaseAndGetAddressOf()), design.Get());
    VEYRA_REQUIRE_IN(models.Get());
    ComPtr<IImageModel> src, dst;
    VEYRA_CHECK(models->GetImageModel(src.ReleaseAndGetAddressOf(), 0), models.Get());
    VEYRA_CHECK(models->GetImageModel(dst.ReleaseAndGetAddressOf(), model), models.Get());
    auto filler = lineops::createEngine<IFillerOperations>(CLSID_FillerOperations, {PixmapType_L08Expanded});
    // Has to come before Fill, which is refused on a filler without a design.
    VEYRA_CHECK(filler->InitFillInFullPattern(design.Get(), 0), filler.Get());
    auto seed = createInstance<ICoordPair>(CLSID_CoordPair);
    auto low = createInstance<ICoordPair>(CLSID_CoordPair);
    auto high = createInstance<ICoordPair>(CLSID_CoordPair);
    // Halving keeps the seed inside a small design: a width of 30 gives x = 15, a width of 400
    // gives 20, a width of 1 gives 0.
    VEYRA_CHECK(seed->SetFP(static_cast<int>(std::min(w / 2, kFillSeedInset)),
                            static_cast<int>(std::min(h / 2, kFillSeedInset))),
                seed.Get());
    VEYRA_CHECK(filler->Fill(seed.Get(), src.Get(), dst.Get(), 0, package, 0, low.Get(), high.Get()), filler.Get());
    // Starts as the error value, so success has to be reported by the filler.
    _EFillResult result = FillResult_Error;
    VEYRA_CHECK(filler->GetResult(&result), filler.Get());
    // Stopped by the cancel request (Escape): the marks so far stay, as the user saw them come.
    if (result != FillResult_Success && result != FillResult_Aborted) VEYRA_THROW(CVeyraException::Unexpected);
  }
};

}  // namespace veyra::fillertest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::fillertest::CFillCommand, FILLER_FILL_COMMAND_CLSID, "FillerTest.Fill.1",
                                        "FillerTest.Fill", "Function"))
