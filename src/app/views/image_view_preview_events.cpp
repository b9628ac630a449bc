// What the plug-in preview window reports to the image view (the slider, its size, its zoom,
// the chosen display mode and part) and the update of its images when the plug-in's result
// is ready: one result image, or one per colour separation of the result.
#include <QMetaObject>
#include <cstring>
#include <vector>

#include "app/views/image_view.h"
#include "app/views/view_cursors.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/visibility_helpers.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::views {
namespace {

constexpr int kAllScreensText = 61499;   // the first display mode of a design shown without colour information
constexpr int kWholeResultText = 61504;  // the first display mode otherwise
constexpr int kStartSelectCursor = 10016, kStartSetCursor = 10017;

bool intOf(const unsigned char* data, int size, int* value) {
  if (!data || size < int(sizeof *value)) return false;
  std::memcpy(value, data, sizeof *value);
  return true;
}

bool moreDestinations(_EPreviewMode mode) {
  return mode == PreviewMode_Zoom1MoreDest || mode == PreviewMode_AnyZoomMoreDest;
}

QString text(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString s;
  if (texts) texts->GetString(number, &s);
  return s;
}

template <class T>
ComPtr<T> as(IUnknown* object) {
  ComPtr<T> out;
  if (object) object->QueryInterface(iid_of<T>(), reinterpret_cast<void**>(out.ReleaseAndGetAddressOf()));
  if (!out) VEYRA_THROW(CVeyraException::NullPointer);
  return out;
}

// The colour objects of the destination the separations are toggled through.
struct Separations {
  ComPtr<IColorInfo> info;
  ComPtr<IScreenInfo> screens;
  ComPtr<IColorwayColor> colours;
  unsigned short packages = 0, current = 0, screensOfPackage0 = 0;
  unsigned int mode = 0;
  std::vector<unsigned short> sequence;

  explicit Separations(IPattern* dest) {
    VEYRA_CHECK(dest->GetColorInfo(info.ReleaseAndGetAddressOf()), dest);
    if (!info) VEYRA_THROW(CVeyraException::NullPointer);
    ComPtr<IScreenInfoHeader> header;
    VEYRA_CHECK(dest->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), dest);
    screens = as<IScreenInfo>(header.Get());
    unsigned short colorway = 0;
    VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
    ComPtr<IColorwayHeader> colorwayHeader;
    VEYRA_CHECK(info->GetColorwayHeader(colorway, colorwayHeader.ReleaseAndGetAddressOf()), info.Get());
    colours = as<IColorwayColor>(colorwayHeader.Get());
    VEYRA_CHECK(dest->GetNrOfPackages(&packages), dest);
    VEYRA_CHECK(dest->GetCurrentPackage(&current), dest);
    VEYRA_CHECK(info->GetNumberOfScreens(0, &screensOfPackage0), info.Get());
    VEYRA_CHECK(info->GetColorInfoMode(&mode), info.Get());
    unsigned short count = 0;
    unsigned short* entries = nullptr;
    VEYRA_CHECK(colorwayHeader->GetSequence(0, &count, &entries, 0), colorwayHeader.Get());
    const ScopeExit free([entries] { CoTaskMemFree(entries); });
    if (count > 0 && !entries) VEYRA_THROW(CVeyraException::NullPointer);
    sequence.assign(entries, entries + count);
  }
  bool has(unsigned int flag) const { return (mode & flag) != 0; }

  // The display-mode list: the first name, then one per screen of the sequence, each with its
  // '#'. A '#' inside a name would shift every later name: it becomes a space.
  QString displayModes() const {
    QString list = text(has(ColorInfoMode_NoColorInfo) ? kAllScreensText : kWholeResultText) + u'#';
    for (const unsigned short s : sequence) {
      QString name;
      VEYRA_CHECK(screens->GetName(s, &name), screens.Get());
      list += name.replace(u'#', u' ') + u'#';
    }
    return list;
  }

  void setScreen(unsigned short screen, unsigned short package, _ESelectStatus status) const {
    char found = 0;
    VEYRA_CHECK(colours->SetToggleStatusForScreen(screen, package, status, 1, &found), colours.Get());
  }
  // Sequence entry screen: its screen alone (the ground entry: the screens of the packages the
  // colour-information mode shows, with a design shown without colour information).
  void showEntry(IPattern* dest, unsigned short screen) const {
    if (screen != 0) return setScreen(screen, has(ColorInfoMode_OnlyPackage0Aktiv) ? 0 : current, SelectStatus_On);
    if (!has(ColorInfoMode_NoColorInfo)) return;
    for (unsigned short p = 0; p < packages; ++p) {
      if (has(ColorInfoMode_OnlyPackage0Aktiv) ? p != 0 : has(ColorInfoMode_CurrentPackage) && p != current) continue;
      unsigned short n = 0;
      VEYRA_CHECK(info->GetNumberOfScreens(p, &n), info.Get());
      for (unsigned short s = 0; s < n; ++s) setScreen(s, p, SelectStatus_On);
    }
    (void)dest;
  }
};

