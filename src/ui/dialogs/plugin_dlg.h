#pragma once
// The parameter dialog every function command shows, modeless: the command's own controls
// (in body()) between the standard parts, destination file at the top, preview, quality,
// Apply and Cancel at the bottom, each turned into a call of the command's IPlugInForDlg.
// The dialog observes the command and its design: after either reported its destruction it
// calls it no more, and the lock and preview events of any thread reach the controls only
// through a queued call on the dialog's thread.
//
//   class CInvertDlg : public veyra::dialogs::CVeyraCenteredPlugInDlg {
//    public:
//     CInvertDlg(CInvert* cmd) : CVeyraCenteredPlugInDlg(cmd, cmd, 236, PlugInDlgFlag_Apply) {
//       new QCheckBox(tr("Invert"), body());  // then
//       OnInitDialog();
//     }
//     void OnApply() override { ...; CVeyraCenteredPlugInDlg::OnApply(); }
//   };
#include <QPointer>
#include <QString>
#include <mutex>

#include "platform/com_ptr.h"
#include "ui/dialogs/plugin_dlg_ids.h"
#include "ui/dialogs/resizing_dialog.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
struct IPattern;
struct IPlugInForDlg;

namespace veyra::dialogs {

class PlugInDlgSink;

class CVeyraPlugInDlg : public CResizingDialog {
 public:
  // plugIn and plugInObject are the command's dialog link and the command object itself
  // (its identity: the dialog's reference, IVeyraCommand and IObserving). Null plug-in: a
  // dialog without a command (the slider then runs 0..2).
  CVeyraPlugInDlg(IPlugInForDlg* plugIn, IUnknown* plugInObject, int templateId, unsigned int flags,
                  QWidget* parent = nullptr);
  ~CVeyraPlugInDlg() override;

  // Builds the standard parts around body() and starts observing; once, after the derived
  // dialog put its controls into body().
  virtual void OnInitDialog();
  // fromPlugIn: the command's wish; otherwise the design's lock. Apply and the preview box
  // follow both; the command's "off" also ends a running preview.
  void EnableApply(bool enable, bool fromPlugIn);
  // Whether Apply runs because its button was pressed (it has the focus).
  bool IsApplyButtonClicked();
  QString GetDestinationName() const;
  // The destination as a full path, the name first made a design name ("x" -> "x.ziz").
  QString GetPathAndFileName();
  unsigned int flags() const { return flags_; }
  QWidget* body() const { return body_; }
  // The command's design as it was at construction; null once it reported its destruction.
  ComPtr<IPattern> design() const;

  virtual void OnApply();
  virtual void OnCancel();

 protected:
  // Whether Apply may write to path (inUse: another holder has it open); same tells
  // whether path is the design's own file.
  virtual bool destinationAllowed(const QString& path, bool inUse, IPattern* design, bool same);
  void reject() override { OnCancel(); }
  bool eventFilter(QObject* watched, QEvent* e) override;

  // The command, with a reference for the call; null once it reported its destruction.
  struct Link {
    ComPtr<IUnknown> object;
    IPlugInForDlg* plugIn = nullptr;
    explicit operator bool() const { return plugIn != nullptr; }
  };
  Link plugIn() const;

 private:
  friend class PlugInDlgSink;
  void buildDestination(QLayout* top);
  void buildBottomRow(QLayout* top);
  void startObserving();
  void stopObserving();
  void forgetSource(unsigned long source);
  void lockChanged();
  void hidePreview();
  void switchPreview(bool on);
  void onPreviewToggled(bool on);
  void onQualityChanged(int value);
  void onDestinationEdited();
  void commitDestination();
  void splitDestination(const QString& path);
  void onOpenDir();
  bool previewBox() const;

  const unsigned int flags_;
  mutable std::mutex linkLock_;
  ComPtr<IUnknown> object_;
  IPlugInForDlg* plugIn_ = nullptr;
  ComPtr<IPattern> design_;
  ComPtr<PlugInDlgSink> sink_;
  bool observingPlugIn_ = false;
  bool observingDesign_ = false;
  bool initialised_ = false;

  bool applyEnabled_ = true;
  bool locked_ = false;
  bool applyByButton_ = true;
  bool inChange_ = false;
  QString folder_;
  QString fileName_;

  QWidget* body_;
  QLineEdit* edit_ = nullptr;
  QToolButton* folderButton_ = nullptr;
  QCheckBox* preview_ = nullptr;
  QSlider* quality_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The command dialogs' base: centred, keeping its placement per caption, and with the
// destination checks for read-only files, the design's own file and its vector objects.
class CVeyraCenteredPlugInDlg : public CVeyraPlugInDlg {
 public:
  CVeyraCenteredPlugInDlg(IPlugInForDlg* plugIn, IUnknown* plugInObject, int templateId, unsigned int flags,
                          QWidget* parent = nullptr);
  // "WindowPlacement\" and the caption.
  QString GetDialogProfileEntry() const override;

 protected:
  bool destinationAllowed(const QString& path, bool inUse, IPattern* design, bool same) override;
};

}  // namespace veyra::dialogs
