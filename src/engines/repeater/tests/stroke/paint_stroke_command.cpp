// The command of paint_stroke_command.h. The plug-in base stores the stroke's box of the
// model before the run; the run is the stroke, every dab through IRepeater.
#include "engines/repeater/tests/stroke/paint_stroke_command.h"

#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/cursor_applier.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_tracer.h"
#include "framework/interfaces/repeater.h"
#include "platform/plugin_entry.h"
#include "plugins/base/plugin_impl.h"
#include "testsupport/test_command.h"

namespace veyra::repeatertest {

// Picking it paints the stroke, once the start has returned.
class CPaintStrokeCommand final : public test::TestCommand<CPaintStrokeCommand, IPaintStrokeCommand> {
 public:
  // Both corners belong to the box, which is why paintSoft adds 1 when it turns the same constants
  // into a width and a height.
  HRESULT GetUpdateRect(ICoordPair* c1, ICoordPair* c2, _EUpdateMode* mode) override {
    VEYRA_COM_TRY
    VEYRA_CHECK(c1->SetFP(kStrokeX, kStrokeY), c1);
    VEYRA_CHECK(c2->SetFP(kStrokeX2, kStrokeY2), c2);
    *mode = UpdateMode_Rect;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  int GetModuleNumber() override { return kPaintStrokeNr; }
  QString GetJobName() override { return QStringLiteral("Paint stroke"); }
  // strokeModelOf gives a negative number when it finds no model. The unsigned short argument is
  // widened to int for the comparison, so it can't equal that negative and nothing is selected.
  bool IsModelSelected(unsigned short package, unsigned short model) override {
    return package == currentPackage() && model == strokeModelOf(sourceDesign().Get(), package);
  }
  bool IsModelChanged(unsigned short package, unsigned short model) override { return IsModelSelected(package, model); }

  void Run(bool) override {
    const ComPtr<IPattern> design = sourceDesign();
    VEYRA_REQUIRE_IN(design.Get());
    const unsigned short package = currentPackage();
    const int model = strokeModelOf(design.Get(), package);
    // The sign has to be tested while the number is still an int: after the casts below, -1 would
    // pass as model 65535.
    if (model < 0) VEYRA_THROW(CVeyraException::Unexpected);
    // The soft stroke goes through its own engines, so neither the repeater nor mode_ plays a part
    // in it.
    if (soft_) return paintSoft(design.Get(), package, static_cast<unsigned short>(model));
    ComPtr<IRepeater> repeater;
    VEYRA_CHECK(design->GetRepeater(repeater.ReleaseAndGetAddressOf()), design.Get());
    VEYRA_REQUIRE_IN(repeater.Get());
    std::vector<unsigned char> brush = softDab();
    // Read once, so that a setMode during the run can't give one stroke the parameters of one mode
    // and the calls of another.
    const _EBufferApplyMode mode = mode_.load();
    _BufferApplyPara para;
    para.value = 255;
    para.alpha = 200;
    para.param1 = mode == BufferApplyMode_Clone ? -5 : 60;  // the clone's offset, the filter's intensity
    para.param2 = 3;
    const bool saves = mode != BufferApplyMode_BlendDensity;
    for (int k = 0; k < kStrokeDabs; ++k) {
      // The test for the first dab comes first, so a stroke of a single dab would be sent as First
      // and have no Last.
      const auto it = k == 0                 ? BufferApplyIteration_First
                      : k == kStrokeDabs - 1 ? BufferApplyIteration_Last
                                             : BufferApplyIteration_Middle;
      // In sharpen and clone each dab takes two calls at the same place, PreUndo and then the
      // painting one; blending takes only the second.
      for (const auto call : {BufferApplyIteration_PreUndo, it}) {
        if (call == BufferApplyIteration_PreUndo && !saves) continue;
        // The stroke moves one pixel right per dab and one in y every second dab, as k / 2 is an
        // integer division: dabs 0 to 3 lie at y offsets 0, 0, 1, 1.
        VEYRA_CHECK(repeater->ApplyBlockFromBuffer(
                        brush.data(), kStrokeDab, kStrokeDab, 0, 0, package, static_cast<unsigned>(model), kStrokeX + k,
                        kStrokeY + k / 2, kStrokeDab, kStrokeDab, BufferMode_VertLines_OrgLB, mode, &para, call),
                    repeater.Get());
      }
    }
  }

  // Takes effect from the next Run, and has no influence on a command built as soft.
  void setMode(_EBufferApplyMode mode) override { mode_ = mode; }

 private:
  // The soft stroke: tracer, zone mover on the model, fixed-size brush.
  static void paintSoft(IPattern* design, unsigned short package, unsigned short model) {
    // The chain is wired from its far end: the applier is handed to the mover as callback, and the
    // mover to the tracer.
    auto applier = lineops::createEngine<ICursorApplier>(CLSID_CursorApplier,
                                                         {PixmapType_L08Expanded, CursorApplierKind_FixSizeMax});
    VEYRA_CHECK(applier->SetFixSizeCursor(kSoftDab, kSoftDab, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse),
                applier.Get());
    auto mover = lineops::createEngine<IZoneMover>(CLSID_ZoneMover, {PixmapType_L08Expanded});
    VEYRA_CHECK(mover->SetModel(design, package, model), mover.Get());
    VEYRA_CHECK(mover->SetZoneBufferSize(64, 64), mover.Get());
    VEYRA_CHECK(mover->SetZoneCursorSize(kSoftDab, kSoftDab), mover.Get());
    // The + 1 counts both end pixels: corners at 10 and 19 make a width of 10.
    VEYRA_CHECK(mover->SetZoneClippingRect(kStrokeX, kStrokeY, kStrokeX2 - kStrokeX + 1, kStrokeY2 - kStrokeY + 1),
                mover.Get());
    VEYRA_CHECK(mover->SetZoneMoverCB(applier.As<IZoneMoverCB>().Get()), mover.Get());
    auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
    auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
    for (const auto& [x, y] : {std::pair{kSoftX1, kSoftY1}, std::pair{kSoftX2, kSoftY2}}) {
      VEYRA_CHECK(pair->SetFP(x, y), pair.Get());
      VEYRA_CHECK(polygon->AddPoint(pair.Get()), polygon.Get());
    }
    auto tracer = createInstance<ILineTracer>(CLSID_LineTracer);
    // Everything must be set up before this call, which sets the chain going. Two points in an
    // opened polygon give one straight segment with no way back.
    VEYRA_CHECK(tracer->Do(polygon.Get(), PolygonType_Opened, 0, nullptr, 0, nullptr, nullptr, 0,
                           mover.As<ILineTracerCB>().Get()),
                tracer.Get());
  }

  // Full in the middle, fading to nothing at the rim.
  static std::vector<unsigned char> softDab() {
    std::vector<unsigned char> b(kStrokeDab * kStrokeDab);
    const double r = kStrokeDab / 2.0;
    for (int x = 0; x < kStrokeDab; ++x)
      for (int y = 0; y < kStrokeDab; ++y) {
        // Distance of the pixel's centre from the middle, as a fraction of the radius. With a dab
        // of 8, pixel (3, 3) has e of about 0.177 and gets 247, pixel (0, 3) gets 55, and the
        // corner, at about 1.24, gets 0.
        const double e = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
        // Stored column by column, to match the BufferMode_VertLines_OrgLB passed in Run. The test
        // for e >= 1 keeps negative values away from the cast to unsigned char.
        b[std::size_t(x * kStrokeDab + y)] = e >= 1 ? 0 : static_cast<unsigned char>(255 * (1 - e * e));
      }
    return b;
  }
  // The comparison is case-sensitive, and an unset variable or any other word, "soft" included,
  // ends in BlendDensity.
  static _EBufferApplyMode modeOfEnvironment() {
    const QString m = qEnvironmentVariable("TILEMERE_PAINT_STROKE_MODE");
    return m == QLatin1String("sharpen") ? BufferApplyMode_Sharpen
           : m == QLatin1String("clone") ? BufferApplyMode_Clone
                                         : BufferApplyMode_BlendDensity;
  }

  // Atomic because setMode and Run may come from different threads. The environment gives only the
  // starting value, read when the command is constructed.
  std::atomic<_EBufferApplyMode> mode_{modeOfEnvironment()};
  const bool soft_ = qEnvironmentVariable("TILEMERE_PAINT_STROKE_MODE") == QLatin1String("soft");
};

}  // namespace veyra::repeatertest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::repeatertest::CPaintStrokeCommand, TILEMERE_PAINT_STROKE_CLSID,
                                        "TilemereTest.PaintStroke.1", "TilemereTest.PaintStroke", "Function"))
