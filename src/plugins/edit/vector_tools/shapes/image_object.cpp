// The image object's empty page.
#include "image_object.h"

#include "ui/dialogs/help_context.h"

namespace veyra::vector_tools {

namespace {
// Supplies a page that has no controls and answers only the help key; makePage creates a new one
// at each call.
constexpr int kImageTemplate = 225, kImageHelp = 1498;

class CImageObjectDlg final : public dialogs::CEditPlugInDlg {
 public:
  CImageObjectDlg() : CEditPlugInDlg(kImageTemplate) { setObjectName(QString::number(kImageTemplate)); }

 protected:
  // A handled help key ends here; other events go on to the base class.
  bool event(QEvent* e) override { return dialogs::handleHelpKey(e, kImageHelp) || CEditPlugInDlg::event(e); }
};
}  // namespace

dialogs::CEditPlugInDlg* CVectorImageObject::makePage(double, double) { return new CImageObjectDlg; }

}  // namespace veyra::vector_tools
