// The window's curve and its samples: loading a stored curve, the sample rows, the graph in
// its two modes, the maximum depth and the Tab ring through the sample fields.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "depth_graph.h"
#include "flexo_texts.h"
#include "flexo_window.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/edit_rows.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/scroll_items.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/items/rows/item_factories.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::flexocalib {

namespace {

// Keeps one curve in step across curve_, the sample rows and the graph. In normal mode curve_
// leads: the rows read it through depthAt and the graph draws it. In spline mode the rows' points
// go to the graph, and the curve it computes is taken back into curve_ and the rows. Edits set
// modified_, which loadCurve turns into a question before it shows another curve. Code that
// changes curve_ must do so before it refills the rows, and code that adds or removes rows must
// link the Tab ring again.
constexpr unsigned int kSampleHeight = 30;
constexpr int kLast = kCurveSize - 1;

}  // namespace

int CPlintorDialog::maxDepth() const { return maxDepth_->GetValue(); }

// The position is clamped first, so a row holding a value outside 0 to kMaxPosition reads the
// curve's nearest end.
int CPlintorDialog::depthAt(int position) const {
  return curve_[size_t(curveIndex(std::clamp(position, 0, kMaxPosition)))];
}

// A missing list or a failed call counts as no rows, so the loops over the samples simply do not
// run.
int CPlintorDialog::sampleCount() const {
  long n = 0;
  if (!sampleProperties_ || FAILED(sampleProperties_->GetNrOfItems(&n))) return 0;
  return int(n);
}

// Null stands for a row that does not exist. Negative indexes are refused before the conversion to
// unsigned, which would turn -1 into a huge index. Loops bounded by sampleCount() use the result
// without a test.
IPlintorSampleItem* CPlintorDialog::sample(int index) const {
  IScrollContainerItem* item = nullptr;
  if (!samples_ || index < 0 || FAILED(samples_->GetItem(unsigned(index), &item)) || !item) return nullptr;
  IPlintorSampleItem* s = nullptr;
  VEYRA_CHECK(queryInterface(item, &s), item);
  return s;
}

std::vector<int> CPlintorDialog::samplePositions() const {
  std::vector<int> p;
  for (int i = 0; i < sampleCount(); ++i) {
    int v = 0;
    // A row that cannot be fetched still adds a 0, so entry i belongs to row i here and in
    // sampleDepths, and the two lists can be read side by side.
    if (IPlintorSampleItem* s = sample(i)) s->GetPercentage(&v);
    p.push_back(v);
  }
  return p;
}

std::vector<int> CPlintorDialog::sampleDepths() const {
  std::vector<int> d;
  for (int i = 0; i < sampleCount(); ++i) {
    int v = 0;
    if (IPlintorSampleItem* s = sample(i)) s->GetSampleValue(&v);
    d.push_back(v);
  }
  return d;
}

void CPlintorDialog::showGraphCurve(int top) { showCurve(graph_, curve_.data(), int(curve_.size()), top); }

void CPlintorDialog::takeGraphCurve() {
  if (!graph_) return;
  short n = 0, top = 0;
  unsigned short* values = nullptr;
  const HRESULT hr = graph_->GetGraphArray(&n, &top, &values, 0);
  Curve taken;
  if (values) taken.assign(values, values + std::max<short>(n, 0));
  // The graph hands over an array that the caller has to free. It is copied and freed before the
  // result is checked, so a failure does not leak it.
  CoTaskMemFree(values);
  VEYRA_CHECK(hr, static_cast<IGraphArray*>(graph_));
  // An array of another length is dropped and curve_ stays as it was; the rest of the window
  // indexes it as kCurveSize values.
  if (int(taken.size()) == kCurveSize) curve_ = std::move(taken);
}

