// The text object's fields, their stored forms and the routing of the attribute methods to
// the current run.
#include "vector_text.h"

#include <algorithm>

#include "platform/log_hook.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "plugins/edit/vectorbase/task_memory_p.h"
#include "tagfile/bin_archiver.h"
#include "text_layout.h"

namespace veyra::vector_tools {

// Holds the text, its frame and its runs, and answers pen, colour, model and matrix calls from the
// current run, or from the base object where there is none. Attribute setters normally pass a
// value to both, so the object's own values stay usable without a run. The tag form and the stream
// form store the same text fields in different layouts; both read the runs into locals and commit
// them after the last one. Drawing fits the runs into a rectangle taken from the object's points.
// Some methods take the lock again while holding it, so it must be recursive.
CVectorText::CVectorText() : CVectorObject(shapeClasses()[kText]) {}

// The negative test comes before the cast, which would turn -1 into a huge index. The pointer is
// good only while the caller holds the lock and runs_ is not resized.
CTextRun* CVectorText::current() {
  if (currentRun_ < 0 || std::size_t(currentRun_) >= runs_.size()) return nullptr;
  return &runs_[std::size_t(currentRun_)];
}

// With a current run, apply is called twice, on a copy of the run's pen and then on the object's
// own, so it must do the same each time and not move anything out of its captures. If the copy
// comes out equal, nothing is touched, not even the object's pen. OnChanged waits until the lock
// is released. Without a run only the object's pen changes, and no change is announced.
template <class F>
HRESULT CVectorText::setPen(F&& apply) {
  VEYRA_COM_TRY
  bool announce = false;
  {
    std::lock_guard g(lock());
    if (CTextRun* run = current()) {
      vector::GraphicState next = run->pen;
      apply(next);
      if (next == run->pen) return S_OK;
      run->pen = next;
      apply(data().graphics);
      data().pathValid = 0;
      announce = true;
    } else {
      apply(data().graphics);
    }
  }
  if (announce) OnChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// read runs under the lock and writes straight to the caller's pointers, so the getters test those
// before calling.
template <class F>
HRESULT CVectorText::getPen(F&& read) {
  VEYRA_COM_TRY
  std::lock_guard g(lock());
  const CTextRun* run = current();
  read(run ? run->pen : data().graphics);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorText::SetVectorJoiningMode(_EVectorJoiningMode m) {
  return setPen([m](vector::GraphicState& p) { p.joining = m; });
}
HRESULT CVectorText::GetVectorJoiningMode(_EVectorJoiningMode* out) {
  if (!out) return E_POINTER;
  return getPen([out](const vector::GraphicState& p) { *out = p.joining; });
}
HRESULT CVectorText::SetVectorLineCap(_EVectorLineCap start, _EVectorLineCap end) {
  return setPen([=](vector::GraphicState& p) {
    p.startCap = start;
    p.endCap = end;
  });
}
HRESULT CVectorText::GetVectorLineCap(_EVectorLineCap* start, _EVectorLineCap* end) {
  if (!start || !end) return E_POINTER;
  return getPen([=](const vector::GraphicState& p) {
    *start = p.startCap;
    *end = p.endCap;
  });
}
HRESULT CVectorText::SetVectorDashCap(_EVectorDashCap c) {
  return setPen([c](vector::GraphicState& p) { p.dashCap = c; });
}
HRESULT CVectorText::GetVectorDashCap(_EVectorDashCap* out) {
  if (!out) return E_POINTER;
  return getPen([out](const vector::GraphicState& p) { *out = p.dashCap; });
}
// No upper limit here: a run of an imported text keeps the width it came with.
HRESULT CVectorText::SetVectorStrokeWidth(double w) {
  return setPen([w](vector::GraphicState& p) { p.strokeWidth = w; });
}
HRESULT CVectorText::GetVectorStrokeWidth(double* out) {
  if (!out) return E_POINTER;
  return getPen([out](const vector::GraphicState& p) { *out = p.strokeWidth; });
}
HRESULT CVectorText::SetVectorMiterLimit(double v) {
  return setPen([v](vector::GraphicState& p) { p.miterLimit = v; });
}
HRESULT CVectorText::GetVectorMiterLimit(double* out) {
  if (!out) return E_POINTER;
  return getPen([out](const vector::GraphicState& p) { *out = p.miterLimit; });
}

HRESULT CVectorText::SetDashPattern(float offset, const float* lengths, int length) {
  if (length > 0 && !lengths) return E_POINTER;
  // The pattern ends before its first zero: {3, 1, 0, 2} is kept as {3, 1}, and a leading zero
  // leaves no dashes. A length of 0 or less also gives none and skips the search, so lengths may
  // be null then.
  const int cut = length <= 0 ? 0 : int(std::find(lengths, lengths + length, 0.0f) - lengths);
  const std::vector<float> dashes(lengths, lengths + cut);
  return setPen([&](vector::GraphicState& p) {
    p.dashOffset = offset;
    p.dashes = dashes;
  });
}
HRESULT CVectorText::GetDashPattern(float* offset, float** lengths, int* length) {
  if (!offset || !lengths || !length) return E_POINTER;
  return getPen([=](const vector::GraphicState& p) {
    *lengths = vector::taskCopy<float>(p.dashes);
    *offset = p.dashOffset;
    *length = int(p.dashes.size());
  });
}

namespace {

void copyList(vector::ModelList& l, unsigned short n, const unsigned short* models, const unsigned int* types,
              const unsigned int* values) {
  l.clear();
  // The list is cleared before this test, so missing arrays leave it empty, not half old. No error
  // is raised here; the setters return what the base class answers.
  if (n && (!models || !types || !values)) return;
  l.numbers.assign(models, models + n);
  l.pixmapTypes.assign(types, types + n);
  l.colours.assign(values, values + n);
  l.selected = n;
}

// The first entry of the model leaves all three arrays.
void removeModel(vector::ModelList& l, unsigned short model) {
  const auto at = std::find(l.numbers.begin(), l.numbers.end(), model);
  if (at == l.numbers.end()) return;
  const auto i = at - l.numbers.begin();
  l.numbers.erase(at);
  l.colours.erase(l.colours.begin() + i);
  l.pixmapTypes.erase(l.pixmapTypes.begin() + i);
  l.selected = l.count();
}

}  // namespace

HRESULT CVectorText::SetStrokeColor(unsigned short n, unsigned short* models, unsigned int* types,
                                    unsigned int* values) {
  {
    // The run gets its own copy of the lists. The base call, made after the lock is released,
    // updates the object's lists and supplies the result.
    std::lock_guard g(lock());
    if (CTextRun* run = current()) copyList(run->stroke, n, models, types, values);
  }
  return CVectorObject::SetStrokeColor(n, models, types, values);
}

HRESULT CVectorText::SetFillColor(unsigned short n, unsigned short* models, unsigned int* types, unsigned int* values) {
  {
    std::lock_guard g(lock());
    if (CTextRun* run = current()) copyList(run->fill, n, models, types, values);
  }
  return CVectorObject::SetFillColor(n, models, types, values);
}

HRESULT CVectorText::getColours(bool fill, unsigned short* count, unsigned short** models, unsigned int** types,
                                unsigned int** values) {
  VEYRA_COM_TRY
  if (!count || !models || !types || !values) return E_POINTER;
  std::lock_guard g(lock());
  const CTextRun* run = current();
  if (!run)
    return fill ? CVectorObject::GetFillColor(count, models, types, values)
                : CVectorObject::GetStrokeColor(count, models, types, values);
  const vector::ModelList& l = fill ? run->fill : run->stroke;
  *models = vector::taskCopy<unsigned short>(l.numbers);
  *types = vector::taskCopy<unsigned int>(l.pixmapTypes);
  *values = vector::taskCopy<unsigned int>(l.colours);
  *count = static_cast<unsigned short>(l.count());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorText::GetStrokeColor(unsigned short* c, unsigned short** m, unsigned int** t, unsigned int** v) {
  return getColours(false, c, m, t, v);
}
HRESULT CVectorText::GetFillColor(unsigned short* c, unsigned short** m, unsigned int** t, unsigned int** v) {
  return getColours(true, c, m, t, v);
}

HRESULT CVectorText::SetTransformationMatrix(double m11, double m12, double m21, double m22, double dx, double dy) {
  {
    std::lock_guard g(lock());
    if (CTextRun* run = current()) run->matrix = {m11, m12, m21, m22, dx, dy};
  }
  return CVectorObject::SetTransformationMatrix(m11, m12, m21, m22, dx, dy);
}

HRESULT CVectorText::GetTransformationMatrixArray(double* out) {
  if (!out) return E_POINTER;
  std::lock_guard g(lock());
  if (const CTextRun* run = current()) {
    std::copy(run->matrix.begin(), run->matrix.end(), out);
    return S_OK;
  }
  return CVectorObject::GetTransformationMatrixArray(out);
}

HRESULT CVectorText::DeselectModel(unsigned short model, char* found, char* multiple) {
  // The base call comes first: found and multiple are its answers, and a failure leaves the run's
  // lists alone.
  const HRESULT hr = CVectorObject::DeselectModel(model, found, multiple);
  if (FAILED(hr)) return hr;
  std::lock_guard g(lock());
  if (CTextRun* run = current()) {
    removeModel(run->stroke, model);
    removeModel(run->fill, model);
  }
  return hr;
}

HRESULT CVectorText::getSelected(bool fill, unsigned short* count, unsigned short** models) {
  if (!count || !models) return E_POINTER;
  VEYRA_COM_TRY
  std::lock_guard g(lock());
  const CTextRun* run = current();
  if (!run)
    return fill ? CVectorObject::GetSelectedFillModels(count, models) : CVectorObject::GetSelectedModels(count, models);
  const vector::ModelList& l = fill ? run->fill : run->stroke;
  *models = vector::taskCopy<unsigned short>(l.numbers);
  *count = static_cast<unsigned short>(l.count());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorText::GetSelectedModels(unsigned short* c, unsigned short** m) { return getSelected(false, c, m); }
HRESULT CVectorText::GetSelectedFillModels(unsigned short* c, unsigned short** m) { return getSelected(true, c, m); }

// The run's numbers are replaced; its colours, pixel types and count stay as they were.
bool CVectorText::takeRunModels(RunNumbers numbers, unsigned short n, const unsigned short* models,
                                IPattern* const* addDesign) {
  // A null array with n above 0 is the only failure. Having no current run counts as success, so
  // the setters still go on to the base class.
  if (n && !models) return false;
  std::lock_guard g(lock());
  if (CTextRun* run = current()) {
    numbers(*run).assign(models, models + n);
    // The double pointer tells two cases apart: a null addDesign leaves the run's design alone,
    // while a pointer to a null design stores that null.
    if (addDesign) run->addDesign = *addDesign;
  }
  return true;
}

HRESULT CVectorText::SetSelectedModels(unsigned short n, unsigned short* models) {
  if (!takeRunModels(
          [](CTextRun & r) -> auto& { return r.stroke.numbers; }, n, models, nullptr))
    return E_POINTER;
  return CVectorObject::SetSelectedModels(n, models);
}
HRESULT CVectorText::SetSelectedFillModels(unsigned short n, unsigned short* models) {
  if (!takeRunModels(
          [](CTextRun & r) -> auto& { return r.fill.numbers; }, n, models, nullptr))
    return E_POINTER;
  return CVectorObject::SetSelectedFillModels(n, models);
}

// Beyond the first run of several, found answers for the current run's own models.
HRESULT CVectorText::IsThisVectorInModel(unsigned short model, unsigned short package, char* found, char* multiple,
                                         char* touchFit) {
  // multiple and touchFit stay as the base class set them; only found is replaced, and only from
  // run index 1 on.
  const HRESULT hr = CVectorObject::IsThisVectorInModel(model, package, found, multiple, touchFit);
  if (FAILED(hr) || !found) return hr;
  std::lock_guard g(lock());
  const CTextRun* run = current();
  // Another package's model is not the object's, whatever the run lists.
  if (!run || currentRun_ <= 0 || runs_.size() < 2 || package != data().packageNr) return hr;
  const auto has = [model](const vector::ModelList& l) {
    return std::find(l.numbers.begin(), l.numbers.end(), model) != l.numbers.end();
  };
  *found = char(has(run->stroke) || has(run->fill));
  return hr;
}

// Strokes and fills share the run's one addDesign field, so the design of the later call stands
// for both lists. A null design is stored too.
HRESULT CVectorText::SetStrokeModelsForAddList(IPattern* design, unsigned short n, const unsigned short* models) {
  if (!takeRunModels(
          [](CTextRun & r) -> auto& { return r.addStrokeModels; }, n, models, &design))
    return E_POINTER;
  return CVectorObject::SetStrokeModelsForAddList(design, n, models);
}
HRESULT CVectorText::SetFillModelsForAddList(IPattern* design, unsigned short n, const unsigned short* models) {
  if (!takeRunModels(
          [](CTextRun & r) -> auto& { return r.addFillModels; }, n, models, &design))
    return E_POINTER;
  return CVectorObject::SetFillModelsForAddList(design, n, models);
}

// Own fields and their tag form.

TextFrame CVectorText::frame() {
  std::lock_guard g(lock());
  return frame_;
}
void CVectorText::setFrame(const TextFrame& f) {
  std::lock_guard g(lock());
  frame_ = f;
}
QString CVectorText::text() {
  std::lock_guard g(lock());
  return text_;
}
// Unlike SetText, this leaves the runs and the path as they are and announces nothing.
void CVectorText::setTextOnly(const QString& text) {
  std::lock_guard g(lock());
  text_ = text;
}
std::vector<CTextRun> CVectorText::runs() {
  std::lock_guard g(lock());
  return runs_;
}
// The index is not checked here. One outside the runs makes current() return null, which the
// attribute methods take as having no current run.
void CVectorText::setRuns(std::vector<CTextRun> runs, int current) {
  std::lock_guard g(lock());
  runs_ = std::move(runs);
  currentRun_ = current;
  data().pathValid = 0;
}
int CVectorText::currentRun() {
  std::lock_guard g(lock());
  return currentRun_;
}
int CVectorText::alignment() {
  std::lock_guard g(lock());
  return alignment_;
}
bool CVectorText::antiAlias() {
  std::lock_guard g(lock());
  return antiAlias_;
}
bool CVectorText::frameMode() {
  std::lock_guard g(lock());
  return frameMode_;
}
// Only stores the values: unlike SetFrameMode, it neither fetches a frame from the handler nor
// releases it.
void CVectorText::setLayout(int alignment, bool antiAlias, bool frameMode) {
  std::lock_guard g(lock());
  alignment_ = alignment;
  antiAlias_ = antiAlias;
  frameMode_ = frameMode;
}

std::uint64_t CVectorText::ClassFieldBytes() {
  std::lock_guard g(lock());
  // 58 is made of five doubles (40), the text count, alignment, current run and run count (16) and
  // two one-byte flags. The text "AB" with one plain run of the same text gives 58 + 4 + 232 + 4 =
  // 298. The sum has to match what SaveClassFields writes, byte for byte.
  std::uint64_t bytes = 58 + 2 * std::uint64_t(text_.size());
  for (const CTextRun& r : runs_) bytes += r.savedBytes();
  return bytes;
}

void CVectorText::SaveClassFields(CBinFileArchiver* a) {
  for (const double d : {frame_.x, frame_.y, frame_.width, frame_.height, frame_.angle}) a->SaveValue(d);
  a->SaveValue(std::int32_t(text_.size()));
  a->SaveValueA(reinterpret_cast<const std::uint16_t*>(text_.utf16()), int(text_.size()));
  a->SaveValue(alignment_);
  a->SaveValue(std::uint8_t(antiAlias_));
  a->SaveValue(std::uint8_t(frameMode_));
  a->SaveValue(currentRun_);
  a->SaveValue(std::uint32_t(runs_.size()));
  for (CTextRun& r : runs_) r.save(a);
}

namespace {

// A count whose entries of at least bytesEach fit before the record's end.
std::uint32_t fittingCount(CBinFileArchiver* a, std::uint64_t recordEnd, std::uint64_t bytesEach) {
  std::uint32_t n = 0;
  a->LoadValue(n);
  const std::uint64_t at = a->GetPosition();
  // Stops a damaged count before it sizes a vector: with 500 bytes left, 2 runs of at least 232
  // bytes fit and 3 throw.
  if (at > recordEnd || n > (recordEnd - at) / bytesEach || n > 0x7FFFFFFFu) VEYRA_THROW(vector::err::SectionMissing);
  return n;
}

}  // namespace

void CVectorText::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  // Three lengths are told apart: no own fields, which is valid; fewer than the 58 fixed bytes,
  // which throws; and the full form. In the first case alignment, smoothing and frame mode keep
  // their present values.
  if (a->GetPosition() == recordEnd) {
    // A record written without the text's own fields: an empty text in no frame.
    frame_ = TextFrame{};
    text_ = QString();
    runs_.clear();
    currentRun_ = -1;
    SetVersion(classInfo().tagVersion);
    data().pathValid = 0;
    return;
  }
  if (a->GetPosition() + 58 > recordEnd) VEYRA_THROW(vector::err::SectionMissing);
  // Everything is read into locals first, so a throw further down leaves the text's own fields as
  // they were.
  TextFrame f;
  for (double* d : {&f.x, &f.y, &f.width, &f.height, &f.angle}) a->LoadValue(*d);
  std::vector<std::uint16_t> chars(fittingCount(a, recordEnd, 2));
  a->LoadValueA(chars.data(), int(chars.size()));
  std::int32_t alignment = 0, current = -1;
  std::uint8_t antiAlias = 0, frameMode = 0;
  a->LoadValue(alignment);
  a->LoadValue(antiAlias);
  a->LoadValue(frameMode);
  a->LoadValue(current);
  std::vector<CTextRun> runs(fittingCount(a, recordEnd, 232));
  for (CTextRun& r : runs) r.load(a, recordEnd);
  // With 2 runs, -1, 0 and 1 are accepted. Any other index is logged and becomes -1, and the text
  // still loads. The cast keeps the comparison signed; against an unsigned size, -1 would count as
  // too large.
  if (current >= std::int32_t(runs.size()) || current < -1) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("A text object names run %1 of %2 as its current run: it has none.")
                                     .arg(current)
                                     .arg(runs.size()));
    current = -1;
  }
  frame_ = f;
  text_ = chars.empty() ? QString() : QString(reinterpret_cast<const QChar*>(chars.data()), qsizetype(chars.size()));
  alignment_ = alignment;
  antiAlias_ = antiAlias != 0;
  frameMode_ = frameMode != 0;
  currentRun_ = current;
  runs_ = std::move(runs);
  SetVersion(classInfo().tagVersion);
  data().pathValid = 0;
}

// The stream form, for clones and marshalling.

HRESULT CVectorText::SetVecObjHandlerDataIntoStream(IVecObjDataStream* s) {
  if (const HRESULT hr = CVectorObject::SetVecObjHandlerDataIntoStream(s); FAILED(hr)) return hr;
  std::lock_guard g(lock());
  // A fixed layout of 56 bytes: the doubles at 0, alignment at 40, the flags at 44 and 45, the run
  // count at 48 and the current run at 52. The zero fill gives the unused bytes 46 and 47 a fixed
  // value. The reader depends on the same offsets.
  unsigned char block[56] = {};
  const double five[] = {frame_.x, frame_.y, frame_.width, frame_.height, frame_.angle};
  const std::uint32_t n = std::uint32_t(runs_.size());
  std::memcpy(block, five, 40);
  std::memcpy(block + 40, &alignment_, 4);
  block[44] = antiAlias_;
  block[45] = frameMode_;
  std::memcpy(block + 48, &n, 4);
  std::memcpy(block + 52, &currentRun_, 4);
  HRESULT hr = s->Write(block, sizeof block);
  if (SUCCEEDED(hr)) hr = WriteCountedString(s, text_);
  for (const CTextRun& r : runs_)
    if (SUCCEEDED(hr)) hr = r.write(s);
  return SUCCEEDED(hr) ? S_OK : E_FAIL;
}

HRESULT CVectorText::GetVecObjHandlerDataFromStream(IVecObjDataStream* s) {
  if (const HRESULT hr = CVectorObject::GetVecObjHandlerDataFromStream(s); FAILED(hr)) return hr;
  unsigned char block[56] = {};
  if (FAILED(s->Read(block, sizeof block))) return E_FAIL;
  double five[5];
  std::int32_t alignment = 0, current = -1;
  std::uint32_t n = 0;
  std::memcpy(five, block, 40);
  std::memcpy(&alignment, block + 40, 4);
  std::memcpy(&n, block + 48, 4);
  std::memcpy(&current, block + 52, 4);
  std::uint64_t left = 0;
  // A run begins with a 4-byte text count, so there cannot be more runs than a quarter of the
  // bytes left. This rough bound only limits the vector; CTextRun::read checks the counts inside
  // each run.
  if (FAILED(s->GetRemaining(&left)) || n > left / 4) return E_FAIL;
  QString text;
  if (FAILED(ReadCountedString(s, text))) return E_FAIL;
  std::vector<CTextRun> runs(n);
  for (CTextRun& r : runs)
    if (FAILED(r.read(s))) return E_FAIL;
  // The lock is taken only for the hand-over. A failure above returns with the frame, text and
  // runs unchanged, though the base class has already read its part.
  std::lock_guard g(lock());
  frame_ = TextFrame{five[0], five[1], five[2], five[3], five[4]};
  alignment_ = alignment;
  antiAlias_ = block[44] != 0;
  frameMode_ = block[45] != 0;
  // An index too large for the runs becomes -1. A negative one passes as it is, and current()
  // treats it as none.
  currentRun_ = current < std::int32_t(n) ? current : -1;
  text_ = text;
  runs_ = std::move(runs);
  return S_OK;
}

// Layout and drawing.

QRectF CVectorText::layoutRect() {
  std::lock_guard g(lock());
  float minX = 3.4028235e38f, minY = 3.4028235e38f, maxX = -3.4028235e38f, maxY = -3.4028235e38f;
  for (const vector::PointF& p : data().points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Without points the extremes still hold their start values and would give a rectangle of
  // negative size.
  if (data().points.empty()) return {};
  // y changes sign, so the largest y becomes the top edge: points from x 10 to 40 and y 20 to 25
  // give left 10, top -25, width 30, height 5.
  return QRectF(minX, -maxY, double(maxX) - minX, double(maxY) - minY);
}

// A run with text gives its outline. One without text gives the closed polygon through the
// object's points, and a bad index or no points gives an empty path.
QPainterPath CVectorText::runPath(std::size_t i) {
  std::lock_guard g(lock());
  QPainterPath path;
  if (i >= runs_.size()) return path;
  const CTextRun& r = runs_[i];
  if (!r.text.isEmpty()) return TextOutline(r.text, r.fontRecord(), r.size, layoutRect(), alignment_);
  const auto& p = data().points;
  if (p.empty()) return path;
  path.moveTo(p[0].x, p[0].y);
  for (std::size_t k = 1; k < p.size(); ++k) path.lineTo(p[k].x, p[k].y);
  path.closeSubpath();
  return path;
}

void CVectorText::AddShapeToPath(QPainterPath& path) {
  std::lock_guard g(lock());
  // The object's text decides here, not the runs' own. Unlike in runPath, a run without text does
  // not fall back to the polygon.
  if (text_.isEmpty()) return;
  const QRectF rect = layoutRect();
  for (const CTextRun& r : runs_) path.addPath(TextOutline(r.text, r.fontRecord(), r.size, rect, alignment_));
}

}  // namespace veyra::vector_tools
