#include "confirmation_page.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/interfaces/text_manager.h"
#include "framework/observer_impl.h"
#include "page_helpers.h"
#include "services/service_registry/service_registry.h"

namespace veyra::setup {

namespace {

// Each row keeps the configuration index it shows, so a question without a title in the
// middle shifts nothing.
constexpr int kIndexRole = Qt::UserRole;

}  // namespace

class CConfirmationSetupDialog::TextsSink : public CObserverEmbedded<TextsSink> {
 public:
  explicit TextsSink(CConfirmationSetupDialog* page) : CObserverEmbedded<TextsSink>(true), page_(page) {}
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) override {
    const InformedActionGuard guard(*this);
    if (!guard.entered()) return S_OK;
    VEYRA_COM_TRY
    if (event == ObserverEvent_ConfirmationSettingsChanged) page_->Cancel();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  CConfirmationSetupDialog* page_;
};

CConfirmationSetupDialog::CConfirmationSetupDialog(QWidget* parent)
    : CSetupPage(parent), sink_(std::make_unique<TextsSink>(this)) {
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("21086"));
  list_->setColumnCount(1);
  list_->setHeaderLabels({tr("Confirmation")});
  list_->setRootIsDecorated(false);
  list_->header()->setStretchLastSection(true);
  auto* reset = new QPushButton(tr("Reset"), this);
  reset->setObjectName(QStringLiteral("21087"));
  reset->setAutoDefault(false);
  QObject::connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(reset, 0, Qt::AlignLeft);
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] {
    fill();
    if (const ComPtr<ITextManager> texts = textManager()) {
      sink_->AddObserverTo(texts.Get(), 0);
      observing_ = true;
    }
  });
}

CConfirmationSetupDialog::~CConfirmationSetupDialog() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (const ComPtr<ITextManager> texts = textManager(); texts && observing_)
      sink_->RemoveObserverFrom(texts.Get(), 1);
  });
}

IObserverSink* CConfirmationSetupDialog::sink() const { return sink_.get(); }

void CConfirmationSetupDialog::fill() {
  const ComPtr<IGeneralSettings> s = settingsStore();
  const ComPtr<ITextManager> texts = textManager();
  if (!texts) VEYRA_THROW(CVeyraException::Unexpected);
  unsigned int n = 0;
  VEYRA_CHECK(s->GetNrOfConfigurations(&n), s.Get());
  for (unsigned int i = 0; i < n; ++i) {
    QString title;
    VEYRA_CHECK(texts->GetConfirmationTitle(int(i) + 1, &title), texts.Get());
    if (title.isEmpty()) continue;
    char on = 0;
    VEYRA_CHECK(s->GetConfiguration(i, &on), s.Get());
    auto* row = new QTreeWidgetItem(list_, {title});
    row->setData(0, kIndexRole, i);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

int CConfirmationSetupDialog::rowOf(unsigned int index) const {
  for (int r = 0; r < list_->topLevelItemCount(); ++r)
    if (list_->topLevelItem(r)->data(0, kIndexRole).toUInt() == index) return r;
  return -1;
}

void CConfirmationSetupDialog::show(bool defaults) {
  const ComPtr<IGeneralSettings> s = settingsStore();
  for (int r = 0; r < list_->topLevelItemCount(); ++r) {
    QTreeWidgetItem* row = list_->topLevelItem(r);
    char on = 0;
    const unsigned int i = row->data(0, kIndexRole).toUInt();
    VEYRA_CHECK(defaults ? s->GetDefaultConfiguration(i, &on) : s->GetConfiguration(i, &on), s.Get());
    row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

void CConfirmationSetupDialog::Reset() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] { show(true); });
}

void CConfirmationSetupDialog::Cancel() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] { show(false); });
}

void CConfirmationSetupDialog::Apply() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const ComPtr<IGeneralSettings> s = settingsStore();
    for (int r = 0; r < list_->topLevelItemCount(); ++r) {
      const QTreeWidgetItem* row = list_->topLevelItem(r);
      VEYRA_CHECK(s->SetConfiguration(row->data(0, kIndexRole).toUInt(), row->checkState(0) == Qt::Checked), s.Get());
    }
  });
}

}  // namespace veyra::setup
