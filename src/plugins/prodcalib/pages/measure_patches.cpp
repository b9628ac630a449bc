// The patches of the measurement page: the list of patch rows and the spline points of the
// curve kept in step, the patch count, the edits of a patch's two values and the Tab key.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "../error_numbers.h"
#include "../user_texts.h"
#include "framework/interfaces/edit_rows.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "measure_page.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/items/rows/item_factories.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::prodcalib {
namespace {

constexpr float kDensityStep = 0.39215687f;  // 100/255
constexpr unsigned kRowHeight = 30;
constexpr int kCustomWarning = 48;  // MB_ICONEXCLAMATION

}  // namespace

int CPCPMeasureDlg::patchCount() const {
  long n = 0;
  VEYRA_CHECK(listProps_->GetNrOfItems(&n), listProps_);
  return int(n);
}

// Row k belongs to spline point k + 1, since point 0 of the curve has no row. A row that does not
// offer the patch interface throws here with its index, so callers use the result without a null
// test.
IEditTextColorItem* CPCPMeasureDlg::patch(int k) const {
  IScrollContainerItem* row = nullptr;
  VEYRA_CHECK(list_->GetItem(unsigned(k), &row), list_);
  IEditTextColorItem* item = nullptr;
  if (!row || FAILED(row->QueryInterface(iid_of<IEditTextColorItem>(), reinterpret_cast<void**>(&item))) || !item)
    VEYRA_THROW_TEXT(err::Unexpected, QStringLiteral("Patch %1 of the measurement page is no patch row.").arg(k));
  return item;
}

// Device percentages in list order. The index in this vector is also the row number, which
// deriveSplinePointsFromPatches relies on.
std::vector<float> CPCPMeasureDlg::firstValues() const {
  std::vector<float> v;
  const int n = patchCount();
  for (int k = 0; k < n; ++k) {
    float f = 0;
    VEYRA_CHECK(patch(k)->GetValue1(&f), patch(k));
    v.push_back(f);
  }
  return v;
}

bool CPCPMeasureDlg::splineMode() const {
  long state = 0;
  VEYRA_CHECK(graph_->GetSplineButtonState(&state), static_cast<IGraphArea*>(graph_));
  return state > 0;
}

void CPCPMeasureDlg::setSplinePoints(const points::Points& p, bool update) {
  // The points go over as one flat array of x and y, while the count passed is that of the points,
  // not of the array entries.
  std::vector<unsigned short> pairs = points::toPairs(p);
  VEYRA_CHECK(graph_->SetAllSplinePoints(unsigned(p.size()), pairs.data(), update ? 1 : 0),
              static_cast<IGraphArea*>(graph_));
}

// The percentage is cut to a whole number before blending, so 37.6 previews as 37 of 100 steps.
// Solid and paper are read from their fields at the time of the call, so a preview already set
// keeps its old blend until this runs again for its row.
void CPCPMeasureDlg::setPatchPreview(IEditTextColorItem* item, float percent) {
  unsigned long solid = 0, paper = 0;
  VEYRA_CHECK(solid_->get_color(&solid), static_cast<ISingleColor*>(solid_));
  VEYRA_CHECK(paper_->get_color(&paper), static_cast<ISingleColor*>(paper_));
  const std::array<float, 3> rgb = tone::blendPaperToSolid(int(percent), 100, solid, paper);
  float xyz[3] = {};
  RGBToXYZ(rgb.data(), xyz);
  VEYRA_CHECK(item->SetColorXYZ(xyz[0], xyz[1], xyz[2]), item);
}

// A negative position appends the row, otherwise it is inserted there. A negative second value
// means the density is not known yet: the row keeps the value it was created with and the preview
// falls back on the first value, until deriveSplinePointsFromPatches reads the density from the
// curve.
void CPCPMeasureDlg::addPatch(int position, float first, float second) {
  IScrollContainerItem* row =
      items::CreateEditTextColorItem(this, itemTexts_[0], itemTexts_[1], itemTexts_[2], itemTexts_[2], kRowHeight, 55,
                                     40, 20, 40, 1, 0, 0, 100, 0, 0, 100, 0);
  if (position < 0)
    VEYRA_CHECK(list_->AddItem(row, 1), list_);
  else
    VEYRA_CHECK(list_->AddItemAt(row, unsigned(position), 0), list_);
  VEYRA_CHECK(list_->SetDropable(0, 0), list_);
  IEditTextColorItem* item = nullptr;
  VEYRA_CHECK(row->QueryInterface(iid_of<IEditTextColorItem>(), reinterpret_cast<void**>(&item)), row);
  VEYRA_CHECK(item->SetValue1(first), item);
  if (second >= 0) VEYRA_CHECK(item->SetValue2(second), item);
  setPatchPreview(item, second >= 0 ? second : first);
  VEYRA_CHECK(list_->RevokeDragDrop(), list_);
}

