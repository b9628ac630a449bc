#pragma once
// The colour-view manager and its colour views: the colour-book browser windows of the
// process, one window per colour set, with the set-level operations (create, rename,
// duplicate, delete) that open windows follow, the colour-book list and the colour search.
// Reached through DllGetColorViewManager. Components that want to hear which colour the user
// clicked in a browser observe the manager (ObserverEvent_ColorBookColorClicked, a
// _structColor as data).
#include <QList>
#include <QString>
#include <QStringList>

#include "framework/interfaces/color_set.h"
#include "framework/observer_events.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPrinterMgr;
struct IFinalDestroy;
struct IColorViewManager;

constexpr CLSID CLSID_ColorViewManager = GUID::parse("{1886EDA9-6CF1-4814-A51A-7672FE7DA5F7}");
constexpr CLSID CLSID_ColorView = GUID::parse("{AC5963DF-B750-4096-A16A-5C6318D2252C}");

// The COM face of one browser window.
struct IColorView : IUnknown {
  VEYRA_INTERFACE(IColorView, IUnknown, "{32DE28B3-AFBB-44B2-A706-28EB9DF1C8CE}")
  virtual HRESULT SetColorSet(IColorSet* pColorSet) = 0;
  virtual HRESULT SetColorViewManager(IColorViewManager* pColorViewManager) = 0;
  // Loads every colour of the set in its order and shows it.
  virtual HRESULT OpenColorSetAndSetColors(_EColorSetType eType, const QString& bstrName) = 0;
  virtual HRESULT ReOpenColorSetAndSetColors(_EColorSetType eType, const QString& bstrName) = 0;
  virtual HRESULT ImportColorSetAndSetColors(_EColorSetType eType, const QString& bstrFileName) = 0;
  virtual HRESULT ImportColorSetWithNameAndSetColors(_EColorSetType eType, const QString& bstrFileName,
                                                     const QString& bstrColorSetName) = 0;
  virtual HRESULT DeleteColorSet(_EColorSetType eType, const QString& bstrName) = 0;
  virtual HRESULT SetColorsFromColorSet(_EColorSetType eType, const QString& bstrSetName, char boReadOnly,
                                        const QList<_structColor>& colors, unsigned int uiRows,
                                        unsigned int uiCols) = 0;
  // A plain list under a title, read-only; the window then shows no colour set.
  virtual HRESULT SetColors(const QString& bstrTitle, const QList<_structColor>& colors, unsigned int uiRows,
                            unsigned int uiCols) = 0;
  // The first call makes the window.
  virtual HRESULT ShowWindow(char Show) = 0;
  // The shown set's name, and whether there is one.
  virtual HRESULT GetViewProperties(QString* bstrSetName, char* pboIsColorSet) = 0;
  // Qt gives modeless windows their keys: nothing is consumed here (0).
  virtual long PreTranslateMessage(void* u_pMessage) = 0;
  // Ends the window and lets the database and the manager go; tells ObserverEvent_Destroy.
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(IFinalDestroy** pDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** pDestroy) = 0;
  virtual HRESULT GetPrinterMgr(IPrinterMgr** u_ppPrinterMgr) = 0;
  // Tells the manager's observers, with the manager as source.
  virtual HRESULT SendEvent(_EObserverEvent u_eReason, unsigned char* u_pvData, int u_inDataSize) = 0;
  virtual HRESULT IsColorSetOpen(_EColorSetType eType, const QString& bstrName, IColorView** ppView) = 0;
  // Switches the window's close commands.
  virtual HRESULT EnableSysToolbar(char u_boEnable) = 0;
};

struct IColorViewManager : IUnknown {
  VEYRA_INTERFACE(IColorViewManager, IUnknown, "{1DB9E3BA-65E5-4F28-B6C0-07DAB8673975}")
  // Shows the colour-book list (made on the first call).
  virtual HRESULT WantColorBook() = 0;
  // Shows the colour search (made on the first call); E_NOTIMPL until it is built.
  virtual HRESULT WantColorSearch() = 0;
  virtual HRESULT GetAvailableColorSets(_EColorSetType eType, int* pintSize, QList<_structColorSet>* pSets) = 0;
  // The colours matching the colour-name pattern in each named set, in list order.
  virtual HRESULT GetSearchedColorsOfColorSets(_EColorSetType eType, const QStringList& bstrName,
                                               const QString& bstrColorName, long u_refColor, int* pintSize,
                                               QList<_structColor>* pColors) = 0;
  virtual HRESULT CreateNewColorSet(_EColorSetType eType, const QString& bstrName) = 0;
  // Brings the window of the set forward, or opens one.
  virtual HRESULT OpenColorSet(_EColorSetType eType, const QString& bstrName) = 0;
  virtual HRESULT ReOpenColorSet(_EColorSetType eType, const QString& bstrName, IColorView* pView) = 0;
  virtual HRESULT RenameColorSet(_EColorSetType eType, const QString& bstrOldName, const QString& bstrNewName) = 0;
  virtual HRESULT DuplicateColorSet(_EColorSetType eType, const QString& bstrName, const QString& bstrNewName) = 0;
  // Closes the set's windows, then deletes a book.
  virtual HRESULT DeleteColorSet(_EColorSetType eType, const QString& bstrName) = 0;
  virtual long PreTranslateMessage(void* u_pMessage) = 0;
  // A plain list of colours in a window of its own, or in the one search window.
  virtual HRESULT OpenColorView(const QString& bstrTitle, const QList<_structColor>& colors, unsigned int uiRows,
                                unsigned int uiCols, char u_boUseAsSearchDialog) = 0;
  virtual HRESULT ReleaseAllInterfaces() = 0;
  virtual HRESULT SetPrinterMgr(IPrinterMgr* u_pPrinterMgr) = 0;
  virtual HRESULT GetPrinterMgr(IPrinterMgr** u_ppPrinterMgr) = 0;
  virtual HRESULT IsColorSetOpen(_EColorSetType eType, const QString& bstrName, IColorView** ppView) = 0;
  virtual HRESULT EnableSysToolbarForSearchWindow(char u_boEnable) = 0;
};
