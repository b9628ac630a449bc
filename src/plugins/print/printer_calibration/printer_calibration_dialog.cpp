/*
 * Runs the calibration window: menu and tool bar commands, the patch list and the readings of the
 * spectrophotometer. Each command is one QAction, found again by its number, and the Print
 * command's state is refreshed after its handler ran. The patches live in the list model, while
 * the dialog keeps their kind (RGB grid or 8-ink), the file and the modified flag. A reading
 * reported by the device goes to the selected patch and moves the selection on. New, Close, Esc
 * and the close box ask about unsaved changes first, and the last three end in finish().
 */
#include "printer_calibration_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStyle>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_app_class.h"
#include "funclib/colour_conversion/colour_space.h"
#include "merivel_texts.h"
#include "patch_list.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::print::printer_calibration {

namespace {

constexpr int kFileMenu = 100;

ComPtr<ITextManager> textManager() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  return texts;
}

}  // namespace

CPrinterCalibrationDialog::CPrinterCalibrationDialog(const QIcon& icon, QWidget* parent)
    : QDialog(parent), baseCaption_(MerivelText(kTemplate)) {
  setObjectName(QString::number(kTemplate));
  GetObserver();
  // Without the colour transform object the dialog opens; its file commands then fail.
  transform_ = createInstance<IICC>(GUID::parse(kICCClassId));
  // The window comes first, since OnNewCalibration fills the model and list that buildWindow
  // makes.
  buildWindow(icon);
  VEYRA_HANDLER_TRY
  DllGetLumetra(spectro_.ReleaseAndGetAddressOf());
  if (spectro_) AddObserverTo(spectro_.Get(), 0);
  OnNewCalibration();
  VEYRA_HANDLER_CATCH
}

CPrinterCalibrationDialog::~CPrinterCalibrationDialog() {
  // Unsubscribed before the members go, so the device no longer reports to a dialog being
  // destroyed.
  VEYRA_HANDLER_TRY
  if (spectro_) RemoveObserverFrom(spectro_.Get(), 1);
  VEYRA_HANDLER_CATCH
  if (transform_) transform_->ReleaseAllInterfaces();
}

QAction* CPrinterCalibrationDialog::addCommand(QMenu* menu, int id, const QKeySequence& keys,
                                               void (CPrinterCalibrationDialog::*handler)()) {
  // The text before the line feed is the label, the rest the tip: "&Close" and "Close the printer
  // calibration" for 32802. The number becomes the object name by which action() finds the
  // command.
  auto* a = new QAction(MerivelText(id).section(u'\n', 0, 0), this);
  a->setObjectName(QString::number(id));
  a->setToolTip(MerivelText(id).section(u'\n', 1));
  a->setStatusTip(a->toolTip());
  if (!keys.isEmpty()) {
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  connect(a, &QAction::triggered, this, [this, handler] {
    VEYRA_HANDLER_TRY(this->*handler)();
    VEYRA_HANDLER_CATCH
    UpdateMenuBar();
  });
  menu->addAction(a);
  return a;
}

void CPrinterCalibrationDialog::buildWindow(const QIcon& icon) {
  if (!icon.isNull()) setWindowIcon(icon);
  setWindowTitle(baseCaption_);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* file = bar->addMenu(MerivelText(kFileMenu));
  file->setObjectName(QString::number(kFileMenu));
  connect(file, &QMenu::aboutToShow, this, &CPrinterCalibrationDialog::UpdateMenuBar);
  addCommand(file, cmd::New, QKeySequence(Qt::CTRL | Qt::Key_N), &CPrinterCalibrationDialog::OnNewCalibration);
  addCommand(file, cmd::Open, QKeySequence(Qt::CTRL | Qt::Key_O), &CPrinterCalibrationDialog::OnOpenCalibration);
  addCommand(file, cmd::Save, QKeySequence(Qt::CTRL | Qt::Key_S), &CPrinterCalibrationDialog::OnSaveCalibration);
  addCommand(file, cmd::SaveAs, {}, &CPrinterCalibrationDialog::OnSaveAsCalibration);
  file->addSeparator();
  addCommand(file, cmd::Import, QKeySequence(Qt::CTRL | Qt::Key_I), &CPrinterCalibrationDialog::OnImportCalibration);
  addCommand(file, cmd::Print, QKeySequence(Qt::CTRL | Qt::Key_P), &CPrinterCalibrationDialog::OnPrintCalibration);
  addCommand(file, cmd::AdditionalInfo, {}, &CPrinterCalibrationDialog::OnAdditionalInfo);
  file->addSeparator();
  addCommand(file, cmd::Close, {}, &CPrinterCalibrationDialog::OnClose);

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QString::number(kToolBarId));
  const std::pair<int, QStyle::StandardPixmap> tools[] = {{cmd::New, QStyle::SP_FileIcon},
                                                          {cmd::Open, QStyle::SP_DialogOpenButton},
                                                          {cmd::Save, QStyle::SP_DialogSaveButton},
                                                          {cmd::Import, QStyle::SP_ArrowDown},
                                                          {cmd::Print, QStyle::SP_FileDialogDetailedView}};
  const std::pair<int, int> toolIds[] = {
      {cmd::New, cmd::NewTool}, {cmd::Open, cmd::OpenTool}, {cmd::Save, cmd::SaveTool}};
  // The tool bar reuses the menu's actions, so addCommand must have run for each number here, and
  // disabling Print dims both. The New, Open and Save buttons also carry a number of their own.
  for (const auto& [id, picture] : tools) {
    QAction* a = action(id);
    a->setIcon(style()->standardIcon(picture));
    toolBar_->addAction(a);
    for (const auto& [menuId, toolId] : toolIds)
      if (menuId == id) toolBar_->widgetForAction(a)->setObjectName(QString::number(toolId));
  }
  layout->addWidget(toolBar_);
  model_ = new PatchModel(this);
  list_ = new PatchListView(model_, this);
  layout->addWidget(list_, 1);
  resize(560, 520);
}

