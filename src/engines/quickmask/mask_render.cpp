// RenderPolygon: a polygon into the destination mask, hard through the polygon filler, or
// feathered: the outline traced with a soft round brush into a scratch plane (one byte a
// pixel, column-major) of the polygon's box, the inside filled into it band by band, each
// band then painted into the mask with the operation's paint mode.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "engines/lineops/frame/engine_create.h"
#include "engines/soft_strokes/mapped_columns.h"
#include "error_numbers.h"
#include "framework/interfaces/cursor_applier.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/interfaces/zone_mover.h"
#include "framework/observer_events.h"
#include "mask_creator_p.h"
#include "polygon_fill_p.h"

namespace veyra::quickmask {

namespace {

constexpr std::uint64_t kViewBytes = 10485760;

ComPtr<ICoordPair> pairWithRes(double resX, double resY) {
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  VEYRA_REQUIRE_IN(pair.Get());
  VEYRA_CHECK(pair->SetRes(resX, resY), pair.Get());
  return pair;
}

ComPtr<ICoordPolygon> rectangle(int x1, int y1, int x2, int y2, double resX, double resY) {
  auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  VEYRA_REQUIRE_IN(polygon.Get());
  VEYRA_CHECK(polygon->SetRes(resX, resY), polygon.Get());
  const ComPtr<ICoordPair> pair = pairWithRes(resX, resY);
  for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x2, y2}, std::pair{x1, y2}}) {
    VEYRA_CHECK(pair->SetFP(x, y), pair.Get());
    VEYRA_CHECK(polygon->AddPoint(pair.Get()), polygon.Get());
  }
  return polygon;
}

_EBufferApplyMode applyModeOf(_ESubMaskOperations op) {
  if (op == SubMaskOperation_Minus) return BufferApplyMode_Rubber;
  if (op == SubMaskOperation_XOr) return BufferApplyMode_RubberInverted;
  return BufferApplyMode_BlendDensity;
}

// Ends the progress display however the render ends.
struct ProgressEnd {
  std::function<void()> end;
  ~ProgressEnd() { end(); }
};

}  // namespace