void CPCPMeasureDlg::deletePatch(int position) { VEYRA_CHECK(list_->DeleteItem(unsigned(position)), list_); }

void CPCPMeasureDlg::markPatch(int k, bool marked, bool notify) {
  // A row outside the list is ignored, so patchCountChanged can mark row 0 without testing for an
  // empty list.
  if (k < 0 || k >= patchCount()) return;
  VEYRA_CHECK(patch(k)->SetColorMarked(marked ? 1 : 0, notify ? 1 : 0), patch(k));
}

// Gives the topmost marked row, or -1 when none is marked.
int CPCPMeasureDlg::findMarkedPatch() const {
  const int n = patchCount();
  for (int k = 0; k < n; ++k) {
    long marked = 0;
    VEYRA_CHECK(patch(k)->GetColorMarked(&marked), patch(k));
    if (marked) return k;
  }
  return -1;
}

void CPCPMeasureDlg::enablePatchEdits(bool on) {
  const int n = patchCount();
  for (int k = 0; k < n; ++k) {
    VEYRA_CHECK(patch(k)->EnableEdit1(on ? 1 : 0), patch(k));
    VEYRA_CHECK(patch(k)->EnableEdit2(on ? 1 : 0), patch(k));
  }
}

void CPCPMeasureDlg::rebuildPatchList() {
  const points::Points p = splinePoints();
  // Without points there is nothing to build rows from, so equal steps are laid on the curve
  // first, and that call comes back here to fill the list.
  if (p.empty()) return setEquidistantSplinePoints(true, false);
  for (int n = patchCount(); n > 0; --n) deletePatch(0);
  // Starts at 1 because point 0 has no row: 11 points make 10 patches.
  for (size_t i = 1; i < p.size(); ++i) {
    const float second = points::densityOfPositionBuilt(p[i].x);
    addPatch(-1, points::percentOfDevice(p[i].y), second);
  }
  chainPatchFocus();
  setDensityMinimums();
  VEYRA_CHECK(list_->ScrollToTop(), list_);
}

// Overwrites the rows in place, keeping their number. With fewer points than rows plus one, the
// values stay as they are and just the minimums and the drawing are renewed.
void CPCPMeasureDlg::updatePatchesFromSplinePoints(bool resetRanges) {
  const points::Points p = splinePoints();
  const int c = patchCount();
  if (int(p.size()) >= c + 1) {
    for (int i = 0; i < c; ++i) {
      IEditTextColorItem* item = patch(i);
      // setDensityMinimums ties each lower bound after the first to the row above. Opening the
      // ranges before the new values are written keeps bounds from the old values out of the way.
      if (resetRanges) {
        VEYRA_CHECK(item->SetMin1(0), item);
        VEYRA_CHECK(item->SetMax1(100), item);
        VEYRA_CHECK(item->SetMin2(0), item);
        VEYRA_CHECK(item->SetMax2(100), item);
      }
      // Curve position to percent: position 128 gives about 50.2, and the preview below uses 50.
      const float second = float(double(p[size_t(i) + 1].x) * double(0.003921569f) * 100.0);
      VEYRA_CHECK(item->SetValue2(second), item);
      VEYRA_CHECK(item->SetValue1(points::percentOfDevice(p[size_t(i) + 1].y)), item);
      setPatchPreview(item, float(int(second)));
    }
  }
  setDensityMinimums();
  listWindow_->repaint();
}

// The number of steps comes from patches_, not from the rows in the list, so patches_ must hold
// the wanted count before the call.
void CPCPMeasureDlg::setEquidistantSplinePoints(bool rebuild, bool update) {
  setSplinePoints(points::equidistant(curve(), patches_), update);
  if (rebuild) rebuildPatchList();
}