// The toggle statuses of every picture and of screens 0 ... n - 1 of every package, put back
// however the rendering ends.
class SavedToggles {
 public:
  explicit SavedToggles(const Separations& s) : s_(s) {
    for (unsigned short p = 0; p < s.packages; ++p) {
      Entry e{p, 0xFFFF, SelectStatus_Off, 0};
      VEYRA_CHECK(s.info->GetToggleStatusForPicture(p, &e.status, &e.found), s.info.Get());
      entries_.push_back(e);
      for (unsigned short k = 0; k < s.screensOfPackage0; ++k) {
        Entry c{p, k, SelectStatus_Off, 0};
        VEYRA_CHECK(s.colours->GetToggleStatusForScreen(k, p, &c.status, &c.found), s.colours.Get());
        entries_.push_back(c);
      }
    }
  }
  ~SavedToggles() {
    try {
      restore();
    } catch (const CVeyraException&) {
      // a failure of the rendering is the one passed on
    }
  }
  SavedToggles(const SavedToggles&) = delete;
  SavedToggles& operator=(const SavedToggles&) = delete;

  void restore() {
    std::vector<Entry> left = std::move(entries_);
    entries_.clear();
    for (const Entry& e : left) {
      if (!e.found) continue;
      char found = 0;
      if (e.screen == 0xFFFF)
        VEYRA_CHECK(s_.info->SetToggleStatusForPicture(e.package, e.status, 1, &found), s_.info.Get());
      else
        s_.setScreen(e.screen, e.package, e.status);
    }
  }

 private:
  struct Entry {
    unsigned short package, screen;  // screen 0xFFFF: the package's picture
    _ESelectStatus status;
    char found;
  };
  const Separations& s_;
  std::vector<Entry> entries_;
};

}  // namespace

void CImageView::postPreviewPartCursor(int cursorId) {
  QMetaObject::invokeMethod(
      this,
      [this, cursorId] {
        VEYRA_HANDLER_TRY
        OnPreviewPartCursorMsg(cursorId);
        VEYRA_HANDLER_CATCH
      },
      Qt::QueuedConnection);
}

void CImageView::OnPreviewEvent(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  (void)source;
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  IVeyraView* self = &identity();
  int w = 0, h = 0, value = 0;
  if (m_pPreview) VEYRA_CHECK(m_pPreview->GetViewWndSize(&w, &h), m_pPreview.Get());
  switch (event) {
    case ObserverEvent_UpdatePreviewSlider:
      if (!intOf(data, size, &value)) return;
      if (value != -1 && m_boSrcAndDestPreview)
        DrawPreviewCompare(m_inPreviewImage);
      else
        DrawPreviewSource();
      m_inLastSliderPos = value;
      return;
    case ObserverEvent_ResizePreview:
      if (commands) VEYRA_CHECK(commands->SetPreviewSize(self, m_inPreviewPluginIndex, w, h), commands.Get());
      return;
    case ObserverEvent_HidePreview:
      if (commands) VEYRA_CHECK(commands->TerminatePreview(self, m_inPreviewPluginIndex), commands.Get());
      return;
    case ObserverEvent_PreviewPartSelected: {
      postPreviewPartCursor(0);
      int x = 0, y = 0;
      unsigned int pw = 0, ph = 0;
      if (m_pPreview) VEYRA_CHECK(m_pPreview->GetSelectedPart(&x, &y, &pw, &ph), m_pPreview.Get());
      if (commands)
        VEYRA_CHECK(commands->SetPreviewSource(self, m_inPreviewPluginIndex, x, y, int(pw), int(ph)), commands.Get());
      return;
    }
    case ObserverEvent_StartPreviewPartSelect: postPreviewPartCursor(kStartSelectCursor); return;
    case ObserverEvent_StartPreviewPartSet: postPreviewPartCursor(kStartSetCursor); return;
    case ObserverEvent_PreviewPartAborted: postPreviewPartCursor(0); return;
    case ObserverEvent_PreviewDisplayModeChanged:
      if (!intOf(data, size, &value)) return;
      if (!moreDestinations(m_ePreviewMode)) {
        if (commands) VEYRA_CHECK(commands->SelectPreviewMode(self, value), commands.Get());
      } else if (m_boSrcAndDestPreview) {
        m_inPreviewImage = value + 1;
        DrawPreviewCompare(m_inPreviewImage);
      }
      return;
    case ObserverEvent_PreviewZoomChanged: {
      if (!intOf(data, size, &value) || value < 0) return;  // no zoom has a negative index
      const double zoom = value == 0 ? 0.25 : value == 1 ? 0.5 : double(value - 1);
      if (zoom == m_dbPreviewZoom) return;
      m_dbPreviewZoom = zoom;
      if (commands) VEYRA_CHECK(commands->SetPreviewSize(self, m_inPreviewPluginIndex, w, h), commands.Get());
      return;
    }
    case ObserverEvent_UpdatePreview:
      if (!m_boPreviewShown) return;
      try {
        updatePreviewImages();
      } catch (...) {
        rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
      }
      return;
    default: return;
  }
}

