/*
 * Shows and edits a design's repeat drop in one field that fills the dialog body. Refill carries
 * the design's raw data into the field. In the other direction a change in the field only asks the
 * plug-in to refresh the preview, and CDropModule reads the field itself when it updates its
 * parameters.
 */
#include "drop_dlg.h"

#include <QVBoxLayout>

#include "drop_module.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/raw_data.h"
#include "ui/dialogs/help_context.h"
#include "ui/fields/drop_field.h"

namespace veyra::drop {

CDropDlg::CDropDlg(CDropModule* command)
    : CVeyraCenteredPlugInDlg(command, static_cast<IVeyraCommand*>(command), kDropDlgTemplate,
                              PlugInDlgFlag_Apply | PlugInDlgFlag_Preview),
      command_(command),
      field_(new fields::CDropField(body())) {
  setWindowTitle(tr("Drop"));
  field_->setObjectName(QString::number(kDropFieldId));
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field_);
  connect(field_, &fields::CDropField::dropChanged, this, [this] {
    VEYRA_HANDLER_TRY
    if (const Link link = plugIn()) VEYRA_CHECK(link.plugIn->RefreshPreview(), link.object.Get());
    VEYRA_HANDLER_CATCH
  });
}

void CDropDlg::Refill() {
  VEYRA_HANDLER_TRY
  const ComPtr<IPattern> design = command_->design();
  ComPtr<IRawData> raw;
  if (design) VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
  // Without a design or its raw data the field keeps what it showed before.
  if (!raw) return;
  unsigned int width = 0, height = 0;
  double resX = 0, resY = 0;
  _EDropKind kind = DropKind_None;
  int drop = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&height), raw.Get());
  VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
  VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
  // The field is touched only after every read has succeeded, so a failed read cannot leave it
  // with values of two designs.
  field_->SetWidthPixel(long(width));
  field_->SetHeightPixel(long(height));
  field_->SetResX(resX);
  field_->SetResY(resY);
  field_->SetDropKind(static_cast<short>(kind));
  field_->SetDropPixel(field_->IsDropReset() ? 0 : drop);
  VEYRA_HANDLER_CATCH
}

bool CDropDlg::event(QEvent* e) {
  return dialogs::handleHelpKey(e, kDropHelpContext) || CVeyraCenteredPlugInDlg::event(e);
}

}  // namespace veyra::drop