void CPlintorDialog::loadCurve(int row) {
  if (modified_) {
    if (ask(msg::SaveChangesFirst, MB_YESNO) == IDYES) {
      // The list may already stand on the clicked row, so the edited row is selected again before
      // saving.
      selectRow(currentRow_);
      SaveCurve();
    }
    modified_ = false;
  }
  endComparison();
  if (!curves_->topLevelItem(row)) return;
  // A load that fails leaves the list on the row the window shows: a Save would store the
  // shown curve under the clicked row's parameters.
  const int shownRow = currentRow_;
  bool loaded = false;
  // Runs on every way out, exceptions included, and does nothing once loaded is set.
  const auto keepShown = qScopeGuard([&] {
    if (loaded || shownRow < 0 || !curves_->topLevelItem(shownRow)) return;
    selectRow(shownRow);
    showRecord(currentRecord());
  });
  selectRow(row);
  const CurveRecord r = currentRecord();
  showRecord(r);
  const int curveId = curveOfCurrentRecord();
  std::vector<unsigned short> stored;
  std::optional<StoredCurve> storedNow;
  // Without a stored curve, or for a read-only material, stored stays empty and a straight line up
  // to the maximum depth is shown below.
  if (curveId >= 0 && !readOnlyMaterial()) {
    stored = store_.values(curveId);
    storedNow = storedCurve(curveId);
  }
  const size_t k = curveId >= 0 ? store_.positions(curveId).size() : 0;
  // The store has been read by now, so the guard lets go before the window's own curve is changed.
  loaded = true;
  loadedCurve_ = storedNow;
  // A stored curve of another length is picked onto 4096 values as the export picks them.
  curve_ = stored.empty() ? straightLine(maxDepth()) : resampled(stored.data(), unsigned(stored.size()));
  // Has to precede rebuildSampleList, which reads the number of rows from this field. The stored
  // positions set it, up to kMaxSamples; without any, kDefaultSamples applies.
  sampleCount_->SetValue(k > 0 ? int(std::min<size_t>(k, kMaxSamples)) : kDefaultSamples);
  rebuildSampleList(false);
  showGraphCurve(maxDepth());
  enableSave();
}

void CPlintorDialog::addSampleAt(int index, int position) {
  if (!samples_) return;
  IScrollContainerItem* item = items::CreatePlintorSampleItem(kSampleHeight, this, depthAt(position), position);
  if (!item) VEYRA_THROW(CVeyraException::Unexpected);
  VEYRA_CHECK(samples_->AddItemAt(item, unsigned(index), 0), samples_);
  if (IPlintorSampleItem* s = sample(index)) {
    // A new row starts without neighbours; the callers run linkTabOrder once all rows are in
    // place.
    s->SetPrevWindow(nullptr);
    s->SetNextWindow(nullptr);
  }
}

// Without regenerate, the positions stored with the current curve are used, and their number
// overrides the field. Otherwise, or when none are stored, default positions are made, spread as
// even asks.
void CPlintorDialog::rebuildSampleList(bool regenerate, bool even) {
  if (!samples_) return;
  int n = sampleCount_->GetValue();
  // Noting the values shown makes applyMaxDepth and addOrRemoveSamples return early until a field
  // differs from them.
  lastMaxDepth_ = maxDepth();
  lastSamples_ = n;
  std::vector<int> positions;
  if (!regenerate) {
    const int curveId = curveOfCurrentRecord();
    if (curveId >= 0) {
      const std::vector<unsigned short> stored = store_.positions(curveId);
      positions = storedPositions(stored.data(), unsigned(std::min<size_t>(stored.size(), kMaxSamples)));
    }
  }
  if (!positions.empty()) n = int(positions.size());
  if (positions.empty()) positions = defaultPositions(n, even);
  // Rows are reused: going from 7 to 5 deletes indexes 6 and 5 and refills 0 to 4, while going
  // from 3 to 5 refills 0 to 2 and adds 3 and 4.
  for (int k = sampleCount(); k > n; --k) VEYRA_CHECK(samples_->DeleteItem(unsigned(k - 1)), samples_);
  for (int i = 0; i < n; ++i) {
    const int p = positions[size_t(i)];
    if (IPlintorSampleItem* s = sample(i)) {
      s->SetPercentage(p);
      s->SetSampleValue(depthAt(p));
    } else {
      addSampleAt(i, p);
    }
  }
  linkTabOrder();
}

