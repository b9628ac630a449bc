/*
 * Shows one colorway of a design per window, so that several can be compared side by side. Open
 * creates a window, initialises it and then selects the colorway; the constructor enters it in a
 * list shared by all these windows, which serves the limit on their number, the tiling, title
 * updates and synchronising. Events about the design and its colour information come in through
 * InformedAction, and handle passes them to methods that bring the combo box, the current number,
 * the overview and the title back into step. Throughout, a combo box row is used as the colorway
 * number.
 */
#include "app/shell/dialogs/multi_colorway_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLayout>
#include <QMdiArea>
#include <algorithm>
#include <cstring>

#include "app/shell/dialogs/dialog_toolbar.h"
#include "app/shell/frame/frame_dialogs.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/general_settings.h"
#include "framework/observer_events.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/help_context.h"

namespace veyra::app::shelldialogs {
namespace {

// The magnifier uses template 236 as well; the toolbar, title and help numbers are what differ.
constexpr int kColorwayTemplate = 236, kColorwayBar = 208, kColorwayHelp = 1203;
constexpr int kColorwayZoomIn = 35011, kColorwayZoomOut = 35012, kColorwayRealSize = 35013, kColorwayZoomToFit = 35014,
              kSynchronize = 35017, kColorwayList = 35018;
constexpr int kColorwayTitle = 61500, kColorwayBarTitle = 61498;

bool colorwayZoomOf(int id, OverviewZoom* zoom) {
  switch (id) {
    case kColorwayZoomIn: return *zoom = OverviewZoom::In, true;
    case kColorwayZoomOut: return *zoom = OverviewZoom::Out, true;
    case kColorwayZoomToFit: return *zoom = OverviewZoom::ToFit, true;
    case kColorwayRealSize: return *zoom = OverviewZoom::RealSize, true;
    default: return false;
  }
}

// The QPointers do not own the windows and turn null when a window is destroyed, which openWindows
// relies on when it skips empty entries.
std::vector<QPointer<CMultiColorwayDialog>>& windowList() {
  static std::vector<QPointer<CMultiColorwayDialog>> list;
  return list;
}

// Gives 0 when the settings or the position cannot be had; colorwayWindowPlace then does not tile
// and falls back to its minimum width of 100.
int monitorWidth() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  int x = 0, y = 0, w = 0, h = 0;
  if (!settings || FAILED(settings->GetMonitorPosition(&x, &y, &w, &h))) return 0;
  return w;
}

// A 16-bit colorway number; payloads too short carry none.
bool colorwayOf(const unsigned char* data, int size, unsigned short* n) {
  if (!data || size < int(sizeof *n)) return false;
  // Copying the bytes avoids any demand on the alignment of the payload.
  std::memcpy(n, data, sizeof *n);
  return true;
}

}  // namespace

QRect colorwayWindowPlace(QRect mdi, int monitor, int n) {
  // For an area of 1600 by 1000 at 0, 0 and a monitor 1920 wide, right is 1330, W 1330 and margin
  // 50, so a window measures 665 by 475. Windows 1 and 2 sit at y 90 with x 0 and 665, windows 3
  // and 4 at y 565 with the same x. From the fifth on they share the middle place, 332, 237.
  const int left = mdi.left(), top = mdi.top() + 90, right = mdi.left() + mdi.width() - 270;
  const int B = mdi.top() + mdi.height();
  const int W = monitor < right ? monitor : right;
  const int margin = B * 50 / 1000;
  const bool tiled = W > 350 && B > 350;
  const int w = tiled ? W / 2 : W, h = tiled ? (B - margin) / 2 : B - margin;
  int x = left, y = top;
  if (tiled && n <= 4) {
    x = n % 2 == 0 ? left + w : left;
    y = n * 0.5 > 1.0 ? top + h : top;
  } else if (tiled) {
    x = (W - w) / 2;
    y = (B - h - margin) / 2;
  }
  // An area too small for a window still gives it the smallest size a dialog may have.
  return QRect(x, y, std::max(w, 100), std::max(h, 100));
}

