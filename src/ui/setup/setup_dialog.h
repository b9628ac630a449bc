#pragma once
// The setup sheet: one modeless dialog with the general, system, colour, confirmation and
// directory pages and any page another module adds. The frame makes it on the first setup
// command and keeps it to the end; OK and Cancel only hide it, so the next opening shows the
// same window with what its pages hold.
//
//   sheet = new CSetupDialog(title, app, frame);
//   sheet->create();
//   observe(sheet->GetGeneralSetupObserverSink());  // ObserverEvent_RegistrySettingsChanged
//   sheet->show();
#include <QDialog>
#include <QList>
#include <QPointer>

class CVeyraAppItf;
class QPushButton;
class QTabWidget;
struct IObserverSink;

namespace veyra::setup {

class CGeneralSetupDialog;
class CSystemSetupDialog;
class CColorSetupDialog;
class CConfirmationSetupDialog;
class CDirectorySetupDialog;

class CSetupDialog : public QDialog {
 public:
  CSetupDialog(const QString& title, CVeyraAppItf* app, QWidget* parent);
  ~CSetupDialog() override;

  // Makes the five pages (once).
  void create();
  // The general page's sink (not add-referenced); null before create().
  IObserverSink* GetGeneralSetupObserverSink() const;
  // Adds a page of another module; its window title is the tab's label. The sheet owns it and
  // passes it none of its buttons.
  void AddDynTab(QWidget* page);

  // The buttons: Apply (3), OK (21000), Cancel (21001, also Escape and the close box).
  void OnApply();
  void OnOk();
  void OnCancel();

  QTabWidget* tabs() const { return tabs_; }
  CGeneralSetupDialog* generalPage() const { return general_; }
  CSystemSetupDialog* systemPage() const { return system_; }
  CColorSetupDialog* colourPage() const { return colour_; }
  CConfirmationSetupDialog* confirmationPage() const { return confirmation_; }
  CDirectorySetupDialog* directoryPage() const { return directory_; }
  const QList<QPointer<QWidget>>& modulePages() const { return modules_; }

 protected:
  void reject() override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QString title_;
  CVeyraAppItf* app_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  CGeneralSetupDialog* general_ = nullptr;
  CSystemSetupDialog* system_ = nullptr;
  CColorSetupDialog* colour_ = nullptr;
  CConfirmationSetupDialog* confirmation_ = nullptr;
  CDirectorySetupDialog* directory_ = nullptr;
  QList<QPointer<QWidget>> modules_;
};

}  // namespace veyra::setup
