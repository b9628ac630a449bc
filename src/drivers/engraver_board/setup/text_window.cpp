/*
 * Fills a console or logging window from the board and passes console keys back. A single-shot
 * timer runs poll(), which reads chunks through the block's handle, puts them through BoardText
 * and then replaces the whole view. Each path out of poll() arms the timer again, so a new path
 * has to do so too or the window stops updating. Keys come in through the window or its event
 * filter and meet in typed().
 */
#include "drivers/engraver_board/setup/text_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>

#include "platform/codepage.h"

namespace engraver_board::setup {
namespace {

constexpr size_t kMaxParameters = 255;
constexpr qsizetype kMaxDigits = 255;

// A parameter of up to 255 digits, saturated at the largest int.
int parameterValue(const QString& digits) {
  // Wide enough for one step past the limit: value is at most 2147483647 before it is multiplied.
  // "2147483648" gives INT_MAX, and an empty string gives 0.
  long long value = 0;
  for (QChar c : digits) {
    value = value * 10 + (c.unicode() - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

bool endsSequence(QChar c) { return QStringLiteral("ABCDHRfsu").contains(c); }

}  // namespace

bool BoardText::feed(const QString& chunk) {
  // Old text is dropped as a whole before the chunk goes in, not trimmed from the front.
  if (text_.size() + chunk.size() >= kTextCapacity) text_.clear();
  for (QChar c : chunk) {
    const char16_t u = c.unicode();
    // Bell, ESC and line feed are tested before the open sequence, so a bell or line feed inside
    // one acts at once and leaves it open, while a second ESC starts it afresh.
    if (u == 7) {
      ++bells_;
      QApplication::beep();
    } else if (u == 27) {
      inEscape_ = true;
      parameters_.assign(1, QString());
      current_ = 0;
    } else if (u == 10) {
      text_ += QStringLiteral("\r\n");
    } else if (inEscape_) {
      if (c.isDigit() && u < 128) {
        if (parameters_[current_].size() < kMaxDigits) parameters_[current_] += c;
      } else if (u == ';') {
        if (parameters_.size() < kMaxParameters) {
          parameters_.emplace_back();
          current_ = parameters_.size() - 1;
        }
      } else if (u == '[') {
      } else {
        // Any other character closes the sequence and is not shown. With "abcdef" as the text,
        // ESC[3D leaves "abc", and ESC[3;D removes one character because the current parameter is
        // the empty second one.
        if (endsSequence(c)) {
          const int n = parameterValue(parameters_[current_]);
          text_.chop(std::min<qsizetype>(n == 0 ? 1 : n, text_.size()));
        }
        inEscape_ = false;
      }
    } else {
      text_ += c;
    }
  }
  return inEscape_;
}

TextWindow::TextWindow(Kind kind, TestBlock* block, QWidget* owner)
    : QDialog(owner), kind_(kind), block_(block), edit_(new QPlainTextEdit(this)), timer_(new QTimer(this)) {
  const bool console = kind == Kind::Console;
  setObjectName(console ? QStringLiteral("324") : QStringLiteral("325"));
  setWindowTitle(console ? QStringLiteral("NIOS Console") : QStringLiteral("NIOS Logging"));
  setAttribute(Qt::WA_DeleteOnClose);
  edit_->setObjectName(console ? QStringLiteral("524") : QStringLiteral("525"));
  edit_->setReadOnly(true);
  edit_->setFont(QFont(QStringLiteral("Courier"), 10));
  edit_->installEventFilter(this);  // typed characters go to the window, not the edit
  (new QVBoxLayout(this))->addWidget(edit_);
  if (console) edit_->setPlainText(QStringLiteral("Press escape to get advanced information"));
  connect(timer_, &QTimer::timeout, this, [this] { poll(); });
  // Single shot, so polls never pile up behind a slow read.
  timer_->setSingleShot(true);
  timer_->start(100);
  resize(600, 340);
}

bool TextWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    typed(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TextWindow::keyPressEvent(QKeyEvent* event) { typed(event); }

void TextWindow::typed(QKeyEvent* event) {
  if (kind_ == Kind::Console) {
    const QString typed = event->key() == Qt::Key_Escape ? QStringLiteral("\x1b") : event->text();
    const auto bytes = veyra::toWindows1252(typed);
    if (bytes && !bytes->isEmpty() && block_->handle1 != VORN_INVALID_HANDLE)
      for (char c : *bytes) VORNDRV_WriteConsoleString(block_->handle1, QByteArray(1, c).constData());
    return;
  }
  if (event->key() == Qt::Key_Backspace) {
    text_.clear();
    edit_->clear();
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    running_ = true;
  } else if (event->key() == Qt::Key_Escape) {
    running_ = false;
  }
}

void TextWindow::poll() {
  const bool console = kind_ == Kind::Console;
  if (!console && !running_) {
    setWindowTitle(QStringLiteral("NIOS Logging (Break)"));
    timer_->start(100);
    return;
  }
  bool arrived = false;
  // A sequence still open when the last poll ran out of data is given up here.
  text_.startChunks();
  for (;;) {
    char chunk[1024];
    const bool ok = console ? VORNDRV_ReadConsoleString(block_->handle1, chunk, sizeof(chunk))
                            : VORNDRV_ReadLoggingString(block_->handle1, chunk, sizeof(chunk));
    if (!ok) {
      setWindowTitle(console ? QStringLiteral("NIOS Console (Connection lost)")
                             : QStringLiteral("NIOS Logging (Connection lost)"));
      timer_->start(100);
      break;
    }
    setWindowTitle(console ? QStringLiteral("NIOS Console") : QStringLiteral("NIOS Logging"));
    const QByteArray bytes(chunk);
    if (bytes.isEmpty()) {
      timer_->start(100);
      break;
    }
    arrived = true;
    const bool open = text_.feed(veyra::fromWindows1252(bytes).value_or(QString()));
    // With no sequence open, one chunk is enough for this turn: the zero timer lets the event loop
    // handle keys and painting before the next read. An open sequence is read on at once.
    if (!open) {
      timer_->start(0);
      break;
    }
  }
  // Without new text the view stays as it is, which keeps the scroll position and the console's
  // opening hint.
  if (!arrived) return;
  edit_->setPlainText(text_.text());
  edit_->moveCursor(QTextCursor::End);
  edit_->verticalScrollBar()->setValue(edit_->verticalScrollBar()->maximum());
}

}  // namespace engraver_board::setup
