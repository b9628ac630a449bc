#pragma once
// The start-up's splash: the program's picture in a frame with the legal notice, one status
// line and, while an output device downloads its firmware, that device's progress painting.
// A click or key closes it; the holder then reads null and later texts are skipped.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "framework/interfaces/progress_painter.h"
#include "platform/com_ptr.h"

namespace veyra::shell {

class CSplashWindow : public QWidget {
 public:
  static constexpr std::uint32_t kNever = 0xFFFFFFFF;

  // holder is the creator's pointer to the splash: null once the splash is gone.
  CSplashWindow(int picture, std::uint32_t timeoutMs, QPointer<CSplashWindow>* holder, QWidget* parent = nullptr);
  ~CSplashWindow() override;

  // Loads the picture and shows the splash, centred on the first screen (or filling the
  // parent); false, with no window shown, when the picture cannot be loaded.
  bool Create();
  void SetStatusText(const QString& text);
  void SetProgressPainter(IProgressPainter* painter);
  // Ends the splash: it is deleted at once.
  void Close();

  const QString& statusText() const { return status_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void closeByUser();
  void drawNotice();

  int pictureNumber_;
  std::uint32_t timeout_;
  QPointer<CSplashWindow>* holder_;
  QImage picture_;
  QString status_;
  bool noticePending_ = true;
  ComPtr<IProgressPainter> painter_;
};

}  // namespace veyra::shell
