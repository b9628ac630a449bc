// The colour-view manager: the list of open views, one per colour set (compared by type and
// name), the set-level operations that open views follow, the search-results view and the
// colour-book list.
#include <QApplication>

#include "book_operation_dialog.h"
#include "color_search_dialog.h"
#include "color_view_dialog.h"
#include "color_views.h"
#include "colourbook_names.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "view_lifecycle.h"

namespace veyra::swatchery {

VEYRA_REGISTER_CLASS(CColorViewManager, "{1886EDA9-6CF1-4814-A51A-7672FE7DA5F7}", "Swatchery.ColorViewManager.1",
                     "Swatchery.ColorViewManager", "ColorViewManager Class")

namespace {

// Returns the view's title and, on request, whether the view shows a stored colour set. Callers
// need that flag because a list of search results may have the same title as a book.
QString viewName(IColorView* view, bool* isSet = nullptr) {
  QString name;
  char shows = 0;
  VEYRA_CHECK(view->GetViewProperties(&name, &shows), view);
  if (isSet) *isSet = shows != 0;
  return name;
}

_EColorSetType viewType(IColorView* view) {
  // The type is not asked for through the interface but read from the concrete class. A view of
  // another class counts as a book.
  const auto* v = dynamic_cast<CColorView*>(view);
  return v ? v->shownType() : ColorSetType_Book;
}

}  // namespace

CColorViewManager::CColorViewManager() : ComObject(true) {}

CColorViewManager::~CColorViewManager() {
  // The dialogs were given this manager, so they must not outlive it. Deleting one that was never
  // opened does nothing.
  delete bookDialog_.data();
  delete searchDialog_.data();
}

HRESULT CColorViewManager::finalConstruct() {
  DllGetColorSet(colorSet_.ReleaseAndGetAddressOf());
  // Failing here keeps a manager without a colour set from being used; the methods below call
  // colorSet_ without testing it.
  return colorSet_ ? S_OK : E_UNEXPECTED;
}

// Finds the open view of a set; name, type and the set flag must all match. The result is empty if
// there is none.
ComPtr<IColorView> CColorViewManager::viewShowing(_EColorSetType type, const QString& name) const {
  for (const ComPtr<IColorView>& v : views_) {
    bool isSet = false;
    if (viewName(v.Get(), &isSet) == name && isSet && viewType(v.Get()) == type) return v;
  }
  return {};
}

ComPtr<IColorView> CColorViewManager::newView() {
  ComPtr<IColorView> view;
  VEYRA_CHECK(createInstance<IColorView>(CLSID_ColorView, view.ReleaseAndGetAddressOf()), nullptr);
  return view;
}

// Registers the manager as observer before entering the view, so each listed view can report its
// end to InformedAction(). The caller destroys the view if this throws.
void CColorViewManager::track(const ComPtr<IColorView>& view) {
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(view.Get(), &observing), view.Get());
  VEYRA_CHECK(observing->AddObserver(static_cast<IObserverSink*>(this)), observing.Get());
  views_.push_back(view);
}

void CColorViewManager::forget(const ComPtr<IColorView>& view) {
  // Takes the view out of the list and, if it was the search view, out of search_, so that the
  // next search makes a new one. It does not destroy the view.
  std::erase(views_, view);
  if (search_ == view) search_.Reset();
}

HRESULT CColorViewManager::WantColorBook() {
  if (!bookDialog_) bookDialog_ = new CColorBookOperationDialog(this, mainWindow());
  bookDialog_->show();
  bookDialog_->raise();
  bookDialog_->activateWindow();
  return S_OK;
}

