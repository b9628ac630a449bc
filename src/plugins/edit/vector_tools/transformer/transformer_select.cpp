// How objects enter and leave the transformer's selection: a click with its cycling and group
// drill-down, the rubber band, select all, dropping, and what follows each: the parameters
// of the selection, the packages, the group marks.
#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/vector_grp_list.h"
#include "funclib/design_utils/selection_helpers.h"
#include "plugins/edit/vector_tools/transformer/drill_down.h"
#include "plugins/edit/vector_tools/transformer/group_marks.h"
#include "plugins/edit/vector_tools/transformer/take_parameters.h"
#include "plugins/edit/vector_tools/transformer/transformer_input.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

namespace {

// Gives a non-null object or throws, so callers use the result without a check of their own.
ComPtr<IVectorObj> objectAt(IVectorObjList* list, std::uint32_t i) {
  ComPtr<IVectorObj> object;
  VEYRA_CHECK(list->GetObject(i, object.ReleaseAndGetAddressOf()), list);
  if (!object) VEYRA_THROW(CVeyraException::NullPointer);
  return object;
}

// The band (design pixels) takes the object (millimetres) or, where the view shows the
// repeat's copies (millimetres), one of its copies.
bool bandTakes(const BandRect& band, const BandRect& box, double strokeWidth, const vector::DesignGeometry& g,
               const std::optional<RepeatLattice>& repeats) {
  if (!repeats) return RubberBandTakes(band, box, strokeWidth, g.resX, g.resY);
  const double pen = strokeWidth == 0 ? 0.1 : strokeWidth;
  // The band's corners in millimetres, sorted because a band drawn up or to the left has negative
  // sides. At 10 pixels per millimetre, x = 300 with width -100 covers 20 to 30 mm.
  const Span place{std::min(band.x, band.x + band.width) / g.resX, std::min(band.y, band.y + band.height) / g.resY,
                   std::max(band.x, band.x + band.width) / g.resX, std::max(band.y, band.y + band.height) / g.resY};
  // The box grows by a whole pen on each side, more than the half pen by which RubberBandTakes
  // widens a flat object. This span only picks candidate shifts; the exact test follows for each
  // one.
  const Span target{std::min(box.x, box.x + box.width) - pen, std::min(box.y, box.y + box.height) - pen,
                    std::max(box.x, box.x + box.width) + pen, std::max(box.y, box.y + box.height) + pen};
  for (const Shift& s : RepeatShiftsMeeting(place, target, *repeats)) {
    // The band moves back by the shift instead of the object moving forward, which gives the same
    // overlap. With a shift of 100 mm at 10 pixels per millimetre, a band at x = 1050 is tested at
    // x = 50.
    const BandRect moved{band.x - s.x * g.resX, band.y - s.y * g.resY, band.width, band.height};
    if (RubberBandTakes(moved, box, strokeWidth, g.resX, g.resY)) return true;
  }
  return false;
}

// A null list counts as empty, so the loops over the objects simply do not run.
std::uint32_t countOf(IVectorObjList* list) {
  unsigned int n = 0;
  if (list) VEYRA_CHECK(list->GetNrOfObjects(&n), list);
  return n;
}

}  // namespace

// Tells the design's observers that the selection changed. The selection methods do not all call
// it themselves: after DeselectAll it is the caller's task. A design without IObserving is passed
// over silently.
void CVectorTransformer::announce() {
  ComPtr<IObserving> observing;
  if (IPattern* design = pattern(); design && SUCCEEDED(queryInterface(design, observing.ReleaseAndGetAddressOf())))
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_VectorObjSelectionChanged, nullptr, 0), observing.Get());
}

// Changes the selection by one object. With notify false the caller must take the parameters and
// refresh the display itself; only a shrinking selection has its repeat copies rebuilt here.
void CVectorTransformer::selectObject(IVectorObj* object, std::uint32_t index, bool add, bool notify) {
  const std::size_t before = selection_->Count();
  selection_->SelectObject(object, index, add);
  // An object toggled off takes its repeat copies with it.
  if (selection_->Count() < before) RefreshSelectionDisplay(false);
  if (!notify) return;
  TakeParametersFromSelection();
  RefreshSelectionDisplay(true);
}

