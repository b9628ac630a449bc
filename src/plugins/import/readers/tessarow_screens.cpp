// The Tessarow reader's copy of the file's screens, output data, colorways and comments from
// the temporary design into the imported one.
#include <algorithm>
#include <memory>

#include "framework/catching.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "selector.h"
#include "tessarow_reader.h"

namespace veyra::import {
namespace {

constexpr unsigned kMostColorways = 1000;
// Addresses the target's last screen in the calls that take an unsigned screen number;
// SetOutputable is given -1 for it instead.
constexpr unsigned short kLastScreen = 0xFFFF;

using TaskArray = std::unique_ptr<unsigned short, void (*)(void*)>;

constexpr int kNoSuchOutputValue = 4260;  // the device kind has no such value

// A value the device kind of either side does not have is not copied.
template <class V>
void copyValue(IScreenInfo& si, IPatternProxy& p, unsigned short s, unsigned short t,
               HRESULT (IScreenInfo::*get)(unsigned short, V*), HRESULT (IPatternProxy::*set)(unsigned short, V)) {
  // Only this one error is swallowed, whether the getter or the setter raises it; others go on to
  // the caller. When the getter fails, the setter is not reached and the target keeps its value.
  veyra::tolerating(kNoSuchOutputValue, [&] {
    V v{};
    VEYRA_CHECK((si.*get)(s, &v), &si);
    VEYRA_CHECK((p.*set)(t, v), &p);
  });
}

}  // namespace

// Screen 0 is left out and copying starts at 1. Combining is supported for grey alone, which
// reports two screens, so the loop then runs once and its screen goes to the target's last one.
void CImportFilterTessarow::copyScreens() {
  const unsigned short count = GetNrOfFileScreens();
  for (unsigned short s = 1; s < count; ++s) copyScreen(s, owner().combine() ? kLastScreen : s);
}

// Raster and output values are kept per device kind, and the getters and setters work on the kind
// currently selected. The method therefore remembers the screen's real kind, goes through both
// kinds, and selects the real one again at the end.
void CImportFilterTessarow::copyScreen(unsigned short s, unsigned short t) {
  IPatternProxy& p = proxy();
  IScreenInfo& si = *screens_.Get();
  QString name, customer, process;
  VEYRA_CHECK(si.GetName(s, &name), &si);
  VEYRA_CHECK(p.SetScreenName(t, name), &p);
  _ETypeOfOutputDevice device{};
  VEYRA_CHECK(si.GetTypeOfDevice(s, &device), &si);
  VEYRA_CHECK(p.SetTypeOfDevice(t, device), &p);
  VEYRA_CHECK(si.GetProductionName(s, &customer, &process), &si);
  VEYRA_CHECK(p.SetProductionProcess(device, customer, process, t), &p);
  unsigned short shades = 0;
  VEYRA_CHECK(si.GetNrOfShades(s, &shades), &si);
  for (const _ETypeOfOutputDevice d : {TypeOfOutputDevice_NoneEndless, TypeOfOutputDevice_Endless}) {
    // Target and source are switched together; otherwise the values of one kind would be written
    // to the other.
    VEYRA_CHECK(p.SetTypeOfDevice(t, d), &p);
    VEYRA_CHECK(si.SetTypeOfDevice(s, d), &si);
    unsigned short outputable = 0;
    VEYRA_CHECK(si.GetOutputable(s, &outputable), &si);
    // This parameter is signed, so the last-screen number is translated to -1.
    VEYRA_CHECK(p.SetOutputable(outputable != 0, t == kLastScreen ? -1 : t), &p);
    int size = 0;
    unsigned short* graph = nullptr;
    VEYRA_CHECK(si.GetRasterGraph(s, &size, &graph), &si);
    const TaskArray hold(graph, CoTaskMemFree);
    if (shades == 2) {
      // Two levels: no ink and, for an outputable screen, the graph's full ink (its last
      // entry when the graph is short).
      const unsigned short full = graph && size > 0 ? graph[std::min(size - 1, 255)] : 4095;
      // The index stops at 255: a graph of 256 or more entries gives entry 255, and one of 100
      // gives entry 99. Without a graph, or for a screen that is not outputable, full ink is 4095.
      unsigned short two[2] = {0, static_cast<unsigned short>(outputable ? full : 4095)};
      VEYRA_CHECK(p.SetRasterGraph(t, two, 2), &p);
    } else if (graph && size > 0) {
      // With another number of shades the graph is copied whole; if the source has none, the
      // target's own graph stays.
      VEYRA_CHECK(p.SetRasterGraph(t, graph, size), &p);
    }
    double angle = 0, rasterSize = 0, level = 0;
    _ERasterMode mode{};
    _ERasterCorr correction{};
    VEYRA_CHECK(si.GetRasterAngle(s, &angle), &si);
    VEYRA_CHECK(si.GetRasterSize(s, &rasterSize), &si);
    VEYRA_CHECK(si.GetRasterMode(s, &mode), &si);
    VEYRA_CHECK(si.GetRasterCorrection(s, &correction), &si);
    VEYRA_CHECK(si.GetRasterLevel(s, &level), &si);
    VEYRA_CHECK(p.SetRasterParameter(t, angle, rasterSize, mode, correction, level), &p);
    copyOutput(s, t);
  }
  // The source is set back as well, because the temporary design goes on being used for colorways
  // and lines after this copy.
  VEYRA_CHECK(p.SetTypeOfDevice(t, device), &p);
  VEYRA_CHECK(si.SetTypeOfDevice(s, device), &si);
}

// Copies the output values of the device kind copyScreen has selected on both sides. Each pair is
// tolerated on its own, so one value the kind lacks does not stop those after it.
void CImportFilterTessarow::copyOutput(unsigned short s, unsigned short t) {
  IPatternProxy& p = proxy();
  IScreenInfo& si = *screens_.Get();
  // The value type is deduced from both member pointers, so a getter and setter that disagree on
  // it do not compile.
  const auto copy = [&](auto get, auto set) { copyValue(si, p, s, t, get, set); };
  copy(&IScreenInfo::GetOutputRepeatsInCircumference, &IPatternProxy::SetOutputRepeatsInCircumference);
  copy(&IScreenInfo::GetOutputCircumference, &IPatternProxy::SetOutputCircumference);
  copy(&IScreenInfo::GetOutputRepeatWidth, &IPatternProxy::SetOutputRepeatWidth);
  copy(&IScreenInfo::GetOutputRepeatHeight, &IPatternProxy::SetOutputRepeatHeight);
  copy(&IScreenInfo::GetOutputDrop, &IPatternProxy::SetOutputDrop);
  copy(&IScreenInfo::GetOutputHRes, &IPatternProxy::SetOutputHRes);
  copy(&IScreenInfo::GetOutputVRes, &IPatternProxy::SetOutputVRes);
  copy(&IScreenInfo::GetOutputWidth, &IPatternProxy::SetOutputWidth);
  copy(&IScreenInfo::GetOutputHeight, &IPatternProxy::SetOutputHeight);
  copy(&IScreenInfo::GetOutputStartPositionX, &IPatternProxy::SetOutputStartPositionX);
  copy(&IScreenInfo::GetOutputStartPositionY, &IPatternProxy::SetOutputStartPositionY);
  copy(&IScreenInfo::GetOutputPulsLength, &IPatternProxy::SetOutputPulseLength);
  copy(&IScreenInfo::GetOutputStart, &IPatternProxy::SetOutputStart);
  copy(&IScreenInfo::GetOutputSpeed, &IPatternProxy::SetOutputSpeed);
  copy(&IScreenInfo::GetOutputPower, &IPatternProxy::SetOutputPower);
  copy(&IScreenInfo::GetOutputFocus, &IPatternProxy::SetOutputFocus);
  copy(&IScreenInfo::GetOutputMode, &IPatternProxy::SetOutputMode);
  copy(&IScreenInfo::GetOutputTime, &IPatternProxy::SetOutputTime);
}

// Needs the target's screens to be in place, since colours are set by screen number. It is skipped
// when combining, and for true colour the file has no screens, so the colour loop does nothing.
void CImportFilterTessarow::copyColorways() {
  IPatternProxy& p = proxy();
  unsigned short total = 0, current = 0;
  VEYRA_CHECK(info_->GetNumberOfColorways(&total), info_.Get());
  VEYRA_CHECK(info_->GetCurrentColorway(&current), info_.Get());
  const unsigned short n = static_cast<unsigned short>(std::min<unsigned>(total, kMostColorways));
  const unsigned short count = GetNrOfFileScreens();
  const unsigned existing = owner().existingScreens();
  const ComPtr<IBaseColor> blotchColour = createInstance<IBaseColor>(CLSID_BaseColor);
  for (unsigned short c = 0; c < n; ++c) {
    VEYRA_CHECK(info_->SetCurrentColorway(c, 0), info_.Get());
    ComPtr<IColorwayHeader> header;
    VEYRA_CHECK(info_->GetColorwayHeader(c, header.ReleaseAndGetAddressOf()), info_.Get());
    QString name;
    VEYRA_CHECK(header->GetName(&name), header.Get());
    // The target's colorway 0 is renamed and the others are appended in file order; the calls
    // below use c as the index on both sides.
    VEYRA_CHECK(c == 0 ? p.SetNameOfColorway(0, name) : p.AddColorway(name), &p);
    const ComPtr<IColorwayColor> colours = header.As<IColorwayColor>();
    if (!colours) VEYRA_THROW(CVeyraException::NullPointer);
    for (unsigned short i = 0; i < count; ++i) {
      ComPtr<IBaseColor> colour;
      unsigned short sequence = 0;
      VEYRA_CHECK(colours->GetColor(i, colour.ReleaseAndGetAddressOf()), colours.Get());
      VEYRA_CHECK(colours->GetSequenceNr(i, &sequence), colours.Get());
      // Colours go to the place given by the sequence number, moved past the screens the target
      // had before: sequence 2 with three existing screens becomes 5.
      VEYRA_CHECK(p.SetColor(static_cast<unsigned short>(sequence + existing), colour.Get(), c), &p);
    }
    char blotch = 0;
    VEYRA_CHECK(header->GetBlotch(&blotch), header.Get());
    VEYRA_CHECK(p.SetBlotch(blotch, c), &p);
    if (blotch) {
      unsigned short screens = 0;
      // The blotch colour follows the screens' colours: it is read at the index just after the
      // file's last screen and written just after the target's last one.
      FillScreenColor(count, blotchColour.Get(), c);
      VEYRA_CHECK(p.GetNrOfScreens(&screens), &p);
      VEYRA_CHECK(p.SetColor(screens, blotchColour.Get(), c), &p);
    }
    if (separations()) {
      unsigned short m = 0;
      unsigned short* sequence = nullptr;
      VEYRA_CHECK(header->GetSequenceInverse(0, &m, &sequence, 1), header.Get());
      const TaskArray hold(sequence, CoTaskMemFree);
      // A colorway without a stored sequence leaves the target's order alone. The array came from
      // the COM task allocator, and hold frees it even if SetSequence fails.
      if (sequence) VEYRA_CHECK(p.SetSequence(c, m, sequence), &p);
    }
  }
  // Steps to a neighbour first, so that selecting the wanted colorway is a real change. With four
  // colorways and 3 as the current one, (3 + 1) % 4 selects 0 and then 3 is selected. With a
  // single colorway the neighbour would be the same one, so nothing is done.
  if (n >= 2) {
    VEYRA_CHECK(p.SetCurrentColorway(static_cast<unsigned short>((current + 1) % n), 0), &p);
    VEYRA_CHECK(p.SetCurrentColorway(current, 1), &p);
  }
}

void CImportFilterTessarow::copyComments() {
  CBinFileArchiver* a = nullptr;
  VEYRA_CHECK(design_->GetArchiver(&a), design_.get());
  // Ended here unless the design takes it: a comment record that cannot be loaded leaves it.
  CFinalDestroyPtr<IComments> comments(createInstance<IComments>(CLSID_Comments));
  ComPtr<ITagObject> t;
  VEYRA_CHECK(queryInterface(comments.get(), &t), comments.get());
  // Comments share main id 600 with the raw data; sub id 20 tells them apart from the raw data's
  // 0.
  VEYRA_CHECK(t->LookForAndLoad_COM_NonThreadSafe(a, 600, 20, -1), t.Get());
  IPatternProxy& p = proxy();
  // One string serves all fields, so each getter has to be followed by its setter before the next
  // getter overwrites it.
  QString v;
  VEYRA_CHECK(comments->GetRemarks(&v), comments.get());
  VEYRA_CHECK(p.SetRemarks(v), &p);
  VEYRA_CHECK(comments->GetCustomer(&v), comments.get());
  VEYRA_CHECK(p.SetCustomer(v), &p);
  VEYRA_CHECK(comments->GetDate(&v), comments.get());
  VEYRA_CHECK(p.SetDate(v), &p);
  VEYRA_CHECK(comments->GetDesign(&v), comments.get());
  VEYRA_CHECK(p.SetDesign(v), &p);
  VEYRA_CHECK(comments->GetChartRemarks(&v), comments.get());
  VEYRA_CHECK(p.SetChartRemarks(v), &p);
  VEYRA_CHECK(comments->GetOrder(&v), comments.get());
  VEYRA_CHECK(p.SetOrder(v), &p);
  VEYRA_CHECK(design_->SetComments(comments.get()), design_.get());
  // Ownership is given up only after the design has accepted the comments, so that they are ended
  // exactly once.
  comments.disown();
}

}  // namespace veyra::import
