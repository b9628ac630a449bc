// The pages of the Test sheet for the controller's commands and retainer, the AMU, the simmer
// and the laser channels.
#pragma once

#include <QDialog>
#include <QPointer>

#include "drivers/engraver_board/setup/service_page.h"

class QComboBox;
class QSpinBox;

namespace engraver_board::setup {

class IODPage final : public ServicePage {
 public:
  IODPage(TestBlock* block, QWidget* parent);

 private:
  void transmission(bool receive);
  QPushButton *send_, *receive_;
};

class AMUPage final : public ServicePage {
 public:
  AMUPage(TestBlock* block, QWidget* parent);
};

class SimmerPage final : public ServicePage {
 public:
  SimmerPage(TestBlock* block, QWidget* parent);
};

class ChannelPage final : public ServicePage {
 public:
  ChannelPage(TestBlock* block, QWidget* parent);
  ~ChannelPage() override { delete panel_.data(); }

 private:
  void get();
  void set();
  QSpinBox* channel_;
  QPointer<QDialog> panel_;
};

// The "Receive data" text of an answer: each byte quoted as its character ('' for a zero
// byte) or as three decimal digits, joined by ", ".
QString receivedText(const QByteArray& answer, bool ascii);

}  // namespace engraver_board::setup
