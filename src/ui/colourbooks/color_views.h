/*
 * Declares the two COM classes that stand between callers and the colour-book windows. The manager
 * holds a list of views, one separate search view and guarded pointers to two dialogs, and it
 * finds a view by the type and name of the set shown. A view receives its colour set and its
 * manager through setters after construction, and reaches its Qt window through a guarded pointer.
 * Counted references run both ways between manager and view, so neither count can reach zero until
 * one side lets go.
 */
#pragma once
// The colour-view manager (ColorViewManager) and the colour view (ColorView), the COM faces
// of the colour-book browser windows: at most one window per colour set, the set-level
// operations that open windows follow, the one window of search results, and the colour-book
// list.
#include <QPointer>
#include <vector>

#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

class QDialog;

namespace veyra::swatchery {

class CColorViewDialog;

// Type and name together identify a set here, so two sets with the same name but different types
// are distinct.
class CColorViewManager
    : public ComObject<CColorViewManager, IColorViewManager, CQVErrorImpl, CObserverImpl<CColorViewManager>> {
 public:
  CColorViewManager();
  ~CColorViewManager() override;
  // Fails with E_UNEXPECTED while no colour-set database is published.
  HRESULT finalConstruct();

  HRESULT WantColorBook() override;
  HRESULT WantColorSearch() override;
  HRESULT GetAvailableColorSets(_EColorSetType eType, int* pintSize, QList<_structColorSet>* pSets) override;
  HRESULT GetSearchedColorsOfColorSets(_EColorSetType eType, const QStringList& bstrName, const QString& bstrColorName,
                                       long u_refColor, int* pintSize, QList<_structColor>* pColors) override;
  HRESULT CreateNewColorSet(_EColorSetType eType, const QString& bstrName) override;
  HRESULT OpenColorSet(_EColorSetType eType, const QString& bstrName) override;
  HRESULT ReOpenColorSet(_EColorSetType eType, const QString& bstrName, IColorView* pView) override;
  HRESULT RenameColorSet(_EColorSetType eType, const QString& bstrOldName, const QString& bstrNewName) override;
  HRESULT DuplicateColorSet(_EColorSetType eType, const QString& bstrName, const QString& bstrNewName) override;
  HRESULT DeleteColorSet(_EColorSetType eType, const QString& bstrName) override;
  // The argument is unnamed and unread, so null is accepted, and the result is 0 whatever the
  // message.
  long PreTranslateMessage(void*) override { return 0; }
  HRESULT OpenColorView(const QString& bstrTitle, const QList<_structColor>& colors, unsigned int uiRows,
                        unsigned int uiCols, char u_boUseAsSearchDialog) override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT SetPrinterMgr(IPrinterMgr* u_pPrinterMgr) override;
  HRESULT GetPrinterMgr(IPrinterMgr** u_ppPrinterMgr) override;
  HRESULT IsColorSetOpen(_EColorSetType eType, const QString& bstrName, IColorView** ppView) override;
  HRESULT EnableSysToolbarForSearchWindow(char u_boEnable) override;

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // For tests.
  const std::vector<ComPtr<IColorView>>& views() const { return views_; }
  // Lends the pointer without adding a reference: it stays good as long as search_ or another
  // owner holds the view, and it is null when there is no search view.
  IColorView* searchView() const { return search_.Get(); }
  QDialog* bookDialog() const { return bookDialog_; }
  QDialog* searchDialog() const { return searchDialog_; }

 private:
  // The first view that shows the set of that type and name.
  ComPtr<IColorView> viewShowing(_EColorSetType type, const QString& name) const;
  ComPtr<IColorView> newView();
  // Pass a copy of the pointer when it comes out of views_ itself: a reference into the vector
  // follows the slot, not the view, once elements move.
  void track(const ComPtr<IColorView>& view);
  void forget(const ComPtr<IColorView>& view);

  ComPtr<IColorSet> colorSet_;
  // These are counted references, so a listed view stays alive even after everyone else has
  // released it.
  std::vector<ComPtr<IColorView>> views_;
  // Kept in a member of its own, so the search view can be reached without a walk through views_.
  ComPtr<IColorView> search_;
  ComPtr<IPrinterMgr> printers_;
  // The dialogs are Qt objects that may be deleted from elsewhere. QPointer then turns null, so
  // test it before use.
  QPointer<QDialog> bookDialog_;
  QPointer<QDialog> searchDialog_;
};

// Joins two lifetimes that may end in either order: the object lives as long as a reference to it
// is held, its own included, while the window goes when Qt deletes it.
class CColorView : public ComObject<CColorView, IColorView, IFinalDestroy, CQVErrorImpl, CObserverImpl<CColorView>> {
 public:
  CColorView();
  ~CColorView() override;

  HRESULT SetColorSet(IColorSet* pColorSet) override;
  HRESULT SetColorViewManager(IColorViewManager* pColorViewManager) override;
  HRESULT OpenColorSetAndSetColors(_EColorSetType eType, const QString& bstrName) override;
  HRESULT ReOpenColorSetAndSetColors(_EColorSetType eType, const QString& bstrName) override;
  HRESULT ImportColorSetAndSetColors(_EColorSetType eType, const QString& bstrFileName) override;
  HRESULT ImportColorSetWithNameAndSetColors(_EColorSetType eType, const QString& bstrFileName,
                                             const QString& bstrColorSetName) override;
  HRESULT DeleteColorSet(_EColorSetType eType, const QString& bstrName) override;
  HRESULT SetColorsFromColorSet(_EColorSetType eType, const QString& bstrSetName, char boReadOnly,
                                const QList<_structColor>& colors, unsigned int uiRows, unsigned int uiCols) override;
  HRESULT SetColors(const QString& bstrTitle, const QList<_structColor>& colors, unsigned int uiRows,
                    unsigned int uiCols) override;
  HRESULT ShowWindow(char Show) override;
  HRESULT GetViewProperties(QString* bstrSetName, char* pboIsColorSet) override;
  long PreTranslateMessage(void*) override { return 0; }
  HRESULT Destroy() override;
  HRESULT GetFinalDestroyUnMshld(IFinalDestroy** pDestroy) override;
  HRESULT GetFinalDestroy(IFinalDestroy** pDestroy) override;
  HRESULT GetPrinterMgr(IPrinterMgr** u_ppPrinterMgr) override;
  HRESULT SendEvent(_EObserverEvent u_eReason, unsigned char* u_pvData, int u_inDataSize) override;
  HRESULT IsColorSetOpen(_EColorSetType eType, const QString& bstrName, IColorView** ppView) override;
  HRESULT EnableSysToolbar(char u_boEnable) override;

  // IFinalDestroy: the five references the view holds on itself.
  HRESULT FinalDestroy() override;
  // Acknowledges events without acting on them, so a change to a set has to reach the view through
  // its other methods.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  // Null before a window is assigned and again once the dialog has been deleted.
  CColorViewDialog* window() const { return window_; }
  // The type of the set shown, beside its name (the manager compares both).
  _EColorSetType shownType() const;

 private:
  CColorViewDialog* requireWindow() const;

  ComPtr<IColorSet> colorSet_;
  // Closes a cycle with the manager's views_; resetting this pointer or leaving that list breaks
  // it.
  ComPtr<IColorViewManager> manager_;
  QPointer<CColorViewDialog> window_;
  // Has to match the self-references really outstanding: one release too many ends the object
  // early, one too few keeps it alive for good.
  int selfReferences_ = 0;
};

}  // namespace veyra::swatchery
