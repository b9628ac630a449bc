// IScreenInfo's raster and output values: each goes to the same-named method of the screen's
// current output parameter set. Without a set some answer a fallback, some do nothing and
// some fail with 4260, as each method's callers expect.
#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_info_header.h"

namespace veyra::designdata {

template <class F>
HRESULT CScreenInfoHeader::onSet(unsigned short nr, int line, F&& f) {
  return onScreen(nr, line, [&](CScreenInfo& s) {
    if (IOutputParam* c = s.currentOutputParam()) VEYRA_CHECK(f(*c), c);
  });
}

template <class F>
HRESULT CScreenInfoHeader::onRequiredSet(unsigned short nr, int line, F&& f) {
  return onScreen(nr, line, [&](CScreenInfo& s) {
    IOutputParam* c = s.currentOutputParam();
    if (!c) VEYRA_THROW(err::OutputParamKind);
    VEYRA_CHECK(f(*c), c);
  });
}

template <class T, class F>
HRESULT CScreenInfoHeader::getOr(unsigned short nr, int line, T* out, T fallback, F&& f) {
  return onScreen(nr, line, [&](CScreenInfo& s) {
    VEYRA_REQUIRE_OUT(out);
    IOutputParam* c = s.currentOutputParam();
    if (!c) {
      *out = fallback;
      return;
    }
    VEYRA_CHECK(f(*c), c);
  });
}

#define VEYRA_SET_OPTIONAL(Method, Type, Call)                              \
  HRESULT CScreenInfoHeader::Method(unsigned short nr, Type v) {            \
    return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.Call(v); }); \
  }
#define VEYRA_SET_REQUIRED(Method, Type, Call)                                      \
  HRESULT CScreenInfoHeader::Method(unsigned short nr, Type v) {                    \
    return onRequiredSet(nr, __LINE__, [&](IOutputParam& c) { return c.Call(v); }); \
  }
#define VEYRA_GET_OR(Method, Type, Call, fallback)                                                              \
  HRESULT CScreenInfoHeader::Method(unsigned short nr, Type* out) {                                             \
    return getOr(nr, __LINE__, out, static_cast<Type>(fallback), [&](IOutputParam& c) { return c.Call(out); }); \
  }
#define VEYRA_GET_REQUIRED(Method, Type, Call)                                        \
  HRESULT CScreenInfoHeader::Method(unsigned short nr, Type* out) {                   \
    return onRequiredSet(nr, __LINE__, [&](IOutputParam& c) { return c.Call(out); }); \
  }

// --- raster ---

HRESULT CScreenInfoHeader::SetRasterParameter(unsigned short nr, double angle, double size, _ERasterMode mode,
                                              _ERasterCorr corr, double level) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.SetRasterParameter(angle, size, mode, corr, level); });
}
VEYRA_GET_OR(GetRasterAngle, double, GetRasterAngle, 0)
VEYRA_GET_OR(GetRasterSize, double, GetRasterSize, 0)
VEYRA_GET_OR(GetRasterCorrection, _ERasterCorr, GetRasterCorrection, RasterCorr_None)
VEYRA_GET_OR(GetRasterLevel, double, GetRasterLevel, 0)
VEYRA_GET_REQUIRED(GetRasterMode, _ERasterMode, GetRasterMode)
HRESULT CScreenInfoHeader::GetRasterGraph(unsigned short nr, int* size, unsigned short** graph) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.GetRasterGraph(size, graph); });
}
HRESULT CScreenInfoHeader::SetRasterGraph(unsigned short nr, int size, unsigned short* graph) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.SetRasterGraph(size, graph); });
}
VEYRA_SET_OPTIONAL(SetRasterGraphMode, _ERasterGraphMode, SetRasterGraphMode)
HRESULT CScreenInfoHeader::GetRasterGraphMode(unsigned short nr, _ERasterGraphMode* out) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.GetRasterGraphMode(out); });
}
HRESULT CScreenInfoHeader::SetSplinePointsForRaster(unsigned short nr, unsigned short count, unsigned short* points) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.SetSplinePointsForRaster(count, points); });
}
HRESULT CScreenInfoHeader::GetSplinePointsForRaster(unsigned short nr, unsigned short* count, unsigned short** points) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.GetSplinePointsForRaster(count, points); });
}
VEYRA_SET_OPTIONAL(SetDefaultRasterGraph, int, SetDefaultRasterGraph)
VEYRA_SET_REQUIRED(SetOutputCAMMeshlow, double, SetCAMMeshlow)
HRESULT CScreenInfoHeader::GetOutputCAMMeshlow(unsigned short nr, double* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    VEYRA_REQUIRE_OUT(out);
    *out = 0;
    IOutputParam* c = s.currentOutputParam();
    if (!c) VEYRA_THROW(err::OutputParamKind);
    VEYRA_CHECK(c->GetCAMMeshlow(out), c);
  });
}
HRESULT CScreenInfoHeader::SetOutputDefault(unsigned short nr) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) { s.SetOutputDefault(); });
}
HRESULT CScreenInfoHeader::SetOutputable(unsigned short nr, char v) {
  return onRequiredSet(nr, __LINE__, [&](IOutputParam& c) {
    const HRESULT hr = c.SetOutputable(char(v != 0));
    if (SUCCEEDED(hr)) modified();
    return hr;
  });
}
VEYRA_GET_OR(GetOutputable, unsigned short, GetOutputable, 0)

