// The line shader. Do clears the destination and lays the sources over it in order: the
// first source to reach a pixel writes its value and marks the pixel (an expanded
// Overwrite leaves it unmarked), later ones combine with it. Every argument, source and
// operation is checked before the destination is touched: a missing line is 4244, one of
// another width or form 4245, an operation outside the six 8, a product without a divisor
// 3. Compressed instances rewrite the destination stretch by stretch through its own part
// copy, reading both lines by parts, and never expand it.
#include "line_shader_p.h"

#include <algorithm>
#include <vector>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/engine_create.h"
#include "engines/lineops/frame/line_access.h"
#include "platform/class_table.h"
#include "shade_rules_p.h"

namespace veyra::line_shader {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

// Stretches of the compressed path are cut at this many pixels, which bounds the work
// buffers whatever the line's length.
constexpr std::uint32_t kStretchPixels = 1u << 16;

void requireOperation(_EOperation op, std::uint32_t maxColour) {
  if (op < Operation_Add || op > Operation_Overwrite) VEYRA_THROW(lineops::err::ValueOutOfKind);
  if (op == Operation_Mult && maxColour == 0) VEYRA_THROW(CVeyraException::Unexpected);
}

// A line the instance reads or writes: present, of its width and, where it must, its form.
void requireLine(ILineData* line, int bytesPerPixel) {
  if (!line) VEYRA_THROW(lineops::err::NullLineTarget);
  lineops::requireWidth(line, bytesPerPixel);
}

template <class T, _EOperation Op>
void layExpanded(const T* src, T* dst, std::uint8_t* marks, std::int64_t offset, Overlap o, std::uint32_t maxColour) {
  const T* s = src + o.first;
  const std::size_t p = static_cast<std::size_t>(offset + o.first);
  T* d = dst + p;
  std::uint8_t* m = marks + p;
  for (std::uint32_t j = 0, n = o.end - o.first; j < n; ++j) {
    if (!m[j]) {
      d[j] = s[j];
      if constexpr (Op != Operation_Overwrite) m[j] = 1;
    } else {
      d[j] = combine<T>(Op, d[j], s[j], maxColour, SubRule::InDo);
    }
  }
}

template <class T>
void layExpanded(_EOperation op, const T* src, T* dst, std::uint8_t* marks, std::int64_t offset, Overlap o,
                 std::uint32_t maxColour) {
  switch (op) {
    case Operation_Add: return layExpanded<T, Operation_Add>(src, dst, marks, offset, o, maxColour);
    case Operation_Sub: return layExpanded<T, Operation_Sub>(src, dst, marks, offset, o, maxColour);
    case Operation_Mult: return layExpanded<T, Operation_Mult>(src, dst, marks, offset, o, maxColour);
    case Operation_Max: return layExpanded<T, Operation_Max>(src, dst, marks, offset, o, maxColour);
    case Operation_Min: return layExpanded<T, Operation_Min>(src, dst, marks, offset, o, maxColour);
    case Operation_Overwrite: return layExpanded<T, Operation_Overwrite>(src, dst, marks, offset, o, maxColour);
  }
}

template <class T>
class Shader final : public EngineImpl<ILineShader> {
 public:
  Shader(const EngineOwner& o, bool compressed) : EngineImpl(o), compressed_(compressed) {}

