// The overview dialog: its view, its own observation of the design and the redraws and
// joins that the image view asks of it.
#include "app/views/overview/overview_dialog.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/views/image_view_p.h"
#include "framework/handler_catch.h"
#include "framework/observer_events.h"

namespace veyra::views {
namespace {

// Keeps a program-wide list of the overview dialogs, so that a change in a design can reach each
// dialog showing it through RedrawFullFor. A dialog is listed from construction to destruction,
// but has a view and observes its design only between OnInitDialog and OnDestroy; outside that
// span redraws do nothing. Events from the observed design arrive in InformedAction, which redraws
// the view or lets go of the design when it is destroyed.
std::vector<COverviewDialog*>& dialogList() {
  static std::vector<COverviewDialog*> list;
  return list;
}

}  // namespace

COverviewDialog::COverviewDialog(int templateId, IPattern* design, QWidget* parent)
    : CVeyraCenteredResizingDialog(templateId, parent), m_pPattern(design) {
  GetObserver();
  setModal(false);
  dialogList().push_back(this);
}

// Leaves the list first, so RedrawFullFor no longer finds a dialog that is being taken down.
// OnDestroy runs here only if it has not run since OnInitDialog.
COverviewDialog::~COverviewDialog() {
  auto& list = dialogList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (initialised_) OnDestroy();
}

const std::vector<COverviewDialog*>& COverviewDialog::openDialogs() { return dialogList(); }

void COverviewDialog::RedrawFullFor(IPattern* design) {
  // Walks a copy, because a dialog opening or closing during a redraw would invalidate iterators
  // of the list itself.
  for (COverviewDialog* d : std::vector<COverviewDialog*>(dialogList()))
    if (d->showsDesign(design)) d->RedrawFull();
}

void COverviewDialog::OnInitDialog() {
  VEYRA_HANDLER_TRY
  if (m_pPattern) AddObserverTo(m_pPattern.Get(), 0);
  // Set before the view is built, so if a later step throws, the destructor still ends the
  // observation through OnDestroy.
  initialised_ = true;
  m_pOverviewView = new COverviewView(m_pPattern.Get(), m_eRenderUse, this);
  if (!layout()) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
  }
  layout()->addWidget(m_pOverviewView);
  m_szSmallest = QSize(100, 100);
  setMinimumSize(m_szSmallest);
  // The view takes its size from the layout before its pipeline fits the design to it.
  if (size().width() < m_szSmallest.width() || size().height() < m_szSmallest.height())
    resize(size().expandedTo(m_szSmallest));
  layout()->activate();
  m_pOverviewView->OnInitDialog();
  VEYRA_HANDLER_CATCH
}

// The observation ends while the design pointer is still held, and the view is detached before it
// is deleted. Clearing the pointers makes later redraws and joins find nothing to do.
void COverviewDialog::OnDestroy() {
  VEYRA_HANDLER_TRY
  initialised_ = false;
  if (m_pPattern) RemoveObserverFrom(m_pPattern.Get(), 1);
  if (m_pOverviewView) {
    m_pOverviewView->Detach();
    delete m_pOverviewView;
    m_pOverviewView = nullptr;
  }
  m_pPattern = nullptr;
  VEYRA_HANDLER_CATCH
}

void COverviewDialog::RedrawFull() {
  VEYRA_HANDLER_TRY
  if (m_pOverviewView) m_pOverviewView->RedrawFull();
  VEYRA_HANDLER_CATCH
}

void COverviewDialog::RedrawQuick() {
  VEYRA_HANDLER_TRY
  if (m_pOverviewView) m_pOverviewView->RedrawQuick();
  VEYRA_HANDLER_CATCH
}

// Renders the joins over the whole view as the settings ask, then shows the result with a quick
// redraw. Unlike the redraws, it lets a failed settings call reach the caller as an exception.
void COverviewDialog::UpdateJoining() {
  if (!m_pOverviewView) return;
  const ComPtr<IGeneralSettings> settings = detail::settings();
  if (!settings) return;
  _EJoiningStatus status = JoiningStatus_None;
  VEYRA_CHECK(settings->GetJoiningType(&status), settings.Get());
  COverviewView* v = m_pOverviewView;
  switch (status) {
    case JoiningStatus_None:
      v->RenderArea(0, 0, v->viewWidth(), v->viewHeight(), COverviewView::Area_JoiningHidden);
      break;
    case JoiningStatus_Black:
      v->RenderArea(0, 0, v->viewWidth(), v->viewHeight(), COverviewView::Area_JoiningBlack);
      break;
    case JoiningStatus_White:
      v->RenderArea(0, 0, v->viewWidth(), v->viewHeight(), COverviewView::Area_JoiningWhite);
      break;
    // Only this status needs the colour from the settings; the others are told apart by the area
    // kind alone.
    case JoiningStatus_Color: {
      unsigned long colour = 0;
      VEYRA_CHECK(settings->GetJoiningColor(&colour), settings.Get());
      v->RenderArea(0, 0, v->viewWidth(), v->viewHeight(), COverviewView::Area_JoiningColour, 0, 0, colour);
      break;
    }
    default: break;
  }
  RedrawQuick();
}

HRESULT COverviewDialog::InformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  const InformedActionGuard guard(*this);
  // A call that the guard does not admit is answered with success and otherwise ignored.
  if (!guard.entered()) return S_OK;
  return comGuard(*this, "OverviewView", __LINE__, [&] {
    if (event == ObserverEvent_Destroy) {
      // The end of any other observed object is ignored. For the dialog's own design, the
      // observation is removed before the pointer is dropped, and the dialog's own observers are
      // told last.
      if (m_pPattern && IsSameObserver(source, m_pPattern.Get())) {
        RemoveObserverFrom(m_pPattern.Get(), 0);
        m_pPattern = nullptr;
        InformObservers(ObserverEvent_Destroy, nullptr, 0);
      }
    } else if (event == ObserverEvent_ObjectFlattened || event == ObserverEvent_VectorObjectSet ||
               event == ObserverEvent_EditUndo) {
      RedrawFull();
    }
  });
}

// A click on the dialog outside its controls gives the view the keys.
void COverviewDialog::mousePressEvent(QMouseEvent* e) {
  if (m_pOverviewView) m_pOverviewView->setFocus(Qt::MouseFocusReason);
  CVeyraCenteredResizingDialog::mousePressEvent(e);
}

}  // namespace veyra::views
