// The line annotation: the tool's states, its rectangles and its stored body.
#include "ann_line.h"

#include <QColor>
#include <memory>

#include "framework/interfaces/event_msg.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/annotations/annotation_classes.h"
#include "plugins/edit/annotations/annotation_tag.h"
#include "tagfile/bin_archiver.h"

namespace veyra::annotations {

namespace {

constexpr std::int64_t kDrawMask = 0x100000000;
constexpr std::int64_t kModifyMask = 0x111111111;
constexpr unsigned int kVkReturn = 13, kVkDelete = 46;
constexpr unsigned int kMkLButton = 1;
// With a pen of 5 the integer half is 2, so the frame is 3 pixels.
constexpr unsigned int kFrame = CVeyraAnnLine::kPenWidth / 2 + 1;
// 4 * 4 + 4 + 2 * 8 + 4 = 40; it must change together with SaveBody and LoadBody.
constexpr std::uint64_t kLineFixedBytes = 40;  // bounds, count, two resolutions and the rounding mode

ComPtr<ICoordPolygon> newPolygon(double resX, double resY) {
  ComPtr<ICoordPolygon> polygon;
  VEYRA_CHECK(CoCreateInstance(CLSID_CoordPolygon, nullptr, CLSCTX_INPROC_SERVER, iid_of<ICoordPolygon>(),
                               reinterpret_cast<void**>(polygon.ReleaseAndGetAddressOf())),
              nullptr);
  VEYRA_CHECK(polygon->SetRes(resX, resY), polygon.Get());
  return polygon;
}

ComPtr<ICoordPair> pairWithRes(double resX, double resY) {
  const ComPtr<ICoordPair> pair = plugin::coordPair();
  VEYRA_CHECK(pair->SetRes(resX, resY), pair.Get());
  return pair;
}

}  // namespace

// The tool's state (the handler's callbacks, the view's events) lives on the user-interface
// thread and calls the host's command manager, so it takes no lock; the lock guards what the
// stored objects share with drawing and saving.
CVeyraAnnLine::CVeyraAnnLine() : CAnnotationObjImpl(lineClass()) {}

CVeyraAnnLine::~CVeyraAnnLine() = default;

// These are the two messages OnEventImpl acts on; handling another one there means adding it here
// too.
std::vector<unsigned int> CVeyraAnnLine::EventMask() { return {msg::KeyDown, msg::LButtonDown}; }

// Creates the polygon on first use, at the design's resolution. The pointer is borrowed from
// points_ and must not be kept, since ModifyObjectImpl puts another polygon in its place.
ICoordPolygon* CVeyraAnnLine::points() {
  if (!points_) {
    const vector::DesignGeometry g = designGeometry();
    points_ = newPolygon(g.resX, g.resY);
  }
  return points_.Get();
}

void CVeyraAnnLine::clearBounds() {
  bounds_ = {};
  setObjectRect(bounds_);
}

// Takes no lock itself; setVertices calls it with the lock held. A missing or empty polygon gives
// a zero rectangle, and bounds_ and the object rectangle are set together so that they agree.
void CVeyraAnnLine::calcBounds() {
  int count = 0;
  if (points_) VEYRA_CHECK(points_->GetNrOfPoints(&count), points_.Get());
  if (count <= 0) return clearBounds();
  double resX = 0.0, resY = 0.0;
  VEYRA_CHECK(points_->GetResX(&resX), points_.Get());
  VEYRA_CHECK(points_->GetResY(&resY), points_.Get());
  _ERoundMode round = RoundMode_None;
  VEYRA_CHECK(points_->GetRoundMode(&round), points_.Get());
  // The corners take the polygon's own resolution, not the design's, so that the values read back
  // below are in the same file pixels as the vertices.
  const ComPtr<ICoordPair> lowerLeft = pairWithRes(resX, resY), upperRight = pairWithRes(resX, resY);
  // The corners count pixels as the points do.
  VEYRA_CHECK(lowerLeft->SetRoundMode(round), lowerLeft.Get());
  VEYRA_CHECK(upperRight->SetRoundMode(round), upperRight.Get());
  VEYRA_CHECK(points_->CalcBorder(lowerLeft.Get(), upperRight.Get(), PolygonBorder_SurroundWithFrame, kFrame, kFrame),
              points_.Get());
  VEYRA_CHECK(lowerLeft->GetFP(&bounds_[0], &bounds_[1]), lowerLeft.Get());
  VEYRA_CHECK(upperRight->GetFP(&bounds_[2], &bounds_[3]), upperRight.Get());
  setObjectRect(bounds_);
}

void CVeyraAnnLine::setVertices(const std::vector<int>& xs, const std::vector<int>& ys, double resX, double resY,
                                _ERoundMode round) {
  std::lock_guard g(lock());
  // Checked before the polygon is touched: the call below is given one count for both buffers, so
  // a shorter one would be read past its end.
  if (xs.size() != ys.size()) VEYRA_THROW(CVeyraException::Unexpected);
  if (!points_) points_ = newPolygon(resX, resY);
  // Working copies leave the caller's vectors untouched whatever the call does with its buffers.
  std::vector<int> x(xs), y(ys);
  VEYRA_CHECK(points_->SetPointBuffersFP(x.data(), y.data(), static_cast<unsigned int>(x.size()), round, resX, resY),
              points_.Get());
  calcBounds();
}

std::array<std::int32_t, 4> CVeyraAnnLine::bounds() {
  std::lock_guard g(lock());
  return bounds_;
}

// Does nothing when there is no polygon handler to draw with.
void CVeyraAnnLine::startFetch() {
  IPolygonHandler* handler = polygonHandler();
  if (!handler) return;
  VEYRA_CHECK(handler->SetPolygonMode(PolyHdlMode_CLine), handler);
  VEYRA_CHECK(handler->FetchPolygon(polygonSink(), kDrawMask), handler);
}

HRESULT CVeyraAnnLine::DoUI(_EUIJob u_eJob) {
  VEYRA_COM_TRY
  if (u_eJob == UIJob_Create) {
    // Called for its side effect: the polygon exists before the handler starts to report vertices.
    points();
    pen_ = QPen(QColor(255, 0, 0), kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (IPolygonHandler* handler = polygonHandler()) {
      // The handler gets the address of the pen, which is why the pen is a member and not a local
      // of this method.
      VEYRA_CHECK(handler->SetPen(&pen_), handler);
      VEYRA_CHECK(handler->SetPolygonMode(PolyHdlMode_CLine), handler);
      VEYRA_CHECK(handler->AddVisualizeObjToRenderer(), handler);
      VEYRA_CHECK(handler->FetchPolygon(polygonSink(), kDrawMask), handler);
    }
  } else if (u_eJob == UIJob_Hide && editMode_ == 1) {
    // Only a modification has a stored object to show again; a line being drawn for the first time
    // has none.
    ShowStoredObject(editIndex_);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The handler's polygon is copied into the line's own, never kept. A null polygon leaves the
// vertices as they are.
void CVeyraAnnLine::OnPolygonChangedImpl(ICoordPolygon* polygon) {
  std::lock_guard g(lock());
  if (polygon) VEYRA_CHECK(polygon->CopyTo(points()), polygon);
}

// Ends the drawing of a new line. The rectangle is computed before the object is reported, so that
// whoever receives it finds valid bounds, and finish comes last because it drops the handler.
void CVeyraAnnLine::OnPolygonReadyImpl(ICoordPolygon* polygon) {
  if (polygon) VEYRA_CHECK(polygon->CopyTo(points()), polygon);
  if (editMode_ == 1) return;  // a modification ends with the view's events
  if (IPolygonHandler* handler = polygonHandler()) VEYRA_CHECK(handler->ReleaseSink(), handler);
  calcBounds();
  ReportAddObject();
  finish();
}

// Empties the line but keeps the polygon object for reuse. For a new line the fetch starts again,
// so the user can draw another without restarting the tool; in a modification the stored line is
// removed as well.
void CVeyraAnnLine::OnPolygonAbortedImpl() {
  if (points_) VEYRA_CHECK(points_->RemoveAllPoints(), points_.Get());
  if (IPolygonHandler* handler = polygonHandler()) {
    VEYRA_CHECK(handler->ReleaseSink(), handler);
    startFetch();
  }
  if (editMode_ == 1) {
    ReportRemoveObject(editIndex_);
    finish();
  }
  clearBounds();
}

// Once active_ is false, OnEventImpl ignores whatever the view still sends, so a finished
// modification is not committed twice.
void CVeyraAnnLine::finish() {
  dropPolygonHandler();
  active_ = false;
}

void CVeyraAnnLine::ModifyObjectImpl(unsigned int index) {
  editMode_ = 1;
  editIndex_ = index;
  active_ = true;
  double resX = 0.0, resY = 0.0;
  VEYRA_CHECK(points()->GetResX(&resX), points_.Get());
  // points() in the line above has created the polygon if there was none, so points_ can be used
  // directly from here on.
  VEYRA_CHECK(points_->GetResY(&resY), points_.Get());
  const ComPtr<ICoordPolygon> copy = newPolygon(resX, resY);
  VEYRA_CHECK(points_->CopyTo(copy.Get()), points_.Get());
  // The edit goes on in a fresh polygon: anyone still holding the previous one does not see its
  // vertices move.
  points_ = copy;
  IPolygonHandler* handler = polygonHandler();
  if (!handler) return;
  VEYRA_CHECK(handler->ReleaseSink(), handler);
  VEYRA_CHECK(handler->SetPen(&pen_), handler);
  VEYRA_CHECK(handler->SetPolygonMode(PolyHdlMode_CLine), handler);
  // Unlike the plain fetch for a new line, this hands the handler the existing vertices to start
  // from.
  VEYRA_CHECK(handler->SetAndFetchPolygon(polygonSink(), points_.Get(), 0, kModifyMask), handler);
}

// The bounds follow the moved vertices before the change is reported; finish then makes the tool
// inactive.
void CVeyraAnnLine::commitModification() {
  calcBounds();
  ReportModifyObject(editIndex_);
  finish();
}

// Serves modifications only; a new line ends through the polygon callbacks instead.
void CVeyraAnnLine::OnEventImpl(const _EventMSG& e) {
  if (!active_ || editMode_ != 1) return;
  if (e.uiMessage == msg::KeyDown) {
    if (e.uiKeyCode == kVkReturn) {
      commitModification();
    } else if (e.uiKeyCode == kVkDelete) {
      ReportRemoveObject(editIndex_);
      finish();
    }
    return;
  }
  IPolygonHandler* handler = polygonHandler();
  // The key code is compared for equality, not tested as a bit, so a click that carries a further
  // flag beside the left button is ignored.
  if (e.uiMessage != msg::LButtonDown || e.uiKeyCode != kMkLButton || e.boErase || !handler) return;
  const vector::DesignGeometry geometry = designGeometry();
  const ComPtr<ICoordPair> at = pairWithRes(geometry.resX, geometry.resY);
  VEYRA_CHECK(at->SetFP(e.inXFP, e.inYFP), at.Get());
  char inside = 0;
  VEYRA_CHECK(handler->IsPointInsidePolygon(at.Get(), 1, &inside), handler);
  // A click on the line belongs to the handler's editing and leaves the modification running.
  if (!inside) commitModification();
}

HRESULT CVeyraAnnLine::GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peUpdateMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peUpdateMode);
  *u_peUpdateMode = UpdateMode_Rect;
  // The update mode is already written here, so a caller may pass null corners to ask for the mode
  // alone.
  if (!u_pCorner1 || !u_pCorner2) return S_OK;
  const vector::DesignGeometry geometry = designGeometry();
  std::lock_guard g(lock());
  constexpr int half = kPenWidth / 2;
  VEYRA_CHECK(u_pCorner1->SetRes(geometry.resX, geometry.resY), u_pCorner1);
  VEYRA_CHECK(u_pCorner2->SetRes(geometry.resX, geometry.resY), u_pCorner2);
  VEYRA_CHECK(u_pCorner1->SetFP(bounds_[0] - half + 1, bounds_[1] - half + 1), u_pCorner1);
  VEYRA_CHECK(u_pCorner2->SetFP(bounds_[2] + half + 1, bounds_[3] + half + 1), u_pCorner2);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

std::uint64_t CVeyraAnnLine::BodyBytes() {
  int count = 0;
  if (points_) VEYRA_CHECK(points_->GetNrOfPoints(&count), points_.Get());
  // Three vertices take 40 + 3 * 8 = 64 bytes. A negative count is taken as 0, as the cast would
  // turn it into a huge size.
  return kLineFixedBytes + 8 * static_cast<std::uint64_t>(count < 0 ? 0 : count);
}

namespace {

using TaskInts = std::unique_ptr<int, decltype(&CoTaskMemFree)>;

// The polygon hands over a buffer that the caller must free with CoTaskMemFree; the returned
// pointer does so on every path, including a throw in SaveBody.
TaskInts pointBuffer(ICoordPolygon* polygon, bool y, unsigned int* count) {
  int* buffer = nullptr;
  *count = 0;
  VEYRA_CHECK(y ? polygon->GetPointBufferFPY(count, &buffer) : polygon->GetPointBufferFPX(count, &buffer), polygon);
  return TaskInts(buffer, &CoTaskMemFree);
}

}  // namespace

void CVeyraAnnLine::SaveBody(CBinFileArchiver* a) {
  for (const std::int32_t v : bounds_) a->SaveValue(v);
  unsigned int count = 0, countY = 0;
  TaskInts xs(nullptr, &CoTaskMemFree), ys(nullptr, &CoTaskMemFree);
  double resX = 0.0, resY = 0.0;
  _ERoundMode round = RoundMode_None;
  if (points_) {
    xs = pointBuffer(points_.Get(), false, &count);
    ys = pointBuffer(points_.Get(), true, &countY);
    // Both loops below run to count, so a shorter y buffer would be read past its end.
    if (countY != count) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(points_->GetResX(&resX), points_.Get());
    VEYRA_CHECK(points_->GetResY(&resY), points_.Get());
    VEYRA_CHECK(points_->GetRoundMode(&round), points_.Get());
  }
  // All x values come first, then all y values, not pairs. Without a polygon the count and
  // resolutions are 0, and the body still has its 40 fixed bytes.
  a->SaveValue(static_cast<std::uint32_t>(count));
  for (unsigned int i = 0; i < count; ++i) a->SaveValue(static_cast<std::int32_t>(xs.get()[i]));
  for (unsigned int i = 0; i < count; ++i) a->SaveValue(static_cast<std::int32_t>(ys.get()[i]));
  a->SaveValue(resX);
  a->SaveValue(resY);
  a->SaveValue(static_cast<std::int32_t>(round));
}

void CVeyraAnnLine::LoadBody(CBinFileArchiver* a, std::uint64_t payloadEnd) {
  std::array<std::int32_t, 4> stored{};
  for (std::int32_t& v : stored) a->LoadValue(v);  // computed anew from the points
  std::uint32_t count = 0;
  a->LoadValue(count);
  // The coordinates and the 20 bytes behind them must lie inside the payload.
  requirePayloadRoom(a, payloadEnd, count, 8, 20);
  // Sized only after the room check, because the count comes straight from the file. Three
  // vertices need 3 * 8 + 20 = 44 bytes there.
  std::vector<int> xs(count), ys(count);
  for (int& x : xs) a->LoadValue(x);
  for (int& y : ys) a->LoadValue(y);
  double resX = 0.0, resY = 0.0;
  std::int32_t round = 0;
  a->LoadValue(resX);
  a->LoadValue(resY);
  a->LoadValue(round);
  if (!points_) points_ = newPolygon(resX, resY);
  VEYRA_CHECK(points_->SetPointBuffersFP(xs.data(), ys.data(), count, static_cast<_ERoundMode>(round), resX, resY),
              points_.Get());
  // Replaces the rectangle read and dropped above, so the bounds match the vertices and the
  // present pen width even if the stored ones did not.
  calcBounds();
  SetVersion(lineClass().tagVersion);
  SetSubID(lineClass().tagSubId);
}

}  // namespace veyra::annotations
