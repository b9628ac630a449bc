/*
 * Keeps the size data of a design: one coordinate per axis ties resolution, millimetres and pixels
 * together, and the drop, job area, texts and identifications stand beside them. Most public
 * methods take the mutex, many through locked(), and then call private helpers that take no lock
 * themselves and report failure by throwing. A size change is checked first, then given to the
 * coordinate, and followSize then brings the drop and the job area into line. The coordinates are
 * made in init(), so it has to succeed before any size or resolution is used.
 */
#include "raw_data_p.h"

#include <cmath>
#include <limits>

#include "document/pattern/error_numbers.h"
#include "document/pattern/guid_util_p.h"
#include "document/pattern/pattern_apartment.h"
#include "framework/out_param.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::pattern {

namespace {

// Makes the raw data; both class ids give the same object.
HRESULT createRawData(REFIID riid, void** ppv) {
  // The order matters: the object is handed out only after init() has made its coordinates, and it
  // takes its self references only once the caller's interface was obtained. A failure in either
  // earlier step returns before those references are held.
  return createComObjectWith(ppv, [&] {
    ComPtr<CRawData> obj = makeComObject<CRawData>();
    HRESULT hr = obj->init();
    if (SUCCEEDED(hr)) hr = obj->QueryInterface(riid, ppv);
    if (SUCCEEDED(hr)) obj->holdSelfReferences();
    return hr;
  });
}

// The pair shares one implementation; RawData is made in the pattern apartment.
const bool registeredRawData = RegisterServerClass<&createRawData, ClassObjectKind::Apartment>(
    CLSID_RawData, "Quorvane.RawData.1", "Quorvane.RawData");
const bool registeredRawDataInAnySTA = RegisterServerClass<&createRawData, ClassObjectKind::Standard>(
    CLSID_RawDataInAnySTA, "Quorvane.RawDataInAnySTA.1", "Quorvane.RawDataInAnySTA");

const QString kFixedShading = QStringLiteral("FxS");

int sizeError(bool x) { return x ? err::WidthOutOfRange : err::HeightOutOfRange; }

}  // namespace

template <class F>
HRESULT CRawData::locked(int line, F&& f) {
  // The lock lives inside the inner lambda, so it is released when f returns or throws, before
  // comGuard goes on. The line is the calling method's own __LINE__, so that a failure is reported
  // there and not here.
  return comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    const std::lock_guard lock(mutex_);
    f();
  });
}

CRawData::CRawData() : ComObject(kMainID, kSubID, kRecordVersion) { GetObserver(); }

HRESULT CRawData::init() {
  HRESULT hr = S_OK;
  x_ = createInstance<ICoordinate>(CLSID_Coordinate, &hr);
  if (FAILED(hr)) return hr;
  y_ = createInstance<ICoordinate>(CLSID_Coordinate, &hr);
  if (FAILED(hr)) return hr;
  // The Y coordinate is told its direction explicitly; the X one stays as it was created.
  return y_->SetDirection(Direction_Y);
}

// This reader and the two after it throw on failure, so they can be used directly in expressions.
// They take no lock; the caller must already hold it.
double CRawData::mm(Axis a) const {
  double v = 0;
  VEYRA_CHECK(coord(a)->GetMM(&v), coord(a));
  return v;
}

int CRawData::pixels(Axis a) const {
  int v = 0;
  VEYRA_CHECK(coord(a)->GetFP(&v), coord(a));
  return v;
}

double CRawData::res(Axis a) const {
  double v = 0;
  VEYRA_CHECK(coord(a)->GetRes(&v), coord(a));
  return v;
}

HRESULT CRawData::GetResX(double* out) {
  return locked(__LINE__, [&] { put(out, res(Axis::X)); });
}

HRESULT CRawData::GetResY(double* out) {
  return locked(__LINE__, [&] { put(out, res(Axis::Y)); });
}

void CRawData::setRes(Axis a, double value) {
  const bool x = a == Axis::X;
  // The negated range test also refuses NaN, for which both comparisons are false; written as
  // value < kMinRes || value > kMaxRes it would let NaN through.
  if (!(value >= kMinRes && value <= kMaxRes)) VEYRA_THROW(x ? err::ResXOutOfRange : err::ResYOutOfRange);
  // The millimetres stay and the pixels follow; a count beyond the pixel field is refused.
  const double px = std::round(value * mm(a));
  // Resolution is pixels per millimetre: 500 mm at 10 gives 5000 pixels. Since the millimetres do
  // not change, the drop and the job area, both kept in millimetres, need no followSize here.
  if (std::fabs(px) > double(std::numeric_limits<int>::max())) VEYRA_THROW(sizeError(x));
  VEYRA_CHECK(coord(a)->SetRes(value), coord(a));
}

HRESULT CRawData::SetResX(double value) {
  return locked(__LINE__, [&] { setRes(Axis::X, value); });
}

