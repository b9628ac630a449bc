#pragma once
// The colour clipboard (ColorClipboard): the process-wide card "Clipboard" of the colour-set
// database, shown in one browser window in clipboard mode. It keeps nothing of its own: its
// colours stay in the database from one run to the next.
#include <QPointer>

#include "framework/interfaces/color_clipboard.h"
#include "framework/interfaces/color_set.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::swatchery {

class CColorViewDialog;

// The name a colour gets in the clipboard: B:A1 for colour A1 of book B, the colour's name
// without a book, the Lab text of text 220 (after "B:") without a name; a colour of the
// clipboard itself keeps its name.
QString clipboardName(const _structColor& c);

class CColorClipboard
    : public ComObject<CColorClipboard, IColorClipboard, CQVErrorImpl, CObserverImpl<CColorClipboard>> {
 public:
  CColorClipboard();
  ~CColorClipboard() override;
  // Fails with E_UNEXPECTED while no colour-set database is published.
  HRESULT finalConstruct();

  HRESULT ShowWindow(char u_boShow) override;
  HRESULT SetPrinterMgr(IPrinterMgr* u_pPrinterMgr) override;
  HRESULT AddColors(int u_inSize, _structColor* u_pStructColor) override;
  HRESULT AddColor(_structColor* u_pStructColor) override;
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  CColorViewDialog* window() const { return window_; }

 private:
  void makeWindow();
  void refresh();
  void take(_structColor& c);

  ComPtr<IColorSet> colorSet_;
  QPointer<CColorViewDialog> window_;
};

}  // namespace veyra::swatchery