// Null for a number no command was added for; buildWindow and UpdateMenuBar use the result
// unchecked.
QAction* CPrinterCalibrationDialog::action(int id) const { return findChild<QAction*>(QString::number(id)); }

const PatchList& CPrinterCalibrationDialog::patches() const { return model_->patches(); }
int CPrinterCalibrationDialog::selectedPatch() const { return list_->selectedPatch(); }
void CPrinterCalibrationDialog::selectPatch(int index) { list_->selectPatch(index); }

IICC* CPrinterCalibrationDialog::transform() const {
  if (!transform_) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No colour transform object."));
  return transform_.Get();
}

IPrinterMgr* CPrinterCalibrationDialog::printers() const {
  CVeyraAppItf* app = DllGetVeyraAppItf();
  return app ? app->GetPrinterMgr() : nullptr;
}

void CPrinterCalibrationDialog::setPatches(PatchList patches, bool inks) {
  model_->setPatches(std::move(patches));
  inks_ = inks;
  // The model reset has cleared the selection, and a reading needs a selected patch.
  list_->selectPatch(0);
}

// The count matters for 8-ink patches only. inks_ is left as it was: OnNewCalibration still needs
// the old kind afterwards to decide whether the file path may stay.
void CPrinterCalibrationDialog::CreateNewCalibration(bool inks, int count) {
  const widgets::WaitCursor wait;
  model_->setPatches({});
  model_->setPatches(inks ? InkPatches(count) : RgbGrid());
  list_->selectPatch(0);
}

void CPrinterCalibrationDialog::OnNewCalibration() {
  // Asked while the old patches are still in the model, as a yes saves them.
  MakeSaveChangesQuestion();
  CreateNewCalibration(false, 0);
  // After an 8-ink file the new grid is an RGB calibration with no file yet: a later Save
  // must not write an RGB profile onto the 8-ink measurement file.
  if (inks_) {
    inks_ = false;
    filePath_.clear();
  }
  // An untouched grid holds nothing to save: marked, it asked to be saved when the dialog
  // that opens on it closed untouched, and a yes wrote the empty grid over the file open
  // before it. The caption is the base one (the file kept for Save is not named).
  modified_ = false;
  setWindowTitle(baseCaption_);
}