HRESULT CRawData::SetResY(double value) {
  return locked(__LINE__, [&] { setRes(Axis::Y, value); });
}

HRESULT CRawData::GetWidthmm(double* out) {
  return locked(__LINE__, [&] { put(out, mm(Axis::X)); });
}

HRESULT CRawData::GetHeightmm(double* out) {
  return locked(__LINE__, [&] { put(out, mm(Axis::Y)); });
}

HRESULT CRawData::GetWidthPixel(unsigned int* out) {
  return locked(__LINE__, [&] { put(out, static_cast<unsigned int>(pixels(Axis::X))); });
}

HRESULT CRawData::GetHeightPixel(unsigned int* out) {
  return locked(__LINE__, [&] { put(out, static_cast<unsigned int>(pixels(Axis::Y))); });
}

// Call this after the coordinate has taken the new size, because the job area is read back from
// it; the old size has to be saved beforehand.
void CRawData::followSize(Axis a, double newmm, double oldmm, bool adapt) {
  const bool x = a == Axis::X;
  // A head drop belongs to the width and a side drop to the height, so changing the other axis
  // leaves the drop alone. With adapt, it keeps its share of the size: a head drop of 100 mm at
  // width 400 becomes 150 at width 600. Without adapt, or with no earlier size, it becomes 0.
  if (dropKind_ == (x ? DropKind_Head : DropKind_Side)) drop_ = adapt && oldmm > 0 ? newmm * drop_ / oldmm : 0.0;
  // In single repeat mode the job area is exactly one repeat: it starts at 0 and takes the new
  // size. X uses slots 0 and 2, Y uses 1 and 3.
  if (jobMode_ == JobSizeMode_SingleRepeat) {
    job_[x ? 0 : 1] = 0.0;
    job_[x ? 2 : 3] = mm(a);
  }
}

void CRawData::setSizemm(Axis a, double value, bool adapt) {
  // The pixel count is checked before the coordinate takes it, so that no value can
  // overflow its pixel field; a refused size leaves the coordinate as it was.
  const double px = std::round(value * res(a));
  // The rounded count decides: at 10 pixels per millimetre, 0.04 mm rounds to 0 pixels and is
  // refused, while 0.06 mm rounds to 1 and passes. The negated form refuses NaN as well.
  if (!(px >= 1 && px <= kMaxPixels)) VEYRA_THROW(sizeError(a == Axis::X));
  const double old = mm(a);
  VEYRA_CHECK(coord(a)->SetMM(value), coord(a));
  followSize(a, value, old, adapt);
}

void CRawData::setSizePixel(Axis a, unsigned int value, bool adapt) {
  // Checked while still unsigned, so that a huge value cannot turn negative in the cast to int
  // below.
  if (value < 1 || value > unsigned(kMaxPixels)) VEYRA_THROW(sizeError(a == Axis::X));
  const double old = mm(a);
  VEYRA_CHECK(coord(a)->SetFP(static_cast<int>(value)), coord(a));
  // The caller gave pixels, so the new millimetres are read back from the coordinate for the
  // drop's ratio.
  followSize(a, mm(a), old, adapt);
}

HRESULT CRawData::SetWidthmm(double value, char adapt) {
  return locked(__LINE__, [&] { setSizemm(Axis::X, value, adapt); });
}

HRESULT CRawData::SetHeightmm(double value, char adapt) {
  return locked(__LINE__, [&] { setSizemm(Axis::Y, value, adapt); });
}

HRESULT CRawData::SetWidthPixel(unsigned int value, char adapt) {
  return locked(__LINE__, [&] { setSizePixel(Axis::X, value, adapt); });
}

HRESULT CRawData::SetHeightPixel(unsigned int value, char adapt) {
  return locked(__LINE__, [&] { setSizePixel(Axis::Y, value, adapt); });
}

HRESULT CRawData::GetDropmm(double* out) {
  return locked(__LINE__, [&] { put(out, drop_); });
}

HRESULT CRawData::GetDropKind(_EDropKind* out) {
  return locked(__LINE__, [&] { put(out, dropKind_); });
}

int CRawData::dropPixel(int repeat) const {
  if (dropKind_ == DropKind_None) return 0;
  // This pairing of drop kind and axis has to match followSize: a side drop is measured along the
  // height, any other kind here along the width.
  const Axis a = dropKind_ == DropKind_Side ? Axis::Y : Axis::X;
  const int size = pixels(a);
  // Worked in doubles (exact for these integers), so that no repeat count overflows, and
  // a design without size has no drop rather than a division by zero.
  const double v = std::round(double(repeat) * drop_ * res(a));
  if (size <= 0 || !std::isfinite(v)) return 0;
  // Whole repeats are taken off. With a drop of 50 mm, 10 pixels per millimetre and a size of 1000
  // pixels, repeat 3 gives 1500 and returns 500. fmod keeps the sign, so repeat -1 returns -500.
  return static_cast<int>(std::fmod(v, double(size)));
}

