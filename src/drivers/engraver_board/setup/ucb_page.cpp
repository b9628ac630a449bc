/*
 * Builds the controller's page and carries out its buttons: flashing a file, saving non-volatile
 * data to one, reading and writing ports, and opening the two text windows. The controls are found
 * again by their numeric ids, so the ids in the constructor and in the methods must agree. Flash
 * and upload share the path in field 509, and its extension decides what they do. Each action
 * disables its pair of buttons while it runs and reports through setSuccessful().
 */
#include "drivers/engraver_board/setup/ucb_page.h"

#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QSaveFile>
#include <memory>
#include <new>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/setup/keep_awake.h"

namespace engraver_board::setup {

UCBPage::UCBPage(TestBlock* block, QWidget* parent) : ServicePage(block, 128, parent) {
  auto* flash = group(QStringLiteral("Flash hardware"), 0, 0);
  auto* file = field(flash, 0, QStringLiteral("File"), 509, QString());
  file->setReadOnly(true);
  button(flash, 1, 0, QStringLiteral("&Load file..."), 510, [this, file] {
    QFileDialog dialog(this, QString(), file->text(), QStringLiteral("Flash Files (.pof;.dat) (*.pof *.dat)"));
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    // AnyFile also accepts a name that does not exist yet, which upload() needs for its target; a
    // name typed without an extension gets ".dat".
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    file->setText(dialog.selectedFiles().first().left(1023));
  });
  // The local variable flash hides the method of that name, hence the explicit this.
  flash_ = button(flash, 1, 1, QStringLiteral("&Flash"), 508, [this] { this->flash(); });
  upload_ = button(flash, 1, 2, QStringLiteral("&Upload"), 516, [this] { upload(); });

  auto* ports = group(QStringLiteral("Extended Port access"), 1, 0);
  field(ports, 0, QStringLiteral("Port"), 261, QStringLiteral("0x00000000"));
  field(ports, 1, QStringLiteral("Value"), 263, QStringLiteral("0x00000000"));
  QCheckBox* hex = box(ports, 2, 0, QStringLiteral("Display hex"), 267);
  hex->setChecked(true);
  connect(hex, &QCheckBox::toggled, this, [this](bool on) {
    for (int id : {261, 263}) {
      // Text that is empty, does not parse or lies outside 0 to UINT32_MAX stays as typed.
      // Otherwise 16 becomes "0x0010" with the box on and "16" with it off.
      const auto v = parseNumber(edit(id)->text(), 0, UINT32_MAX);
      if (edit(id)->text().isEmpty() || !v) continue;
      edit(id)->setText(on ? QStringLiteral("0x%1").arg(static_cast<qulonglong>(*v), 4, 16, QLatin1Char('0'))
                           : QString::number(static_cast<qulonglong>(*v)));
    }
  });
  write_ = button(ports, 3, 0, QStringLiteral("&Write"), 543, [this] { portAccess(true); });
  read_ = button(ports, 3, 1, QStringLiteral("&Read"), 544, [this] { portAccess(false); });

  auto* nios = group(QString(), 2, 0);
  button(nios, 0, 0, QStringLiteral("Show NIOS &Console"), 522, [this] { showWindow(TextWindow::Kind::Console); });
  button(nios, 0, 1, QStringLiteral("Show NIOS Lo&gging"), 526, [this] { showWindow(TextWindow::Kind::Logging); });
  commonControls(true);
}

// The text windows are children of the property sheet, not of this page, and keep polling through
// the block, so the page deletes them itself. A window the user has closed is already gone and its
// QPointer null, which delete accepts.
UCBPage::~UCBPage() {
  delete console_.data();
  delete logging_.data();
}

void UCBPage::showWindow(TextWindow::Kind kind) {
  QPointer<TextWindow>& window = kind == TextWindow::Kind::Console ? console_ : logging_;
  // At most one window of each kind exists. Closing it deletes it and clears the QPointer, so the
  // next click makes a new one; otherwise the existing one just comes to the front.
  if (!window) {
    window = new TextWindow(kind, block(), this->window());
    window->show();
  }
  window->raise();
  window->activateWindow();
}

void UCBPage::flash() {
  flash_->setEnabled(false);
  upload_->setEnabled(false);
  bool ok = false;
  const QString path = edit(509)->text();
  QFile file(path);
  // The tests run left to right, so the size is asked only of an open file and nothing is read
  // into memory above 64 MiB.
  if (handle() != VORN_INVALID_HANDLE && file.open(QIODevice::ReadOnly) && file.size() > 0 &&
      file.size() <= kMaxUploadBytes) {
    const QByteArray image = file.readAll();
    const QString lower = path.toLower();
    // A short read sends nothing to the board. The extension, in upper or lower case, picks the
    // call: .dat goes to non-volatile memory, .pof to the hardware; another one leaves ok false.
    if (image.size() == file.size() && lower.endsWith(QLatin1String(".dat")))
      ok = VORNDRV_StoreNonVolatile(handle(), image.constData(), static_cast<uint32_t>(image.size()));
    else if (image.size() == file.size() && lower.endsWith(QLatin1String(".pof")))
      ok = VORNDRV_FlashHardware(handle(), image.constData(), static_cast<uint32_t>(image.size()));
  }
  setSuccessful(ok);
  flash_->setEnabled(true);
  upload_->setEnabled(true);
}

void UCBPage::upload() {
  flash_->setEnabled(false);
  upload_->setEnabled(false);
  bool ok = false;
  uint32_t size = 0;
  const QString path = edit(509)->text();
  // The first call passes no buffer and only asks for the size; the second, below, fetches the
  // data.
  if (handle() != VORN_INVALID_HANDLE && path.toLower().endsWith(QLatin1String(".dat")) &&
      VORNDRV_RestoreNonVolatile(handle(), nullptr, &size) && size > 0 && size <= kMaxUploadBytes) {
    // A size the board reports that cannot be had is a failure, never a crash.
    std::unique_ptr<char[]> data(new (std::nothrow) char[size]);
    // QSaveFile replaces the target only in commit(), so a failed restore or write leaves an
    // existing file untouched.
    QSaveFile file(path);
    ok = data && VORNDRV_RestoreNonVolatile(handle(), data.get(), &size) && file.open(QIODevice::WriteOnly) &&
         file.write(data.get(), size) == size && file.commit();
  }
  setSuccessful(ok);
  flash_->setEnabled(true);
  upload_->setEnabled(true);
}

void UCBPage::portAccess(bool write) {
  KeepAwake awake;
  write_->setEnabled(false);
  read_->setEnabled(false);
  current_->clear();
  okay_->clear();
  // The range covers signed and unsigned spellings of 32 bits: -1 and 0xFFFFFFFF both reach the
  // port as 0xFFFFFFFF.
  const auto address = parseNumber(edit(261)->text(), INT32_MIN, UINT32_MAX);
  const auto value = parseNumber(edit(263)->text(), INT32_MIN, UINT32_MAX);
  setSyntaxError(!address || (write && !value));
  int okay = 0;
  // A syntax error keeps the loop from running at all. A count of 0 still gives one attempt, and
  // without a handle each attempt counts as failed.
  for (int i = 1; address && (!write || value) && i <= std::max(tries(), 1); ++i) {
    current_->setText(QString::number(i));
    bool ok = false;
    if (handle() != VORN_INVALID_HANDLE && write) {
      ok = WritePortExtended(handle(), static_cast<uint32_t>(*address), static_cast<uint32_t>(*value));
    } else if (handle() != VORN_INVALID_HANDLE) {
      uint32_t read = 0;
      ok = ReadPortExtended(handle(), static_cast<uint32_t>(*address), &read);
      // A failed read empties the field so that no old value passes for a new one. A read of
      // 0xFFFFFFFF shows as "0xffffffff" in hex and as -1 in decimal.
      edit(263)->setText(!ok                       ? QString()
                         : check(267)->isChecked() ? QStringLiteral("0x%1").arg(read, 8, 16, QLatin1Char('0'))
                                                   : QString::number(static_cast<int32_t>(read)));
    }
    okay += ok ? 1 : 0;
    okay_->setText(QString::number(okay));
    setSuccessful(ok);
    // Paints the counters at once, since the loop has not yet returned to the event loop.
    repaint();
    CVORNDriver::WaitPumpingMessages(0);
  }
  write_->setEnabled(true);
  read_->setEnabled(true);
}

}  // namespace engraver_board::setup
