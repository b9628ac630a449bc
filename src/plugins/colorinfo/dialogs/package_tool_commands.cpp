// The package page's side of its tool windows: the tone curve's value table (job 32) with its
// preview in the view, the output parameters of the current screen, hiding the windows, and
// the display state the enlarged screen and protect-and-mark windows report (protection,
// marking, the mark colour), written straight into the design.
#include <algorithm>
#include <vector>

#include "design_reads_p.h"
#include "engines/rendering/value_table_preprocessor.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/veyra_exception.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "package_tool_windows.h"
#include "platform/memory.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/error_numbers.h"
#include "plugins/colorinfo/value_table_lines_p.h"
#include "property_colour_windows.h"
#include "property_windows.h"
#include "tool_invert_dlg.h"
#include "tool_mark_panel.h"
#include "tool_windows.h"

namespace veyra::colorinfo {

namespace {

// The display's area of size bytes (missing entries unset), freed after the copy.
std::vector<char> displayArea(ICostumTintwellCtl* display, bool protect, std::size_t size) {
  // The display hands over a buffer from the COM task allocator, and this function has to free it.
  // Freeing null is allowed, so a display without an area needs no special case.
  char* raw = nullptr;
  VEYRA_CHECK(protect ? display->GetProtectArea(&raw) : display->GetMarkArea(&raw), display);
  // Stays 0 when the display has no ITintwellCtl; nothing is copied then, because the buffer's
  // length is unknown.
  unsigned short shown = 0;
  ComPtr<ITintwellCtl> control;
  if (SUCCEEDED(queryInterface(display, control.ReleaseAndGetAddressOf())) && control) control->get_NrOfShades(&shown);
  std::vector<char> area(size, 0);
  // Limited by both lengths: with size 10 and 8 shades shown, entries 8 and 9 stay 0.
  if (raw) std::copy_n(raw, std::min<std::size_t>(size, shown), area.begin());
  CoTaskMemFree(raw);
  return area;
}

// The preview maps the values the pipeline hands it as the job will: a model of 12-bit values
// through the table widened to 4096 entries, any other through the table's low bytes.
void loadPreviewTable(rendering::CValueTablePreprocessor& preprocessor, IPattern* design, unsigned short package,
                      short position, const std::vector<unsigned short>& table) {
  // The last argument of SetTable matches the width of the entries passed: 2 bytes for the widened
  // table, 1 for the narrow one. Narrowing keeps the low byte only, so 255 stays 255 but 256 would
  // become 0.
  if (reads::hasWideValues(design, package, position)) {
    const std::vector<unsigned short> wide = WidenValueTable(table);
    preprocessor.SetTable(wide.data(), wide.size(), 2);
    return;
  }
  std::vector<unsigned char> bytes(table.size());
  std::transform(table.begin(), table.end(), bytes.begin(), [](unsigned short v) { return (unsigned char)(v); });
  preprocessor.SetTable(bytes.data(), bytes.size(), 1);
}

// Accepts null, so callers can pass windows that were never opened.
void hideIfShown(QWidget* window) {
  if (window && window->isVisible()) window->hide();
}

}  // namespace

// Records the job first and then, if the source asks for it, sets the preview. False means only
// that there is no source; a current blotch item returns true with nothing recorded, so
// CommitValueTable still runs the job.
bool CPackageDialog::RecordValueTableJob(const ValueTableSource* source, bool updateView) {
  if (IsBlotchCurrent()) return true;
  if (!source) return false;
  const auto screen = static_cast<unsigned short>(currentScreen_);
  short position = 0;
  const ComPtr<IScreenInfo> screens = page::screensOf(design_.Get());
  // The model position goes into the job and also decides below whether the preview needs the wide
  // table.
  VEYRA_CHECK(screens->GetImageModelPosition(screen, package_, &position), screens.Get());
  std::vector<unsigned short> table;
  table.reserve(source->curve.size() + 1);
  // Entry 0 is the opacity, scaled from percent to 0 to 255 and rounded by adding 0.5 before the
  // cast cuts off: 100 gives 255, 40 gives 102. The curve follows from entry 1, so a curve of 256
  // values makes a table of 257.
  table.push_back(static_cast<unsigned short>(static_cast<int>(source->opacity * 2.55 + 0.5)));
  table.insert(table.end(), source->curve.begin(), source->curve.end());
  // Recorded before the view is looked at, so the job stands even when there is no view or no
  // preview.
  command_.recordJob(
      [&](CColorInfoJobRecorder& r) { r.RecordJob32(package_, screen, table, static_cast<unsigned short>(position)); });
  const ComPtr<IVeyraView> view = command_.HostView();
  // The preview is touched only when there is a view and the source sets all three flags;
  // otherwise the recorded job is the whole result.
  if (!view || !source->previewChanged || !source->previewChecked || !source->curveChanged) return true;
  ComPtr<IRenderPipeline> pipeline;
  VEYRA_CHECK(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), view.Get());
  VEYRA_REQUIRE_IN(pipeline.Get());
  // The table is loaded before the pipeline gets the preprocessor's address. The object belongs to
  // the command, not to this call, so it does not vanish when the function returns.
  loadPreviewTable(command_.blendPreprocessor(), design_.Get(), package_, position, table);
  // Switching on ties the preprocessor to this package and screen; switching off passes -1, -1 and
  // null and so names no screen.
  if (source->previewOn)
    VEYRA_CHECK(pipeline->SetBlendPreprocessor(static_cast<short>(package_), screen, &command_.blendPreprocessor()),
                pipeline.Get());
  else
    VEYRA_CHECK(pipeline->SetBlendPreprocessor(-1, -1, nullptr), pipeline.Get());
  // Reached only when the pipeline accepted the change, since a failed check throws; the caller's
  // flag then matches the pipeline.
  if (source->previewActive) *source->previewActive = source->previewOn;
  if (updateView) VEYRA_CHECK(view->UpdateView(), view.Get());
  return true;
}