// Takes the first values as given and finds the densities from the curve. Rows that points::derive
// rejects are deleted and reported to the user, and the accepted points go to the graph. The patch
// count can therefore be smaller afterwards, which is why patches_ and the count field are set
// again from the list.
void CPCPMeasureDlg::deriveSplinePointsFromPatches() {
  const points::Derived d = points::derive(curve(), firstValues());
  const std::vector<unsigned short> c = curve();
  // Second values and previews of the patches before the removed ones go.
  const std::vector<float> values = firstValues();
  for (size_t t = 0; t < values.size(); ++t) {
    const int x = points::positionOf(c, points::deviceUnits(values[t]));
    VEYRA_CHECK(patch(int(t))->SetValue2(points::densityOfPosition(x)), patch(int(t)));
    setPatchPreview(patch(int(t)), points::densityOfPosition(x));
  }
  // The indices in removed refer to the full list, and each deletion moves the later rows up by
  // one. With 3 and 5 removed, the loop deletes row 3 and then row 4. This needs the indices in
  // ascending order.
  for (size_t i = 0; i < d.removed.size(); ++i) deletePatch(d.removed[i] - int(i));
  if (!d.removed.empty())
    dialogs::askCustom(dialogs::textOf(msg::WarningTitle),
                       dialogs::textWith(msg::PatchesRemoved, points::removedList(d.removedValues)), kCustomWarning);
  setSplinePoints(d.accepted, splineMode());
  patches_ = patchCount();
  count_->SetValue(patches_);
  chainPatchFocus();
  setDensityMinimums();
}

void CPCPMeasureDlg::changePatchCount() {
  // Kept in a local because deriveSplinePointsFromPatches overwrites patches_ with the number of
  // rows that remain.
  const int wanted = patches_;
  int d = wanted - patchCount();
  std::vector<int> sorted;
  for (const float v : firstValues()) sorted.push_back(int(v));
  std::sort(sorted.begin(), sorted.end());
  for (; d < 0; ++d) {
    const int c = patchCount();
    if (c < 2) break;
    // Removes the last row but one, so the final patch survives any reduction. Going from 10 rows
    // to 8 deletes row 8, then row 7, and the old row 9 ends up last.
    deletePatch(c - 2);
  }
  // Insertions with a negative position are skipped, because addPatch would take such a position
  // as a request to append. The new rows have no density until the derivation below.
  if (d > 0)
    for (const points::Insertion& in : points::insertions(sorted, d))
      if (in.position >= 0) addPatch(in.position, float(in.value), -1);
  chainPatchFocus();
  deriveSplinePointsFromPatches();
  updatePatchesFromSplinePoints(false);
}

void CPCPMeasureDlg::patchCountChanged() {
  lastCount_ = count_->GetValue();
  // lastCount_ keeps the number as entered while patches_ is limited: an entry of 150 leaves 150
  // in the one and 100 in the other.
  patches_ = std::clamp(lastCount_, 1, 100);
  VEYRA_CHECK(graph_->EnableInputForXaxis(0), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->EnableSplinePointDelete(patches_ != 1 ? 1 : 0), static_cast<IGraphArea*>(graph_));
  // Equal steps discard the present rows and lay the points anew. Otherwise the rows are kept and
  // only the difference is added or removed.
  if (equal_->isChecked()) {
    setEquidistantSplinePoints(true, false);
    deriveSplinePointsFromPatches();
    updatePatchesFromSplinePoints(true);
  } else {
    changePatchCount();
  }
  SetModified(true);
  markPatch(0, true, true);
  if (!measuring_) VEYRA_CHECK(listProps_->SetEnableControl(listOn_ ? 1 : 0), listProps_);
}

// Each row after the first must lie at least one step above its predecessor: if that one is at
// 50.2, the minimum here is about 50.59. It has to run again after densities change, as the bounds
// are computed from the current values. A single patch keeps the bounds it has.
void CPCPMeasureDlg::setDensityMinimums() {
  const int n = patchCount();
  if (n <= 1) return;
  VEYRA_CHECK(patch(0)->SetMin2(kDensityStep), patch(0));
  for (int i = 1; i < n; ++i) {
    float before = 0;
    VEYRA_CHECK(patch(i - 1)->GetValue2(&before), patch(i - 1));
    VEYRA_CHECK(patch(i)->SetMin2(before + kDensityStep), patch(i));
  }
}

