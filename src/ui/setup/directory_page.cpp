#include "directory_page.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "page_helpers.h"
#include "platform/class_table.h"
#include "services/service_registry/log_entry.h"
#include "services/service_registry/service_registry.h"

namespace veyra::setup {

namespace {

// The edits and their folder buttons, in the order of the page.
struct Row {
  int edit, button;
  const char* label;
};
constexpr Row kRows[] = {{21012, 21017, "Data"},         {21014, 21019, "Database"},  {21023, 21024, "Designs"},
                         {21025, 21026, "Version 3.00"}, {21013, 21018, "Temporary"}, {21021, 21022, "Clipboard"},
                         {21016, 21020, "Log file"}};

enum ShareMessage { Shared = 63, NoPermission = 64, ShareExists = 65, NoFolder = 66 };

QString netTool() { return QStandardPaths::findExecutable(QStringLiteral("net")); }

QString run(const QStringList& arguments, int* exitCode) {
  QProcess net;
  net.start(netTool(), arguments);
  if (!net.waitForFinished(15000)) {
    net.kill();
    *exitCode = -1;
    return {};
  }
  *exitCode = net.exitStatus() == QProcess::NormalExit ? net.exitCode() : -1;
  return QString::fromLocal8Bit(net.readAllStandardOutput() + net.readAllStandardError());
}

}  // namespace

bool canShare() { return !netTool().isEmpty(); }

int shareFolder(const QString& folder) {
  QString path = folder;
  if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  if (!QDir(path).isAbsolute() || !QDir(path).exists()) return NoFolder;
  int code = 0;
  // net answers 0 for a share that is not there too, with nothing said.
  const QString existing =
      run({QStringLiteral("usershare"), QStringLiteral("info"), QStringLiteral("InfoMgtDir")}, &code);
  if (code == 0 && existing.contains(QLatin1String("[InfoMgtDir]"), Qt::CaseInsensitive)) return ShareExists;
  const QString said = run(
      {QStringLiteral("usershare"), QStringLiteral("add"), QStringLiteral("InfoMgtDir"), path,
       QStringLiteral("InfoManagement Database Directory"), QStringLiteral("Everyone:F"), QStringLiteral("guest_ok=n")},
      &code);
  if (code == 0) return Shared;
  if (said.contains(QLatin1String("ermission"), Qt::CaseInsensitive) ||
      said.contains(QLatin1String("denied"), Qt::CaseInsensitive))
    return NoPermission;
  VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: The share of %1 failed: %2").arg(path, said.trimmed()));
  return 0;
}

CDirectorySetupDialog::CDirectorySetupDialog(QWidget* parent) : CSetupPage(parent) {
  auto* grid = new QGridLayout(this);
  int r = 0;
  for (const Row& row : kRows) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(row.edit));
    auto* choose = new QPushButton(QStringLiteral("…"), this);
    choose->setObjectName(QString::number(row.button));
    choose->setAutoDefault(false);
    const bool log = row.edit == 21016;
    QObject::connect(choose, &QPushButton::clicked, this, [this, edit, log] {
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { log ? chooseLogFile() : chooseFolder(edit); });
    });
    grid->addWidget(new QLabel(tr(row.label), this), r, 0);
    grid->addWidget(edit, r, 1);
    grid->addWidget(choose, r, 2);
    fields_.append(edit);
    ++r;
  }
  importSwitch_ = new QCheckBox(tr("Imports always into the design folder"), this);
  importSwitch_->setObjectName(QStringLiteral("21195"));
  archiveSwitch_ = new QCheckBox(tr("Archive server"), this);
  archiveSwitch_->setObjectName(QStringLiteral("21196"));
  archiveServer_ = new QLineEdit(this);
  archiveServer_->setObjectName(QStringLiteral("21205"));
  auto* serverLabel = new QLabel(tr("Server"), this);
  serverLabel->setObjectName(QStringLiteral("21206"));
  QObject::connect(archiveSwitch_, &QCheckBox::toggled, this, [this, serverLabel](bool on) {
    archiveServer_->setEnabled(on);
    serverLabel->setEnabled(on);
  });
  shareButton_ = new QPushButton(tr("Share the database folder"), this);
  shareButton_->setObjectName(QStringLiteral("21028"));
  shareButton_->setAutoDefault(false);
  shareButton_->setEnabled(canShare());
  QObject::connect(shareButton_, &QPushButton::clicked, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { share(); }); });
  auto* reset = new QPushButton(tr("Reset"), this);
  reset->setObjectName(QStringLiteral("21015"));
  reset->setAutoDefault(false);
  QObject::connect(reset, &QPushButton::clicked, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { Reset(); }); });
  grid->addWidget(importSwitch_, r++, 0, 1, 3);
  grid->addWidget(archiveSwitch_, r, 0);
  grid->addWidget(serverLabel, r, 1, Qt::AlignLeft);
  grid->addWidget(archiveServer_, r++, 1, 1, 2, Qt::AlignRight);
  grid->addWidget(shareButton_, r, 0, 1, 2, Qt::AlignLeft);
  grid->addWidget(reset, r, 2);
  show(false);
}

QLineEdit* CDirectorySetupDialog::field(int id) const {
  for (QLineEdit* e : fields_)
    if (e->objectName() == QString::number(id)) return e;
  return nullptr;
}

QString CDirectorySetupDialog::asFolder(const QString& chosen) {
  return chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
}

QString CDirectorySetupDialog::logStartFolder(const QString& logFile) {
  const qsizetype slash = logFile.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : logFile.left(slash);
}

