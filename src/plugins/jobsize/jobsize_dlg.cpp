/*
 * Shows the design's job size in a mode list and four length fields, and hands the shown values to
 * the command. Open fills the controls through Load, which also keeps the design's size for later
 * mode changes. A choice in the list goes to modeChosen, which checks the output data where needed
 * and lets applyMode fill and lock the fields. The dialog itself writes to the raw data in one
 * case, when changed output data no longer agree.
 */
#include "jobsize_dlg.h"

#include <QComboBox>
#include <QFormLayout>

#include "framework/handler_catch.h"
#include "funclib/design_utils/output_check.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/dimension_field.h"

namespace veyra::jobsize {
namespace {

// The texts of the modes, in the combo box's order.
constexpr int kModeTexts[] = {423, 421, 207};
// The order is shared with fields_, the labels, values() and setFields: even indexes are
// horizontal, odd ones vertical.
constexpr int kFieldIds[] = {ctl::X, ctl::Y, ctl::Width, ctl::Height};

// The indexes must match kModeTexts and selectedMode. An unlisted mode gives -1, which clears the
// combo box, and selectedMode then answers the single repeat.
int indexOf(_EJobSizeMode mode) {
  switch (mode) {
    case JobSizeMode_SingleRepeat: return 0;
    case JobSizeMode_UseOutputData: return 1;
    case JobSizeMode_Variable: return 2;
    default: return -1;
  }
}

}  // namespace

CJobSizeDlg::CJobSizeDlg(CCarwickModule* command)
    : CVeyraCenteredPlugInDlg(command, static_cast<IVeyraCommand*>(command), kJobSizeDlgTemplate, PlugInDlgFlag_Apply),
      command_(command),
      mode_(new QComboBox(body())) {
  setWindowTitle(tr("Job size"));
  auto* form = new QFormLayout(body());
  form->setContentsMargins(0, 0, 0, 0);
  mode_->setObjectName(QString::number(ctl::Mode));
  for (const int text : kModeTexts) mode_->addItem(dialogs::textOf(text));
  form->addRow(tr("&Mode:"), mode_);
  const char* labels[] = {"&X:", "&Y:", "&Width:", "&Height:"};
  for (int i = 0; i < 4; ++i) {
    fields_[i] = new fields::CDimensionField(body());
    fields_[i]->setObjectName(QString::number(kFieldIds[i]));
    form->addRow(tr(labels[i]), fields_[i]);
    connect(fields_[i], &fields::CDimensionField::changed, this, [this] {
      VEYRA_HANDLER_TRY
      if (const Link link = plugIn()) VEYRA_CHECK(link.plugIn->RefreshPreview(), link.object.Get());
      VEYRA_HANDLER_CATCH
    });
  }
  // Qt sends activated for the user's choices only, so selectMode can set the index without
  // starting modeChosen again.
  connect(mode_, &QComboBox::activated, this, [this] { modeChosen(); });
}

// The ids are searched because they have a gap: Width is 204 but Height is 206. Any other id, such
// as ctl::Mode, gives null.
fields::CDimensionField* CJobSizeDlg::field(int id) const {
  for (int i = 0; i < 4; ++i)
    if (kFieldIds[i] == id) return fields_[i];
  return nullptr;
}

void CJobSizeDlg::selectMode(_EJobSizeMode mode) { mode_->setCurrentIndex(indexOf(mode)); }

_EJobSizeMode CJobSizeDlg::selectedMode() const {
  switch (mode_->currentIndex()) {
    case 1: return JobSizeMode_UseOutputData;
    case 2: return JobSizeMode_Variable;
    default: return JobSizeMode_SingleRepeat;
  }
}

JobSize CJobSizeDlg::values() const {
  return {selectedMode(), fields_[0]->GetMm(), fields_[1]->GetMm(), fields_[2]->GetMm(), fields_[3]->GetMm()};
}

void CJobSizeDlg::setFields(const JobSize& s) {
  fields_[0]->SetMm(s.x);
  fields_[1]->SetMm(s.y);
  fields_[2]->SetMm(s.width);
  fields_[3]->SetMm(s.height);
}

void CJobSizeDlg::Load() {
  VEYRA_HANDLER_TRY
  if (!command_->design()) return;  // the command has let its design go
  const ComPtr<IRawData> raw = command_->rawData();
  double resX = 0, resY = 0;
  JobSize s;
  VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
  VEYRA_CHECK(raw->GetJobSizeMode(&s.mode), raw.Get());
  VEYRA_CHECK(raw->GetJobSize(&s.x, &s.y, &s.width, &s.height), raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&designWidth_), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&designHeight_), raw.Get());
  // X and Width (0 and 2) take the horizontal resolution, Y and Height (1 and 3) the vertical one.
  // The fields get it before their values.
  for (int i = 0; i < 4; ++i) fields_[i]->SetRes(i % 2 == 0 ? resX : resY);
  selectMode(s.mode);
  if (s.width == 0) s.width = designWidth_;
  if (s.height == 0) s.height = designHeight_;
  setFields(s);
  applyMode();
  VEYRA_HANDLER_CATCH
}