// --- output geometry and machine ---

VEYRA_GET_OR(GetOutputRepeatsInCircumference, unsigned int, GetRepeatsInCircumference, 1)
VEYRA_GET_REQUIRED(GetOutputCircumference, double, GetCircumference)
VEYRA_GET_OR(GetOutputRepeatWidth, double, GetRepeatWidth, 0)
VEYRA_GET_OR(GetOutputRepeatHeight, double, GetRepeatHeight, 0)
VEYRA_GET_OR(GetOutputDrop, double, GetDrop, 0)
HRESULT CScreenInfoHeader::GetOutputDropKind(unsigned short nr, int* out) {
  return getOr(nr, __LINE__, out, 0, [&](IOutputParam& c) {
    _EDropKind kind = DropKind_None;
    const HRESULT hr = c.GetDropKind(&kind);
    *out = kind;
    return hr;
  });
}
VEYRA_GET_OR(GetOutputHRes, double, GetHRes, 1)
VEYRA_GET_OR(GetOutputVRes, double, GetVRes, 1)
VEYRA_GET_REQUIRED(GetOutputWidth, double, GetWidth)
VEYRA_GET_OR(GetOutputHeight, double, GetHeight, 0)
VEYRA_GET_OR(GetOutputStart, double, GetStart, 0)
VEYRA_GET_REQUIRED(GetOutputSpeed, double, GetSpeed)
VEYRA_GET_OR(GetOutputFocus, double, GetFocus, 0)
VEYRA_GET_OR(GetOutputMode, _EOutputMode, GetOutputMode, OutputMode_Combined)
VEYRA_GET_REQUIRED(GetOutputPower, double, GetPower)
// A printer set has no pulse length: its screens answer 0, as screens without a set do.
HRESULT CScreenInfoHeader::GetOutputPulsLength(unsigned short nr, double* out) {
  return onScreen(nr, __LINE__, [&](CScreenInfo& s) {
    VEYRA_REQUIRE_OUT(out);
    *out = 0;
    IOutputParam* c = s.currentOutputParam();
    if (c && s.current()->rules().answersPulseLength) VEYRA_CHECK(c->GetPulsLength(out), c);
  });
}
HRESULT CScreenInfoHeader::GetOutputTime(unsigned short nr, unsigned int* out) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.GetTime(out); });
}
VEYRA_SET_REQUIRED(SetOutputRepeatsInCircumference, unsigned int, SetRepeatsInCircumference)
VEYRA_SET_REQUIRED(SetOutputCircumference, double, SetCircumference)
VEYRA_SET_REQUIRED(SetOutputRepeatWidth, double, SetRepeatWidth)
VEYRA_SET_REQUIRED(SetOutputRepeatHeight, double, SetRepeatHeight)
VEYRA_SET_REQUIRED(SetOutputDrop, double, SetDrop)
HRESULT CScreenInfoHeader::SetOutputDropKind(unsigned short nr, int v) {
  return onRequiredSet(nr, __LINE__, [&](IOutputParam& c) { return c.SetDropKind(_EDropKind(v)); });
}
VEYRA_SET_REQUIRED(SetOutputHRes, double, SetHRes)
VEYRA_SET_REQUIRED(SetOutputVRes, double, SetVRes)
VEYRA_SET_REQUIRED(SetOutputWidth, double, SetWidth)
VEYRA_SET_REQUIRED(SetOutputHeight, double, SetHeight)
VEYRA_SET_REQUIRED(SetOutputStart, double, SetStart)
VEYRA_SET_REQUIRED(SetOutputSpeed, double, SetSpeed)
VEYRA_SET_REQUIRED(SetOutputStartPositionX, double, SetStartPositionX)
VEYRA_GET_REQUIRED(GetOutputStartPositionX, double, GetStartPositionX)
VEYRA_SET_REQUIRED(SetOutputStartPositionY, double, SetStartPositionY)
VEYRA_GET_REQUIRED(GetOutputStartPositionY, double, GetStartPositionY)
VEYRA_SET_REQUIRED(SetOutputFocus, double, SetFocus)
VEYRA_SET_REQUIRED(SetOutputPower, double, SetPower)
VEYRA_SET_REQUIRED(SetOutputPulsLength, double, SetPulsLength)
VEYRA_SET_REQUIRED(SetOutputMode, _EOutputMode, SetOutputMode)
VEYRA_SET_REQUIRED(SetOutputTime, unsigned int, SetTime)

