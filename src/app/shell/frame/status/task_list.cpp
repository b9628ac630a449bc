#include "task_list.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/interfaces/progress.h"
#include "progress_state.h"

namespace veyra::shell {

CTaskListDialog::CTaskListDialog(IQueryProgress* progresses, QWidget* parent)
    : QDialog(parent, Qt::Tool), progresses_(progresses), list_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("21021"));
  setWindowTitle(tr("Tasks"));
  list_->setObjectName(QStringLiteral("taskList"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({tr("Command"), tr("State"), tr("Kind"), tr("Progress"), tr("Time remaining")});
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(520, 240);
}

void CTaskListDialog::refresh() {
  list_->clear();
  unsigned int count = 0;
  if (!progresses_ || FAILED(progresses_->GetNrOfProgresses(&count))) return;
  for (unsigned int i = 0; i < count; ++i) {
    const ProgressState row = readProgress(progresses_.Get(), int(i));
    char background = 0;
    const bool job = SUCCEEDED(progresses_->IsBackgroundJob(i, &background)) && background != 0;
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, row.name.isEmpty() ? tr("Command %1").arg(i + 1) : QString(row.name).remove(u'&'));
    item->setText(1, row.running ? tr("running") : tr("ended"));
    item->setText(2, job ? tr("background job") : tr("interactive"));
    item->setText(3, QStringLiteral("%1 %").arg(row.value));
    item->setText(4, row.running ? row.remaining : QString());
  }
}

}  // namespace veyra::shell