CMultiColorwayDialog::CMultiColorwayDialog(IPattern* design, QWidget* parent)
    : COverviewDialog(kColorwayTemplate, design, parent) {
  m_eRenderUse = RenderUse_MultiColorwayDisplay;
  setObjectName(QStringLiteral("MultiColorway"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The windows tile over the frame (place()): the base's centring on show would put every one
  // of them at the same spot.
  setCentring(false);
  // Registering here means that place(), run later from OnInitDialog, already counts this window:
  // the first one gets number 1.
  windowList().push_back(this);
}

CMultiColorwayDialog::~CMultiColorwayDialog() {
  auto& list = windowList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // OnDestroy clears m_pColorInfo, so after a normal close this test keeps the deletion from
  // running it a second time.
  if (m_pColorInfo) OnDestroy();
}

std::vector<CMultiColorwayDialog*> CMultiColorwayDialog::openWindows() {
  std::vector<CMultiColorwayDialog*> out;
  // The result is a copy, so callers may delete windows while looping over it, as DestroyAllFor
  // does, although each destructor changes the list itself.
  for (const QPointer<CMultiColorwayDialog>& d : windowList())
    if (d) out.push_back(d.data());
  return out;
}

void CMultiColorwayDialog::UpdateTitlesFor(IPattern* design) {
  for (CMultiColorwayDialog* d : openWindows())
    if (d->IsForPattern(design)) d->UpdateTitle();
}

void CMultiColorwayDialog::DestroyAllFor(IPattern* design) {
  for (CMultiColorwayDialog* d : openWindows())
    if (d->IsForPattern(design)) delete d;
}

CMultiColorwayDialog* CMultiColorwayDialog::Open(IPattern* design, unsigned short colorway, QWidget* frame) {
  // At the limit nothing is created and the caller gets null. Otherwise the pointer is valid only
  // until the window closes, since it deletes itself then.
  if (openWindows().size() >= kMostOpen) return nullptr;
  auto* d = new CMultiColorwayDialog(design, frame);
  // Initialising has to precede SetColorway, which needs the colour information for the name and
  // the filled combo box for the selection.
  d->OnInitDialog();
  d->SetColorway(colorway);
  d->show();
  return d;
}

void CMultiColorwayDialog::OnInitDialog() {
  VEYRA_HANDLER_TRY
  COverviewDialog::OnInitDialog();
  if (m_pPattern) {
    VEYRA_CHECK(m_pPattern->GetColorInfo(m_pColorInfo.ReleaseAndGetAddressOf()), m_pPattern.Get());
    // From here on colorway events reach InformedAction; OnDestroy ends the subscription.
    if (m_pColorInfo) AddObserverTo(m_pColorInfo.Get(), 0);
  }
  toolBar_ = new DialogToolBar(
      kColorwayBar, {kColorwayZoomIn, kColorwayZoomOut, kColorwayZoomToFit, kColorwayRealSize, 0, kSynchronize},
      [this](int id) { onCommand(id); },
      [this](int id) {
        return ToolState{enabled(id), false};
      },
      this);
  toolBar_->setWindowTitle(shell::textOf(kColorwayBarTitle));
  combo_ = new QComboBox;
  combo_->setObjectName(QString::number(kColorwayList));
  combo_->setMinimumContentsLength(14);
  combo_->setToolTip(toolTipOf(kColorwayList));
  // Both insertions go directly before the synchronise button, so the order becomes combo box,
  // separator, button.
  toolBar_->insertWidget(toolBar_->action(kSynchronize), combo_);
  toolBar_->insertSeparator(toolBar_->action(kSynchronize));
  // Qt emits activated only for a choice by the user, so the setCurrentIndex calls in this class
  // do not lead back into OnColorwaySelected.
  connect(combo_, &QComboBox::activated, this,
          [this](int index) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnColorwaySelected(index); }); });
  layout()->setContentsMargins(5, 0, 5, 5);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, toolBar_);
  if (view()) view()->installEventFilter(toolBar_);
  FillColorwayList();
  place();
  UpdateTitle();
  if (view()) view()->setFocus();
  VEYRA_HANDLER_CATCH
}

void CMultiColorwayDialog::place() {
  QWidget* frame = parentWidget();
  auto* mdi = frame ? frame->findChild<QMdiArea*>() : nullptr;
  if (!mdi) return;
  // The area is worked out in the frame's coordinates and turned into screen coordinates at the
  // end, as setGeometry on a top-level window expects.
  const QRect area(mdi->mapTo(frame, QPoint(0, 0)), mdi->size());
  const QRect r = colorwayWindowPlace(area, monitorWidth(), int(openWindows().size()));
  setGeometry(QRect(frame->mapToGlobal(r.topLeft()), r.size()));
}

void CMultiColorwayDialog::OnDestroy() {
  VEYRA_HANDLER_TRY
  if (m_pColorInfo) RemoveObserverFrom(m_pColorInfo.Get(), 1);
  // The pointer is dropped only after the observer has been removed through it. A null here also
  // makes later name and count queries return their empty answers.
  m_pColorInfo = nullptr;
  auto& list = windowList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  COverviewDialog::OnDestroy();
  VEYRA_HANDLER_CATCH
}

