// The vector object's plain accessors and lists. A setter stores only a changed value and
// then runs the change hook; the notes of the interface name the exceptions.
#include <algorithm>
#include <cmath>

#include "framework/out_param.h"
#include "plugins/edit/vectorbase/task_memory_p.h"
#include "vector_object.h"

namespace veyra::vector {

// Converts value to the field's own type before comparing, so the test is made against exactly
// what would be stored. An equal value returns S_OK at once: pathValid keeps its state and
// OnChanged does not run. The field reference points into data_, which is read and written here
// only under lock_, so callers pass the reference without locking first.
template <class T, class V>
HRESULT CVectorObject::setField(T& field, V value) {
  VEYRA_COM_TRY {
    std::lock_guard g(lock_);
    if (field == static_cast<T>(value)) return S_OK;
    field = static_cast<T>(value);
    data_.pathValid = 0;
  }
  // The guard ended with the inner block, so the hook runs without the lock taken here. Moving
  // this call into the block would hold lock_ through whatever OnChanged reaches, and other
  // threads would wait for it.
  OnChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

template <class F>
HRESULT CVectorObject::getter(F&& f) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  f();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {

// Takes no lock of its own: a getter that passes a data_ member holds lock_ across the call,
// because value is a reference and is read inside.
template <class T>
HRESULT put(T* out, const T& value) {
  return putOrPointer(out, value);
}

}  // namespace

HRESULT CVectorObject::GetObjRenderMode(_EObjRenderMode* p) {
  std::lock_guard g(lock_);
  return put(p, data_.renderMode);
}
// Stores unconditionally: there is no comparison, pathValid stays as it is and OnChanged is not
// called. The package number, next offset, display and selection setters below work the same way.
HRESULT CVectorObject::SetObjRenderMode(_EObjRenderMode m) {
  std::lock_guard g(lock_);
  data_.renderMode = m;
  return S_OK;
}
HRESULT CVectorObject::GetPackageNr(unsigned short* p) {
  std::lock_guard g(lock_);
  return put(p, data_.packageNr);
}
HRESULT CVectorObject::SetPackageNr(unsigned short v) {
  std::lock_guard g(lock_);
  data_.packageNr = v;
  return S_OK;
}
HRESULT CVectorObject::GetCLSID(CLSID* p) { return put(p, info_.clsid); }
HRESULT CVectorObject::SetOffsetToNext(std::uint64_t v) {
  std::lock_guard g(lock_);
  data_.offsetToNext = v;
  return S_OK;
}
HRESULT CVectorObject::GetOffsetToNext(std::uint64_t* p) {
  std::lock_guard g(lock_);
  return put(p, data_.offsetToNext);
}
HRESULT CVectorObject::SetDisplayObject(char v) {
  std::lock_guard g(lock_);
  data_.displayObject = v;
  return S_OK;
}
HRESULT CVectorObject::GetDisplayObject(char* p) {
  std::lock_guard g(lock_);
  return put(p, data_.displayObject);
}
// The answer is a constant and depends on no state of the object, so no lock is needed.
HRESULT CVectorObject::GetUndoMode(_EUndoMode* p) { return put(p, UndoMode_AllByHost); }
HRESULT CVectorObject::SetObjectSelected(char v) {
  std::lock_guard g(lock_);
  data_.objectSelected = v;
  return S_OK;
}
HRESULT CVectorObject::IsObjectSelected(char* p) {
  std::lock_guard g(lock_);
  return put(p, data_.objectSelected);
}

// Goes through setField, so a new joining mode also clears pathValid and runs OnChanged, while
// setting the current mode again does neither.
HRESULT CVectorObject::SetVectorJoiningMode(_EVectorJoiningMode m) { return setField(data_.graphics.joining, m); }
HRESULT CVectorObject::GetVectorJoiningMode(_EVectorJoiningMode* p) {
  std::lock_guard g(lock_);
  return put(p, data_.graphics.joining);
}
// Compares and stores both caps as a pair, which setField cannot do with its single field. A call
// that changes both ends therefore runs OnChanged once, and a reader under lock_ does not see a
// new start cap beside an old end cap.
HRESULT CVectorObject::SetVectorLineCap(_EVectorLineCap start, _EVectorLineCap end) {
  VEYRA_COM_TRY {
    std::lock_guard g(lock_);
    if (data_.graphics.startCap == start && data_.graphics.endCap == end) return S_OK;
    data_.graphics.startCap = start;
    data_.graphics.endCap = end;
  }
  OnChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CVectorObject::GetVectorLineCap(_EVectorLineCap* start, _EVectorLineCap* end) {
  // Both pointers are tested before either is written, so a call that returns E_POINTER leaves the
  // caller's variables untouched.
  if (!start || !end) return E_POINTER;
  std::lock_guard g(lock_);
  *start = data_.graphics.startCap;
  *end = data_.graphics.endCap;
  return S_OK;
}
HRESULT CVectorObject::SetVectorDashCap(_EVectorDashCap c) { return setField(data_.graphics.dashCap, c); }
HRESULT CVectorObject::GetVectorDashCap(_EVectorDashCap* p) {
  std::lock_guard g(lock_);
  return put(p, data_.graphics.dashCap);
}
// The cap is applied before the comparison in setField. Once the stored width is kMaxStrokeWidth,
// a request for any larger width counts as unchanged and does not run OnChanged again.
HRESULT CVectorObject::SetVectorStrokeWidth(double w) {
  // The object handler learns of the new width with the editing events.
  return setField(data_.graphics.strokeWidth, std::min(w, kMaxStrokeWidth));
}
HRESULT CVectorObject::GetVectorStrokeWidth(double* p) {
  std::lock_guard g(lock_);
  return put(p, data_.graphics.strokeWidth);
}
HRESULT CVectorObject::SetVectorMiterLimit(double v) { return setField(data_.graphics.miterLimit, v); }
HRESULT CVectorObject::GetVectorMiterLimit(double* p) {
  std::lock_guard g(lock_);
  return put(p, data_.graphics.miterLimit);
}
HRESULT CVectorObject::SetVectorFillMode(_EVectorFillMode m) { return setField(data_.fillMode, m); }
HRESULT CVectorObject::GetVectorFillMode(_EVectorFillMode* p) {
  std::lock_guard g(lock_);
  return put(p, data_.fillMode);
}
HRESULT CVectorObject::SetOpacity(unsigned int v) { return setField(data_.opacity, v); }
HRESULT CVectorObject::GetOpacity(unsigned int* p) {
  std::lock_guard g(lock_);
  return put(p, data_.opacity);
}

// Writes the whole matrix into the caller's buffer, which needs room for six doubles in the order
// m11, m12, m21, m22, dx, dy. The length cannot be checked here.
HRESULT CVectorObject::GetTransformationMatrixArray(double* m) {
  if (!m) return E_POINTER;
  std::lock_guard g(lock_);
  std::copy(data_.matrix.begin(), data_.matrix.end(), m);
  return S_OK;
}
// Keeps the order that outline() passes on to QTransform: four factors, then the shift. Clears
// pathValid on each call, even for an equal matrix, and does not run OnChanged.
HRESULT CVectorObject::SetTransformationMatrix(double m11, double m12, double m21, double m22, double dx, double dy) {
  std::lock_guard g(lock_);
  data_.matrix = {m11, m12, m21, m22, dx, dy};
  data_.pathValid = 0;
  return S_OK;
}
HRESULT CVectorObject::GetTouchFitScreen(short* fill, short* stroke) {
  if (!fill || !stroke) return E_POINTER;
  std::lock_guard g(lock_);
  *fill = data_.touchFitFill;
  *stroke = data_.touchFitStroke;
  return S_OK;
}
HRESULT CVectorObject::SetTouchFitScreen(short fill, short stroke) {
  std::lock_guard g(lock_);
  data_.touchFitFill = fill;
  data_.touchFitStroke = stroke;
  return S_OK;
}

// Replaces all points. With n of 0 the arrays may be null and the object ends up with no points,
// which gives an empty outline.
HRESULT CVectorObject::SetVectorPolygon(const double* x, const double* y, unsigned int n) {
  VEYRA_COM_TRY
  if (n) {
    VEYRA_REQUIRE_IN(x);
    VEYRA_REQUIRE_IN(y);
  }
  // The new list is built before the lock is taken, so a failed allocation leaves the old points
  // in place and lock_ is held only for the move. Coordinates are narrowed to float here, so
  // GetVectorPolygon can return slightly different doubles than were passed in.
  std::vector<PointF> points(n);
  for (unsigned int i = 0; i < n; ++i) points[i] = {static_cast<float>(x[i]), static_cast<float>(y[i])};
  std::lock_guard g(lock_);
  data_.points = std::move(points);
  data_.pathValid = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Returns the points as two parallel arrays allocated for the caller, who releases both with
// CoTaskMemFree. They are copies, so later changes to the object do not show in them.
HRESULT CVectorObject::GetVectorPolygon(double** x, double** y, unsigned int* n) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  VEYRA_REQUIRE_OUT(n);
  std::lock_guard g(lock_);
  std::vector<double> xs, ys;
  for (const PointF& p : data_.points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  // Holds the first array until the second exists: if the second copy throws, the x array is freed
  // on the way out. The release comes after the last step that can throw.
  std::unique_ptr<double, decltype(&CoTaskMemFree)> xOut(taskCopy<double>(xs), &CoTaskMemFree);
  *y = taskCopy<double>(ys);
  *x = xOut.release();
  *n = static_cast<unsigned int>(xs.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Copies out the leading selected entries of a list. The references from the two callers point
// into data_, and the contents are read only after lock_ is taken here.
HRESULT CVectorObject::getModels(const ModelList& list, unsigned short* count, unsigned short** models) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(models);
  std::lock_guard g(lock_);
  // Bounds the copy by the real list length, since selected is a separate number. With selected 2
  // and four numbers, the first two are returned; with selected 5 and three numbers, three are.
  const std::size_t n = std::min<std::size_t>(list.selected, list.numbers.size());
  *models = taskCopy<unsigned short>(std::vector<std::uint16_t>(list.numbers.begin(), list.numbers.begin() + n));
  *count = static_cast<unsigned short>(n);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::GetSelectedModels(unsigned short* n, unsigned short** m) {
  return getModels(data_.strokeModels, n, m);
}
HRESULT CVectorObject::GetSelectedFillModels(unsigned short* n, unsigned short** m) {
  return getModels(data_.fillModels, n, m);
}
// Only the numbers change; the counts stay. The caller's array holds count entries: no more
// than that and no more than the list holds are taken, the rest stays.
namespace {
// Expects the caller to hold lock_, as both setters below do. For a list of four numbers, a count
// of 2 replaces the first two and a count of 6 replaces four. A count of 0 changes nothing and
// accepts a null array.
HRESULT replaceNumbers(ModelList& list, unsigned short count, const unsigned short* models) {
  if (count && !models) return E_POINTER;
  const std::size_t n = std::min<std::size_t>(count, list.numbers.size());
  std::copy(models, models + n, list.numbers.begin());
  return S_OK;
}
}  // namespace

HRESULT CVectorObject::SetSelectedModels(unsigned short count, unsigned short* models) {
  std::lock_guard g(lock_);
  return replaceNumbers(data_.strokeModels, count, models);
}
HRESULT CVectorObject::SetSelectedFillModels(unsigned short count, unsigned short* models) {
  std::lock_guard g(lock_);
  return replaceNumbers(data_.fillModels, count, models);
}

// Copies the full lists, where getModels stops at the selected entries. Numbers, types and colours
// are parallel: index i in each array describes the same entry. The caller owns the three arrays.
HRESULT CVectorObject::getColours(const ModelList& list, unsigned short* count, unsigned short** models,
                                  unsigned int** types, unsigned int** values) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(models);
  VEYRA_REQUIRE_OUT(types);
  VEYRA_REQUIRE_OUT(values);
  std::lock_guard g(lock_);
  using Owned = std::unique_ptr<void, decltype(&CoTaskMemFree)>;
  // The first two copies stay owned until the third has succeeded, so an exception in between
  // frees them. The outputs are filled only after that, and ownership passes with the releases.
  Owned m(taskCopy<unsigned short>(list.numbers), &CoTaskMemFree);
  Owned t(taskCopy<unsigned int>(list.pixmapTypes), &CoTaskMemFree);
  *values = taskCopy<unsigned int>(list.colours);
  *types = static_cast<unsigned int*>(t.release());
  *models = static_cast<unsigned short*>(m.release());
  *count = static_cast<unsigned short>(list.count());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Replaces a whole list, so the three arrays come out equally long and each entry counts as
// selected. With count 0 the arrays may be null and the list becomes empty.
HRESULT CVectorObject::setColours(ModelList& list, unsigned short count, const unsigned short* models,
                                  const unsigned int* types, const unsigned int* values) {
  VEYRA_COM_TRY
  if (count) {
    VEYRA_REQUIRE_IN(models);
    VEYRA_REQUIRE_IN(types);
    VEYRA_REQUIRE_IN(values);
  }
  // Filled aside and moved in under the lock: a failed allocation leaves the old list whole, and
  // readers do not meet numbers of one length beside colours of another.
  ModelList next;
  next.selected = count;
  next.numbers.assign(models, models + count);
  next.pixmapTypes.assign(types, types + count);
  next.colours.assign(values, values + count);
  std::lock_guard g(lock_);
  list = std::move(next);
  data_.pathValid = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::GetStrokeColor(unsigned short* n, unsigned short** m, unsigned int** t, unsigned int** v) {
  return getColours(data_.strokeModels, n, m, t, v);
}
HRESULT CVectorObject::SetStrokeColor(unsigned short n, unsigned short* m, unsigned int* t, unsigned int* v) {
  return setColours(data_.strokeModels, n, m, t, v);
}
HRESULT CVectorObject::GetFillColor(unsigned short* n, unsigned short** m, unsigned int** t, unsigned int** v) {
  return getColours(data_.fillModels, n, m, t, v);
}
HRESULT CVectorObject::SetFillColor(unsigned short n, unsigned short* m, unsigned int* t, unsigned int* v) {
  return setColours(data_.fillModels, n, m, t, v);
}

// Stores the dash lengths up to the first zero and skips the change hook when both offset and
// lengths are equal to what is stored.
HRESULT CVectorObject::SetDashPattern(float offset, const float* lengths, int length) {
  VEYRA_COM_TRY
  if (length > 0) VEYRA_REQUIRE_IN(lengths);
  // A zero ends the pattern: lengths 3, 1, 0, 2 with length 4 give an effective count of 2 and
  // store 3, 1. A leading zero, or a length of 0 or less, stores an empty pattern.
  const int effective = length <= 0 ? 0 : static_cast<int>(std::find(lengths, lengths + length, 0.0f) - lengths);
  std::vector<float> dashes(lengths, lengths + effective);
  {
    std::lock_guard g(lock_);
    if (data_.graphics.dashOffset == offset && data_.graphics.dashes == dashes) return S_OK;
    data_.graphics.dashOffset = offset;
    data_.graphics.dashes = std::move(dashes);
  }
  OnChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::GetDashPattern(float* offset, float** lengths, int* length) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(offset);
  VEYRA_REQUIRE_OUT(lengths);
  VEYRA_REQUIRE_OUT(length);
  std::lock_guard g(lock_);
  *lengths = taskCopy<float>(data_.graphics.dashes);
  *offset = data_.graphics.dashOffset;
  *length = static_cast<int>(data_.graphics.dashes.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Copies the model numbers, so the caller's array is not needed after the call. The pattern goes
// into addPattern_, which SetFillModelsForAddList also writes: the later of the two calls decides
// it.
HRESULT CVectorObject::SetStrokeModelsForAddList(IPattern* pattern, unsigned short n, const unsigned short* models) {
  VEYRA_COM_TRY
  if (n) VEYRA_REQUIRE_IN(models);
  std::lock_guard g(lock_);
  addPattern_ = pattern;
  addStrokeModels_.assign(models, models + n);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::SetFillModelsForAddList(IPattern* pattern, unsigned short n, const unsigned short* models) {
  VEYRA_COM_TRY
  if (n) VEYRA_REQUIRE_IN(models);
  std::lock_guard g(lock_);
  addPattern_ = pattern;
  addFillModels_.assign(models, models + n);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// IEditPlugIn

HRESULT CVectorObject::SetTempModelIndexForProtection(unsigned short v) {
  std::lock_guard g(lock_);
  data_.tempModelForProtection = v;
  return S_OK;
}

// Works in two locked steps with the host call between them. The first stores the algorithm and
// empties the name, so the old name is not seen with the new algorithm; the second stores the name
// the host gave.
HRESULT CVectorObject::SetAlgorithm(_EEditAlgorithm a) {
  VEYRA_COM_TRY
  ComPtr<IEditBasicDialog> dialog;
  {
    std::lock_guard g(lock_);
    if (data_.algorithm == a) return S_OK;
    data_.algorithm = a;
    algorithmName_.clear();
    // The local reference keeps the dialog alive after the lock is dropped, even if editDialog_ is
    // replaced meanwhile. The host is then called without the lock taken here.
    dialog = editDialog_;
  }
  // A host that does not name its algorithms leaves the name empty: the change still holds.
  QString name;
  if (const HRESULT hr = dialog ? dialog->GetAlgorithmName(&name) : S_OK; hr != E_NOTIMPL)
    VEYRA_CHECK(hr, dialog.Get());
  {
    std::lock_guard g(lock_);
    algorithmName_ = name;
  }
  // Both hooks run after the name is stored and outside the lock, so they find algorithm and name
  // already updated.
  OnAlgorithmChanged();
  OnChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::SetAlgorithmName(const QString& name) {
  std::lock_guard g(lock_);
  algorithmName_ = name;
  return S_OK;
}

HRESULT CVectorObject::SetModifyAlphaMask(char v) { return setField(data_.modifyAlphaMask, v); }

// Fills count entries, indexed by algorithm number, with 1 for the three supported algorithms and
// 0 for the others. The caller's array must hold count entries; a count of 0 or less writes
// nothing.
HRESULT CVectorObject::GetValidModes(char* modes, int count) {
  if (!modes) return E_POINTER;
  for (int i = 0; i < count; ++i)
    modes[i] = i == EditAlgorithm_DrawNormal || i == EditAlgorithm_DrawFlat || i == EditAlgorithm_Rubber ? 1 : 0;
  return S_OK;
}

// The left button is tracked with the editing events; no button is down before them.
HRESULT CVectorObject::GetLButtonStatus(char* down) { return put(down, char{0}); }
HRESULT CVectorObject::GetAlgorithm(_EEditAlgorithm* p) {
  std::lock_guard g(lock_);
  return put(p, data_.algorithm);
}
HRESULT CVectorObject::GetEdgeToEdge(char* p) {
  std::lock_guard g(lock_);
  return put(p, data_.edgeToEdge);
}
HRESULT CVectorObject::GetModifyAlphaMask(char* p) {
  std::lock_guard g(lock_);
  return put(p, data_.modifyAlphaMask);
}

}  // namespace veyra::vector
