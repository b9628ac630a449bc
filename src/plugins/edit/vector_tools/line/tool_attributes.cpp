// The attributes of the object under the cursor taken over by a tool, and the tool's models
// selected in the design.
#include "tool_attributes.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/text_manager.h"
#include "framework/plugin_end.h"
#include "funclib/design_utils/selection_helpers.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/transformer/attribute_propagation.h"
#include "plugins/edit/vector_tools/vector_attributes.h"
#include "plugins/edit/vectorbase/vector_data.h"

namespace veyra::vector_tools {

namespace {

constexpr int kWarningOtherPackage = 75;
// Marks a screen of the inverse sequence that has no position in the sequence.
constexpr unsigned short kNotInSequence = 0xffff;
constexpr short kNoScreen = vector::kNoTouchFitScreen;

// The pen and, with edge-to-edge, the touch-fit screens.
struct PickedPen {
  VectorPen pen;
  // Both stay at "no screen" unless the source object is edge-to-edge.
  short fillScreen = kNoScreen, strokeScreen = kNoScreen;
};

// The list's objects keep the edit values in their handler data: a fresh object of the class
// is given that data and asked.
void readEditValues(IVectorObj* from, PickedPen& p) {
  CLSID clsid{};
  VEYRA_CHECK(from->GetCLSID(&clsid), from);
  ComPtr<IVectorObj> fresh;
  VEYRA_CHECK(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IVectorObj>(),
                               reinterpret_cast<void**>(fresh.ReleaseAndGetAddressOf())),
              from);
  ComPtr<IPlugIn> plugIn;
  VEYRA_CHECK(queryInterface(fresh.Get(), &plugIn), fresh.Get());
  // Declared before the calls that can throw, so the fresh object is ended on each way out. It
  // refers to the two pointers above and must not outlive them.
  struct End {
    ComPtr<IVectorObj>& object;
    ComPtr<IPlugIn>& plugIn;
    ~End() {
      // The vector interface is let go first, so that this reference is gone when the object is
      // ended through the other one.
      object = nullptr;
      // An exception leaving a destructor would terminate the process, hence the catch.
      try {
        finalDestroy(plugIn);
      } catch (const CVeyraException&) {
        // The values were read; an object that cannot end leaves only its memory behind.
      }
    }
  } end{fresh, plugIn};
  // The fresh object holds just its class defaults until this copy, so the edit values can be read
  // only after it.
  VEYRA_CHECK(from->CopyVecObjHandlerDataTo(fresh.Get()), from);
  ReadEditValues(EditPartOf(fresh.Get()).Get(), p.pen);
  // The screens come from the listed object itself, not from the fresh one.
  if (p.pen.edgeToEdge) VEYRA_CHECK(from->GetTouchFitScreen(&p.fillScreen, &p.strokeScreen), from);
}

// Writes the screens just for an edge-to-edge pen, as they were not read otherwise; the tool then
// keeps its own.
void writePicked(IVectorObj* tool, const PickedPen& p) {
  WritePen(tool, p.pen);
  WriteEditValues(EditPartOf(tool).Get(), p.pen);
  if (p.pen.edgeToEdge) VEYRA_CHECK(tool->SetTouchFitScreen(p.fillScreen, p.strokeScreen), tool);
}

unsigned short packageOf(IVectorObj* o) {
  unsigned short package = 0;
  VEYRA_CHECK(o->GetPackageNr(&package), o);
  return package;
}

// A tool without models leaves the design's selection alone: it takes its models from there.
void selectList(IPattern* design, unsigned short package, const ColourEntries& list) {
  if (list.size() == 0) return;
  // The count parameter has 16 bits. Without the cap a list of 65536 entries would be cast to 0;
  // with it the first 65535 are selected.
  SelectModels(design, package, static_cast<unsigned short>(std::min<std::size_t>(list.size(), 0xffff)),
               list.models.data(), list.values.data());
}

// The package's inverse screen sequence of the current colourway; empty without one.
std::vector<unsigned short> inverseSequence(IPattern* design, unsigned short package) {
  // Goes from the design's colour information to the current colourway's number, then to its
  // header and the header's inverse sequence. A missing link on the way gives an empty list, which
  // keepInSequence takes as nothing to correct.
  ComPtr<IColorInfo> colours;
  VEYRA_CHECK(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), design);
  if (!colours) return {};
  unsigned short colourway = 0;
  VEYRA_CHECK(colours->GetCurrentColorway(&colourway), colours.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(colours->GetColorwayHeader(colourway, header.ReleaseAndGetAddressOf()), colours.Get());
  if (!header) return {};
  unsigned short count = 0;
  unsigned short* entries = nullptr;
  VEYRA_CHECK(header->GetSequenceInverse(package, &count, &entries, 0), header.Get());
  // Owns the task memory from here on, so it is freed even if copying it into the vector throws.
  const std::unique_ptr<unsigned short, decltype(&CoTaskMemFree)> owned(entries, &CoTaskMemFree);
  if (!entries) return {};
  return {entries, entries + count};
}

// A screen out of the sequence becomes the first screen in it.
void keepInSequence(short& screen, const std::vector<unsigned short>& inverse) {
  // The list is indexed by screen and holds that screen's position. With {0xffff, 1, 0}, screen 0
  // is out of the sequence and becomes 1, the lowest screen number with a valid position. Negative
  // screens, screens beyond the list and screens in the sequence stay as they are, and so does the
  // screen when no entry is valid.
  if (screen < 0 || static_cast<std::size_t>(screen) >= inverse.size() || inverse[screen] != kNotInSequence) return;
  for (std::size_t i = 0; i < inverse.size(); ++i)
    if (inverse[i] < inverse.size()) {
      screen = static_cast<short>(i);
      return;
    }
}

// A design that does not offer the observing interface is skipped quietly; a failing notification
// throws.
void announceScreen(IPattern* design, unsigned short package, short screen) {
  ComPtr<IObserving> observing;
  if (FAILED(queryInterface(design, &observing)) || !observing) return;
  // Observers get four bytes: the package, then the screen, each as 16 bits in the machine's byte
  // order.
  const std::uint16_t record[2] = {package, static_cast<std::uint16_t>(screen)};
  unsigned char bytes[sizeof record];
  std::memcpy(bytes, record, sizeof bytes);
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_TouchFitScreenInCIChanged, bytes, sizeof bytes),
              observing.Get());
}

}  // namespace

