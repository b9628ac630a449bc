// The pages of the Test sheet that map one button to one request on the board's hardware
// information, ports, status, hours, inputs and outputs.
#pragma once

#include "drivers/engraver_board/setup/service_page.h"

class QComboBox;

namespace engraver_board::setup {

// The hardware information fields and "&Get" that the login and General pages share.
class HardwareInfoPage : public ServicePage {
 public:
  HardwareInfoPage(TestBlock* block, int dialogId, bool login, QWidget* parent);

 protected:
  void get();
  void reset();
  QComboBox* deviceType_;
  QPushButton* get_;
};

// login answers why a code was refused (empty: taken); `note` says what stands in the way
// before anything is typed (no code configured).
class LoginPage final : public HardwareInfoPage {
 public:
  LoginPage(TestBlock* block, std::function<QString(const QString&)> login, const QString& note, QWidget* parent);
};

class GeneralPage final : public HardwareInfoPage {
 public:
  GeneralPage(TestBlock* block, QWidget* parent) : HardwareInfoPage(block, 116, false, parent) {}
};

class BasicPage final : public ServicePage {
 public:
  BasicPage(TestBlock* block, QWidget* parent);

 private:
  void portAccess(bool write);
  void displayHex();
  QPushButton *write_, *read_;
};

class IOPage final : public ServicePage {
 public:
  IOPage(TestBlock* block, QWidget* parent);
};

class OutputStatusPage final : public ServicePage {
 public:
  OutputStatusPage(TestBlock* block, QWidget* parent);
};

}  // namespace engraver_board::setup