// Gives the lattice in millimetres when the view is in repeat mode or the design multiplies its
// objects, otherwise nothing, which callers treat as no copies to test. A failed multiply query
// counts as off.
std::optional<RepeatLattice> CVectorTransformer::shownRepeats() {
  _EZoomMode mode = ZoomMode_Zoom;
  const ComPtr<IVeyraView> view = hostView();
  if (!view || FAILED(view->GetZoomMode(&mode))) return std::nullopt;
  char multiply = 0;
  if (IPattern* design = pattern(); design && FAILED(design->GetMultiplyVectorObjs(&multiply))) multiply = 0;
  if (mode != ZoomMode_Repeat && !multiply) return std::nullopt;
  const vector::DesignGeometry g = designGeometry();
  // The sizes are divided by the resolution below, so a zero, negative or NaN resolution ends
  // here; a design of no width or height has no repeat step.
  if (g.width == 0 || g.height == 0 || !(g.resX > 0) || !(g.resY > 0)) return std::nullopt;
  // A design 1000 pixels wide at 10 pixels per millimetre repeats every 100 mm.
  return RepeatLattice{g.width / g.resX, g.height / g.resY, g.dropMM, g.dropKind};
}

// The point lies in the bounding rectangle, the object is shown in the view, and the object
// itself is hit. An object without the geometry is never hit. Where the view shows the
// repeat's copies, the point is taken back into each copy of the object it may lie in (a copy
// under the click is shown where the click is).
bool CVectorTransformer::hits(IVectorObj* object, double x, double y, double zoomX, double zoomY,
                              const std::optional<RepeatLattice>& repeats) {
  ComPtr<IVectorObjUIHelper> helper;
  if (FAILED(queryInterface(object, helper.ReleaseAndGetAddressOf())) || !helper) return false;
  double bx = 0, by = 0, bw = 0, bh = 0;
  if (FAILED(helper->GetBoundingRect(&bx, &by, &bw, &bh))) return false;
  // Without a lattice the single zero shift makes the loop test the object where it lies. The
  // click is passed as a rectangle of no size.
  const std::vector<Shift> shifts =
      repeats ? RepeatShiftsMeeting({x, y, x, y}, {bx, by, bx + bw, by + bh}, *repeats) : std::vector<Shift>{{0, 0}};
  for (const Shift& s : shifts) {
    const double px = x - s.x, py = y - s.y;
    if (px < bx || px > bx + bw || py < by || py > by + bh) continue;
    // The outline describes the object at its own place, so visibility is asked only for the zero
    // shift. An invisible original moves on to the next shift and can still be hit through a copy.
    if (s.x == 0 && s.y == 0) {
      if (const ComPtr<IVeyraView> view = hostView()) {
        ComPtr<ICoordPolygon> outline;
        if (SUCCEEDED(helper->GetTransformedVectorBoundingRect(outline.ReleaseAndGetAddressOf())) && outline &&
            !view->IsObjectVisible(outline.Get()))
          continue;
      }
    }
    char hit = 0;
    if (SUCCEEDED(helper->HitObject(px, py, zoomX, zoomY, &hit)) && hit) return true;
  }
  return false;
}

