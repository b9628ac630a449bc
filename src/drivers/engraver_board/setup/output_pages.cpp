#include "drivers/engraver_board/setup/output_pages.h"

#include <unistd.h>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <memory>
#include <new>

#include "drivers/engraver_board/setup/board_files.h"
#include "drivers/engraver_board/setup/board_names.h"
#include "drivers/engraver_board/setup/keep_awake.h"

namespace engraver_board::setup {

QString pickCsvFile(QWidget* owner, const QString& current) {
  QFileDialog dialog(owner, QString(), current, QStringLiteral("Comma-sepparated Files (.csv;.txt) (*.csv *.txt)"));
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first().left(1023);
}

uint64_t OutputPage::memoryBudgetWords() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  const uint64_t bytes = pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : uint64_t{1} << 30;
  return std::min<uint64_t>(bytes / 4, uint64_t{1} << 30) / 2;  // a quarter of the memory, at most 1 GiB, in words
}

OutputPage::OutputPage(TestBlock* block, bool epu, QWidget* parent)
    : ServicePage(block, epu ? 124 : 119, parent), epu_(epu) {
  auto* g = group(QStringLiteral("Outputparams"), 0, 0);
  const QString full = epu ? QStringLiteral("65535") : QStringLiteral("120000");
  int row = 0;
  field(g, row++, QStringLiteral("Circumference"), 303, full, QStringLiteral("Pixel"));
  if (epu) field(g, row++, QStringLiteral("Outputbegin"), 317, QStringLiteral("0"), QStringLiteral("Pixel"));
  field(g, row++, QStringLiteral("Outputheight"), 304, full, QStringLiteral("Pixel"));
  if (epu) field(g, row++, QStringLiteral("Repeatheight"), 313, full, QStringLiteral("Pixel"));
  field(g, row++, QStringLiteral("Syncdelay"), 305, QStringLiteral("0"), QStringLiteral("Pixel"));
  field(g, row++, QStringLiteral("Advancefactor"), 306, QStringLiteral("0"), QStringLiteral("Steps"));
  QLineEdit* data = field(g, row, QStringLiteral("Data"), 311, QStringLiteral("0xFFFF"));
  button(g, row++, 2, QStringLiteral("&Load file"), 496, [this, data] {
    const QString path = pickCsvFile(this, data->text());
    if (!path.isEmpty()) data->setText(path);
  });
  if (epu) {
    field(g, row++, QStringLiteral("Pulse delay"), 401, QStringLiteral("0"), QStringLiteral("100 \u00b5s"));
    box(g, row++, 0, QStringLiteral("Invert"), 430);
  }
  field(g, row++, QStringLiteral("Delay"), 262, QStringLiteral("0"), QStringLiteral("ms"));
  box(g, row, 1, QStringLiteral("Contigous"), 405, true);
  write_ = button(g, row++, 0, QStringLiteral("&Write"), epu ? 308 : 467, [this] { run(); });
  button(g, row, 0, QStringLiteral("M\nA\nK\nE"), 540, [this, data] {
    QString path;
    CreatorDialog(&path, this).exec();
    data->setText(path);
  });
  commonControls(true, QStringLiteral("3"));
}

uint32_t OutputPage::value(int id) const {
  const QLineEdit* e = edit(id);
  const auto v = e ? parseNumber(e->text(), INT64_MIN, INT64_MAX) : std::nullopt;
  return v ? static_cast<uint32_t>(*v) : 0;
}

