// Start: the page choice, the job's archive handed to the print-job command, and the job's
// progress in the dialog's progress row with abort.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>

#include <new>

#include "error_numbers.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/veyra_exception.h"
#include "large_page.h"
#include "marrowin_dlg.h"
#include "marrowin_texts.h"
#include "platform/memory.h"
#include "plugins/print/print_job/print_job_archive.h"
#include "preview_ctrl.h"
#include "print_pages.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "ui/dialogs/user_messages.h"
#include "ui/printer_panel/printer_settings_ui.h"

namespace veyra::print {

namespace {

constexpr int kPrintJobModule = 4141;
constexpr int kStartMode = 6;
constexpr int kQuestionTitle = 66, kErrorTitle = 63;

}  // namespace

void CMarrowinDlg::setPageChoice(int choice) {
  pageChoice_ = choice;
  all_->setChecked(choice == 0);
  somePages_->setChecked(choice == 1);
  handlePageControl();
}

void CMarrowinDlg::OnAll() {
  pageText_->clear();
  setPageChoice(0);
}

void CMarrowinDlg::OnPages() {
  setPageChoice(1);
  pageText_->setFocus();
}

bool CMarrowinDlg::OnStartprint() {
  panel_->UpdateCopies();
  pages_.clear();
  if (pageChoice_ == 1) {
    std::vector<int> pages;
    if (ParsePagesToPrint(pageText_->text(), &pages) < 0)
      VEYRA_THROW_TEXT(err::PageListInvalid, QStringLiteral("\"%1\"").arg(pageText_->text()));
    pages_ = std::move(pages);
  }
  if (!startEnabled()) return false;
  if (queueChanged()) return false;
  refuseGoneQueue();
  refuseUnwritableFolder();
  if (stoppedQueueDeclined() || largePageDeclined()) return true;
  if (coloringMode_) {
    // The colouring control prints its page itself.
    VEYRA_CHECK(coloring_->StartPrint(), coloring_);
    return true;
  }
  startJob();
  return true;
}

bool CMarrowinDlg::OnStart() {
  try {
    OnChangePrinterDevice();
    return OnStartprint();
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

// The queue as the spooler has it at Start: a paper it lost since it was chosen is told and
// replaced, and the layout made again for the new paper is shown before anything prints.
bool CMarrowinDlg::queueChanged() {
  if (!panel_->RefreshQueue()) return false;
  OnChangePrinterDevice();
  return true;
}

// A file printer's folder that takes no file is refused before any page is made: the
// converter found it only after the whole page (gigabytes, a minute) was written.
void CMarrowinDlg::refuseUnwritableFolder() {
  ComPtr<IPrinter> printer = selectedPrinter();
  char file = 0;
  if (!printer || FAILED(printer->IsFilePrinter(&file)) || !file) return;
  QString name, folder;
  VEYRA_CHECK(printer->GetAdditionalInfo(&name, &folder), printer.Get());
  const QString problem = FolderWriteProblem(folder);
  if (problem.isEmpty()) return;
  const QString shown = QDir::toNativeSeparators(folder.isEmpty() ? QDir::currentPath() : folder);
  VEYRA_THROW_TEXT(err::FolderNotWritable,
                   QStringLiteral("The folder \"%1\" cannot be written (%2). Choose another in the printer's "
                                  "\"Properties...\".")
                       .arg(shown, problem));
}

// A queue deleted from CUPS since it was listed is refused with the queue's refusal (the job
// failed with an index out of range).
void CMarrowinDlg::refuseGoneQueue() {
  if (!panel_->QueueGone()) return;
  QString name;
  if (ComPtr<IPrinter> printer = selectedPrinter()) VEYRA_CHECK(printer->GetName(&name), printer.Get());
  VEYRA_THROW_TEXT(err::PrintNotSent,
                   QStringLiteral("The printer \"%1\" is not installed any more. Choose another printer.").arg(name));
}

// A stopped queue takes the print and holds it until it is started again: the user is told
// with the queue's reason and may keep the print back.
bool CMarrowinDlg::stoppedQueueDeclined() {
  QString status;
  if (!panel_->QueueStopped(&status)) return false;
  QString name;
  if (ComPtr<IPrinter> printer = selectedPrinter()) VEYRA_CHECK(printer->GetName(&name), printer.Get());
  return dialogs::askCustom(dialogs::textOf(kQuestionTitle),
                            QStringLiteral("The printer \"%1\" is stopped (%2): the print waits in its queue until "
                                           "the printer is started again.\nPrint anyway?")
                                .arg(name, status),
                            MB_YESNO | MB_ICONQUESTION) != IDYES;
}

void CMarrowinDlg::startJob() {
  PrintJobValues v;
  v.title = headerPage_->title();
  v.comment = headerPage_->comment();
  v.logoPath = headerPage_->showHeader() ? headerPage_->logoPath() : QString();
  v.poWidth = std::round(layout_.poW);
  v.poHeight = std::round(layout_.poH);
  v.scale = layout_.scale;
  v.startX = layout_.areaX;
  v.startY = layout_.areaY;
  const BlockOptions blocks = blockPage_->options();
  v.colourBlock = blocks.blocks;
  v.colourName = blocks.names;
  v.meshlow = blocks.openArea;
  v.printerGamut = blocks.printer;
  v.monitorGamut = blocks.monitor;
  v.header = headerPage_->showHeader();
  v.headerMm = headerPage_->HeaderHeightMm();
  v.logoOrientation = headerPage_->logoPosition();
  v.printerIndex = panel_->SelectedPrinterNumber();
  v.fontFactor = blockPage_->factor();
  v.pages = pages_;
  v.colorways = colorways_;
  for (std::size_t i = 0; i < 9; ++i) v.cells[i] = _ECustomHeaderTexts(headerPage_->cells()[i]);
  v.fonts = headerPage_->fonts();
  v.colours = headerPage_->colours();
  v.onePage = true;

  CBinFileArchiver archive;
  archive.Open(QStringLiteral("Sorletts"), FileService_Memory, CFile::modeCreate);
  WriteSorletts(archive, v);
  archive.Seek(0, 0);
  CVeyraAppItf* app = DllGetVeyraAppItf();
  if (!app) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("The application interface is missing."));
  printing_ = true;
  rowShown_ = false;
  // In the background: a foreground job would run on this thread, with no progress row to
  // abort it from.
  const int started = app->StartCommand(kPrintJobModule, reinterpret_cast<void*>(std::intptr_t(kStartMode)), &archive,
                                        nullptr, reinterpret_cast<void*>(std::intptr_t(CmdMode_Background)));
  archive.Close();
  if (started < 0) printing_ = false;
}

// A file printer's page of gigabytes is told before it prints: its size and the room its page
// file and TIFF take, asked; refused where the disks cannot hold it (a 47,000-pixel page wrote
// 9 GB into the cache folder without a word).
bool CMarrowinDlg::largePageDeclined() {
  ComPtr<IPrinter> printer = selectedPrinter();
  char file = 0;
  if (!printer || FAILED(printer->IsFilePrinter(&file)) || !file) return false;
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString temp;
  if (settings) VEYRA_CHECK(settings->GetTempDir(&temp), settings.Get());
  const PageNeeds needs = FilePrinterPageNeeds(printer.Get(), temp);
  if (needs.pageBytes < kLargePageBytes) return false;
  const QString shortfall = SpaceShortfall(
      needs,
      [](const QString& folder) {
        const QStorageInfo disk(folder);
        return disk.isValid() ? std::int64_t(disk.bytesAvailable()) : std::int64_t(-1);
      },
      [](const QString& a, const QString& b) { return QStorageInfo(a).rootPath() == QStorageInfo(b).rootPath(); });
  if (!shortfall.isEmpty()) {
    dialogs::askCustom(dialogs::textOf(kErrorTitle), shortfall, MB_OK | MB_ICONERROR);
    return true;
  }
  return dialogs::askCustom(dialogs::textOf(kQuestionTitle), LargePageQuestion(needs), MB_YESNO | MB_ICONQUESTION) !=
         IDYES;
}

QString CMarrowinDlg::heldInStoppedQueue() {
  ComPtr<IPrinter> printer = selectedPrinter();
  char file = 0;
  if (!printer || FAILED(printer->IsFilePrinter(&file)) || file) return {};
  QString status, name;
  if (!panel_->QueueStopped(&status)) return {};
  VEYRA_CHECK(printer->GetName(&name), printer.Get());
  return DialogText(kDlgHeldInStoppedQueue).arg(name, status);
}

QString CMarrowinDlg::writtenElsewhere() const {
  QString path;
  if (ComPtr<IPrinter> printer = selectedPrinter())
    if (FAILED(printer->GetWrittenElsewhere(&path))) path.clear();
  return path;
}

void CMarrowinDlg::onProgress(_EObserverEvent event, bool stopped) {
  ComPtr<IProgress> progress;
  DllGetFenwarp(progress.ReleaseAndGetAddressOf());
  switch (event) {
    case ObserverEvent_ProgressInitialized:
      // The job's first progress shows the row; one begun later (the job's end after an abort
      // began one) reset the abort, and the bar ran on to 100 % with no word of the abort.
      if (printing_ && !rowShown_) {
        rowShown_ = true;
        aborted_ = toldAborted_ = false;
        progressBar_->setRange(0, 100);
        progressBar_->setValue(0);
        progressText_->clear();
        showProgressRow(true);
      }
      return;
    case ObserverEvent_ProgressTerminated:
      // A later end (of a progress begun after the job's) leaves the job's word as it is.
      if (!printing_) return;
      // An aborted job says so where its status stood (its bar went to 100 % and vanished).
      toldAborted_ = printing_ && (aborted_ || stopped);
      if (toldAborted_) {
        progressText_->setText(DialogText(kDlgPrintAborted));
      } else if (const QString elsewhere = writtenElsewhere(); !elsewhere.isEmpty()) {
        // A page that took another name says so where the job ended (the log alone said it).
        toldAborted_ = true;
        progressText_->setText(DialogText(kDlgWrittenElsewhere).arg(elsewhere));
      } else if (const QString held = heldInStoppedQueue(); !held.isEmpty()) {
        // A queue stopped while the job ran holds it: said where the job ended, with the reason.
        toldAborted_ = true;
        progressText_->setText(held);
      }
      printing_ = aborted_ = rowShown_ = false;
      showProgressRow(false);
      return;
    case ObserverEvent_ProgressPreTerminated:
      if (printing_ && !aborted_ && !stopped) progressBar_->setValue(100);
      return;
    case ObserverEvent_ProgressUpdated: break;
    default: return;
  }
  if (!printing_ || !progress || !view_) return;
  ComPtr<IQueryProgress> query;
  VEYRA_CHECK(progress.As(query.ReleaseAndGetAddressOf()), progress.Get());
  int index = -1;
  VEYRA_CHECK(query->GetProgressIndex(view_.Get(), &index), query.Get());
  if (index < 0) return;  // another view's job
  if (abortRequested_ || aborted_) {
    if (!aborted_) VEYRA_CHECK(query->AbortProgress(unsigned(index)), query.Get());
    abortRequested_ = false;
    aborted_ = true;
    return;
  }
  unsigned int threads = 0;
  unsigned int* values = nullptr;
  QString remaining, name;
  char running = 0, slowest = 0;
  VEYRA_CHECK(query->GetProgressStatus(unsigned(index), &threads, &values, &remaining, &name, &running, &slowest),
              query.Get());
  const int first = values && threads > 0 ? int(values[0]) : 0;
  CoTaskMemFree(values);
  progressBar_->setValue(std::clamp(first, 0, 100));
  progressText_->setText(DialogText(kDlgRemaining) + QLatin1Char(' ') + remaining);
}

}  // namespace veyra::print
