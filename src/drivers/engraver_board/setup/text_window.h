// The NIOS console and logging windows: a read-only text that a timer fills from the board,
// with the escape sequences the controller sends, and keys typed into it.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QTimer;

#include "drivers/engraver_board/setup/service_page.h"

namespace engraver_board::setup {

constexpr qsizetype kTextCapacity = 1'048'576;  // characters of a window's text

// The text a window shows, fed chunk by chunk: line feeds become CR LF, a bell beeps, and an
// escape sequence (ESC, "[", parameters separated by ";") ending in A, B, C, D, H, R, f, s or u
// removes N characters from the end (N the current parameter, 1 when it is 0 or empty).
class BoardText {
 public:
  // Handles one chunk; true while an escape sequence is still open at its end.
  bool feed(const QString& chunk);
  void startChunks() { inEscape_ = false; }
  const QString& text() const { return text_; }
  void clear() { text_.clear(); }
  int bells() const { return bells_; }

 private:
  QString text_;
  bool inEscape_ = false;
  std::vector<QString> parameters_;
  size_t current_ = 0;
  int bells_ = 0;
};

class TextWindow final : public QDialog {
 public:
  enum class Kind { Console, Logging };
  // owner: the property sheet, which runs modal: a window of its own would be blocked by it
  // and never get a key or a click.
  TextWindow(Kind kind, TestBlock* block, QWidget* owner = nullptr);

  BoardText& text() { return text_; }
  bool running() const { return running_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void poll();
  void typed(QKeyEvent* event);
  Kind kind_;
  TestBlock* block_;
  QPlainTextEdit* edit_;
  QTimer* timer_;
  BoardText text_;
  bool running_ = true;
};

}  // namespace engraver_board::setup