void CImageView::refreshPreviewPipeline() {
  IRenderPipeline* p = m_pPreviewPipeline.Get();
  if (!p) return;
  VEYRA_CHECK(p->UpdateOverlayStruct(-1, 0, nullptr), p);
  VEYRA_CHECK(p->UpdateBlendOpacity(), p);
  VEYRA_CHECK(p->UpdateMarkColor(), p);
}

void CImageView::updatePreviewImages() {
  if (!m_boSrcAndDestPreview) {
    refreshPreviewPipeline();
    VEYRA_CHECK(identity().InformPreview(PreviewInform_DrawDst, 0, PreviewMode_None, 0),
                static_cast<IVeyraView*>(&identity()));
    return;
  }
  if (m_pPreview) {
    int s = 0;
    VEYRA_CHECK(m_pPreview->GetSliderPositionVP(&s), m_pPreview.Get());
    if (s == -1) VEYRA_CHECK(m_pPreview->SetSliderPosition(100), m_pPreview.Get());
    VEYRA_CHECK(m_pPreview->EnableSlider(1), m_pPreview.Get());
  }
  if (!moreDestinations(m_ePreviewMode)) {
    refreshPreviewPipeline();
    UpdatePreviewBlock(0, 0, -1, -1, Update_Render, m_inPreviewImage);
    DrawPreviewCompare(m_inPreviewImage);
    return;
  }
  const ComPtr<IPattern> dest = previewDestination();
  if (!dest) return;
  renderSeparations(dest.Get());
  DrawPreviewCompare(m_inPreviewImage);
}

// One result image per entry of the destination's colorway sequence, each with only that
// separation shown; the destination's toggle statuses are as before afterwards, also when
// the rendering fails.
void CImageView::renderSeparations(IPattern* dest) {
  IRenderPipeline* p = m_pPreviewPipeline.Get();
  if (p) insertPreviewVectorStage(dest);
  const Separations s(dest);
  if (m_pPreview) VEYRA_CHECK(m_pPreview->UpdateDisplayModes(s.displayModes(), m_inPreviewImage - 1), m_pPreview.Get());
  // Without a preview pipeline there is nothing to render into: the list is kept.
  if (!p) return;
  VEYRA_CHECK(p->SetPattern(dest, -1, 0, nullptr), p);
  SavedToggles saved(s);
  TogglePictureOfAllPackages(dest, SelectStatus_Off, true);
  if (s.has(ColorInfoMode_NoColorInfo)) ToggleAllScreensOfAllPackages(dest, SelectStatus_Off, true);
  for (std::size_t i = 0; i < s.sequence.size(); ++i) {
    s.showEntry(dest, s.sequence[i]);
    refreshPreviewPipeline();
    UpdatePreviewBlock(0, 0, -1, -1, Update_Render, int(i) + 1);
    ToggleAllScreensOfAllPackages(dest, SelectStatus_Off, true);
  }
  saved.restore();
}

void CImageView::OnPreviewPartCursorMsg(int cursorId) {
  if (cursorId == 0) {
    SetViewCursor(Cursor_Tool);
    m_boCustomCursor = false;
    m_inEventParam = 0;
    m_hCustomCursor = QCursor();
    return;
  }
  // The magic selection's selection tool is switched off meanwhile (its button image follows
  // with the selection commands).
  if (m_boMagicSelection) m_boMagicSelection = 0, m_boFetchStatus = 0;
  m_hCustomCursor = resourceCursor(cursorId);
  m_boCustomCursor = true;
  m_inEventParam = 1;
}

void CImageView::OnDisplayChange() {
  VEYRA_HANDLER_TRY
  if (m_inPreviewPluginIndex == -1) return;
  if (const ComPtr<IAdminCmdMgr> commands = commandManager())
    VEYRA_CHECK(commands->TerminatePreview(&identity(), m_inPreviewPluginIndex), commands.Get());
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::views
