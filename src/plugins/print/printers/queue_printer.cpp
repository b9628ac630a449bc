#include "queue_printer.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QThreadPool>
#include <algorithm>

#include "error_numbers.h"
#include "framework/out_param.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "printer_common.h"
#include "queue_stop.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::print {
namespace {

// The resolutions a queue may offer, best first.
constexpr int kResolutions[] = {2880, 2400, 1440, 1200, 720, 600, 360, 300, 180, 150, 90, 75};
const QString kOxbrinDriver = QStringLiteral("Weftorane Print to OXBRIN file");
// The text manager's name of a paper of the queue's own.
constexpr int kCurrentPaperText = 424;

}  // namespace

std::vector<QPrinterInfo> usableQueues(bool log) {
  std::vector<QPrinterInfo> out;
  for (const QPrinterInfo& queue : QPrinterInfo::availablePrinters()) {
    if (queue.supportedPageSizes().isEmpty()) {
      if (log)
        VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: The printer \"%1\" reports no paper sizes and is not listed.")
                                      .arg(queue.printerName()));
      continue;
    }
    out.push_back(queue);
  }
  return out;
}

CPrinter::CPrinter()
    : state_(std::make_shared<QueueState>()), refreshing_(std::make_shared<std::atomic<bool>>(false)) {}

CPrinter::~CPrinter() = default;

void CPrinter::setQueue(const QPrinterInfo& queue) {
  Lock lock(mutex_);
  queue_ = queue;
  printer_.reset();
  papersRead_ = false;
}

// The queue's defaults: its default paper, portrait, one colour copy at its own resolution.
void CPrinter::ensureDevMode() {
  if (hasDevMode_) return;
  VeyraDevMode mode;
  const QPageSize page = queue_.defaultPageSize();
  if (page.isValid()) {
    mode.paperCode = short(page.windowsId());
    const QPoint size = tenthsOfMm(page);
    mode.paperWidth = size.x();
    mode.paperLength = size.y();
  }
  // Colour wherever the queue has it: a queue's grey default turned every colour proof grey
  // without a word. Grey is the user's choice in the properties.
  mode.color = queue_.supportedColorModes().contains(QPrinter::Color) ? 2 : 1;
  devMode_ = mode;
  hasDevMode_ = true;
}

void CPrinter::readPapers() {
  papers_ = queuePapers(queue_);
  papersRead_ = true;
}

const std::vector<QueuePaper>& CPrinter::papers() {
  if (!papersRead_) readPapers();
  return papers_;
}

