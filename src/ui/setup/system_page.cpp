/*
 * Builds a form over two settings interfaces, one for general and one for memory values, and
 * copies values between them and the controls. The constructor creates the controls and then runs
 * fill, which sets the limits that depend on the machine before it has show load the stored
 * values. Reset and Cancel go through the same show, with the defaults or the stored values, and
 * leave the store alone. Apply carries edits back. The growth factor is held as a slider position,
 * so factorPosition and factorOf must stay inverse to each other.
 */
#include "system_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <cmath>

#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/lan_properties.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/text_manager.h"
#include "page_helpers.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::setup {

namespace {

// Apply passes this number to the text manager if one of the four memory values differs from the
// stored one.
constexpr int kMemoryChangedInfo = 29;
// The store has no default getter for the growth factor: its default.
constexpr float kDefaultFactor = 0.6f;

widgets::CVeyraEdit* numericEdit(QWidget* parent, const char* id, int lo, int hi) {
  auto* e = new widgets::CVeyraEdit(parent);
  e->setObjectName(QString::fromLatin1(id));
  e->SetEditMode(EditMode_Numeric);
  e->SetMinRange(lo);
  e->SetMaxRange(hi);
  return e;
}

// Sizes are in millimetres with two decimals; the limits equal 0.1 inch and 100 inches.
widgets::CVeyraEdit* sizeEdit(QWidget* parent, const char* id) {
  auto* e = new widgets::CVeyraEdit(parent);
  e->setObjectName(QString::fromLatin1(id));
  e->SetEditMode(EditMode_Numeric);
  e->UseForDouble(true, 2);
  e->SetMinRangeDb(2.54);
  e->SetMaxRangeDb(2540);
  return e;
}

// Inverse of factorPosition: position 10 gives 0.7, position 19 gives 0.79.
float factorOf(int position) { return static_cast<float>(position * 0.01 + 0.6); }

}  // namespace

unsigned int CSystemSetupDialog::freeSpaceMaximum(const QString& scratchFolder) {
  const QStorageInfo drive(scratchFolder);
  // bytesTotal gives -1 for an invalid drive, which the unsigned cast below would turn into a huge
  // allowance.
  if (!drive.isValid())
    VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                     QStringLiteral("The drive of %1 cannot be asked.").arg(scratchFolder));
  // Shifting by 21 divides by 2 MiB, which is half the drive's total size in MiB, however full it
  // is: 100 GiB gives 51200. Drives below 1000 MiB get the floor of 500, which is also the lower
  // limit of the edit.
  return std::max<unsigned long long>(500, static_cast<unsigned long long>(drive.bytesTotal()) >> 21);
}

int CSystemSetupDialog::factorPosition(float factor) {
  // Rounding is needed because floats miss the exact step: 0.7f is slightly below 0.7 and gives
  // about 9.999999, which a plain cast would cut to 9. Factors off the scale go to its ends, so
  // 0.5 gives 0 and 1.0 gives 19.
  return std::clamp(static_cast<int>(std::lround((double(factor) - 0.6) * 100.0)), 0, 19);
}

CSystemSetupDialog::CSystemSetupDialog(QWidget* parent) : CSetupPage(parent) {
  auto* form = new QFormLayout(this);
  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("21012"));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("21013"));
  for (QLineEdit* e : {address_, name_}) e->setReadOnly(true);
  memory_ = numericEdit(this, "21077", 10, 100);
  memory_->setMaxLength(3);
  // The upper limit is provisional; fill raises it once the scratch folder's drive is known.
  freeSpace_ = numericEdit(this, "21079", 500, 500);
  shapes_ = numericEdit(this, "21080", 1, 100);
  monitor_ = new QComboBox(this);
  monitor_->setObjectName(QStringLiteral("21081"));
  compression_ = new QCheckBox(tr("Compression"), this);
  compression_->setObjectName(QStringLiteral("21018"));
  sound_ = new QCheckBox(tr("Sounds"), this);
  sound_->setObjectName(QStringLiteral("21078"));
  width_ = sizeEdit(this, "21084");
  height_ = sizeEdit(this, "21085");
  form->addRow(tr("Address"), address_);
  form->addRow(tr("Computer"), name_);
  form->addRow(tr("Memory used (%)"), memory_);
  form->addRow(tr("Free space for undo (MB)"), freeSpace_);
  form->addRow(tr("Shapes"), shapes_);
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // factor_ is assigned only when makeControl returns, so fill, show and Apply test it for null.
    factor_ = makeControl<IGlideryCtrl>(CLSID_GlideryCtrl, this, "21151");
    auto* slider = dynamic_cast<QWidget*>(factor_);
    slider->setMinimumSize(160, 40);
    form->addRow(tr("Memory growth"), slider);
  });
  form->addRow(QString(), compression_);
  form->addRow(QString(), sound_);
  form->addRow(tr("Monitor"), monitor_);
  form->addRow(tr("Monitor width (mm)"), width_);
  form->addRow(tr("Monitor height (mm)"), height_);
  auto* reset = new QPushButton(tr("Reset"), this);
  reset->setObjectName(QStringLiteral("21076"));
  // In a dialog, an auto-default button can be pressed by Enter, which would replace the user's
  // edits with the defaults.
  reset->setAutoDefault(false);
  QObject::connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
  form->addRow(QString(), reset);
  // Must come last, since fill writes into the controls created above.
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] { fill(); });
}

