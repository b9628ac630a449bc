#include "funclib/design_utils/output_check.h"

#include <optional>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace {

// Confirmation numbers of the check's messages.
constexpr int kMixedKinds = 21;
constexpr int kOutputDataDiffer = 22;
constexpr int kStartDiffers = 23;
constexpr int kLengthDiffers = 11;
constexpr int kWidthDiffers = 12;

struct Geometry {
  _ETypeOfOutputDevice kind = TypeOfOutputDevice_NoneEndless;
  double start = 0, startY = 0, width = 0, length = 0;
};

struct Findings {
  bool anyToOutput = false;
  bool mixedKinds = false, width = false, length = false, start = false, startY = false;
  std::optional<Geometry> reference;
  bool anyDifference() const { return mixedKinds || width || length || start || startY; }
};

double read(IScreenInfo* info, unsigned short s, HRESULT (IScreenInfo::*get)(unsigned short, double*)) {
  double v = 0;
  VEYRA_CHECK((info->*get)(s, &v), info);
  return v;
}

// The geometry of one screen as its kind keeps it; start Y is 0 on endless devices.
Geometry geometryOf(IScreenInfo* info, unsigned short s, _ETypeOfOutputDevice kind) {
  Geometry g;
  g.kind = kind;
  if (kind == TypeOfOutputDevice_Endless) {
    g.length = read(info, s, &IScreenInfo::GetOutputCircumference);
    g.width = read(info, s, &IScreenInfo::GetOutputWidth);
    g.start = read(info, s, &IScreenInfo::GetOutputStart);
  } else {
    g.width = read(info, s, &IScreenInfo::GetOutputWidth);
    g.length = read(info, s, &IScreenInfo::GetOutputHeight);
    g.start = read(info, s, &IScreenInfo::GetOutputStartPositionX);
    g.startY = read(info, s, &IScreenInfo::GetOutputStartPositionY);
  }
  return g;
}

void compare(Findings& f, const Geometry& g) {
  if (!f.reference) {
    f.reference = g;
    return;
  }
  const Geometry& r = *f.reference;
  // Values are compared exactly: they are the stored values the output takes as they stand.
  f.width |= g.width != r.width;
  f.length |= g.length != r.length;
  f.start |= g.start != r.start;
  if (g.kind != TypeOfOutputDevice_Endless) f.startY |= g.startY != r.startY;
  f.mixedKinds |= g.kind != r.kind;
}

Findings examine(IPattern* pattern) {
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(pattern->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(header.Get());
  unsigned short screens = 0;
  VEYRA_CHECK(header->GetNrOfScreens(0, &screens), header.Get());
  Findings f;
  if (screens < 2) return f;
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(info.Get());
  for (unsigned short s = 1; s < screens; ++s) {
    unsigned short outputable = 0;
    VEYRA_CHECK(info->GetOutputable(s, &outputable), info.Get());
    if (!outputable) continue;
    f.anyToOutput = true;
    _ETypeOfOutputDevice kind = TypeOfOutputDevice_NoneEndless;
    VEYRA_CHECK(info->GetTypeOfDevice(s, &kind), info.Get());
    if (kind == TypeOfOutputDevice_Endless || kind == TypeOfOutputDevice_NoneEndless)
      compare(f, geometryOf(info.Get(), s, kind));
    else
      f.mixedKinds = true;  // no geometry of its own: it fits no single output
  }
  return f;
}

class Messages {
 public:
  Messages() { DllGetLexivar(texts_.ReleaseAndGetAddressOf(), false); }
  // Without a text manager (a process without the user interface) nothing is shown.
  void show(int number) {
    if (texts_) VEYRA_CHECK(texts_->SetConfirmationDialogOnlyOK(number), texts_.Get());
  }

 private:
  ComPtr<ITextManager> texts_;
};

void report(const Findings& f, int mode) {
  Messages messages;
  if (mode == kOutputCheckAskOnce) {
    if (f.anyDifference() || !f.anyToOutput) messages.show(kOutputDataDiffer);
  } else if (mode == kOutputCheckExplain) {
    if (f.mixedKinds) {
      messages.show(kMixedKinds);
      return;
    }
    if (f.start || f.startY) messages.show(kStartDiffers);
    if (f.length) messages.show(kLengthDiffers);
    if (f.width) messages.show(kWidthDiffers);
  }
}

void put(double* out, double v) {
  if (out) *out = v;
}

}  // namespace

bool CheckOutputData(IPattern* pattern, int mode, double* start, double* startY, double* width, double* length) {
  for (double* out : {start, startY, width, length}) put(out, 0);
  VEYRA_REQUIRE_IN(pattern);
  const Findings f = examine(pattern);
  report(f, mode);
  if (mode == kOutputCheckAskOnce && !f.anyToOutput) return false;
  if (f.anyDifference()) return false;
  if (!f.anyToOutput) return true;
  const Geometry& r = *f.reference;
  put(start, r.start);
  put(startY, r.startY);
  put(width, r.width);
  put(length, r.length);
  return true;
}
