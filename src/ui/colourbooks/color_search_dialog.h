#pragma once
// The colour search: colours of the chosen colour books found by a name pattern ("*" for any
// run of characters) and, when asked, by their colour difference (ΔE or CMC) to a reference
// colour. Modeless, made by the colour-view manager on its first call and kept until the
// manager lets go of everything. The hits go to a browser window of the dialog's own, reused
// by later searches until the user asks for a new one (or closes it).
#include <QString>

#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QComboBox;
class QListWidget;
class QPushButton;
struct ICustomSingleColor;
struct IFloatField;

namespace veyra::widgets {
class CVeyraEdit;
}
namespace veyra::controls::huemark {
class CSingleColorCtrl;
}
namespace veyra::controls::unitproxy {
class CFloatField;
}

namespace veyra::swatchery {

class CColorSearchDialog : public dialogs::CVeyraCenteredDialog,
                           public ComEmbedded<CColorSearchDialog, CQVErrorImpl, CObserverImpl<CColorSearchDialog>> {
 public:
  CColorSearchDialog(IColorViewManager* manager, QWidget* parent);
  ~CColorSearchDialog() override;

  void fillBooks();
  void search();
  // Button 243: the result window stays as it is and is no longer reused.
  void newResultWindow();
  void selectAllBooks();
  void differenceChosen(int kind);

  IColorView* resultView() const { return result_.Get(); }
  QListWidget* bookList() const { return books_; }
  widgets::CVeyraEdit* patternEdit() const { return pattern_; }
  QComboBox* differenceBox() const { return difference_; }
  controls::huemark::CSingleColorCtrl* referenceField() const { return reference_; }
  controls::unitproxy::CFloatField* limitField() const { return limit_; }
  // The reference colour, as the single colour field last reported it.
  void setReference(double x, double y, double z);

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

 protected:
  // F1 opens the window's help topic.
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void reject() override { hide(); }

 private:
  void showHits(const QList<_structColor>& hits);
  void dropResult();

  ComPtr<IColorViewManager> manager_;
  ComPtr<IColorView> result_;
  ComPtr<IColorSet> colorSet_;
  double x_ = 0, y_ = 0, z_ = 0;
  bool observingSet_ = false;
  QListWidget* books_ = nullptr;
  widgets::CVeyraEdit* pattern_ = nullptr;
  QComboBox* difference_ = nullptr;
  controls::huemark::CSingleColorCtrl* reference_ = nullptr;
  ICustomSingleColor* referenceValue_ = nullptr;
  controls::unitproxy::CFloatField* limit_ = nullptr;
};

}  // namespace veyra::swatchery