  HRESULT Do(ILineData** u_ppSrcLineData, unsigned int u_uiSrcLineDatas, int* u_inStartOffset,
             unsigned int u_inDestinationLength, ILineData** u_ppDstLineData, _EOperation* u_peOperation,
             unsigned int u_MaxColor, char) override {
    VEYRA_COM_TRY
    const unsigned n = u_uiSrcLineDatas;
    if (!u_ppDstLineData || (n > 0 && (!u_ppSrcLineData || !u_inStartOffset || !u_peOperation)))
      VEYRA_THROW(CVeyraException::Unexpected);
    std::vector<std::uint32_t> sizes(n);
    for (unsigned i = 0; i < n; ++i) {
      ILineData* src = u_ppSrcLineData[i];
      requireLine(src, sizeof(T));
      if (lineops::isCompressed(src) != compressed_) VEYRA_THROW(lineops::err::LineDoesNotFit);
      sizes[i] = lineops::requireSoundToRead(src).length;
      requireOperation(u_peOperation[i], u_MaxColor);
    }
    if (*u_ppDstLineData) lineops::requireWidth(*u_ppDstLineData, sizeof(T));
    ILineData* dst = destination(u_ppDstLineData, u_inDestinationLength);
    std::vector<std::uint8_t> marks(u_inDestinationLength, 0);
    for (unsigned i = 0; i < n; ++i) {
      const Overlap o = overlapOf(u_inStartOffset[i], sizes[i], u_inDestinationLength);
      if (o.end == o.first) continue;
      if (compressed_) {
        layCompressed(u_ppSrcLineData[i], dst, marks.data(), u_inStartOffset[i], o, u_peOperation[i], u_MaxColor);
      } else {
        const T* src = static_cast<const T*>(lineops::readStateOf(u_ppSrcLineData[i]).buffer);
        layExpanded<T>(u_peOperation[i], src, target_, marks.data(), u_inStartOffset[i], o, u_MaxColor);
      }
    }
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT DoSingle(ILineData* u_ppSrcLineData, ILineData* u_pDesLineData, int u_inOffset, _EOperation u_peOperation,
                   unsigned int u_MaxColor, char) override {
    // Single shading works on expanded lines only.
    if (compressed_) return E_NOTIMPL;
    VEYRA_COM_TRY
    requireLine(u_ppSrcLineData, sizeof(T));
    requireLine(u_pDesLineData, sizeof(T));
    requireOperation(u_peOperation, u_MaxColor);
    VEYRA_CHECK(u_ppSrcLineData->Uncompress(), u_ppSrcLineData);
    VEYRA_CHECK(u_pDesLineData->Uncompress(), u_pDesLineData);
    const lineops::LineState s = lineops::requireSoundToRead(u_ppSrcLineData);
    const lineops::LineState d = lineops::requireSound(u_pDesLineData);
    const T* src = static_cast<const T*>(s.buffer);
    T* dst = static_cast<T*>(d.buffer);
    const Overlap o = overlapOf(u_inOffset, s.length, d.length);
    for (std::uint32_t j = o.first; j < o.end; ++j) {
      T& out = dst[static_cast<std::size_t>(std::int64_t{u_inOffset} + j)];
      out = combine<T>(u_peOperation, out, src[j], u_MaxColor, SubRule::Single);
    }
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  // The destination at the length, all 0, in the instance's form; a new line when the
  // caller gave none (handed back with its one reference).
  ILineData* destination(ILineData** slot, std::uint32_t length) {
    if (!*slot) {
      ComPtr<ILineData> line = lineops::createLineSet(sizeof(T), 1).As<ILineData>();
      if (!line) VEYRA_THROW(CVeyraException::Unexpected);
      *slot = line.Detach();
    }
    ILineData* dst = *slot;
    VEYRA_CHECK(dst->InitLine(length, compressed_ ? 1 : 0), dst);
    VEYRA_CHECK(dst->FillLine(0), dst);
    if (!compressed_) target_ = static_cast<T*>(lineops::stateOf(dst).buffer);
    return dst;
  }

  // The overlap cut into stretches over which the marks do not change; each stretch is
  // made in the work line from both lines' pixels and copied into the destination.
  void layCompressed(ILineData* src, ILineData* dst, std::uint8_t* marks, std::int64_t offset, Overlap o,
                     _EOperation op, std::uint32_t maxColour) {
    if (!work_) work_ = lineops::createLineSet(sizeof(T), 1).As<ILineData>();
    std::vector<T> s, d;
    std::uint32_t f = o.first;
    while (f < o.end) {
      const std::uint8_t touched = marks[offset + f];
      std::uint32_t k = f + 1;
      const std::uint32_t limit = std::min(o.end, f + kStretchPixels);
      while (k < limit && marks[offset + k] == touched) ++k;
      const std::uint32_t len = k - f;
      const auto p = static_cast<std::uint32_t>(offset + f);
      VEYRA_CHECK(work_->InitLine(len, 0), work_.Get());
      T* out = static_cast<T*>(lineops::stateOf(work_.Get()).buffer);
      VEYRA_CHECK(src->GetUncompressedPart(f, out, 0, len), src);
      if (touched) {
        d.resize(len);
        VEYRA_CHECK(dst->GetUncompressedPart(p, d.data(), 0, len), dst);
        for (std::uint32_t j = 0; j < len; ++j) out[j] = combine<T>(op, d[j], out[j], maxColour, SubRule::InDo);
      } else {
        std::fill(marks + p, marks + p + len, 1);
      }
      VEYRA_CHECK(work_->CopyPart(0, dst, p, len, OptimizeMode_Joinings), work_.Get());
      f = k;
    }
  }

  const bool compressed_;
  T* target_ = nullptr;  // the expanded destination's pixels during one Do
  ComPtr<ILineData> work_;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CLineShader::makeImpl(const unsigned char* record, unsigned int bytes) {
  const std::int32_t type = lineops::recordInt(record, bytes, 0);
  const bool compressed = type % 2 == 1;
  switch (type) {
    case PixmapType_L08Compressed:
    case PixmapType_L08Expanded: return std::make_unique<Shader<std::uint8_t>>(owner(), compressed);
    case PixmapType_L12Compressed:
    case PixmapType_L12Expanded: return std::make_unique<Shader<std::uint16_t>>(owner(), compressed);
    case PixmapType_TrCCompressed:
    case PixmapType_TrCExpanded: return std::make_unique<Shader<std::uint32_t>>(owner(), compressed);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::line_shader

using veyra::line_shader::CLineShader;
VEYRA_REGISTER_CLASS(CLineShader, "{60BD87BE-CFE7-11D3-B7A3-00104B4A123F}", "Shadeweft.LineShader.1",
                     "Shadeweft.LineShader", "")