void CPCPMeasureDlg::graphValueChanged() {
  const points::Points p = splinePoints();
  VEYRA_CHECK(graph_->SetCurveChange(), static_cast<IGraphArea*>(graph_));
  applyLimits();
  SetModified(true);
  // Outside spline mode the drawn curve leads: the patches keep their device values and get new
  // densities from it. In spline mode the points lead, and the rows are updated from them.
  if (!splineMode()) {
    deriveSplinePointsFromPatches();
    updatePatchesFromSplinePoints(true);
    return;
  }
  if (int(p.size()) - 1 == patchCount()) return updatePatchesFromSplinePoints(true);
  // One less than the points, because point 0 has no row, but never below one patch.
  patches_ = std::max(1, int(p.size()) - 1);
  count_->SetValue(patches_);
  VEYRA_CHECK(graph_->EnableInputForXaxis(0), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->EnableSplinePointDelete(patches_ != 1 ? 1 : 0), static_cast<IGraphArea*>(graph_));
  rebuildPatchList();
}

void CPCPMeasureDlg::firstValueEdited(int k) {
  if (k < 0 || k >= patchCount()) return;
  IEditTextColorItem* item = patch(k);
  float v = 0;
  VEYRA_CHECK(item->GetValue1(&v), item);
  const std::uint16_t y = points::deviceUnits(v);
  // Writes back the percentage of the whole device unit, so the field shows what the curve can
  // hold: unit 2048 appears as about 50.01.
  VEYRA_CHECK(item->SetValue1(float(double(y) * double(0.024420025f))), item);
  // Looks for the first position where the curve reaches the value, which presumes a rising curve.
  // If no entry reaches it, the search ends past the table and the position is held at 254.
  const std::vector<unsigned short> c = curve();
  size_t pos = 0;
  while (pos < c.size() && c[pos] < y) ++pos;
  const auto x = std::uint16_t(std::min<size_t>(pos, 254));
  points::Points p = splinePoints();
  // Ensures that entry k + 1 exists and that the points number one more than the rows.
  p.resize(size_t(patchCount()) + 1);
  p[size_t(k) + 1] = {x, y};
  setSplinePoints(p, splineMode());
  VEYRA_CHECK(item->SetValue2(points::densityOfPosition(x)), item);
  setPatchPreview(item, points::densityOfPosition(x));
  setDensityMinimums();
}

void CPCPMeasureDlg::secondValueEdited(int k) {
  const int n = patchCount();
  if (k < 0 || k >= n) return;
  IEditTextColorItem* item = patch(k);
  float v = 0, before = 0;
  VEYRA_CHECK(item->GetValue2(&v), item);
  if (k > 0) VEYRA_CHECK(patch(k - 1)->GetValue2(&before), patch(k - 1));
  // Pushes the following rows up until one is already high enough. With 60 entered above 55, 60.2
  // and 70, the next two become about 60.39 and 60.78, and 70 stops the loop.
  if (v >= before) {
    for (int i = k; i + 1 < n; ++i) {
      float a = 0, b = 0;
      VEYRA_CHECK(patch(i)->GetValue2(&a), patch(i));
      VEYRA_CHECK(patch(i + 1)->GetValue2(&b), patch(i + 1));
      if (a <= b) break;
      VEYRA_CHECK(patch(i + 1)->SetValue2(a + kDensityStep), patch(i + 1));
    }
  }
  // Adding half a step before cutting rounds to the nearest of the 255 steps: 33 gives 84.65, so
  // step 84, and the field then shows about 32.94.
  const auto g = std::uint16_t(std::clamp(std::trunc((double(v) + double(0.19607843f)) * double(2.55f)), 0.0, 65535.0));
  VEYRA_CHECK(item->SetValue2(float(g) * kDensityStep), item);
  setPatchPreview(item, float(int(float(g) * kDensityStep)));
  // Step 255 is placed at position 254, though the field still shows 100 percent.
  const auto x = std::uint16_t(g >= 255 ? 254 : g);
  points::Points p = splinePoints();
  p.resize(size_t(n) + 1);
  p[size_t(k) + 1].x = x;
  // Without a spline to shape the curve, the edited value is written into the table at its new
  // position, and the stretches to both neighbouring points are interpolated again. The table must
  // be set before the interpolation, which works on the graph's own values. The last patch has no
  // right neighbour and uses 254.
  if (!splineMode()) {
    std::vector<unsigned short> c = curve();
    if (x < c.size()) c[x] = p[size_t(k) + 1].y;
    VEYRA_CHECK(graph_->SetGraphArray(short(c.size()), short(kCurveMaximum), c.data(), 0),
                static_cast<IGraphArea*>(graph_));
    const auto right = k + 1 < n ? p[size_t(k) + 2].x : std::uint16_t(254);
    VEYRA_CHECK(graph_->InterpolateGraph(0, p[size_t(k)].x, x), static_cast<IGraphArea*>(graph_));
    VEYRA_CHECK(graph_->InterpolateGraph(0, x, right), static_cast<IGraphArea*>(graph_));
    setSplinePoints(p, false);
  } else {
    setSplinePoints(p, true);
  }
  setDensityMinimums();
}