// --- extended raster, medium, engraving and flexo ---

HRESULT CScreenInfoHeader::SetExtendedRasterParameter(unsigned short nr, float formFactor, const QString& dotFile) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.SetExtendedRasterParameter(formFactor, dotFile); });
}
HRESULT CScreenInfoHeader::GetExtendedRasterParameter(unsigned short nr, float* formFactor, QString* dotFile) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.GetExtendedRasterParameter(formFactor, dotFile); });
}
HRESULT CScreenInfoHeader::SetDotSize(unsigned short nr, float minDot, float maxDot) {
  return onRequiredSet(nr, __LINE__, [&](IOutputParam& c) { return c.SetDotSize(minDot, maxDot); });
}
HRESULT CScreenInfoHeader::GetDotSize(unsigned short nr, float* minDot, float* maxDot) {
  return onRequiredSet(nr, __LINE__, [&](IOutputParam& c) { return c.GetDotSize(minDot, maxDot); });
}
HRESULT CScreenInfoHeader::SetOutputMediumType(unsigned short nr, const QString& medium, double thickness) {
  return onRequiredSet(nr, __LINE__, [&](IOutputParam& c) { return c.SetMediumType(medium, thickness); });
}
HRESULT CScreenInfoHeader::GetOutputMediumType(unsigned short nr, QString* medium, double* thickness) {
  return onRequiredSet(nr, __LINE__, [&](IOutputParam& c) { return c.GetMediumType(medium, thickness); });
}
VEYRA_SET_REQUIRED(SetOutputEngravingMode, _EEngravingMode, SetEngravingMode)
VEYRA_GET_REQUIRED(GetOutputEngravingMode, _EEngravingMode, GetEngravingMode)
VEYRA_SET_REQUIRED(SetOutputPrintMedium, _EPrintMedium, SetPrintMedium)
VEYRA_GET_REQUIRED(GetOutputPrintMedium, _EPrintMedium, GetPrintMedium)
VEYRA_SET_REQUIRED(SetOutputEngravingDepth, float, SetEngravingDepth)
HRESULT CScreenInfoHeader::SetOutputFlexoParameter(unsigned short nr, float d, float f, float p, float a, float h,
                                                   float v) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.SetFlexoParameter(d, f, p, a, h, v); });
}
HRESULT CScreenInfoHeader::GetOutputFlexoParameter(unsigned short nr, float* d, float* f, float* p, float* a, float* h,
                                                   float* v) {
  return onSet(nr, __LINE__, [&](IOutputParam& c) { return c.GetFlexoParameter(d, f, p, a, h, v); });
}

#undef VEYRA_SET_OPTIONAL
#undef VEYRA_SET_REQUIRED
#undef VEYRA_GET_OR
#undef VEYRA_GET_REQUIRED

}  // namespace veyra::designdata