HRESULT CColorViewManager::WantColorSearch() {
  VEYRA_COM_TRY
  if (!searchDialog_) searchDialog_ = new CColorSearchDialog(this, mainWindow());
  searchDialog_->show();
  searchDialog_->raise();
  searchDialog_->activateWindow();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::GetAvailableColorSets(_EColorSetType eType, int* pintSize, QList<_structColorSet>* pSets) {
  VEYRA_COM_TRY
  VEYRA_CHECK(colorSet_->GetColorSetList(QStringLiteral("%"), eType, pintSize, pSets), colorSet_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::GetSearchedColorsOfColorSets(_EColorSetType eType, const QStringList& bstrName,
                                                        const QString& bstrColorName, long, int* pintSize,
                                                        QList<_structColor>* pColors) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pintSize);
  VEYRA_REQUIRE_OUT(pColors);
  pColors->clear();
  for (const QString& name : bstrName) {
    // Null names are skipped; the others are searched in the order given, and their results are
    // joined in that order. A name listed twice contributes its colours twice.
    if (name.isNull()) continue;
    int n = 0;
    QList<_structColor> found;
    VEYRA_CHECK(colorSet_->LoadColors(name, eType, bstrColorName, &n, &found, ColorSetSortOrder_Sequence),
                colorSet_.Get());
    pColors->append(found);
  }
  *pintSize = int(pColors->size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::CreateNewColorSet(_EColorSetType eType, const QString& bstrName) {
  // Only books are created in the store; for any other type the call succeeds without doing
  // anything.
  VEYRA_COM_TRY
  if (eType == ColorSetType_Book) VEYRA_CHECK(colorSet_->AddColorBook(bstrName, 0), colorSet_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Brings an already open view of the set to the front, or makes a new one. That is what keeps it
// to one view per set.
HRESULT CColorViewManager::OpenColorSet(_EColorSetType eType, const QString& bstrName) {
  VEYRA_COM_TRY
  if (const ComPtr<IColorView> shown = viewShowing(eType, bstrName)) {
    VEYRA_CHECK(shown->ShowWindow(1), shown.Get());
    return S_OK;
  }
  const ComPtr<IColorView> view = newView();
  try {
    VEYRA_CHECK(view->SetColorSet(colorSet_.Get()), view.Get());
    VEYRA_CHECK(view->SetColorViewManager(this), view.Get());
    VEYRA_CHECK(view->ShowWindow(1), view.Get());
    VEYRA_CHECK(view->OpenColorSetAndSetColors(eType, bstrName), view.Get());
    // The view is entered last, once it shows its set. A failure in the steps before therefore
    // leaves views_ unchanged.
    track(view);
  } catch (...) {
    // A view made and not entered would stay alive with its window and its cycle.
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) finalDestroyView(view);
    throw;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::ReOpenColorSet(_EColorSetType eType, const QString& bstrName, IColorView* pView) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pView);
  // If another view shows the set, that one is raised and pView keeps its content. Otherwise pView
  // itself is loaded with the set.
  if (const ComPtr<IColorView> shown = viewShowing(eType, bstrName)) {
    VEYRA_CHECK(shown->ShowWindow(1), shown.Get());
    return S_OK;
  }
  VEYRA_CHECK(pView->ShowWindow(1), pView);
  VEYRA_CHECK(pView->OpenColorSetAndSetColors(eType, bstrName), pView);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::RenameColorSet(_EColorSetType eType, const QString& bstrOldName,
                                          const QString& bstrNewName) {
  VEYRA_COM_TRY
  if (eType == ColorSetType_Book) VEYRA_CHECK(colorSet_->RenameColorBook(bstrOldName, bstrNewName), colorSet_.Get());
  // The loop runs over a copy, so it stays valid even if reopening a view changes views_. The
  // store has the new name by now, which the views need for loading.
  const std::vector<ComPtr<IColorView>> views = views_;
  for (const ComPtr<IColorView>& v : views) {
    bool isSet = false;
    // The views still carry the old name at this point, so they are looked up by it and then
    // reopened under the new one.
    if (viewName(v.Get(), &isSet) == bstrOldName && isSet && viewType(v.Get()) == eType)
      VEYRA_CHECK(v->OpenColorSetAndSetColors(eType, bstrNewName), v.Get());
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::DuplicateColorSet(_EColorSetType eType, const QString& bstrName,
                                             const QString& bstrNewName) {
  VEYRA_COM_TRY
  if (eType == ColorSetType_Book) VEYRA_CHECK(colorSet_->DuplicateColorBook(bstrName, bstrNewName), colorSet_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::DeleteColorSet(_EColorSetType eType, const QString& bstrName) {
  VEYRA_COM_TRY
  for (std::size_t i = 0; i < views_.size();) {
    bool isSet = false;
    // This reference keeps the view alive after forget() has dropped the list's own, until it has
    // been destroyed.
    const ComPtr<IColorView> v = views_[i];
    if (viewName(v.Get(), &isSet) == bstrName && isSet && viewType(v.Get()) == eType) {
      // Forgotten first, so that a destroy event sent meanwhile finds no entry left to remove.
      forget(v);
      finalDestroyView(v);
    } else {
      ++i;
    }
  }
  if (eType == ColorSetType_Book) VEYRA_CHECK(colorSet_->DeleteColorBook(bstrName), colorSet_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::OpenColorView(const QString& bstrTitle, const QList<_structColor>& colors,
                                         unsigned int uiRows, unsigned int uiCols, char u_boUseAsSearchDialog) {
  VEYRA_COM_TRY
  ComPtr<IColorView> view = u_boUseAsSearchDialog ? search_ : ComPtr<IColorView>();
  if (!view) {
    view = newView();
    try {
      VEYRA_CHECK(view->SetColorSet(colorSet_.Get()), view.Get());
      VEYRA_CHECK(view->SetColorViewManager(this), view.Get());
      track(view);
    } catch (...) {
      if (std::find(views_.begin(), views_.end(), view) == views_.end()) finalDestroyView(view);
      throw;
    }
  }
  VEYRA_CHECK(view->ShowWindow(1), view.Get());
  VEYRA_CHECK(view->SetColors(bstrTitle, colors, uiRows, uiCols), view.Get());
  // Remembered only after the colours were set, so search_ never refers to a view whose first
  // filling failed.
  if (u_boUseAsSearchDialog && !search_) search_ = view;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Takes the manager apart at the end of the program's use of it: dialogs first, then the views,
// and the colour set last, since the views were given it.
HRESULT CColorViewManager::ReleaseAllInterfaces() {
  VEYRA_COM_TRY
  delete bookDialog_.data();
  // The search dialog holds the manager: ending it here breaks that cycle.
  delete searchDialog_.data();
  // The list is emptied before any view is destroyed, so nothing called during the teardown can
  // find a half-destroyed view in it.
  const std::vector<ComPtr<IColorView>> views = std::move(views_);
  views_.clear();
  for (const ComPtr<IColorView>& v : views) {
    if (search_ == v) search_.Reset();
    ComPtr<IObserving> observing;
    VEYRA_CHECK(queryInterface(v.Get(), &observing), v.Get());
    // The manager stops observing before it destroys the view, so its own teardown does not come
    // back as a destroy event.
    VEYRA_CHECK(observing->RemoveObserver(static_cast<IObserverSink*>(this)), observing.Get());
    finalDestroyView(v);
  }
  colorSet_.Reset();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::SetPrinterMgr(IPrinterMgr* u_pPrinterMgr) {
  printers_ = u_pPrinterMgr;
  return S_OK;
}

HRESULT CColorViewManager::GetPrinterMgr(IPrinterMgr** u_ppPrinterMgr) {
  if (!u_ppPrinterMgr) return S_OK;
  // The program publishes its printers only after the main window (and this manager) exist:
  // until one is set, the published one is taken.
  IPrinterMgr* printers = printers_.Get();
  if (!printers)
    if (CVeyraAppItf* app = DllGetVeyraAppItf()) printers = app->GetPrinterMgr();
  *u_ppPrinterMgr = ComPtr<IPrinterMgr>(printers).Detach();
  return S_OK;
}

HRESULT CColorViewManager::IsColorSetOpen(_EColorSetType eType, const QString& bstrName, IColorView** ppView) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(ppView);
  *ppView = viewShowing(eType, bstrName).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::EnableSysToolbarForSearchWindow(char u_boEnable) {
  VEYRA_COM_TRY
  if (search_) VEYRA_CHECK(search_->EnableSysToolbar(u_boEnable), search_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewManager::InformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  // Of all events a view sends, only its end matters here.
  if (event != ObserverEvent_Destroy) return S_OK;
  VEYRA_COM_TRY
  for (const ComPtr<IColorView>& v : views_) {
    ComPtr<IObserverSink> sink;
    VEYRA_CHECK(queryInterface(v.Get(), &sink), v.Get());
    unsigned long id = 0;
    VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
    // The event carries just an observer id, so each view is asked for its own until one matches.
    if (id != source) continue;
    // v refers to the very list element that forget() erases, so a copy is passed instead. The
    // loop must stop right after, because erasing invalidates its iterators.
    const ComPtr<IColorView> ended = v;
    forget(ended);
    break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::swatchery
