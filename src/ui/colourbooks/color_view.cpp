// The colour view: the COM face of one browser window. It lives on the five references it
// holds on itself until its owner runs the final-destroy sequence.
#include "color_view_dialog.h"
#include "color_views.h"
#include "colourbook_names.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "view_lifecycle.h"

namespace veyra::swatchery {

VEYRA_REGISTER_CLASS(CColorView, "{AC5963DF-B750-4096-A16A-5C6318D2252C}", "Swatchery.ColorView.1",
                     "Swatchery.ColorView", "ColorView Class")

namespace {
constexpr int kSelfReferences = 5;
}  // namespace

// Ends a view in a fixed order: Destroy removes the window and the links, GetFinalDestroy gives a
// separate reference, view is let go, and FinalDestroy gives back the references the view holds on
// itself. Counting just these, 5 of its own, 1 in view and 1 in destroy make 7; Reset leaves 6,
// FinalDestroy 1, and the last Release none.
void finalDestroyView(ComPtr<IColorView> view) {
  if (!view) return;
  VEYRA_CHECK(view->Destroy(), view.Get());
  IFinalDestroy* destroy = nullptr;
  bool unmarshalled = false;
  HRESULT hr = view->GetFinalDestroy(&destroy);
  if (hr == E_NOTIMPL) {
    // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
    hr = view->GetFinalDestroyUnMshld(&destroy);
    unmarshalled = true;
  }
  // Checked while view is still held, so the error can be read from it; after this line destroy
  // can be used.
  VEYRA_CHECK(hr, view.Get());
  view.Reset();
  const HRESULT ended = destroy->FinalDestroy();
  // Released before the result is checked, because the check may throw and the reference would
  // then be lost. A pointer from the unmarshalled call is not released here.
  if (!unmarshalled) destroy->Release();
  VEYRA_CHECK(ended, nullptr);
}

CColorView::CColorView() : ComObject(true) {
  // Taken through the same interface FinalDestroy releases them on; selfReferences_ records how
  // many are still owed.
  for (int i = 0; i < kSelfReferences; ++i) static_cast<IFinalDestroy*>(this)->AddRef();
  selfReferences_ = kSelfReferences;
}

CColorView::~CColorView() { delete window_.data(); }

HRESULT CColorView::FinalDestroy() {
  // The member is zeroed before the first Release, so a second call releases nothing. The count is
  // kept in a local because the last Release may delete the object; no member may be touched from
  // the loop on.
  const int n = std::exchange(selfReferences_, 0);
  for (int i = 0; i < n; ++i) static_cast<IFinalDestroy*>(this)->Release();
  return S_OK;
}

// Without a window the answer is the book type, not an error.
_EColorSetType CColorView::shownType() const { return window_ ? window_->setType() : ColorSetType_Book; }

// The window exists from the first ShowWindow until Destroy. The methods that fill it come through
// here, so calling them outside that span throws instead of using a null pointer.
CColorViewDialog* CColorView::requireWindow() const {
  if (!window_) VEYRA_THROW(CVeyraException::NullPointer);
  return window_;
}

HRESULT CColorView::SetColorSet(IColorSet* pColorSet) {
  colorSet_ = pColorSet;
  return S_OK;
}

HRESULT CColorView::SetColorViewManager(IColorViewManager* pColorViewManager) {
  manager_ = pColorViewManager;
  return S_OK;
}

// An empty name skips the database and shows an unnamed, writable, empty set of 5 rows and 5
// columns. With a name, colours, read-only flag and grid size are all read before the window is
// touched, so a failed read leaves its contents as they were.
HRESULT CColorView::OpenColorSetAndSetColors(_EColorSetType eType, const QString& bstrName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(colorSet_.Get());
  int count = 0;
  QList<_structColor> colours;
  if (!bstrName.isEmpty())
    VEYRA_CHECK(
        colorSet_->LoadColors(bstrName, eType, QStringLiteral("%"), &count, &colours, ColorSetSortOrder_Sequence),
        colorSet_.Get());
  char readOnly = 0;
  int rows = 5, columns = 5;
  if (!bstrName.isEmpty()) {
    VEYRA_CHECK(colorSet_->IsReadOnly(bstrName, eType, &readOnly), colorSet_.Get());
    VEYRA_CHECK(colorSet_->GetRowsCols(bstrName, eType, &rows, &columns), colorSet_.Get());
  }
  return SetColorsFromColorSet(eType, bstrName, readOnly, colours, unsigned(rows), unsigned(columns));
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::ReOpenColorSetAndSetColors(_EColorSetType eType, const QString& bstrName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(manager_.Get());
  // The view passes itself along, so the manager knows which view the request came from.
  VEYRA_CHECK(manager_->ReOpenColorSet(eType, bstrName, this), manager_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::ImportColorSetAndSetColors(_EColorSetType eType, const QString& bstrFileName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(colorSet_.Get());
  // Filled in by the import, which decides the book's name. For types other than books nothing is
  // imported and the name stays empty, which opens the empty set.
  QString name;
  if (eType == ColorSetType_Book) VEYRA_CHECK(colorSet_->ImportColorBook(bstrFileName, &name), colorSet_.Get());
  return OpenColorSetAndSetColors(eType, name);
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::ImportColorSetWithNameAndSetColors(_EColorSetType eType, const QString& bstrFileName,
                                                       const QString& bstrColorSetName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(colorSet_.Get());
  // Other types skip the import, and the set already stored under this name is opened.
  if (eType == ColorSetType_Book)
    VEYRA_CHECK(colorSet_->ImportColorBookAndSetName(bstrFileName, bstrColorSetName), colorSet_.Get());
  return OpenColorSetAndSetColors(eType, bstrColorSetName);
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::DeleteColorSet(_EColorSetType eType, const QString& bstrName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(manager_.Get());
  VEYRA_CHECK(manager_->DeleteColorSet(eType, bstrName), manager_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::SetColorsFromColorSet(_EColorSetType eType, const QString& bstrSetName, char boReadOnly,
                                          const QList<_structColor>& colors, unsigned int uiRows, unsigned int uiCols) {
  VEYRA_COM_TRY
  requireWindow()->fillFromColorSet(eType, bstrSetName, boReadOnly != 0, colors, uiRows, uiCols);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::SetColors(const QString& bstrTitle, const QList<_structColor>& colors, unsigned int uiRows,
                              unsigned int uiCols) {
  VEYRA_COM_TRY
  requireWindow()->fillWithColors(bstrTitle, colors, uiRows, uiCols, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::ShowWindow(char Show) {
  // The first call creates the window even when Show is 0, so a hidden view can be filled. The
  // colour set is handed over at that moment and belongs in place before it.
  VEYRA_COM_TRY
  if (!window_) window_ = new CColorViewDialog(false, colorSet_.Get(), this, mainWindow());
  if (Show) {
    window_->setEnabled(true);
    window_->show();
    window_->raise();
    window_->activateWindow();
  } else {
    window_->hide();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::GetViewProperties(QString* bstrSetName, char* pboIsColorSet) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bstrSetName);
  VEYRA_REQUIRE_OUT(pboIsColorSet);
  *bstrSetName = window_ ? window_->setName() : QString();
  *pboIsColorSet = bstrSetName->isEmpty() ? 0 : 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Takes the view's contents away but not the object, which lives on through its own references
// until FinalDestroy.
HRESULT CColorView::Destroy() {
  VEYRA_COM_TRY
  if (CColorViewDialog* w = window_) {
    // Cleared before the window is deleted, so calls that come back to the view meanwhile find no
    // window.
    window_ = nullptr;
    // A window ending itself (its close runs this) goes once that has returned.
    if (w->closing()) {
      w->hide();
      w->deleteLater();
    } else {
      delete w;
    }
  }
  colorSet_.Reset();
  manager_.Reset();
  // Observers hear of it last, when window, colour set and manager are already gone from the view;
  // the search dialog drops its result window on this event.
  return InformObservers(ObserverEvent_Destroy, nullptr, 0);
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::GetFinalDestroyUnMshld(IFinalDestroy** pDestroy) {
  if (pDestroy) *pDestroy = nullptr;
  return E_NOTIMPL;
}

HRESULT CColorView::GetFinalDestroy(IFinalDestroy** pDestroy) {
  if (!pDestroy) return E_POINTER;
  *pDestroy = this;
  // The pointer handed out carries its own reference, which the caller has to release;
  // finalDestroyView does so after FinalDestroy.
  AddRef();
  return S_OK;
}

HRESULT CColorView::GetPrinterMgr(IPrinterMgr** u_ppPrinterMgr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppPrinterMgr);
  *u_ppPrinterMgr = nullptr;
  // Without a manager the caller gets a null pointer together with S_OK, so the pointer needs
  // testing too.
  if (manager_) VEYRA_CHECK(manager_->GetPrinterMgr(u_ppPrinterMgr), manager_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::SendEvent(_EObserverEvent u_eReason, unsigned char* u_pvData, int u_inDataSize) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(manager_.Get());
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(manager_.Get(), &observing), manager_.Get());
  // Goes to the manager's observers, not to those of this view, which Destroy informs directly.
  VEYRA_CHECK(observing->InformObservers(u_eReason, u_pvData, u_inDataSize), observing.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::IsColorSetOpen(_EColorSetType eType, const QString& bstrName, IColorView** ppView) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(ppView);
  *ppView = nullptr;
  // Null with S_OK also when the view has no manager, the same answer as for a set that is not
  // open.
  if (manager_) VEYRA_CHECK(manager_->IsColorSetOpen(eType, bstrName, ppView), manager_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorView::EnableSysToolbar(char u_boEnable) {
  if (window_) window_->enableClose(u_boEnable != 0);
  return S_OK;
}

}  // namespace veyra::swatchery