// Links the edit fields into a ring: back from a row leads to the second field of the row above,
// forward to the first field of the row below, and the two ends of the list are joined. A single
// row points to its own two fields. The links hold window pointers, so they must be renewed after
// rows are added or deleted.
void CPCPMeasureDlg::chainPatchFocus() {
  const int n = patchCount();
  const auto edits = [this](int k) {
    QWidget *first = nullptr, *second = nullptr;
    VEYRA_CHECK(patch(k)->GetEdit1Window(&first), patch(k));
    VEYRA_CHECK(patch(k)->GetEdit2Window(&second), patch(k));
    return std::pair{first, second};
  };
  if (n == 1) {
    const auto [first, second] = edits(0);
    VEYRA_CHECK(patch(0)->SetPrevWindow(first), patch(0));
    VEYRA_CHECK(patch(0)->SetNextWindow(second), patch(0));
  } else if (n > 1) {
    VEYRA_CHECK(patch(0)->SetPrevWindow(edits(n - 1).second), patch(0));
    VEYRA_CHECK(patch(n - 1)->SetNextWindow(edits(0).first), patch(n - 1));
    for (int i = 1; i < n; ++i) {
      VEYRA_CHECK(patch(i)->SetPrevWindow(edits(i - 1).second), patch(i));
      VEYRA_CHECK(patch(i - 1)->SetNextWindow(edits(i).first), patch(i - 1));
    }
  }
  VEYRA_CHECK(list_->ScrollToTop(), list_);
}

void CPCPMeasureDlg::ResetToDefaultTestForm() {
  // Curve and points are set first, since rebuildPatchList reads the points back from the graph.
  VEYRA_CHECK(graph_->SetGraphArray(kCurveLength, short(kCurveMaximum), identityCurve().data(), 0),
              static_cast<IGraphArea*>(graph_));
  setSplinePoints(points::defaultTestForm(), false);
  rebuildPatchList();
  patches_ = lastCount_ = 44;
  count_->SetValue(44);
  VEYRA_CHECK(graph_->EnableSplineButton(0), static_cast<IGraphArea*>(graph_));
  minDevField_->SetValue(0);
  maxDevField_->SetValue(100);
  minDev_ = 0;
  maxDev_ = 100;
  // Opens both ranges fully, so the lower limit can go up to 100 and the upper down to 0.
  minDevField_->SetMaxRange(100);
  maxDevField_->SetMinRange(0);
  applyLimits();
}

bool CPCPMeasureDlg::event(QEvent* e) {
  const int number = controls::ControlMessageEvent::numberOf(e);
  if (number == items::edit_msg::Value1Changed || number == items::edit_msg::Value2Changed) {
    // The message numbers rows from 1, so a wParam of 1 means row 0. The edit handlers ignore
    // numbers outside the list.
    const int k = int(static_cast<controls::ControlMessageEvent*>(e)->wParam) - 1;
    guarded(__LINE__, [&] {
      if (number == items::edit_msg::Value1Changed)
        firstValueEdited(k);
      else
        secondValueEdited(k);
    });
    return true;
  }
  return CCalibrationPage::event(e);
}

}  // namespace veyra::prodcalib