void CSystemSetupDialog::fill() {
  const ComPtr<IGeneralSettings> s = settingsStore();
  const ComPtr<IMemorySettings> m = memorySettings();
  QString scratch;
  VEYRA_CHECK(m->GetScratchDir(&scratch), m.Get());
  const unsigned int maximum = freeSpaceMaximum(scratch);
  // The limit has to be in place before show sets the value, as the constructor left it at 500.
  freeSpace_->SetMaxRange(int(std::min<unsigned int>(maximum, INT_MAX)));
  if (factor_) {
    // The same 0 to 19 that factorPosition clamps to; change them together.
    factor_->put_MinRange(0);
    factor_->put_MaxRange(19);
  }
  ComPtr<IVeyraLANProp> lan;
  VEYRA_CHECK(createInstance<IVeyraLANProp>(CLSID_VeyraLANProp, lan.ReleaseAndGetAddressOf()), nullptr);
  QString address, host;
  VEYRA_CHECK(lan->GetIPAddress(&address), lan.Get());
  VEYRA_CHECK(lan->GetHostName(&host), lan.Get());
  address_->setText(address);
  name_->setText(host);
  // A stored free space past the drive's allowance is lowered and stored at once.
  unsigned int free = 0;
  VEYRA_CHECK(m->GetFreeSpaceForUndoRedo(&free), m.Get());
  // Done before show(false), which reads the value from the store again.
  if (free > maximum) VEYRA_CHECK(m->SetFreeSpaceForUndoRedo(maximum), m.Get());
  // The order of the entries matters: Apply stores the index of the selected one as the monitor
  // number.
  monitor_->addItem(singleText(218));
  monitor_->addItem(singleText(219));
  char dual = 0;
  VEYRA_CHECK(s->IsDualHead(&dual), s.Get());
  // The list is enabled if the store reports a dual head or Qt sees more than one screen.
  monitor_->setEnabled(dual || QGuiApplication::screens().size() > 1);
  show(false);
}