void OutputPage::run() {
  KeepAwake awake;
  write_->setEnabled(false);
  current_->clear();
  okay_->clear();
  const QString data = edit(311)->text();
  // A text that is no number (a file's path) leaves the fill value at 0, as "%i" does.
  const int64_t fill = parseNumber(data, INT64_MIN, INT64_MAX).value_or(0);
  const uint32_t circumference = value(303);
  const bool usable = handle() != VORN_INVALID_HANDLE;
  const bool syntax = usable && (circumference == 0 || fill < 0 || fill > 65535);
  setSyntaxError(syntax);
  _HardwareInfo info{};
  std::unique_ptr<uint16_t[]> buffer;
  uint64_t n = 0;
  if (usable && !syntax && VORNDRV_GetHardwareInfo(handle(), &info)) {
    n = info.outputMemoryWords;
    // A size the machine cannot back would be granted by overcommit and kill the fill.
    if (n > 0 && n <= memoryBudgetWords()) buffer.reset(new (std::nothrow) uint16_t[n]());
  }
  _OutputParams start{};
  start.circumference = circumference;
  start.flags = OutputFlag_RunStart;
  const bool started = usable && !syntax && buffer && VORNDRV_SetOutputParams(handle(), &start);
  if (usable && !syntax && !started) setSuccessful(false);
  if (started) {
    _OutputParams params{};
    params.flags = check(430) && check(430)->isChecked() ? OutputFlag_Invert : 0;
    params.circumference = circumference;
    params.outputBegin = value(317);
    params.outputHeight = value(304);
    params.repeatHeight = params.outputHeight;
    params.syncDelay = value(305);
    params.pulseDelay = value(401);
    params.advanceFactor = value(306);
    std::fill(buffer.get(), buffer.get() + n, static_cast<uint16_t>(fill));
    uint64_t words = epu_ ? (uint64_t{params.outputHeight} + 15) / 16 : n;
    QFile file(data);
    if (!data.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) words = readWords(file, buffer.get(), n);
    words = std::min(words, n);  // never past the buffer, nor past what the board holds
    bool contiguous = true;
    int okay = 0;
    for (int i = 0; i < tries(); ++i) {
      current_->setText(QString::number(i + 1));
      bool ok = VORNDRV_Write(handle(), buffer.get(), static_cast<uint32_t>(words * 2));
      const int delay = static_cast<int>(value(262));
      if (ok && delay > 0) CVORNDriver::WaitPumpingMessages(static_cast<uint32_t>(delay));
      _OutputStatus status = defaultOutputStatus();
      ok = ok && VORNDRV_SetOutputParams(handle(), &params) && VORNDRV_GetOutputStatus(handle(), &status);
      if (ok) {
        okay_->setText(QString::number(++okay));
        if (!(status.flags & OutputStatus_Contiguous)) contiguous = false;
        check(405)->setChecked(contiguous);
      }
      setSuccessful(ok);
      repaint();
      CVORNDriver::WaitPumpingMessages(0);
    }
  }
  write_->setEnabled(true);
}

CreatorDialog::CreatorDialog(QString* path, QWidget* owner) : QDialog(owner), path_(path) {
  setWindowTitle(QStringLiteral("Outputfile creator"));
  setObjectName(QStringLiteral("328"));
  auto* grid = new QGridLayout(this);
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("415"));
  mode_->addItems(amuModeNames());
  file_ = new QLineEdit(this);
  file_->setObjectName(QStringLiteral("541"));
  file_->setReadOnly(true);
  height_ = new QLineEdit(this);
  height_->setObjectName(QStringLiteral("313"));
  load_ = new QPushButton(QStringLiteral("&Load file"), this);
  load_->setObjectName(QStringLiteral("496"));
  create_ = new QPushButton(QStringLiteral("&Create"), this);
  create_->setObjectName(QStringLiteral("542"));
  grid->addWidget(new QLabel(QStringLiteral("Mode"), this), 0, 0);
  grid->addWidget(mode_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("File"), this), 1, 0);
  grid->addWidget(file_, 1, 1);
  grid->addWidget(load_, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Height"), this), 2, 0);
  grid->addWidget(height_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Pixel"), this), 2, 2);
  grid->addWidget(create_, 3, 2);
  connect(load_, &QPushButton::clicked, this, [this] {
    const QString picked = pickCsvFile(this, *path_);
    if (picked.isEmpty()) return;
    *path_ = picked;
    file_->setText(picked);
  });
  connect(create_, &QPushButton::clicked, this, [this] { create(); });
}

void CreatorDialog::create() {
  create_->setEnabled(false);
  load_->setEnabled(false);
  bool ok = false;
  const qulonglong height = height_->text().trimmed().toULongLong(&ok);
  if (!ok || height < 2) {
    QMessageBox::critical(this, QString(), QStringLiteral("Error: File invalid height"));
  } else {
    QSaveFile file(*path_);
    if (path_->isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Text)) {
      QMessageBox::critical(this, QString(), QStringLiteral("Error: File cannot be created"));
    } else {
      // The words are written in pieces of lines: a tall test file is never held whole.
      constexpr uint64_t kLines = 1 << 16;
      bool written = true;
      for (uint64_t first = 0; first < height && written; first += kLines) {
        written = file.write(testDataPiece(mode_->currentIndex(), height, first, kLines)) >= 0;
      }
      if (written && file.commit())
        QMessageBox::information(this, QString(), QStringLiteral("Info: File successfully created"));
      else
        QMessageBox::critical(this, QString(), QStringLiteral("Error: File cannot be created properly"));
    }
  }
  create_->setEnabled(true);
  load_->setEnabled(true);
}

}  // namespace engraver_board::setup