HRESULT CRawData::GetDropPixel(int repeat, int* out) {
  return locked(__LINE__, [&] { put(out, dropPixel(repeat)); });
}

// A design without an area fits nothing: both answers are 0. A box of height 0 is the
// square box of side sx; both fits read it so, which keeps them a pair.
HRESULT CRawData::GetAspectRatioX(unsigned int sx, unsigned int sy, unsigned int* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  const std::lock_guard lock(mutex_);
  // The proportions come from millimetres, not pixels, so different resolutions on the two axes do
  // not distort the fit.
  const double w = mm(Axis::X), h = mm(Axis::Y);
  double v = 0;
  if (w > 0 && h > 0) {
    // The side that limits the fit decides. For a design of 400 by 200 mm, a box of 100 by 100 is
    // limited by its width and gives 100; a box of 100 by 20 is limited by its height and gives 20
    // * 400 / 200 = 40. Fractions are cut off, so the result does not exceed the box.
    if (sy != 0)
      v = double(sx) / w >= double(sy) / h ? double(sy) * w / h : double(sx);
    else
      v = w > h ? double(sx) : double(sx) * w / h;
  }
  *out = static_cast<unsigned int>(std::trunc(v));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::GetAspectRatioY(unsigned int sx, unsigned int sy, unsigned int* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  const std::lock_guard lock(mutex_);
  const double w = mm(Axis::X), h = mm(Axis::Y);
  double v = 0;
  if (w > 0 && h > 0) {
    // The comparison must stay the same as in GetAspectRatioX, or the two answers would describe
    // different fits. For the same 400 by 200 mm design, the 100 by 100 box gives 100 * 200 / 400
    // = 50 and the 100 by 20 box gives 20.
    if (sy != 0)
      v = double(sx) / w >= double(sy) / h ? double(sy) : double(sx) * h / w;
    else
      v = w > h ? double(sx) * h / w : double(sx);
  }
  *out = static_cast<unsigned int>(std::trunc(v));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The flag has no field of its own; it is a marker inside the shading_ text and is found by
// searching for it.
bool CRawData::fixedShading() const { return shading_.contains(kFixedShading); }

HRESULT CRawData::HasFixedShading(char* out) {
  return locked(__LINE__, [&] { put(out, fixedShading() ? 1 : 0); });
}

HRESULT CRawData::SetFixedShading(char on) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // Switching on appends the marker only if it is absent, so repeated calls do not pile it up.
  // Switching off removes every occurrence and leaves the rest of the text in place.
  if (!on)
    shading_.remove(kFixedShading);
  else if (!shading_.contains(kFixedShading))
    shading_ += kFixedShading;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::GetDescription(QString* out) {
  return locked(__LINE__, [&] { put(out, description_); });
}

HRESULT CRawData::SetDescription(const QString& text) {
  return locked(__LINE__, [&] { description_ = text; });
}

HRESULT CRawData::GetIdentification(QString* out) {
  return locked(__LINE__, [&] { put(out, identification_); });
}

HRESULT CRawData::SetIdentification(const QString& text) {
  return locked(__LINE__, [&] { identification_ = text; });
}

HRESULT CRawData::SetProjectIdentification(GUID id) {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  project_ = id;
  setPatternModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::GetProjectIdentification(GUID* out) {
  return locked(__LINE__, [&] { put(out, project_); });
}

HRESULT CRawData::GetFileIdentification(GUID* out) {
  return locked(__LINE__, [&] { put(out, file_); });
}

HRESULT CRawData::ChangeFileIdentification() {
  VEYRA_COM_TRY
  const std::lock_guard lock(mutex_);
  // If no new identification can be made, the old one stays and the method still returns S_OK; the
  // log entry is the only sign of it.
  if (const auto id = newGuid())
    file_ = *id;
  else
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Creation of file identification failed "));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::GetFinalDestroy(IFinalDestroy** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = static_cast<IFinalDestroy*>(this);
  // The caller receives a counted reference and has to release it.
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::SetVersionOfBackgroundStructure() {
  return locked(__LINE__, [&] { SetVersion(backgroundVersion_); });
}

HRESULT CRawData::SetResolutionFactor(double value) {
  VEYRA_COM_TRY
  // The record keeps only numbers its reader accepts.
  if (!std::isfinite(value)) VEYRA_THROW(err::ValueOutOfKind);
  // The test above touches no shared state, so it runs before the lock. It refuses NaN and
  // infinities but lets zero and negative factors pass.
  const std::lock_guard lock(mutex_);
  resFactor_ = value;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRawData::GetResolutionFactor(double* out) {
  return locked(__LINE__, [&] { put(out, resFactor_); });
}

}  // namespace veyra::pattern
