// The handler data of a vector object: its state as raw memory images, written and read in
// the same order (plug-in part, edit part, graphics part, then the class's own), and the
// copy of that state into another object of the class.
#include "plugins/edit/vectorbase/handler_stream.h"
#include "vector_object.h"

namespace veyra::vector {

namespace {

// Each call returns the object, so a chain of calls spells the byte layout from left to right. The
// size comes from the argument's type: changing the type of a field changes the format, and the
// matching read must change with it.
class Out {
 public:
  explicit Out(IVecObjDataStream* s) : s_(s) {}
  template <class T>
  Out& v(const T& value) {
    VEYRA_CHECK(s_->Write(&value, sizeof value), s_);
    return *this;
  }
  // Filler bytes, matched by skip in the reader; n may be at most 4, the size of the local buffer.
  Out& zeros(int n) {
    const char none[4] = {};
    VEYRA_CHECK(s_->Write(none, n), s_);
    return *this;
  }
  // Writes the elements alone. The count must already be in the stream, since the reader needs it
  // before it can size its vector.
  template <class T>
  Out& array(const std::vector<T>& values) {
    VEYRA_CHECK(s_->Write(values.data(), sizeof(T) * values.size()), s_);
    return *this;
  }

 private:
  IVecObjDataStream* s_;
};

class In {
 public:
  explicit In(IVecObjDataStream* s) : s_(s) {}
  template <class T>
  In& v(T& value) {
    VEYRA_CHECK(s_->Read(&value, sizeof value), s_);
    return *this;
  }
  In& skip(int n) {
    char ignored[4];
    VEYRA_CHECK(s_->Read(ignored, n), s_);
    return *this;
  }
  // count entries of T, after checking that the stream holds them.
  template <class T>
  In& array(std::vector<T>& values, std::uint64_t count) {
    std::uint64_t left = 0;
    VEYRA_CHECK(s_->GetRemaining(&left), s_);
    // Dividing what is left, instead of multiplying count, cannot overflow. With 10 bytes left and
    // 4-byte entries, 10 / 4 = 2, so a count of 3 is refused before memory is allocated for it.
    if (count > left / sizeof(T)) VEYRA_THROW(CVeyraException::Unexpected);
    std::vector<T> read(count);
    VEYRA_CHECK(s_->Read(read.data(), sizeof(T) * count), s_);
    values = std::move(read);
    return *this;
  }