void CMultiColorwayDialog::closeEvent(QCloseEvent* e) {
  COverviewDialog::closeEvent(e);
  // The base may refuse to close. Once accepted, the window leaves the list at once, although Qt
  // deletes it only later, and so frees its place under the limit in Open.
  if (e->isAccepted()) OnDestroy();
}

bool CMultiColorwayDialog::event(QEvent* e) {
  return veyra::dialogs::handleHelpKey(e, kColorwayHelp) || COverviewDialog::event(e);
}

// The number is stored first because UpdateTitle reads it. Unlike ShowOverviewColorway, this also
// moves the combo box and fits the design to the window.
void CMultiColorwayDialog::SetColorway(unsigned short n) {
  m_usCurrentColorway = n;
  selectByName(GetColorwayName(n));
  UpdateTitle();
  if (view()) {
    view()->SetColorway(short(n), true);
    view()->ZoomToFit();
  }
}

// "Colorway of" and the design's title, then the colorway's name: windows of one design side by
// side tell their colorways apart by their titles.
void CMultiColorwayDialog::UpdateTitle() {
  if (!m_pPattern) return;
  QString title;
  VEYRA_CHECK(m_pPattern->GetTitle(&title), m_pPattern.Get());
  title = shell::textOf(kColorwayTitle) + u' ' + title;
  // A number past the end, possible after colorways have gone, leaves the name out instead of
  // asking for a header that does not exist.
  if (m_usCurrentColorway < GetNumberOfColorways())
    title += QStringLiteral(" - ") + GetColorwayName(m_usCurrentColorway);
  setWindowTitle(title);
}

QString CMultiColorwayDialog::GetColorwayName(unsigned short n) const {
  // Without colour information or a header the name is a single space.
  if (!m_pColorInfo) return QStringLiteral(" ");
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(m_pColorInfo->GetColorwayHeader(n, header.ReleaseAndGetAddressOf()), m_pColorInfo.Get());
  if (!header) return QStringLiteral(" ");
  QString name;
  VEYRA_CHECK(header->GetName(&name), header.Get());
  return name;
}

unsigned short CMultiColorwayDialog::GetNumberOfColorways() const {
  unsigned short n = 0;
  if (m_pColorInfo) VEYRA_CHECK(m_pColorInfo->GetNumberOfColorways(&n), m_pColorInfo.Get());
  return n;
}

void CMultiColorwayDialog::selectByName(const QString& name) {
  if (!combo_) return;
  const int at = combo_->findText(name, Qt::MatchStartsWith);
  // If no entry begins with the name, the selection stays as it was.
  if (at >= 0) combo_->setCurrentIndex(at);
}

// Neither the combo box nor m_usCurrentColorway is touched here. Callers set the number
// beforehand, since the title is built from it.
void CMultiColorwayDialog::ShowOverviewColorway(unsigned short colorway, bool update) {
  if (view()) view()->SetColorway(short(colorway), update);
  UpdateTitle();
}

void CMultiColorwayDialog::FillColorwayList() {
  if (!combo_) return;
  combo_->clear();
  m_usNrOfColorways = GetNumberOfColorways();
  for (unsigned short i = 0; i < m_usNrOfColorways; ++i) {
    // Row i holds colorway i; removal, renaming and selection all depend on this.
    combo_->insertItem(i, GetColorwayName(i));
    if (i == m_usCurrentColorway) selectByName(combo_->itemText(i));
  }
}

void CMultiColorwayDialog::OnColorwayAdded() {
  m_usNrOfColorways = GetNumberOfColorways();
  // The new colorway is taken to be the last one: with a count of 4, the name of number 3 is
  // appended.
  if (combo_) combo_->addItem(GetColorwayName(static_cast<unsigned short>(m_usNrOfColorways - 1)));
}

void CMultiColorwayDialog::OnColorwayRemoved(unsigned short r) {
  if (!combo_) return;
  const QSignalBlocker quiet(combo_);
  combo_->removeItem(r);
  // The same colorway stays shown if it survives. With 5 current, removing 2 selects row 4; with 3
  // current, removing 3 selects row 0; with 1 current, removing 3 leaves row 1. The number is then
  // read back from the combo box.
  if (m_usCurrentColorway == r)
    combo_->setCurrentIndex(0);
  else if (m_usCurrentColorway > r)
    combo_->setCurrentIndex(m_usCurrentColorway - 1);
  m_usNrOfColorways = GetNumberOfColorways();
  m_usCurrentColorway = static_cast<unsigned short>(combo_->currentIndex());
  ShowOverviewColorway(m_usCurrentColorway, true);
}