void CJobSizeDlg::Open() {
  Load();
  VEYRA_HANDLER_TRY
  if (selectedMode() == JobSizeMode_UseOutputData &&
      !CheckOutputData(command_->design().Get(), kOutputCheckAskOnce, nullptr, nullptr, nullptr, nullptr)) {
    // The change stays in the dialog: the raw data keep their stored mode here. The null pointers
    // above ask for the verdict without the rectangle.
    selectMode(JobSizeMode_Variable);
    applyMode();
  }
  VEYRA_HANDLER_CATCH
}

void CJobSizeDlg::Reload() {
  VEYRA_HANDLER_TRY
  if (!command_->design()) return;  // the command has let its design go
  const ComPtr<IRawData> raw = command_->rawData();
  JobSize s;
  VEYRA_CHECK(raw->GetJobSizeMode(&s.mode), raw.Get());
  VEYRA_CHECK(raw->GetJobSize(&s.x, &s.y, &s.width, &s.height), raw.Get());
  selectMode(s.mode);
  setFields(s);
  VEYRA_HANDLER_CATCH
}

void CJobSizeDlg::OutputDataChanged() {
  VEYRA_HANDLER_TRY
  if (!command_->design()) return;  // the command has let its design go
  if (CheckOutputData(command_->design().Get(), kOutputCheckAskOnce, nullptr, nullptr, nullptr, nullptr)) return;
  selectMode(JobSizeMode_Variable);
  applyMode();
  const ComPtr<IRawData> raw = command_->rawData();
  // The mode alone is written; this call leaves the stored rectangle as it is.
  VEYRA_CHECK(raw->SetJobSizeMode(JobSizeMode_Variable), raw.Get());
  VEYRA_HANDLER_CATCH
}

void CJobSizeDlg::applyMode() {
  const _EJobSizeMode mode = selectedMode();
  // One repeat is the whole design from its origin: a design of 300 x 200 mm shows 0, 0, 300, 200.
  // Load must have read the design's size before. In the other modes the numbers stay as they are.
  if (mode == JobSizeMode_SingleRepeat) setFields({mode, 0, 0, designWidth_, designHeight_});
  for (fields::CDimensionField* f : fields_) f->SetDisabled(mode != JobSizeMode_Variable);
}

void CJobSizeDlg::modeChosen() {
  VEYRA_HANDLER_TRY
  if (selectedMode() == JobSizeMode_UseOutputData) {
    JobSize s{JobSizeMode_UseOutputData};
    // The rectangle starts as zeros, and one value other than 0 is enough to accept it: 5, 0, 120,
    // 64 is shown, while 0, 0, 0, 0 ends in the variable mode even when the check agrees.
    const bool agree = CheckOutputData(command_->design().Get(), kOutputCheckAskOnce, &s.x, &s.y, &s.width, &s.height);
    // The check has shown its message when the screens disagree.
    if (agree && (s.x != 0 || s.y != 0 || s.width != 0 || s.height != 0))
      setFields(s);
    else
      selectMode(JobSizeMode_Variable);
  }
  // Comes after the fallback above, so the fields follow the mode that is finally selected.
  applyMode();
  if (const Link link = plugIn()) VEYRA_CHECK(link.plugIn->RefreshPreview(), link.object.Get());
  VEYRA_HANDLER_CATCH
}

bool CJobSizeDlg::event(QEvent* e) {
  return dialogs::handleHelpKey(e, kJobSizeHelpContext) || CVeyraCenteredPlugInDlg::event(e);
}

}  // namespace veyra::jobsize