// Selects what lies under a click. It reads clickInPlace_ and lastClick_, so leftButtonUp must set
// the first before this call and overwrite the second only after it.
void CVectorTransformer::SelectAtPoint(double x, double y, bool ctrl) {
  const ComPtr<IVectorObjList> list = objectList();
  const std::uint32_t n = countOf(list.Get());
  if (n == 0) return;
  double zoomX = 1.0, zoomY = 1.0;
  if (const ComPtr<IVeyraView> view = hostView()) VEYRA_CHECK(view->GetZoom(&zoomX, &zoomY), view.Get());
  // The search order depends on the last hit and on whether press and release were at the same
  // point; this lets repeated clicks cycle through stacked objects.
  const std::int64_t start = ClickStartIndex(n, selection_->LastHit(), clickInPlace_);
  const std::optional<RepeatLattice> repeats = shownRepeats();
  ComPtr<IVectorObj> hit;
  std::uint32_t c = 0;
  // The loop ends at the first hit, so c keeps the index that belongs to hit.
  for (std::uint32_t i = 0; i < n && !hit; ++i) {
    c = ClickCandidate(n, start, i);
    ComPtr<IVectorObj> candidate = objectAt(list.Get(), c);
    if (hits(candidate.Get(), x, y, zoomX, zoomY, repeats)) hit = candidate;
  }
  // A click that hits nothing leaves the selection as it was, with or without Ctrl.
  if (!hit) return;
  const PointMM at{static_cast<float>(x), static_cast<float>(y)};
  if (ignoreGroupSelection_) {
    drillLevel_ = 0;
    selectObject(hit.Get(), c, ctrl, true);
    announce();
    return;
  }
  // lastClick_ still holds the previous click here. Three clicks on one point ask for levels 0, 1
  // and 2, as long as DrillGroupOf hands each level back unchanged; a click elsewhere starts again
  // at 0.
  drillLevel_ = at == lastClick_ ? drillLevel_ + 1 : 0;
  ComPtr<IVectorGrpList> root;
  VEYRA_CHECK(list->GetVectorGrpList(root.ReleaseAndGetAddressOf()), list.Get());
  const DrillChoice group = DrillGroupOf(root.Get(), c, drillLevel_);
  drillLevel_ = group.level;
  _SimpleGroupInfo info;
  if (group.list) VEYRA_CHECK(group.list->GetGroupInfo(group.index, &info), group.list.Get());
  // The old selection must go before the group's range is added, or the two would be merged. With
  // Ctrl the merge is wanted.
  if (!ctrl) {
    selection_->DropAll();
    UpdateGroupMarks();
  }
  ComPtr<IVectorGrpList> parent;
  if (group.list) group.list->GetParentGroupInfoList(parent.ReleaseAndGetAddressOf());
  // The whole group is selected only if its list has a parent list and the range call succeeds;
  // otherwise the hit object alone is selected below.
  if (parent && selection_->SelectIndexRange(list.Get(), c, info.m_uiStartIdx, info.m_uiEndIdx)) {
    // UpdateGroupMarks, reached through TakeParametersFromSelection, reads this flag, so it is
    // raised around that call only.
    listRequest_ = true;
    TakeParametersFromSelection();
    listRequest_ = false;
    announce();
    RefreshSelectionDisplay(true);
    return;
  }
  selectObject(hit.Get(), c, ctrl, true);
  announce();
}

// Parameters, observers and display follow once after the loop, not per object, which keeps a
// large design from being refreshed for each index.
void CVectorTransformer::SelectAll() {
  selection_->DropAll();
  UpdateGroupMarks();
  const ComPtr<IVectorObjList> list = objectList();
  const std::uint32_t n = countOf(list.Get());
  for (std::uint32_t i = 0; i < n; ++i) selection_->SelectUnselected(objectAt(list.Get(), i).Get(), i);
  TakeParametersFromSelection();
  announce();
  RefreshSelectionDisplay(true);
}

// With update false only the selection and group marks change, and the caller must bring the
// parameters and display up to date. Observers are not told in either case.
void CVectorTransformer::DeselectAll(bool update) {
  selection_->DropAll();
  UpdateGroupMarks();
  if (!update) return;
  TakeParametersFromSelection();
  if (const ComPtr<IVeyraView> view = hostView()) VEYRA_CHECK(view->ViewInvalidate(), view.Get());
  RefreshSelectionDisplay(true);
}