void CMultiColorwayDialog::OnColorwayRenamed(unsigned short r) {
  if (!combo_ || !m_pColorInfo) return;
  const QString name = GetColorwayName(r);
  const QSignalBlocker quiet(combo_);
  combo_->removeItem(r);
  combo_->insertItem(r, name);
  // Taking out the current row makes the combo box move its selection, so it is set again after
  // the row is back.
  combo_->setCurrentIndex(m_usCurrentColorway);
  if (r == m_usCurrentColorway) UpdateTitle();
}

void CMultiColorwayDialog::OnSequenceChanged() {
  if (!combo_) return;
  // The name is read from the old rows before they are rebuilt, because the numbers are what has
  // changed. If "Red" moves from 2 to 0, the search finds it in row 0 and that becomes the current
  // number.
  const QString shown = combo_->itemText(m_usCurrentColorway);
  FillColorwayList();
  selectByName(shown);
  m_usCurrentColorway = static_cast<unsigned short>(combo_->currentIndex());
  ShowOverviewColorway(m_usCurrentColorway, false);
}

void CMultiColorwayDialog::OnColorwaySelected(int index) {
  m_usCurrentColorway = static_cast<unsigned short>(index);
  ShowOverviewColorway(m_usCurrentColorway, true);
}

void CMultiColorwayDialog::onCommand(int id) {
  if (OverviewZoom zoom{}; colorwayZoomOf(id, &zoom)) return zoomOverview(view(), zoom);
  if (id == kSynchronize) OnSynchronize();
}

bool CMultiColorwayDialog::enabled(int id) const {
  OverviewZoom zoom{};
  return colorwayZoomOf(id, &zoom) ? zoomAllowed(view(), zoom) : view() != nullptr;
}

void CMultiColorwayDialog::OnSynchronize() {
  const views::COverviewView* own = view();
  if (!own) return;
  // This copies scroll position and zoom once, to the other windows of the same design; windows of
  // other designs keep theirs.
  for (CMultiColorwayDialog* d : openWindows())
    if (d != this && d->IsForPattern(m_pPattern.Get()) && d->view())
      d->view()->SetZoomAt(own->m_inViewStartX, own->m_inViewStartY, own->m_dbZoomX);
}

// The table of the colour information's and the design's events.
void CMultiColorwayDialog::handle(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) {
  // Both sources share this one entry point, so most cases check who sent the event: additions,
  // removals and reordering count from the colour information, renaming and loading from the
  // design.
  const bool fromColours = m_pColorInfo && IsSameObserver(source, m_pColorInfo.Get());
  const bool fromDesign = m_pPattern && IsSameObserver(source, m_pPattern.Get());
  unsigned short n = 0;
  switch (event) {
    case ObserverEvent_Destroy:
      if (fromColours) {
        // The colour information is going away, so the subscription and the reference are given up
        // now; OnDestroy then finds nothing left to remove.
        RemoveObserverFrom(m_pColorInfo.Get(), 1);
        m_pColorInfo = nullptr;
      }
      break;
    case ObserverEvent_AddColorway:
      if (fromColours) OnColorwayAdded();
      break;
    case ObserverEvent_RemoveColorway:
      if (fromColours && colorwayOf(data, size, &n)) OnColorwayRemoved(n);
      break;
    case ObserverEvent_ColorwayNameChanged:
      if (fromDesign && colorwayOf(data, size, &n)) OnColorwayRenamed(n);
      break;
    case ObserverEvent_ColorInfoLoaded:
      if (fromDesign) FillColorwayList();
      break;
    case ObserverEvent_OverlayStructChanged:
      // The event is accepted from any source, and acts only if the current number no longer
      // exists: with 3 colorways left and number 3 current, the window falls back to 0.
      if (m_usCurrentColorway >= GetNumberOfColorways()) {
        m_usCurrentColorway = 0;
        if (combo_) combo_->setCurrentIndex(0);
        ShowOverviewColorway(0, true);
      }
      break;
    case ObserverEvent_ColorwaySequenceChanged:
      if (fromColours) OnSequenceChanged();
      break;
    default: break;
  }
}

HRESULT CMultiColorwayDialog::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data,
                                             int size) {
  // An event raised while handle is still running skips it and goes straight to the base, so the
  // combo box is not changed in the middle of an update. The flag is cleared before the result is
  // tested, so a failure does not block later events, though it does keep this one from the base.
  if (!handling_) {
    handling_ = true;
    const HRESULT hr = comGuard(*this, "MultiColorwayDialog", __LINE__, [&] { handle(source, event, data, size); });
    handling_ = false;
    if (FAILED(hr)) return hr;
  }
  return COverviewDialog::InformedAction(source, event, data, size);
}

}  // namespace veyra::app::shelldialogs
