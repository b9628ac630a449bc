#pragma once
// The printer panel that the print dialog, the colour book and the printer calibration embed:
// the printers of the printer manager, their properties, orientation, copies and ICC profile,
// with resolution, paper, size and a live status. Every change goes straight into the chosen
// printer; the panel tells its parent with settingsChanged() (orientation, copies after the
// properties, ICC) and printerChanged(), both queued.
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "framework/interfaces/icc.h"
#include "framework/interfaces/printer_mgr.h"
#include "platform/com_ptr.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::print {

class CPrinterSettingsUI : public QWidget {
  Q_OBJECT
 public:
  explicit CPrinterSettingsUI(QWidget* parent = nullptr);
  ~CPrinterSettingsUI() override;

  // Keeps the manager, becomes a child of parent with the object name id at (x, y), and
  // fills the list. quiet: no warning about older own profiles.
  void Create(int x, int y, IPrinterMgr* printers, unsigned int id, QWidget* parent, int quiet);
  void GetSelectedPrinter(IPrinter** printer);
  // The selected printer's number in the printer manager; -1 with none.
  int SelectedPrinterNumber() const;
  void SelectPrinter(int index);
  // Reads the chosen queue from the spooler again, shows its state and tells a paper it no
  // longer has (the printer takes its default one); true when the paper changed.
  bool RefreshQueue();
  // The chosen queue is stopped: its status text, with the spooler's reason when it gave one.
  bool QueueStopped(QString* text = nullptr);
  // CUPS no longer has the chosen queue (as the last read of it found).
  bool QueueGone();
  // The printers as CUPS lists them now (the list is read again when it drops down), the
  // chosen one kept while it is listed.
  void RefreshPrinterList();
  void UpdateUI();
  void UpdateCopies();
  bool UseICC() const;
  void EnableICC(bool on);
  void EnableICCForEveryPrinter(bool on);
  void EnablePrinterSelection(bool on);
  // Whether Lab printers are listed; from the next filling of the list on.
  void EnableBlackIceLabPrinters(bool on) { labAllowed_ = on; }
  QStringList listNames() const { return names_; }

  // The handlers, as the controls call them.
  void onProperties();
  void onOrientation(short orientation);
  void onCopies();
  void onUseICC(bool on);
  void onProfile(int entry);
  void onStatusTimer();

 signals:
  void settingsChanged();  // 1864
  void printerChanged();   // 1865

 private:
  void fillPrinterList();
  void listPrinters();
  void reloadQueues();
  int chooseEntry();
  void showOrientation();
  void showInfoTexts();
  void showCopies();
  void showStatus(const QString& status);
  void fillProfiles();
  void showFilePrinterProfile();
  void chooseProfile();
  void warnOlderProfile(const QString& path);
  void post(void (CPrinterSettingsUI::*signal)());
  bool filePrinter() const;
  VeyraDevMode* devMode() const;

  ComPtr<IPrinterMgr> printers_;
  ComPtr<IPrinter> printer_;
  ComPtr<IICC> icc_;
  QStringList names_;
  bool useICC_ = true;
  bool labAllowed_ = true;
  bool iccForEveryPrinter_ = true;
  int quiet_ = 0;
  QPixmap portrait_, landscape_;
  QString readyText_, busyText_, stoppedText_, goneText_;

  QComboBox* list_;
  QPushButton* properties_;
  QRadioButton* portraitButton_;
  QRadioButton* landscapeButton_;
  QLabel* picture_;
  widgets::CVeyraEdit* copies_;
  QWidget* spin_;
  QCheckBox* useICCBox_;
  QComboBox* profiles_;
  QLabel* resolution_;
  QLabel* paper_;
  QLabel* size_;
  QLabel* sizeCaption_;
  QLabel* status_;
  QTimer* timer_;
};

}  // namespace veyra::print
