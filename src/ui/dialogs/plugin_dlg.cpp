// The plug-in dialog's life: construction from the command, the standard parts around the
// command's controls, observing the command and its design, and the end.
#include "ui/dialogs/plugin_dlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/plugin_for_dlg.h"
#include "framework/interfaces/veyra_command.h"
#include "ui/dialogs/plugin_dlg_sink_p.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::dialogs {
namespace {

QFrame* separator(int id) {
  auto* line = new QFrame;
  line->setObjectName(QString::number(id));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

template <class W>
W* named(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

// The preview bit follows the command's preview mode, whatever the caller passed.
unsigned int withPreviewMode(unsigned int flags, IUnknown* object) {
  flags &= ~unsigned(PlugInDlgFlag_Preview);
  ComPtr<IVeyraCommand> command;
  if (!object || FAILED(queryInterface(object, command.ReleaseAndGetAddressOf())) || !command) return flags;
  _EPreviewMode mode = PreviewMode_None;
  const HRESULT hr = command->GetPreviewMode(&mode);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, command.Get());
  return mode != PreviewMode_None && hr != E_NOTIMPL ? flags | PlugInDlgFlag_Preview : flags;
}

// The id an object's events name it by: the address of its IObserving.
unsigned long sourceIdOf(IUnknown* object) {
  ComPtr<IObserving> observing;
  if (!object || FAILED(queryInterface(object, observing.ReleaseAndGetAddressOf()))) return 0;
  return reinterpret_cast<unsigned long>(observing.Get());
}

}  // namespace

CVeyraPlugInDlg::CVeyraPlugInDlg(IPlugInForDlg* plugIn, IUnknown* plugInObject, int templateId, unsigned int flags,
                                 QWidget* parent)
    : CResizingDialog(templateId, parent),
      flags_(withPreviewMode(flags, plugInObject)),
      object_(plugInObject),
      plugIn_(plugIn),
      sink_(makeComObject<PlugInDlgSink>(this)),
      body_(new QWidget(this)) {
  body_->setObjectName(QStringLiteral("body"));
  if (plugIn_) {
    ComPtr<IPattern> design;
    VEYRA_CHECK(plugIn_->GetPattern(design.ReleaseAndGetAddressOf()), object_.Get());
    design_ = std::move(design);
  }
  setSizingEnabled((flags_ & PlugInDlgFlag_Resizable) != 0);
}

CVeyraPlugInDlg::~CVeyraPlugInDlg() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { stopObserving(); });
}

CVeyraPlugInDlg::Link CVeyraPlugInDlg::plugIn() const {
  std::lock_guard g(linkLock_);
  return Link{object_, plugIn_};
}

ComPtr<IPattern> CVeyraPlugInDlg::design() const {
  std::lock_guard g(linkLock_);
  return design_;
}

bool CVeyraPlugInDlg::previewBox() const {
  return (flags_ & (PlugInDlgFlag_Preview | PlugInDlgFlag_SecondaryPreview)) != 0;
}

void CVeyraPlugInDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  startObserving();
  auto* top = new QVBoxLayout(this);
  const int margin = dialogUnitsX(this, 5);
  top->setContentsMargins(margin, dialogUnitsY(this, 5), margin, dialogUnitsY(this, 5));
  if (flags_ & PlugInDlgFlag_Destination) buildDestination(top);
  top->addWidget(body_, 1);
  top->addWidget(separator(ctl::SecondSeparator));
  buildBottomRow(top);
  const int minDlu = (flags_ & PlugInDlgFlag_Quality) ? kMinWidthQualityDlu : kMinWidthDlu;
  setMinimumWidth(dialogUnitsX(this, minDlu));
  setSizingEnabled((flags_ & PlugInDlgFlag_Resizable) != 0);
  char locked = 1;
  if (const Link link = plugIn()) VEYRA_CHECK(link.plugIn->IsDesignLocked(&locked), link.object.Get());
  EnableApply(locked == 0, false);
}

void CVeyraPlugInDlg::buildDestination(QLayout* top) {
  auto* row = new QHBoxLayout;
  auto* label = named(new QLabel(textOf(text::Destination)), ctl::DestinationLabel);
  edit_ = named(new QLineEdit, ctl::FileNameEdit);
  folderButton_ = named(new QToolButton, ctl::FolderButton);
  folderButton_->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
  row->addWidget(label);
  row->addWidget(edit_, 1);
  row->addWidget(folderButton_);
  static_cast<QBoxLayout*>(top)->addLayout(row);
  top->addWidget(separator(ctl::FirstSeparator));
  setTabOrder(edit_, folderButton_);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textEdited, this, [this] { onDestinationEdited(); });
  connect(edit_, &QLineEdit::editingFinished, this, [this] { commitDestination(); });
  connect(folderButton_, &QToolButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onOpenDir(); }); });
  if (const Link link = plugIn()) {
    QString path;
    VEYRA_CHECK(link.plugIn->GetDstPath(-1, &path), link.object.Get());
    VEYRA_CHECK(link.plugIn->SetDstPath(-1, path), link.object.Get());
    splitDestination(path);
  }
}