void CPrinterCalibrationDialog::OnAdditionalInfo() {
  CAdditionalInfoDlg dialog(info_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  info_ = dialog.info();
  SetModifiedFlag(1);
}

// An empty name resets the caption but keeps currentFile_, so the questions still name that file.
void CPrinterCalibrationDialog::SetCaptionFile(const QString& file) {
  if (file.isEmpty()) {
    setWindowTitle(baseCaption_);
    return;
  }
  setWindowTitle(QStringLiteral("%1 - %2").arg(baseCaption_, file));
  currentFile_ = file;
}

// Clearing the flag rebuilds the caption from currentFile_, which drops the star. Setting it twice
// adds only one: "Printer calibration" becomes "Printer calibration *" and stays so.
void CPrinterCalibrationDialog::SetModifiedFlag(int modified) {
  modified_ = modified != 0;
  if (!modified_) return SetCaptionFile(currentFile_);
  if (!windowTitle().contains(u'*')) setWindowTitle(windowTitle() + QStringLiteral(" *"));
}

// The calibration as the questions name it: its file, or for one never saved the New
// command's words (an empty name read "The printer calibration "" has changed").
QString CPrinterCalibrationDialog::calibrationName() const {
  return currentFile_.isEmpty() ? MerivelText(32799).section(u'\n', 1) : currentFile_;
}

// Nothing is asked when nothing changed or when there is no text manager. The question has no
// cancel: a no leaves modified_ set, and the caller goes on.
void CPrinterCalibrationDialog::MakeSaveChangesQuestion() {
  if (!modified_) return;
  const ComPtr<ITextManager> texts = textManager();
  if (!texts) return;
  VEYRA_CHECK(texts->SetQuestionDialogEx(msg::SaveChanges, calibrationName(), MB_YESNO), texts.Get());
  int answer = 0;
  VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
  if (answer == IDYES) OnSaveCalibration();
}

bool CPrinterCalibrationDialog::canPrint() const {
  IPrinterMgr* manager = printers();
  unsigned int count = 0;
  const bool printers = manager && SUCCEEDED(manager->GetNrOfPrinters(&count)) && count > 0;
  return printers && !inks_ && patches().size() == std::size_t(kGridPatches);
}

void CPrinterCalibrationDialog::UpdateMenuBar() {
  VEYRA_HANDLER_TRY
  action(cmd::Print)->setEnabled(canPrint());
  VEYRA_HANDLER_CATCH
}

bool CPrinterCalibrationDialog::event(QEvent* e) {
  // The printer list may change while the dialog is elsewhere: looked at again on return.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) UpdateMenuBar();
  // Qt sends ShortcutOverride before it matches shortcuts and KeyPress after, so the help key is
  // looked at in both.
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)
    if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return QDialog::event(e);
}

HRESULT CPrinterCalibrationDialog::InformedAction(unsigned long, _EObserverEvent reason, unsigned char*, int) {
  if (reason != ObserverEvent_LumetraNewColor || inks_) return S_OK;
  // The report may come on a thread other than the window's. It is then queued to the dialog's
  // thread and runs this method again, which also rereads inks_ in case the calibration changed
  // meanwhile. The device's data is not passed on, as takeMeasurement asks for the colour itself.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this] { InformedAction(0, ObserverEvent_LumetraNewColor, nullptr, 0); });
    return S_OK;
  }
  VEYRA_COM_TRY
  takeMeasurement();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The colour is read first; with no patch selected it is dropped. With patch 4 selected, its Lab
// is replaced and patch 5 is selected for the next reading. On the last patch the selection stays,
// so a further reading overwrites it.
void CPrinterCalibrationDialog::takeMeasurement() {
  ComPtr<ISpectroPhotoMeter> spectro;
  DllGetLumetra(spectro.ReleaseAndGetAddressOf());
  if (!spectro) return;
  float xyz[3] = {};
  VEYRA_CHECK(spectro->GetXYZColor(xyz), spectro.Get());
  std::array<float, 3> lab{};
  XYZToLab(xyz, lab.data());
  const int s = selectedPatch();
  if (s < 0) return;  // nothing to measure into
  model_->setLab(s, lab);
  if (s + 1 < int(patches().size())) list_->selectPatch(s + 1);
  SetModifiedFlag(1);
}

void CPrinterCalibrationDialog::finish(int result) {
  // Set before done(), so a close event that follows does not ask again. accept() does nothing in
  // this dialog, so it could not end it here.
  finished_ = true;
  done(result);
}

void CPrinterCalibrationDialog::OnClose() {
  MakeSaveChangesQuestion();
  finish(QDialog::Accepted);
}

void CPrinterCalibrationDialog::accept() {}

// finish() stands outside the handler block, so Esc closes the dialog even when the question or
// the save fails.
void CPrinterCalibrationDialog::reject() {
  VEYRA_HANDLER_TRY
  MakeSaveChangesQuestion();
  VEYRA_HANDLER_CATCH
  finish(QDialog::Rejected);
}

void CPrinterCalibrationDialog::closeEvent(QCloseEvent* e) {
  if (!finished_) {
    // OnClose can fail before it reaches finish(), for example while saving; the dialog is then
    // closed all the same. From the menu such a failure leaves it open.
    VEYRA_HANDLER_TRY
    OnClose();
    VEYRA_HANDLER_CATCH
    if (!finished_) finish(QDialog::Accepted);
  }
  e->accept();
}

}  // namespace veyra::print::printer_calibration