 private:
  IVecObjDataStream* s_;
};

// One count serves the three arrays on reading, so the three lists must be equally long here.
void writeModels(Out& o, const ModelList& m) { o.array(m.numbers).array(m.colours).array(m.pixmapTypes); }

// The counts stand earlier in the stream than the arrays, so the caller passes them in. The list
// is built aside and moved into m once all three arrays are read.
void readModels(In& i, ModelList& m, std::uint32_t selected, std::uint32_t count) {
  ModelList read;
  read.selected = selected;
  i.array(read.numbers, count).array(read.colours, count).array(read.pixmapTypes, count);
  m = std::move(read);
}

}  // namespace

HRESULT CVectorObject::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(stream);
  std::lock_guard g(lock_);
  Out o(stream);
  const DesignGeometry& geo = geometry_;
  o.v(geo.resX).v(geo.resY).v(geo.width).v(geo.height).v(geo.drop).zeros(4).v(geo.dropMM);
  o.v(static_cast<std::int32_t>(geo.dropKind)).v(static_cast<std::int32_t>(data_.renderMode)).v(data_.displayObject);
  o.zeros(3).v(data_.rect);
  VEYRA_CHECK(stream->WriteInterface(pattern_.Get(), iid_of<IPattern>()), stream);
  // The constant 1 here and the 0xFFFF below hold places that the reader takes into locals and
  // drops.
  o.v(static_cast<std::int32_t>(data_.algorithm)).v(char{1}).v(data_.edgeToEdge).v(data_.modifyAlphaMask).zeros(1);
  o.v(data_.tempModelForProtection).v(std::uint16_t{0xFFFF}).v(data_.packageNr).zeros(2);
  o.v(data_.strokeModels.selected).v(data_.strokeModels.count()).v(data_.opacity);
  writeModels(o, data_.strokeModels);
  // Null gives 0 bytes; otherwise two per UTF-16 unit plus the terminator, so "abc" gives 2 * 3 +
  // 2 = 8.
  const std::uint32_t nameBytes =
      algorithmName_.isNull() ? 0 : static_cast<std::uint32_t>(2 * algorithmName_.size() + 2);
  o.v(nameBytes);
  if (nameBytes) VEYRA_CHECK(stream->Write(algorithmName_.utf16(), nameBytes), stream);
  const GraphicState& gs = data_.graphics;
  o.v(static_cast<std::int32_t>(gs.joining)).v(static_cast<std::int32_t>(gs.startCap));
  o.v(static_cast<std::int32_t>(gs.endCap)).v(static_cast<std::int32_t>(gs.dashCap));
  // Only the number of dashes goes here; the dashes themselves are the last array written.
  o.v(gs.strokeWidth).v(gs.miterLimit).v(gs.flatness).v(gs.dashOffset).v(static_cast<std::int32_t>(gs.dashes.size()));
  o.v(static_cast<std::int32_t>(data_.fillMode)).zeros(4).v(data_.matrix).v(data_.pathValid).zeros(3);
  o.v(data_.fillModels.selected).v(data_.fillModels.count()).v(data_.touchFitFill).v(data_.touchFitStroke);
  o.v(static_cast<std::uint32_t>(data_.points.size())).array(data_.points);
  writeModels(o, data_.fillModels);
  o.array(gs.dashes);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(stream);
  std::lock_guard g(lock_);
  In i(stream);
  DesignGeometry& geo = geometry_;
  // Enums travel as 32-bit integers, so they are read into locals of that width and cast
  // afterwards.
  std::int32_t dropKind = 0, renderMode = 0;
  i.v(geo.resX).v(geo.resY).v(geo.width).v(geo.height).v(geo.drop).skip(4).v(geo.dropMM).v(dropKind).v(renderMode);
  i.v(data_.displayObject).skip(3).v(data_.rect);
  geo.dropKind = static_cast<_EDropKind>(dropKind);
  data_.renderMode = static_cast<_EObjRenderMode>(renderMode);
  ComPtr<IPattern> design;
  VEYRA_CHECK(stream->ReadInterface(iid_of<IPattern>(), reinterpret_cast<void**>(design.ReleaseAndGetAddressOf())),
              stream);
  pattern_ = design;
  // The object list is not in the stream: it is fetched from the design just read, and stays empty
  // without one.
  list_.Reset();
  if (pattern_) VEYRA_CHECK(pattern_->GetVectorObjList(list_.ReleaseAndGetAddressOf()), pattern_.Get());
  std::int32_t algorithm = 0;
  char unused = 0;
  std::uint16_t unusedValue = 0;
  std::uint32_t selected = 0, count = 0, nameBytes = 0;
  i.v(algorithm).v(unused).v(data_.edgeToEdge).v(data_.modifyAlphaMask).skip(1);
  i.v(data_.tempModelForProtection).v(unusedValue).v(data_.packageNr).skip(2).v(selected).v(count).v(data_.opacity);
  data_.algorithm = static_cast<_EEditAlgorithm>(algorithm);
  // Must come before selected and count are read again for the fill models.
  readModels(i, data_.strokeModels, selected, count);
  i.v(nameBytes);
  std::vector<char16_t> name;
  i.array(name, nameBytes / 2);
  // The last unit is the terminator: 8 bytes make 4 units and a name of 3.
  algorithmName_ = name.empty() ? QString() : QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()) - 1);
  GraphicState& gs = data_.graphics;
  std::int32_t joining = 0, startCap = 0, endCap = 0, dashCap = 0, dashes = 0, fillMode = 0;
  i.v(joining).v(startCap).v(endCap).v(dashCap).v(gs.strokeWidth).v(gs.miterLimit).v(gs.flatness).v(gs.dashOffset);
  i.v(dashes).v(fillMode).skip(4).v(data_.matrix).v(data_.pathValid).skip(3);
  gs.joining = static_cast<_EVectorJoiningMode>(joining);
  gs.startCap = static_cast<_EVectorLineCap>(startCap);
  gs.endCap = static_cast<_EVectorLineCap>(endCap);
  gs.dashCap = static_cast<_EVectorDashCap>(dashCap);
  data_.fillMode = static_cast<_EVectorFillMode>(fillMode);
  std::uint32_t points = 0;
  i.v(selected).v(count).v(data_.touchFitFill).v(data_.touchFitStroke).v(points);
  i.array(data_.points, points);
  readModels(i, data_.fillModels, selected, count);
  // The dash count is signed; a negative one is read as no dashes.
  i.array(gs.dashes, dashes > 0 ? static_cast<std::uint64_t>(dashes) : 0);
  // Overrides the flag just read. The bounds with and without pen are not in the stream, so the
  // next render must run UpdateBounds, which also renews the rectangle.
  data_.pathValid = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Going through the stream keeps the list of copied fields in one place. The lock taken for
// writing is released before the target starts to read.
HRESULT CVectorObject::CopyVecObjHandlerDataTo(IVectorObj* target) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(target);
  const ComPtr<HandlerDataStream> stream = makeComObject<HandlerDataStream>();
  const HRESULT written = SetVecObjHandlerDataIntoStream(stream.Get());
  if (FAILED(written)) return written;
  // The target has to read from the first byte written.
  VEYRA_CHECK(stream->Seek(0), stream.Get());
  VEYRA_CHECK(target->GetVecObjHandlerDataFromStream(stream.Get()), target);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::vector