ComPtr<IVectorObj> TopmostObjectAt(IVectorObjList* list, double x, double y, double zoomX, double zoomY) {
  if (!list) return nullptr;
  unsigned int count = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&count), list);
  // Later objects lie on top, so the search runs from the end and the first hit wins. Three
  // objects are tried as 2, 1, 0; an empty list ends at once.
  for (unsigned int i = count; i-- > 0;) {
    ComPtr<IVectorObj> object;
    VEYRA_CHECK(list->GetObject(i, object.ReleaseAndGetAddressOf()), list);
    ComPtr<IVectorObjUIHelper> ui;
    if (!object || FAILED(queryInterface(object.Get(), &ui)) || !ui) continue;
    double bx = 0, by = 0, bw = 0, bh = 0;
    VEYRA_CHECK(ui->GetBoundingRect(&bx, &by, &bw, &bh), ui.Get());
    // A cheap test before the outline is asked. The edges belong to the rectangle: from 10 with a
    // width of 5, x = 15 still counts.
    if (x < bx || y < by || x > bx + bw || y > by + bh) continue;
    char hit = 0;
    VEYRA_CHECK(ui->HitObject(x, y, zoomX, zoomY, &hit), ui.Get());
    if (hit) return object;
  }
  return nullptr;
}

// Reads everything it needs from the source before the first write, so a failing read leaves the
// tool unchanged.
void PickUpAttributes(IVectorObj* from, IVectorObj* tool, IEditBasicDialog* host) {
  if (!from || !tool) VEYRA_THROW(CVeyraException::Unexpected);
  const bool samePackage = packageOf(from) == packageOf(tool);
  // Colour entries refer to models of their own package, so they are not even read when the
  // packages differ.
  const ColourEntries stroke = samePackage ? ReadColours(from, ColourKind::Stroke) : ColourEntries{};
  const ColourEntries fill = samePackage ? ReadColours(from, ColourKind::Fill) : ColourEntries{};
  PickedPen pen{ReadPen(from)};
  readEditValues(from, pen);
  if (samePackage) {
    WriteColours(tool, ColourKind::Stroke, stroke);
    WriteColours(tool, ColourKind::Fill, fill);
  } else if (const ComPtr<ITextManager> texts = plugin::textManager()) {
    VEYRA_CHECK(texts->SetWarningDialog(kWarningOtherPackage), texts.Get());
  }
  // The pen is taken over in both cases, also after the warning about the other package.
  writePicked(tool, pen);
  if (host) ShowPen(host, pen.pen);
}