void CVeyraPlugInDlg::buildBottomRow(QLayout* top) {
  auto* row = new QHBoxLayout;
  if (previewBox()) {
    preview_ = named(new QCheckBox(textOf(text::Preview)), ctl::PreviewCheck);
    row->addWidget(preview_);
    connect(preview_, &QCheckBox::toggled, this, [this](bool on) { onPreviewToggled(on); });
  }
  if (flags_ & PlugInDlgFlag_Quality) {
    const Link link = plugIn();
    // A command with no quality step still has one.
    const int steps = std::max(link ? link.plugIn->GetNrOfSliderSteps() : 3, 1);
    quality_ = named(new QSlider(Qt::Horizontal), ctl::QualitySlider);
    quality_->setRange(0, steps - 1);
    quality_->setValue(link ? link.plugIn->GetSliderPos() : 0);
    quality_->setPageStep(1);
    row->addWidget(new QLabel(textOf(text::QualityLeft)));
    row->addWidget(quality_, 1);
    row->addWidget(new QLabel(textOf(text::QualityRight)));
    connect(quality_, &QSlider::valueChanged, this, [this](int v) { onQualityChanged(v); });
  }
  row->addStretch();
  if (flags_ & PlugInDlgFlag_Apply) {
    apply_ = named(new QPushButton(textOf(text::Apply)), ctl::Apply);
    row->addWidget(apply_);
    connect(apply_, &QPushButton::clicked, this, [this] {
      applyByButton_ = true;
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnApply(); });
    });
  }
  cancel_ = named(new QPushButton(textOf(text::Cancel)), ctl::Cancel);
  row->addWidget(cancel_);
  connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
  static_cast<QBoxLayout*>(top)->addLayout(row);
  for (QWidget* w : {static_cast<QWidget*>(preview_), static_cast<QWidget*>(apply_), static_cast<QWidget*>(cancel_)})
    if (w) setTabOrder(body_, w);
}

void CVeyraPlugInDlg::startObserving() {
  ComPtr<IObserving> observing;
  const Link link = plugIn();
  if (!observingPlugIn_ && link.object &&
      SUCCEEDED(queryInterface(link.object.Get(), observing.ReleaseAndGetAddressOf()))) {
    VEYRA_CHECK(observing->AddObserver(sink_.Get()), observing.Get());
    observingPlugIn_ = true;
  }
  const ComPtr<IPattern> d = design();
  if (!observingDesign_ && d && SUCCEEDED(queryInterface(d.Get(), observing.ReleaseAndGetAddressOf()))) {
    VEYRA_CHECK(observing->AddObserver(sink_.Get()), observing.Get());
    observingDesign_ = true;
  }
}

// Leaves the command and the design, and lets go of both.
void CVeyraPlugInDlg::stopObserving() {
  sink_->detach();
  ComPtr<IUnknown> object;
  ComPtr<IPattern> d;
  {
    std::lock_guard g(linkLock_);
    object = std::move(object_);
    plugIn_ = nullptr;
    d = std::move(design_);
  }
  ComPtr<IObserving> observing;
  if (observingPlugIn_ && object && SUCCEEDED(queryInterface(object.Get(), observing.ReleaseAndGetAddressOf())))
    observing->TryRemoveObserver(sink_.Get());
  if (observingDesign_ && d && SUCCEEDED(queryInterface(d.Get(), observing.ReleaseAndGetAddressOf())))
    observing->TryRemoveObserver(sink_.Get());
  observingPlugIn_ = observingDesign_ = false;
}

// On any thread, from the destroyed object's own event: it is called no more.
void CVeyraPlugInDlg::forgetSource(unsigned long source) {
  ComPtr<IUnknown> gone;
  {
    std::lock_guard g(linkLock_);
    if (object_ && sourceIdOf(object_.Get()) == source) {
      gone = std::move(object_);
      plugIn_ = nullptr;
    } else if (design_ && sourceIdOf(design_.Get()) == source) {
      gone = design_.Get();
      design_ = nullptr;
    }
  }
  ComPtr<IObserving> observing;
  if (gone && SUCCEEDED(queryInterface(gone.Get(), observing.ReleaseAndGetAddressOf())))
    observing->TryRemoveObserver(sink_.Get());
}

void CVeyraPlugInDlg::lockChanged() {
  VEYRA_HANDLER_TRY
  char locked = 1;
  const Link link = plugIn();
  if (!link) return;
  VEYRA_CHECK(link.plugIn->IsDesignLocked(&locked), link.object.Get());
  EnableApply(locked == 0, false);
  VEYRA_HANDLER_CATCH
}

void CVeyraPlugInDlg::hidePreview() {
  VEYRA_HANDLER_TRY
  if (preview_) {
    const QSignalBlocker quiet(preview_);
    preview_->setChecked(false);
  }
  if (const Link link = plugIn()) VEYRA_CHECK(link.plugIn->SwitchPreview(0), link.object.Get());
  VEYRA_HANDLER_CATCH
}

void CVeyraPlugInDlg::OnCancel() {
  VEYRA_HANDLER_TRY
  if (const Link link = plugIn()) VEYRA_CHECK(link.plugIn->OnDlgCancel(), link.object.Get());
  stopObserving();
  hide();
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::dialogs