// Passes false so that recording does not redraw the view itself before the job runs.
void CPackageDialog::CommitValueTable(const ValueTableSource* source) {
  if (RecordValueTableJob(source, false)) runJob();
}

// Does nothing for the picture or the blotch item, as the parameters belong to a screen.
void CPackageDialog::ShowOutputParamWindow() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (IsBlotchCurrent() || currentKind_ != kCurrentScreen) return;
    command_.ShowOutputParameters(currentScreen_, this);
  });
}

void CPackageDialog::ShowSimulationWindow() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (IsBlotchCurrent() || currentKind_ != kCurrentScreen) return;
    command_.ShowSimulationParameters(currentScreen_, this);
  });
}

// Windows are hidden, not destroyed. The invert dialog and the mark panel are reached through
// their owning objects, which have to be tested before they are dereferenced; the plain widgets
// may be null.
void CPackageDialog::HideToolWindows() {
  HidePackageToolWindows(*this);
  if (invertDialog_) hideIfShown(InvertDialogWindow(*invertDialog_));
  if (mDialog_) hideIfShown(MarkPanelWindow(*mDialog_));
  for (QWidget* w :
       std::initializer_list<QWidget*>{propertyDialog_, screenColorDialog_, pictureDialog_, packagePropertyDialog_})
    hideIfShown(w);
}

// Leaves the screen colour and package property windows open, unlike HideToolWindows.
void CPackageDialog::HidePropertyWindows() {
  hideIfShown(propertyDialog_);
  hideIfShown(pictureDialog_);
}

// ---- the enlarged screen's and the protect-and-mark window's reports

void CPackageDialog::specialArea(ICostumTintwellCtl* display, unsigned short screen, bool areaOnly, bool protect) {
  // A virtual screen takes no protection from these windows, but its marking is still written.
  if (protect && isVirtual(screen)) return;
  const ComPtr<IScreenInfo> screens = page::screensOf(design_.Get());
  unsigned short shades = 0;
  VEYRA_CHECK(screens->GetNrOfShades(screen, &shades), screens.Get());
  if (!display) VEYRA_THROW(err::DisplayMissing);
  // The first flag says whether protection or marking is on, the second whether it covers the
  // whole range. With the second set, the display's own area is not fetched.
  char on = 0, all = 0;
  VEYRA_CHECK(protect ? display->GetProtect(&on, &all) : display->GetMark(&on, &all), display);
  // Switching off leaves the stored area in the design untouched; only the show flag changes
  // below.
  if (on) {
    // The area has one entry fewer than the screen has shades: 256 shades give 255 entries. The
    // test keeps 0 shades from wrapping round to a huge unsigned size.
    const std::size_t size = shades > 1 ? shades - 1u : 0u;
    std::vector<char> area = all ? std::vector<char>(size, 1) : displayArea(display, protect, size);
    VEYRA_CHECK(protect ? screens->SetProtect(screen, 0, int(size), area.data())
                        : screens->SetMark(screen, 0, int(size), area.data(), 1),
                screens.Get());
  }
  // A report about the area alone leaves the show flag as it is. The flag is otherwise written
  // after the area, so a failed area write never switches the display on.
  if (areaOnly) return;
  VEYRA_CHECK(protect ? screens->SetShowProtect(screen, on) : screens->SetShowMark(screen, on, 1), screens.Get());
}

void CPackageDialog::OnSpecialProtectChanged(ICostumTintwellCtl* display, unsigned short screen, bool areaOnly) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { specialArea(display, screen, areaOnly, true); });
}

void CPackageDialog::OnSpecialMarkChanged(ICostumTintwellCtl* display, unsigned short screen, bool areaOnly) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { specialArea(display, screen, areaOnly, false); });
}

// Also keeps the reported state in the page, which OnToolMarkColour leaves alone.
void CPackageDialog::OnSpecialMarkColour(unsigned int colourReference, int state) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    markColorState_ = state;
    SetMarkColourPart(design_.Get(), colourReference);
  });
}

void CPackageDialog::OnToolMarkColour(unsigned int colourReference) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { SetMarkColourPart(design_.Get(), colourReference); });
}

// Guarded as the colour reports are: a failure is shown, not handed to the window's caller.
void CPackageDialog::OnToolMarkOpacity(unsigned int opacity) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { SetMarkOpacityPart(design_.Get(), opacity); });
}

}  // namespace veyra::colorinfo