// Receives the finished rubber band in pixels. It only adds: objects already selected stay so. A
// band with a zero side returns before the selection or the display is touched.
HRESULT CVectorTransformer::OnSelectionReady(double x, double y, double w, double h) {
  VEYRA_COM_TRY
  if (w == 0 || h == 0) return S_OK;
  const ComPtr<IVectorObjList> list = objectList();
  const std::uint32_t n = countOf(list.Get());
  const vector::DesignGeometry g = designGeometry();
  const std::optional<RepeatLattice> repeats = shownRepeats();
  const BandRect band{x, y, w, h};
  for (std::uint32_t i = 0; i < n; ++i) {
    if (selection_->IsSelected(i)) continue;
    const ComPtr<IVectorObj> object = objectAt(list.Get(), i);
    ComPtr<IVectorObjUIHelper> helper;
    BandRect box;
    if (FAILED(queryInterface(object.Get(), helper.ReleaseAndGetAddressOf())) || !helper ||
        FAILED(helper->GetBoundingRectWithoutPen(&box.x, &box.y, &box.width, &box.height)))
      continue;  // an object without geometry is outside every band
    double width = 0;
    // An unreadable stroke width counts as 0, for which the band test uses a pen of 0.1.
    if (FAILED(object->GetVectorStrokeWidth(&width))) width = 0;
    if (bandTakes(band, box, width, g, repeats)) selection_->SelectUnselected(object.Get(), i);
  }
  // These steps run even if the band took no object; with an empty selection the first one takes
  // its empty branch.
  TakeParametersFromSelection();
  announce();
  RefreshSelectionDisplay(true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorTransformer::UpdateGroupMarks() {
  const ComPtr<IVectorObjList> list = objectList();
  if (!list) return;
  ComPtr<IVectorGrpList> root;
  VEYRA_CHECK(list->GetVectorGrpList(root.ReleaseAndGetAddressOf()), list.Get());
  if (!root) return;
  ComPtr<IVectorGrpList> focusList;
  VectorFocus focus;
  // If the view cannot tell its focus, the index 0xFFFFFFFF is passed on instead of whatever the
  // failed call left.
  if (const ComPtr<IVeyraView> view = hostView();
      view && FAILED(view->GetVectorFocusInfo(focusList.ReleaseAndGetAddressOf(), &focus.index)))
    focus.index = 0xFFFFFFFF;
  // focus.list is a plain pointer; focusList holds the reference and must outlive the call below.
  focus.list = focusList.Get();
  // The qualified name reaches the free function. Unqualified, the lookup would stop at this
  // method of the same name.
  VEYRA_CHECK(
      veyra::vector_tools::UpdateGroupMarks(root.Get(), selection_->Indexes(), listRequest_, focus, focusGroupPending_),
      root.Get());
}

// Applies the status to every package except one. Package numbers start at 0, so an except of -1
// spares none. A design with a single package is left alone.
void CVectorTransformer::selectAllModels(_ESelectStatus status, int except) {
  IPattern* design = pattern();
  if (!design) return;
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design);
  if (packages <= 1) return;
  for (unsigned short p = 0; p < packages; ++p)
    if (p != except) SelectAllModels(design, p, status);
}

// Brings the tool's values, the packages and the group marks in line with the selection. The
// values come from the first working copy alone, even when several objects are selected.
void CVectorTransformer::TakeParametersFromSelection() {
  if (selection_->Count() == 0) {
    selectAllModels(SelectStatus_Ignore, -1);
    UpdateGroupMarks();
    return;
  }
  {
    // The tool's own values follow the copy: nothing goes back into the selection meanwhile.
    const char was = takingParameters_;
    takingParameters_ = 1;
    // Puts the earlier value back rather than 0, so a nested call does not clear the flag for the
    // outer one, and does so on an exception too.
    struct Restore {
      char& flag;
      char was;
      ~Restore() { flag = was; }
    } restore{takingParameters_, was};
    TakeParametersFrom(selection_->WorkCopies().front().Get(), this, hostDialog().Get(), takingParameters_);
  }
  QWidget* focus = QApplication::focusWidget();
  // Syncing the packages can move the keyboard focus, so it is given back afterwards. The QPointer
  // turns null if the widget is destroyed meanwhile.
  const QPointer<QWidget> keep(focus);
  SyncPackageSelection();
  if (keep && keep != QApplication::focusWidget()) keep->setFocus();
  UpdateGroupMarks();
}

// Makes the current package follow the selection, but only when all selected objects share one
// package.
void CVectorTransformer::SyncPackageSelection() {
  IPattern* design = pattern();
  if (!design) return;
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design);
  if (packages <= 1) return;
  const auto& copies = selection_->WorkCopies();
  if (copies.empty()) {
    // With nothing selected the tool's own package is the one spared.
    selectAllModels(SelectStatus_Ignore, data().packageNr);
    return;
  }
  unsigned short first = 0;
  VEYRA_CHECK(copies.front()->GetPackageNr(&first), copies.front().Get());
  bool onePackage = true;
  for (const ComPtr<IVectorObj>& copy : copies) {
    unsigned short p = 0;
    VEYRA_CHECK(copy->GetPackageNr(&p), copy.Get());
    onePackage = onePackage && p == first;
  }
  // Copies in packages 2, 2, 2 spare package 2; copies in 2, 3 give -1, so every package gets the
  // status and the current package stays.
  selectAllModels(SelectStatus_Ignore, onePackage ? first : -1);
  // A package number beyond the design's count is not stored or made current.
  if (!onePackage || first >= packages) return;
  data().packageNr = first;
  unsigned short current = 0;
  VEYRA_CHECK(design->GetCurrentPackage(&current), design);
  // The design is asked to switch only on a real change, so selecting within the current package
  // does not set it again.
  if (current != first) VEYRA_CHECK(design->SetCurrentPackage(first, 1), design);
}

}  // namespace veyra::vector_tools