// Apart from the monitor number, the values are read before the first control is set, so a read
// that fails early leaves the controls as they were.
void CSystemSetupDialog::show(bool defaults) {
  const ComPtr<IGeneralSettings> s = settingsStore();
  const ComPtr<IMemorySettings> m = memorySettings();
  char sound = 0, compression = 0;
  float memory = 0, factor = kDefaultFactor;
  unsigned int free = 0, shapes = 0;
  double w = 0, h = 0;
  VEYRA_CHECK(defaults ? s->GetDefaultSound(&sound) : s->GetSound(&sound), s.Get());
  VEYRA_CHECK(defaults ? m->GetDefaultMaxMemoryUsage(&memory) : m->GetMaxMemoryUsage(&memory), m.Get());
  VEYRA_CHECK(defaults ? m->GetDefaultFreeSpaceForUndoRedo(&free) : m->GetFreeSpaceForUndoRedo(&free), m.Get());
  // With defaults, factor keeps kDefaultFactor, which puts the slider at position 0.
  if (!defaults) VEYRA_CHECK(m->GetMemIncreasePowerValue(&factor), m.Get());
  VEYRA_CHECK(defaults ? m->GetDefaultNrOfShapes(&shapes) : m->GetNrOfShapes(&shapes), m.Get());
  VEYRA_CHECK(defaults ? s->GetDefaultUseCompression(&compression) : s->GetUseCompression(&compression), s.Get());
  VEYRA_CHECK(defaults ? s->GetDefaultMonitorSize(&w, &h) : s->GetMonitorSize(&w, &h), s.Get());
  sound_->setChecked(sound);
  // The fraction is dropped, so 37.8 shows as 37; Apply truncates the stored value the same way
  // when it looks for changes.
  memory_->SetValue(static_cast<int>(memory));
  freeSpace_->SetValue(static_cast<int>(std::min<unsigned int>(free, INT_MAX)));
  shapes_->SetValue(static_cast<int>(std::min<unsigned int>(shapes, INT_MAX)));
  if (factor_) factor_->put_Value(factorPosition(factor));
  compression_->setChecked(compression);
  width_->SetValueDb(w);
  height_->SetValueDb(h);
  if (defaults) {
    monitorIndex_ = 0;  // the list keeps its selection
    return;
  }
  int monitor = 0;
  VEYRA_CHECK(s->GetDualHeadMonitor(&monitor), s.Get());
  monitorIndex_ = static_cast<unsigned int>(std::max(monitor, 0));
  selectValue(monitor_, monitor);
}

void CSystemSetupDialog::Reset() {
  // The defaults are just displayed: Apply stores them, Cancel brings the stored values back.
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] { show(true); });
}

void CSystemSetupDialog::Cancel() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] { show(false); });
}

void CSystemSetupDialog::Apply() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const ComPtr<IGeneralSettings> s = settingsStore();
    const ComPtr<IMemorySettings> m = memorySettings();
    const int memory = memory_->GetValue(), free = freeSpace_->GetValue(), shapes = shapes_->GetValue();
    int position = 0;
    if (factor_) factor_->get_Value(&position);
    const float factor = factorOf(position);
    // The old values must be read before the writes below replace them. Factors are compared as
    // positions, not floats: a stored 0.6449 shows at position 4 and does not count as a change
    // while the slider stays there.
    float storedMemory = 0, storedFactor = 0;
    unsigned int storedFree = 0, storedShapes = 0;
    VEYRA_CHECK(m->GetMaxMemoryUsage(&storedMemory), m.Get());
    VEYRA_CHECK(m->GetFreeSpaceForUndoRedo(&storedFree), m.Get());
    VEYRA_CHECK(m->GetNrOfShapes(&storedShapes), m.Get());
    VEYRA_CHECK(m->GetMemIncreasePowerValue(&storedFactor), m.Get());
    // The slider stands at the nearest position of the stored factor: untouched, it stores it.
    const bool changed = int(storedMemory) != memory || storedFree != unsigned(free) ||
                         storedShapes != unsigned(shapes) || factorPosition(storedFactor) != position;
    if (changed) {
      ComPtr<ITextManager> texts;
      DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
      // The message has no say in what follows; the values are stored whatever it returns.
      if (texts) texts->SetInfoDialog(kMemoryChangedInfo);
    }
    // From here everything is written, changed or not. The writes are separate calls, so those
    // made before a failing one remain stored.
    VEYRA_CHECK(s->SetSound(sound_->isChecked()), s.Get());
    VEYRA_CHECK(m->SetMaxMemoryUsage(float(memory)), m.Get());
    VEYRA_CHECK(m->SetFreeSpaceForUndoRedo(unsigned(free)), m.Get());
    VEYRA_CHECK(m->SetNrOfShapes(unsigned(shapes)), m.Get());
    VEYRA_CHECK(m->SetMemIncreasePowerValue(factor), m.Get());
    VEYRA_CHECK(s->SetUseCompression(compression_->isChecked()), s.Get());
    // currentIndex is -1 when nothing is selected; that is stored as monitor 0.
    monitorIndex_ = static_cast<unsigned int>(std::max(monitor_->currentIndex(), 0));
    VEYRA_CHECK(s->SetDualHeadMonitor(int(monitorIndex_)), s.Get());
    VEYRA_CHECK(s->SetMonitorSize(width_->GetValueDb(), height_->GetValueDb()), s.Get());
  });
}

}  // namespace veyra::setup