// Selects the models first and settles the touch-fit screens afterwards. Without edge-to-edge the
// screens stay untouched and nothing is announced. A missing design or tool is ignored.
void SelectToolModels(IPattern* design, IVectorObj* tool, _EBrushGroupMode mode) {
  if (!design || !tool) return;
  const unsigned short package = packageOf(tool);
  const ColourEntries stroke = ReadColours(tool, ColourKind::Stroke);
  ComPtr<IEditPlugIn> edit;
  VEYRA_CHECK(queryInterface(tool, &edit), tool);
  char edgeToEdge = 0;
  VEYRA_CHECK(edit->GetEdgeToEdge(&edgeToEdge), edit.Get());
  short fillScreen = kNoScreen, strokeScreen = kNoScreen;
  VEYRA_CHECK(tool->GetTouchFitScreen(&fillScreen, &strokeScreen), tool);
  // Kept for the comparison at the end, because the steps between change the two screens through
  // references.
  const short fillBefore = fillScreen, strokeBefore = strokeScreen;
  // Asked for only when the leading screen is unset.
  const auto focus = [&] {
    short s = kNoScreen;
    VEYRA_CHECK(design->GetTouchFitFocus(package, &s), design);
    return s;
  };
  // The screen of the models the mode paints leads; the other follows it.
  short& lead = mode == BrushGroupMode_Fill ? fillScreen : strokeScreen;
  short& other = mode == BrushGroupMode_Fill ? strokeScreen : fillScreen;
  if (mode == BrushGroupMode_Fill) {
    selectList(design, package, ReadColours(tool, ColourKind::Fill));
  } else {
    // Reached for the stroke mode and the mode of both; the stroke mode leaves the fill models
    // alone. Equal lists are not written again.
    if (mode != BrushGroupMode_Stroke && ReadColours(tool, ColourKind::Fill) != stroke)
      WriteColours(tool, ColourKind::Fill, stroke);
    selectList(design, package, stroke);
  }
  if (edgeToEdge) {
    if (lead == kNoScreen) lead = focus();
    // Whatever is neither the fill nor the stroke mode counts as painting both, which must end
    // with one common screen.
    const bool both = mode != BrushGroupMode_Fill && mode != BrushGroupMode_Stroke;
    // An unset screen takes the leading one. In the mode of both a set fill screen wins instead:
    // stroke 1 and fill 3 make the lead 3, and both end at 3. In a single mode the other screen
    // keeps its value.
    if (other == kNoScreen)
      other = lead;
    else if (both)
      lead = other;
    const std::vector<unsigned short> inverse = inverseSequence(design, package);
    keepInSequence(fillScreen, inverse);
    keepInSequence(strokeScreen, inverse);
    // With neither a screen of the tool nor a focus in the design, package 0 falls back to its
    // screen 0; other packages stay without one.
    if (lead == kNoScreen && package == 0) lead = 0;
    // Needed once more, since the lines above may have changed the lead alone.
    if (both) other = lead;
  }
  // The tool is written to only when a screen really changed.
  if (fillScreen != fillBefore || strokeScreen != strokeBefore)
    VEYRA_CHECK(tool->SetTouchFitScreen(fillScreen, strokeScreen), tool);
  // Sent even when the screens stayed the same, so observers hear of the leading screen at each
  // selection with edge-to-edge.
  if (edgeToEdge) announceScreen(design, package, lead);
}

}  // namespace veyra::vector_tools
