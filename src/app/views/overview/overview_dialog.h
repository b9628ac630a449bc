#pragma once
// The resizable, modeless dialog around one overview view of one design: the base of the
// magnifier and the multi-colorway windows (no plain instance is made). It creates its view,
// observes the design besides the view (flattened objects, a set vector object and an undo
// render the view again), and offers the redraws and the repeat joins the image view asks
// of it. Every open dialog is in a process-wide list, through which the image view redraws
// the overviews of its design.
//
// UI thread only.
#include <QSize>
#include <vector>

#include "app/views/overview/overview_view.h"
#include "framework/interfaces/pattern.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/dialogs/resizing_dialog.h"

namespace veyra::views {

class COverviewDialog : public dialogs::CVeyraCenteredResizingDialog,
                        public ComEmbedded<COverviewDialog, CQVErrorImpl, CObserverImpl<COverviewDialog>> {
 public:
  COverviewDialog(int templateId, IPattern* design, QWidget* parent);
  ~COverviewDialog() override;
  COverviewDialog(const COverviewDialog&) = delete;
  COverviewDialog& operator=(const COverviewDialog&) = delete;

  // Observes the design and creates the view with its pipeline; a subclass calls it first,
  // then lays out its own controls around the view.
  virtual void OnInitDialog();
  // Ends the observation, destroys the view and lets go of the design; a subclass calls it
  // last. The destructor runs it when nobody did.
  virtual void OnDestroy();

  void RedrawFull();
  void RedrawQuick();
  // The joins of the settings' joining type, then the back buffer drawn again.
  void UpdateJoining();

  bool showsDesign(IPattern* design) const { return design && m_pPattern.Get() == design; }
  COverviewView* view() const { return m_pOverviewView; }

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // The open dialogs, oldest first.
  static const std::vector<COverviewDialog*>& openDialogs();
  // Every open dialog that shows design redraws its view completely.
  static void RedrawFullFor(IPattern* design);

 protected:
  COverviewView* m_pOverviewView = nullptr;  // a child widget, owned by the dialog
  ComPtr<IPattern> m_pPattern;
  _ERenderUse m_eRenderUse = RenderUse_Normal;  // a subclass sets it in its constructor
  // The sizing fields of the dialog base: the subclasses set them (the magnifier the first
  // to 1); the size is the smallest the dialog may be given.
  int m_inSizingField1 = 0;
  int m_inSizingField2 = 0;
  QSize m_szSmallest{0, 0};

  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool initialised_ = false;
};

}  // namespace veyra::views
