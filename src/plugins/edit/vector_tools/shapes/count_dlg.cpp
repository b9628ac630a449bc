// The counts page: one numeric edit a row.
#include "count_dlg.h"

#include <QFormLayout>

#include "counted_shapes.h"
#include "framework/handler_catch.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::vector_tools {

// Turns a list of rows into a form of numeric edits and moves whole counts between the edits and
// the rows' callbacks. The row index ties everything together: edits_[i] belongs to rows_[i], and
// the handlers capture that index. Values come in through get when the page refreshes and go out
// through set when an edit is confirmed.
CCountDlg::CCountDlg(int templateId, int helpContext, std::vector<CountRow> rows)
    : CEditPlugInDlg(templateId), helpContext_(helpContext), rows_(std::move(rows)) {
  setObjectName(QString::number(templateId));
  auto* form = new QFormLayout(this);
  for (size_t i = 0; i < rows_.size(); ++i) {
    auto* e = new widgets::CVeyraEdit(this);
    e->setObjectName(QString::number(rows_[i].id));
    e->SetEditMode(EditMode_Numeric);
    e->SetMinRange(static_cast<int>(rows_[i].range.min));
    e->SetMaxRange(static_cast<int>(rows_[i].range.max));
    e->setEnterHandler([this, i](const QString&) { confirm(i); });
    // The comma expression stores the value first and then returns false, whatever the value was.
    e->setTabHandler([this, i](const QString&) { return confirm(i), false; });
    e->setFocusLostHandler([this, i] { confirm(i); });
    form->addRow(rows_[i].label, e);
    edits_.push_back(e);
  }
  // This must follow the loop, since the refresh indexes edits_ once for each row.
  UpdateParameterFromPlugin(false);
}

widgets::CVeyraEdit* CCountDlg::edit(int id) const {
  for (widgets::CVeyraEdit* e : edits_)
    if (e->objectName().toInt() == id) return e;
  // An id that no row carries gives null.
  return nullptr;
}

void CCountDlg::confirm(size_t row) {
  // A negative entry becomes 0 before the conversion; as an unsigned int, -1 would turn into
  // 4294967295.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__,
               [&] { rows_[row].set(static_cast<unsigned int>(std::max(0, edits_[row]->GetValue()))); });
}

// A stored count outside the range is shown clamped, as the handler gets it.
void CCountDlg::UpdateParameterFromPlugin(bool) {
  // With the range 3 to 30, a stored 40 shows as 30; the stored count itself is not touched here.
  for (size_t i = 0; i < rows_.size(); ++i) edits_[i]->SetValue(static_cast<int>(rows_[i].range.clamp(rows_[i].get())));
}

bool CCountDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, helpContext_)) return true;
  return CEditPlugInDlg::event(e);
}

}  // namespace veyra::vector_tools