HRESULT CMaskCreator::RenderPolygon(ICoordPolygon* u_pPolygon, int u_inSoftDistance,
                                    _ESubMaskOperations u_eMaskOperation, unsigned int, _EPolygonMaskDirection, int,
                                    int, IVeyraView* u_pViewForProgress, char u_boOptimize) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPolygon);
  if (u_eMaskOperation < SubMaskOperation_Replace || u_eMaskOperation > SubMaskOperation_Clear)
    VEYRA_THROW(err::ValueOutOfKind);
  if (u_inSoftDistance < 0) VEYRA_THROW(err::ValueOutOfKind);
  std::lock_guard g(lock_);
  requireDestination();
  int points = 0;
  VEYRA_CHECK(u_pPolygon->GetNrOfPoints(&points), u_pPolygon);
  if (points == 0) return S_OK;
  startProgress(u_pViewForProgress);
  const ProgressEnd ended{[this] { endProgress(); }};
  if (u_inSoftDistance == 0)
    renderHard(u_pPolygon, u_eMaskOperation, u_boOptimize);
  else
    renderSoft(u_pPolygon, u_inSoftDistance, u_eMaskOperation, u_boOptimize);
  informPattern(ObserverEvent_MaskContentChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Replace sets the outside to 0 and the inside to 255; Plus and Clear fill the inside with
// 255, Minus with 0; XOr sets the outside to 0, keeping the intersection.
void CMaskCreator::renderHard(ICoordPolygon* polygon, _ESubMaskOperations op, char optimize) {
  progressFrame(0, 100);
  const unsigned int v = op == SubMaskOperation_Minus || op == SubMaskOperation_XOr ? 0 : 255;
  VEYRA_CHECK(filler()->Do(d_.packageNr, d_.modelNr, polygon, 0, 0, d_.pattern.Get(), v,
                           op == SubMaskOperation_Replace ? 1 : 0, 255 - v, op == SubMaskOperation_XOr ? 1 : 0,
                           optimize, progressUsed_ ? static_cast<IUpdateCB*>(this) : nullptr),
              filler_.Get());
}

void CMaskCreator::openScratch(std::uint64_t bytes) {
  if (!maskFile_) CreateMemMappedFile(maskFile_.ReleaseAndGetAddressOf());
  VEYRA_REQUIRE_IN(maskFile_.Get());
  maskFile_->CloseFile();
  const int fd = soft_strokes::openScratchFile();
  if (fd < 0) VEYRA_THROW(err::MappingFailed);
  // The name is a label: every creator has a file of its own.
  const long opened = maskFile_->Open(QStringLiteral("MemoryMappedFileForMaskCreator") + titleSuffix_, fd,
                                      PAGE_READWRITE, bytes, 1, FILE_MAP_READ | FILE_MAP_WRITE, 0);
  ::close(fd);  // the mapping keeps its own descriptor
  if (!opened) VEYRA_THROW(err::MappingFailed);
  maskFile_->UnmapViewOfFile();
}

void CMaskCreator::renderSoft(ICoordPolygon* polygon, int soft, _ESubMaskOperations op, char optimize) {
  progressFrame(0, 50);
  const auto n = static_cast<unsigned int>(2 * std::int64_t{soft} + 1);
  ICoordPolygon* work = workPolygon_.Get();
  VEYRA_CHECK(polygon->CopyTo(work), polygon);
  VEYRA_CHECK(work->MoveToOrigin(), work);
  // The plane is measured in the polygon's own pixels, as the filler and the tracer read it.
  double px = 0, py = 0;
  VEYRA_CHECK(polygon->GetResX(&px), polygon);
  VEYRA_CHECK(polygon->GetResY(&py), polygon);
  const ComPtr<ICoordPair> lowerLeft = pairWithRes(px, py), upperRight = pairWithRes(px, py);
  VEYRA_CHECK(
      polygon->CalcBorder(lowerLeft.Get(), upperRight.Get(), PolygonBorder_SurroundWithFrame, soft + 1, soft + 1),
      polygon);
  const ComPtr<ICoordPair> frame = pairWithRes(px, py);
  VEYRA_CHECK(frame->SetFP(soft + 1, soft + 1), frame.Get());
  VEYRA_CHECK(work->Move(frame.Get()), work);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  VEYRA_CHECK(lowerLeft->GetFP(&x1, &y1), lowerLeft.Get());
  VEYRA_CHECK(upperRight->GetFP(&x2, &y2), upperRight.Get());
  const std::uint64_t cols = std::uint64_t(std::int64_t{x2} - x1 + 1), rows = std::uint64_t(std::int64_t{y2} - y1 + 1);

  // The soft outline into the scratch plane.
  openScratch(cols * rows);
  auto mover = lineops::createEngine<IZoneMover>(CLSID_ZoneMover, {PixmapType_L08Expanded});
  auto applier = lineops::createEngine<ICursorApplier>(CLSID_CursorApplier,
                                                       {PixmapType_L08Expanded, CursorApplierKind_FixSizeMax});
  VEYRA_CHECK(mover->SetMemMappedFile(maskFile_.Get(), static_cast<unsigned int>(cols), static_cast<unsigned int>(rows),
                                      0, dropKind_, 0),
              mover.Get());
  VEYRA_CHECK(mover->SetZoneBufferSize(4000, 4000), mover.Get());
  VEYRA_CHECK(mover->SetZoneCursorSize(n, n), mover.Get());
  VEYRA_CHECK(mover->SetZoneMoverCB(applier.As<IZoneMoverCB>().Get()), mover.Get());
  VEYRA_CHECK(applier->SetFixSizeCursor(n, n, 1, 255, 0, SoftType_Cosinus, BodyType_Ellipse), applier.Get());
  VEYRA_CHECK(
      tracer()->Do(work, PolygonType_Closed, 0, nullptr, 0, nullptr, nullptr, 0, mover.As<ILineTracerCB>().Get()),
      tracer_.Get());
  mover.Reset();  // the last dab's zone is written back by now

  progressFrame(50, 100);
  if (op == SubMaskOperation_Replace) clearDestination();
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(d_.pattern->GetRepeater(repeater.ReleaseAndGetAddressOf()), d_.pattern.Get());
  VEYRA_REQUIRE_IN(repeater.Get());
  // XOr: everything outside the box becomes 0.
  if (op == SubMaskOperation_XOr) {
    const ComPtr<ICoordPolygon> box = rectangle(x1, y1, x2, y2, px, py);
    VEYRA_CHECK(filler()->Do(d_.packageNr, d_.modelNr, box.Get(), 0, 0, d_.pattern.Get(), 0, 0, 0, 1, optimize,
                             progressUsed_ ? static_cast<IUpdateCB*>(this) : nullptr),
                filler_.Get());
  }
  int workPoints = 0;
  VEYRA_CHECK(work->GetNrOfPoints(&workPoints), work);
  const ColumnExtent inside = columnExtent(work, workPoints);
  _BufferApplyPara para;
  para.protectionModel = -1;
  para.alpha = 255;
  para.value = 255;
  const _EBufferApplyMode mode = applyModeOf(op);
  const soft_strokes::MappedColumns plane(maskFile_.Get(), rows, soft_strokes::columnsPerView(cols, rows, kViewBytes));
  plane.forBands(0, cols, [&](std::uint64_t first, std::uint64_t count, unsigned char* view) {
    // Bands right of the outline hold only its soft edge.
    if (std::int64_t(first) <= inside.maxX)
      VEYRA_CHECK(filler()->DoForBuffer(work, static_cast<int>(first), 0, 0, view, static_cast<unsigned int>(count),
                                        static_cast<unsigned int>(rows), 1, 255, 0, 0, nullptr),
                  filler_.Get());
    para.lastCall = first + count >= cols ? 1 : 0;
    VEYRA_CHECK(repeater->ApplyBlockFromBuffer(view, static_cast<int>(count), static_cast<int>(rows), 0, 0,
                                               d_.packageNr, d_.modelNr, x1 + static_cast<int>(first), y1,
                                               static_cast<int>(count), static_cast<int>(rows),
                                               BufferMode_VertLines_OrgLB, mode, &para, BufferApplyIteration_Single),
                repeater.Get());
  });
  maskFile_->CloseFile();
}

}  // namespace veyra::quickmask