void CDirectorySetupDialog::show(bool defaults) {
  const ComPtr<IGeneralSettings> s = settingsStore();
  const ComPtr<IMemorySettings> m = memorySettings();
  using Getter = HRESULT (IGeneralSettings::*)(QString*);
  const std::pair<int, std::pair<Getter, Getter>> texts[] = {
      {21012, {&IGeneralSettings::GetDataDir, &IGeneralSettings::GetDefaultDataDir}},
      {21014, {&IGeneralSettings::GetInfoMgmtDataDir, &IGeneralSettings::GetDefaultInfoMgmtDataDir}},
      {21023, {&IGeneralSettings::GetPatternDir, &IGeneralSettings::GetDefaultPatternDir}},
      {21025, {&IGeneralSettings::Get_3_00_Dir, &IGeneralSettings::GetDefault_3_00_Dir}},
      {21013, {&IGeneralSettings::GetTempDir, &IGeneralSettings::GetDefaultTempDir}},
      {21016, {&IGeneralSettings::GetLogName, &IGeneralSettings::GetDefaultLogName}},
      {21205, {&IGeneralSettings::GetLoomvaleServerName, &IGeneralSettings::GetDefaultLoomvaleServerName}},
  };
  for (const auto& [id, getters] : texts) {
    QString v;
    VEYRA_CHECK((s.Get()->*(defaults ? getters.second : getters.first))(&v), s.Get());
    (id == 21205 ? archiveServer_ : field(id))->setText(v);
  }
  QString clipboard;
  VEYRA_CHECK(defaults ? m->GetDefaultClipboardFileDir(&clipboard) : m->GetClipboardFileDir(&clipboard), m.Get());
  field(21021)->setText(clipboard);
  char import = 0, archive = 0;
  if (!defaults) VEYRA_CHECK(s->GetImportAlwaysToPatternDir(&import), s.Get());
  VEYRA_CHECK(defaults ? s->GetDefaultUseLoomvaleFlag(&archive) : s->GetUseLoomvaleFlag(&archive), s.Get());
  importSwitch_->setChecked(import);
  archiveSwitch_->setChecked(archive);
  archiveServer_->setEnabled(archive);
}

void CDirectorySetupDialog::Reset() { show(true); }
void CDirectorySetupDialog::Cancel() { show(false); }

// The file printers' folder goes along while it is the Designs folder (it starts as that and
// was left behind when the Designs folder moved); one chosen of its own stays.
void CDirectorySetupDialog::setPatternDir(IGeneralSettings* s, const QString& folder) {
  QString before, printFolder;
  VEYRA_CHECK(s->GetPatternDir(&before), s);
  VEYRA_CHECK(s->SetPatternDir(folder), s);
  ComPtr<IPrintHeaderSettings> print;
  if (FAILED(queryInterface(s, print.ReleaseAndGetAddressOf())) || !print) return;
  VEYRA_CHECK(print->GetDir(&printFolder), print.Get());
  if (!printFolder.isEmpty() && asFolder(printFolder) == asFolder(before) && asFolder(before) != asFolder(folder))
    VEYRA_CHECK(print->SetDir(asFolder(folder)), print.Get());
}

void CDirectorySetupDialog::Apply() {
  const ComPtr<IGeneralSettings> s = settingsStore();
  const ComPtr<IMemorySettings> m = memorySettings();
  VEYRA_CHECK(s->SetDataDir(field(21012)->text()), s.Get());
  VEYRA_CHECK(s->SetInfoMgmtDataDir(field(21014)->text()), s.Get());
  setPatternDir(s.Get(), field(21023)->text());
  VEYRA_CHECK(s->Set_3_00_Dir(field(21025)->text()), s.Get());
  VEYRA_CHECK(s->SetTempDir(field(21013)->text()), s.Get());
  VEYRA_CHECK(m->SetScratchDir(field(21013)->text()), m.Get());
  VEYRA_CHECK(m->SetClipboardFileDir(field(21021)->text()), m.Get());
  VEYRA_CHECK(s->SetLogName(field(21016)->text()), s.Get());
  VEYRA_CHECK(s->SetImportAlwaysToPatternDir(importSwitch_->isChecked()), s.Get());
  VEYRA_CHECK(s->SetUseLoomvaleFlag(archiveSwitch_->isChecked()), s.Get());
  VEYRA_CHECK(s->SetLoomvaleServerName(archiveServer_->text()), s.Get());
}

void CDirectorySetupDialog::chooseFolder(QLineEdit* edit) {
  ComPtr<ISelectionDlg> dialog;
  VEYRA_CHECK(createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf()), nullptr);
  QString path = edit->text();
  long confirmed = 0;
  VEYRA_CHECK(dialog->ShowFolderSBEx(edit->text(), tr("Choose a folder"), 6, &path, &confirmed), dialog.Get());
  if (confirmed) edit->setText(asFolder(path));
}

void CDirectorySetupDialog::chooseLogFile() {
  ComPtr<ISelectionDlg> dialog;
  VEYRA_CHECK(createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf()), nullptr);
  QLineEdit* log = field(21016);
  QString file = log->text();
  long confirmed = 0;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(dialog->ShowFileSBEx(1, 0, logStartFolder(log->text()), QStringLiteral("log"), tr("Log files (*.log)"),
                                   tr("Choose the log file"), 0x22404, &confirmed, &file, &import, &exportParameters),
              dialog.Get());
  if (confirmed) log->setText(file);
}

void CDirectorySetupDialog::share() {
  const int message = shareFolder(field(21014)->text());
  if (!message) return;
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) VEYRA_CHECK(texts->SetInfoDialog(message), texts.Get());
}

}  // namespace veyra::setup