// Joins each row's value field to the next row's percentage field and closes the ring from the
// last row to the first. With three rows, Tab leads from row 2 back to row 0; a single row is its
// own neighbour.
void CPlintorDialog::linkTabOrder() {
  handlerGuard(kWindowSource, __LINE__, [this] {
    const int k = sampleCount();
    if (k == 0) return;
    const auto first = [this](int i) {
      QWidget* w = nullptr;
      sample(i)->GetPercentageWindow(&w);
      return w;
    };
    const auto last = [this](int i) {
      QWidget* w = nullptr;
      sample(i)->GetValueWindow(&w);
      return w;
    };
    for (int i = 1; i < k; ++i) {
      sample(i)->SetPrevWindow(last(i - 1));
      sample(i - 1)->SetNextWindow(first(i));
    }
    sample(0)->SetPrevWindow(last(k - 1));
    sample(k - 1)->SetNextWindow(first(0));
    VEYRA_CHECK(samples_->ScrollToTop(), samples_);
  });
}

void CPlintorDialog::rebuildGraph() {
  if (graph_) {
    _ERasterGraphMode mode = RasterGraphMode_Normal;
    VEYRA_CHECK(graph_->GetRasterGraphMode(&mode), static_cast<IGraphArray*>(graph_));
    if (mode == RasterGraphMode_Spline) {
      // Pairs of curve index and depth, starting at the origin. Position 50 becomes 4095 * 50 /
      // 100 = 2047 in integer division.
      std::vector<unsigned short> points = {0, 0};
      for (const int p : samplePositions()) {
        points.push_back(static_cast<unsigned short>(kLast * std::clamp(p, 0, kMaxPosition) / 100));
        points.push_back(static_cast<unsigned short>(depthAt(p)));
      }
      const std::vector<int> depths = sampleDepths();
      // The depths in the rows replace those read from the curve. Indexes 0 and 1 hold the origin
      // and 2 the first row's place, so row 0's depth sits at 3 and row 1's at 5.
      for (size_t i = 0; i < depths.size(); ++i) points[2 * i + 3] = static_cast<unsigned short>(depths[i]);
      points.push_back(static_cast<unsigned short>(kLast));
      points.push_back(static_cast<unsigned short>(maxDepth()));
      VEYRA_CHECK(graph_->SetAllSplinePoints(unsigned(points.size() / 2), points.data(), 1),
                  static_cast<IGraphArray*>(graph_));
      // The graph computes the spline, so its values are fetched into curve_ before the rows are
      // set from them.
      takeGraphCurve();
      for (int i = 0; i < sampleCount(); ++i) sample(i)->SetSampleValue(depthAt(samplePositions()[size_t(i)]));
    } else {
      showGraphCurve(maxDepth());
    }
    graph_->update();
  }
  modified_ = true;
  enableSave();
}

// The opposite way to rebuildGraph: the graph's curve is taken over first, then each row shows its
// depth at an unchanged position.
void CPlintorDialog::refreshSampleDepths() {
  takeGraphCurve();
  const std::vector<int> positions = samplePositions();
  for (size_t i = 0; i < positions.size(); ++i) sample(int(i))->SetSampleValue(depthAt(positions[i]));
  modified_ = true;
  enableSave();
}

void CPlintorDialog::SampleDepthChanged(int item, int depth) {
  const int n = sampleCount();
  // Items count from 1, rows from 0.
  if (item < 1 || item > n) return;
  _ERasterGraphMode mode = RasterGraphMode_Normal;
  if (graph_) VEYRA_CHECK(graph_->GetRasterGraphMode(&mode), static_cast<IGraphArray*>(graph_));
  // In spline mode the rows themselves are the spline's points, so no stretch of curve_ has to be
  // worked out here.
  if (mode == RasterGraphMode_Spline) return rebuildGraph();
  const std::vector<int> positions = samplePositions(), depths = sampleDepths();
  // The end rows have one neighbour and stand in for the other: with five rows, item 1 gives prev
  // 0, cur 0, next 1, and item 5 gives prev 3, cur 4, next 4.
  const size_t cur = size_t(item - 1), prev = item == 1 ? cur : cur - 1, next = item == n ? cur : cur + 1;
  (void)depth;  // the row holds the typed value already
  const int value =
      applySampleDepth(curve_, positions[prev], positions[cur], positions[next], depths[prev], depths[cur], maxDepth());
  // The depth that was applied can differ from the typed one, and the row then shows the applied
  // one.
  if (value != depths[cur]) sample(int(cur))->SetSampleValue(value);
  rebuildGraph();
}