// The QPrinter with the device settings applied.
QPrinter& CPrinter::applied() {
  ensureDevMode();
  if (!printer_) printer_ = std::make_unique<QPrinter>(queue_, QPrinter::HighResolution);
  QPrinter& p = *printer_;
  p.setPageOrientation(devMode_.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  p.setPageSize(pageOf(papers(), devMode_));
  if (devMode_.printQuality > 0) p.setResolution(devMode_.printQuality);
  p.setCopyCount(std::max<int>(1, devMode_.copies));
  p.setColorMode(devMode_.color == 1 ? QPrinter::GrayScale : QPrinter::Color);
  return p;
}

QString CPrinter::icmPath() { return icmPath_.isEmpty() ? defaultProfilePath() : icmPath_; }

HRESULT CPrinter::GetName(QString* name) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  giveText(name, queue_.printerName());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// CUPS names no port of a queue.
HRESULT CPrinter::GetCommunicationPort(QString* port) {
  VEYRA_COM_TRY
  giveText(port, QString(QLatin1String("")));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetDevice(QString* device) { return GetName(device); }

HRESULT CPrinter::GetDriver(QString* driver) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  giveText(driver, queue_.makeAndModel());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The page set-up of the queue; what the user confirmed becomes the device settings.
HRESULT CPrinter::ShowProperties(QWidget* parent, int* status) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(status);
  Lock lock(mutex_);
  QPrinter& p = applied();
  QPageSetupDialog dialog(&p, parent);
  // Grey is asked for here only: the page set-up has no colour choice of its own.
  auto* grey = new QCheckBox(QStringLiteral("Print in greyscale"), &dialog);
  grey->setObjectName(QStringLiteral("greyscale"));
  grey->setChecked(devMode_.color == 1);
  grey->setEnabled(queue_.supportedColorModes().contains(QPrinter::Color));
  if (auto* column = qobject_cast<QBoxLayout*>(dialog.layout())) column->insertWidget(column->count() - 1, grey);
  *status = 2;
  if (dialog.exec() != QDialog::Accepted) return S_OK;
  devMode_.color = grey->isChecked() || !grey->isEnabled() ? 1 : 2;
  const QPageLayout layout = p.pageLayout();
  devMode_.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
  const QPageSize page = layout.pageSize();
  devMode_.paperCode = short(page.windowsId());
  const QPoint size = tenthsOfMm(page);
  devMode_.paperWidth = size.x();
  devMode_.paperLength = size.y();
  readPapers();
  *status = 1;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetResolutionDPI(unsigned int* x, unsigned int* y) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  Lock lock(mutex_);
  ensureDevMode();
  const int dpi = devMode_.printQuality > 0 ? devMode_.printQuality : applied().resolution();
  *x = unsigned(dpi);
  *y = unsigned(devMode_.yResolution > 0 ? devMode_.yResolution : dpi);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetPaperName(unsigned int nr, QString* name) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(name);
  Lock lock(mutex_);
  readPapers();
  if (nr == kCurrentPaper) {
    *name = dialogs::textOf(kCurrentPaperText);
    return S_OK;
  }
  if (nr >= papers_.size()) VEYRA_THROW(err::OutOfRange);
  *name = papers_[nr].name;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetNrOfSupportedPapers(unsigned int* count) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  Lock lock(mutex_);
  readPapers();
  *count = unsigned(papers_.size());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetPaperSize(unsigned int nr, QPoint* size) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(size);
  Lock lock(mutex_);
  ensureDevMode();
  if (nr == kCurrentPaper) {
    *size = oriented({devMode_.paperWidth, devMode_.paperLength}, devMode_.orientation);
    return S_OK;
  }
  if (nr >= papers().size()) VEYRA_THROW(err::OutOfRange);
  *size = oriented(papers_[nr].size, devMode_.orientation);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetCurrentPaperNr(unsigned int* nr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(nr);
  Lock lock(mutex_);
  ensureDevMode();
  readPapers();
  *nr = unsigned(currentPaperOf(papers_, devMode_.paperCode));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Where the painter draws, in inches: the page inside its layout's margins. Those are the
// queue's smallest ones unless Qt keeps margins of its own (10 points on a queue that prints
// to the edge), and a caller told the smallest would place everything that much off.
HRESULT CPrinter::GetPrintableAreaInfo(double* offX, double* offY, double* w, double* h) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(offX);
  VEYRA_REQUIRE_OUT(offY);
  VEYRA_REQUIRE_OUT(w);
  VEYRA_REQUIRE_OUT(h);
  Lock lock(mutex_);
  QPageLayout layout = applied().pageLayout();
  layout.setUnits(QPageLayout::Inch);
  const QRectF area = layout.paintRect(QPageLayout::Inch);
  *offX = area.left();
  *offY = area.top();
  *w = area.width();
  *h = area.height();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetOrientation(short* orientation) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(orientation);
  Lock lock(mutex_);
  ensureDevMode();
  *orientation = devMode_.orientation;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetDevMode(VeyraDevMode** mode) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  ensureDevMode();
  if (mode) *mode = &devMode_;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetDevModeRemote(QByteArray* bytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bytes);
  Lock lock(mutex_);
  ensureDevMode();
  *bytes = devModeBytes(devMode_);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetLocation(QString* location) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  giveText(location, queue_.location());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The status of the last refresh, and a new refresh off this thread: a slow cupsd never holds
// up the caller's timer.
HRESULT CPrinter::GetStatus(QString* status) {
  VEYRA_COM_TRY
  static const QString kTexts[] = {QStringLiteral("Ready"), QStringLiteral("Busy"), QStringLiteral("Stopped"),
                                   QStringLiteral("Gone")};
  giveText(status, kTexts[std::clamp(state_->state.load(), 0, 3)]);
  refreshStatus();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CPrinter::refreshStatus() {
  if (refreshing_->exchange(true)) return;
  QString name;
  {
    Lock lock(mutex_);
    name = queue_.printerName();
  }
  QThreadPool::globalInstance()->start([name, state = state_, refreshing = refreshing_] {
    state->read(name);
    refreshing->store(false);
  });
}

// Qt tells a stopped queue only as neither idle nor printing; lpstat says whether it is
// disabled and gives the reason its stopper wrote.
void CPrinter::QueueState::read(const QString& queue) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
  // A queue deleted since it was listed (it showed "Ready" until the job failed).
  if (info.isNull()) {
    std::lock_guard<std::mutex> lock(mutex);
    reason.clear();
    state.store(3);
    return;
  }
  const QPrinter::PrinterState now = info.state();
  StoppedQueue stopped;
  if (now != QPrinter::Idle && now != QPrinter::Active) stopped = stoppedQueue(queue);
  {
    std::lock_guard<std::mutex> lock(mutex);
    reason = stopped.reason;
  }
  state.store(stopped.stopped ? 2 : now == QPrinter::Active ? 1 : 0);
}

HRESULT CPrinter::GetStopReason(QString* reason) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(reason);
  std::lock_guard<std::mutex> lock(state_->mutex);
  *reason = state_->state.load() == 2 ? state_->reason : QString();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Whether the record's paper is one of the queue's, or a size of its own on a queue that
// takes such sizes: any other paper the spooler would fit onto its default one.
bool CPrinter::paperOffered() {
  const QPoint wanted(std::min(devMode_.paperWidth, devMode_.paperLength),
                      std::max(devMode_.paperWidth, devMode_.paperLength));
  if (wanted.x() <= 0) return true;
  for (const QueuePaper& p : papers())
    if (p.code == devMode_.paperCode && p.size == wanted) return true;
  return devMode_.paperCode == kUserDefinedPaper && queue_.supportsCustomPageSizes();
}

HRESULT CPrinter::RefreshQueue(QString* lost, QString* taken) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(lost);
  VEYRA_REQUIRE_OUT(taken);
  Lock lock(mutex_);
  *lost = *taken = QString();
  const QPrinterInfo fresh = QPrinterInfo::printerInfo(queue_.printerName());
  // A queue that is gone keeps the record read before and says it is gone; a job's copy finds
  // it missing.
  if (fresh.isNull()) {
    state_->read(queue_.printerName());
    return S_OK;
  }
  ensureDevMode();
  // The paper's name as the panel showed it: the first listed of the record's code (the last
  // named "Letter (Borderless)" where the panel had shown "Letter").
  QString was;
  for (const QueuePaper& p : papers())
    if (p.code == devMode_.paperCode) {
      was = p.name;
      break;
    }
  setQueue(fresh);
  readPapers();
  state_->read(queue_.printerName());
  if (paperOffered()) return S_OK;
  *lost = !was.isEmpty()
              ? was
              : QPageSize(QSizeF(devMode_.paperWidth / 10.0, devMode_.paperLength / 10.0), QPageSize::Millimeter).key();
  const QPageSize page = queue_.defaultPageSize().isValid() ? queue_.defaultPageSize()
                         : papers_.empty()                  ? QPageSize(QPageSize::A4)
                                                            : papers_.front().page;
  devMode_.paperCode = short(page.windowsId());
  const QPoint size = tenthsOfMm(page);
  devMode_.paperWidth = size.x();
  devMode_.paperLength = size.y();
  *taken = page.name().left(kPaperNameLength);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetICMPath(QString* path) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(path);
  Lock lock(mutex_);
  *path = icmPath();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::SetPrinterInfo2(int queue) {
  VEYRA_COM_TRY
  const std::vector<QPrinterInfo> queues = usableQueues(false);
  if (queue < 0 || std::size_t(queue) >= queues.size()) VEYRA_THROW(err::OutOfRange);
  setQueue(queues[std::size_t(queue)]);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetUseICC(char* on) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(on);
  Lock lock(mutex_);
  *on = useICC_ ? 1 : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::SetUseICC(char on) {
  Lock lock(mutex_);
  useICC_ = on != 0;
  return S_OK;
}

// No profile is associated with a queue on Linux: the chosen one, then the printer profiles
// of the colour and data folders; all of RGB data, as the queue's pages are.
HRESULT CPrinter::GetICMProfiles(QChar delimiter, QString* profiles) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(profiles);
  Lock lock(mutex_);
  QStringList list;
  if (!icmPath_.isEmpty() && hasRgbData(icmPath_)) list.append(icmPath_);
  for (const QString& p : printerProfiles())
    if (!list.contains(p)) list.append(p);
  *profiles = QString();
  for (const QString& p : list) *profiles += p + delimiter;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The queue of the other printer's name as CUPS lists it now, its profile and its device
// settings; the use of ICC stays.
HRESULT CPrinter::CopyFrom(IPrinter* other) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  QString name, path;
  QByteArray bytes;
  VEYRA_CHECK(other->GetName(&name), other);
  VEYRA_CHECK(other->GetICMPath(&path), other);
  VEYRA_CHECK(other->GetDevModeRemote(&bytes), other);
  VeyraDevMode mode;
  if (!devModeFromBytes(bytes, &mode))
    VEYRA_THROW_TEXT(err::OutOfRange, QStringLiteral("The printer's settings are %1 bytes long.").arg(bytes.size()));
  const std::vector<QPrinterInfo> queues = usableQueues(false);
  const auto it =
      std::find_if(queues.begin(), queues.end(), [&](const QPrinterInfo& q) { return q.printerName() == name; });
  if (it == queues.end())
    VEYRA_THROW_TEXT(err::OutOfRange, QStringLiteral("No printer \"%1\" is installed.").arg(name));
  Lock lock(mutex_);
  setQueue(*it);
  icmPath_ = path;
  devMode_ = mode;
  hasDevMode_ = true;
  readPapers();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::SetICMProfile(const QString& path) {
  Lock lock(mutex_);
  icmPath_ = path;
  return S_OK;
}

// A pair is supported when both values are one of the queue's resolutions of the table.
HRESULT CPrinter::SetResolutionDPI(unsigned int x, unsigned int y, char* changed) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(changed);
  Lock lock(mutex_);
  ensureDevMode();
  bool supported = false;
  if (queue_.makeAndModel() == kOxbrinDriver) {
    supported = x == 254 && y == 254;
  } else {
    const QList<int> offered = queue_.supportedResolutions();
    for (int r : kResolutions)
      if (unsigned(r) == x && x == y && offered.contains(r)) supported = true;
  }
  *changed = supported ? 1 : 0;
  if (!supported) return S_OK;
  devMode_.printQuality = short(x);
  devMode_.yResolution = short(y);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::IsLab(char* lab) { return putOrPointer(lab, 0); }

HRESULT CPrinter::IsFilePrinter(char* file) { return putOrPointer(file, 0); }

HRESULT CPrinter::SetSpecialPreview(char on) {
  Lock lock(mutex_);
  specialPreview_ = on != 0;
  return S_OK;
}

HRESULT CPrinter::GetSpecialPreview(char* on) {
  if (!on) return E_POINTER;
  Lock lock(mutex_);
  *on = specialPreview_ ? 1 : 0;
  return S_OK;
}

HRESULT CPrinter::GetPaintDevice(QPaintDevice** device) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(device);
  Lock lock(mutex_);
  *device = &applied();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinter::GetActiveICMProfilePath(QString* path, char* own) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(path);
  VEYRA_REQUIRE_OUT(own);
  Lock lock(mutex_);
  *path = useICC_ ? icmPath() : QString();
  *own = isOwnPrinterProfile(*path) ? 1 : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::print