void CPlintorDialog::SamplePositionChanged(int item, int position) {
  const int n = sampleCount();
  if (item < 1 || item > n) return;
  std::vector<int> positions = samplePositions();
  positions[size_t(item - 1)] = position;
  // Moving one sample can shift others, so all rows are written again, each with the curve's depth
  // at its new place.
  const std::vector<int> moved = movedPositions(positions, item, position);
  for (int j = 0; j < n; ++j) {
    sample(j)->SetPercentage(moved[size_t(j)]);
    sample(j)->SetSampleValue(depthAt(moved[size_t(j)]));
  }
  rebuildGraph();
}

void CPlintorDialog::applyMaxDepth() {
  const int top = maxDepth();
  if (top == lastMaxDepth_) return;
  endComparison();
  lastMaxDepth_ = top;
  // Back in normal mode, the graph shows the limited curve_ itself and not a spline through the
  // rows.
  if (graph_) graph_->SetRasterGraphMode(RasterGraphMode_Normal);
  limitTo(curve_, top);
  showGraphCurve(top);
  modified_ = true;
  enableSave();
}

void CPlintorDialog::addOrRemoveSamples() {
  handlerGuard(kWindowSource, __LINE__, [this] {
    const int n = sampleCount_->GetValue();
    if (n == lastSamples_ || !samples_) return;
    lastSamples_ = n;
    const int k = sampleCount();
    if (n < k) {
      // The last sample keeps its place.
      for (int i = 0; i < k - n; ++i) VEYRA_CHECK(samples_->DeleteItem(unsigned(sampleCount() - 2)), samples_);
    } else if (n > k) {
      std::vector<int> sorted = samplePositions();
      std::sort(sorted.begin(), sorted.end());
      for (const Insertion& add : addedSamples(sorted, n - k)) addSampleAt(add.index, add.position);
    }
    // Rows that stay may still point to fields of deleted rows or skip new ones until the ring is
    // linked again.
    linkTabOrder();
    rebuildGraph();
  });
}

void CPlintorDialog::DistributeEvenly() {
  // The first true passes over the stored positions, the second asks for even spacing.
  rebuildSampleList(true, true);
  rebuildGraph();
}

void CPlintorDialog::makeCurveNonDecreasing() {
  makeNonDecreasing(curve_);
  rebuildGraph();
}

void CPlintorDialog::storeSamplePositions(int curveId) {
  // A negative id means there is no stored curve to attach the positions to.
  if (curveId < 0) return;
  std::vector<unsigned short> positions;
  for (const int p : samplePositions()) positions.push_back(static_cast<unsigned short>(p));
  VEYRA_CHECK(store_.get()->SetSamplePositions(curveId, positions.data(), unsigned(positions.size())), store_.get());
}

bool CPlintorDialog::focusInSamples() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus && sampleWidget_ && sampleWidget_->isAncestorOf(focus);
}

// Tab from the maximum depth enters the sample fields at the top, Shift+Tab from Save at the
// bottom; inside the list the rows pass the focus round their ring.
bool CPlintorDialog::offerKey(QKeyEvent* key) {
  if (!key || key->type() != QEvent::KeyPress) return false;
  // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier, and both count as going
  // back.
  const bool back =
      key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
  if (!back && key->key() != Qt::Key_Tab) return false;
  const QWidget* focus = QApplication::focusWidget();
  // False leaves the key to the usual handling, as inside the list, where the rows' own links
  // apply.
  if (!focus || !isAncestorOf(focus) || sampleCount() == 0 || focusInSamples()) return false;
  QWidget* target = nullptr;
  if (!back && focus == maxDepth_)
    sample(0)->GetPercentageWindow(&target);
  else if (back && focus == button(SaveButton))
    sample(sampleCount() - 1)->GetValueWindow(&target);
  if (!target || !target->isEnabled()) return false;
  target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
  return true;
}

}  // namespace veyra::flexocalib
