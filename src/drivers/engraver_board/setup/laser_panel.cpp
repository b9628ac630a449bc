/*
 * Builds a dialog whose widgets carry their numeric id as object name, and finds them again by
 * that id to move values between screen and board. A timer runs poll() for the live readings,
 * while the editable settings are filled only by get() and sent only by set(), so polling does not
 * overwrite what is being typed. Requests go out on the block's handle 1. Apart from the shutter,
 * they pass an array of four records plus the channel number, and the panel works with the entry
 * at channel - 1.
 */
#include "drivers/engraver_board/setup/laser_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "drivers/engraver_board/board_internal.h"

namespace engraver_board::setup {
namespace {

// Length of every record array passed below. The spin box range has to agree with it, because
// channel - 1 is used as the index.
constexpr uint32_t kChannels = 4;

// Pairs a widget id with its caption; the id, written as decimal text, becomes the object name
// used for lookups.
struct Named {
  int id;
  const char* text;
};
// Condition bits 0 to 7, state bits 0 to 7, error bits 0 to 7.
const Named kCondition[8] = {{599, "Connection OK"}, {567, "Initialized"}, {568, "Undefined"}, {569, "Evacuated"},
                             {570, "Filled/HVOn"},   {571, "Ready"},       {577, "Freshgas"},  {589, "Catalyst"}};
// The position in the table is the bit number, so entries cannot be reordered freely: a state of
// 0x20 has only bit 5 set and ticks "Operating".
const Named kState[8] = {{590, "No Gas"},  {572, "Initializing"}, {573, "Defining"}, {574, "Evacuating"},
                         {575, "Filling"}, {576, "Operating"},    {587, "Warning"},  {586, "Error"}};
const Named kErrors[8] = {{585, "Resources"},      {578, "Laserpressure"}, {579, "Laserwaterflow"}, {580, "Lasergas"},
                          {581, "Resonatortemp."}, {582, "Powersupplies"}, {583, "Catalyst"},       {584, "Checksum"}};
// The nine settings in the record's order: gain before offset as the record holds them.
const Named kSettings[9] = {{493, "Vacuumsensor Gain"},
                            {494, "Vacuumsensor Offset"},
                            {497, "Presetpotipower Gain"},
                            {498, "Presetpotipower Offset"},
                            {495, "Laserpower Gain"},
                            {496, "Laserpower Offset"},
                            {489, "Vacuum Threshold"},
                            {491, "Operatingpressure Threshold (lower)"},
                            {492, "Operatingpressure Threshold (upper)"}};

// The group must already have a QGridLayout, since the cast is unchecked. Returning the widget
// with its own type lets callers chain a setter or a connect.
template <typename W>
W* add(QGroupBox* g, W* w, int id, int row, int column) {
  w->setObjectName(QString::number(id));
  static_cast<QGridLayout*>(g->layout())->addWidget(w, row, column);
  return w;
}

// Taking the table as a reference to exactly eight entries makes a table of another length a
// compile error. The boxes are disabled for the user, but poll() can still tick them.
QGroupBox* flags(QWidget* parent, const QString& title, const Named (&boxes)[8]) {
  auto* g = new QGroupBox(title, parent);
  new QGridLayout(g);
  for (int i = 0; i < 8; ++i)
    add(g, new QCheckBox(QString::fromLatin1(boxes[i].text), g), boxes[i].id, i, 0)->setEnabled(false);
  return g;
}

}  // namespace

LaserPanel::LaserPanel(TestBlock* block) : block_(block), channel_(new QSpinBox(this)), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("330"));
  setWindowTitle(QStringLiteral("TOLMA6 Controlpanel"));
  // Closing deletes the panel, so it has to be created with new. The timer is a child and goes
  // with it, which ends the polling.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* grid = new QGridLayout(this);
  grid->addWidget(
      new QLabel(QStringLiteral("(Remark: All Dialog fields are only relate to this selected channel)"), this), 0, 0, 1,
      4);
  channel_->setObjectName(QStringLiteral("488"));
  // Keeps channel - 1 within 0 to 3, the valid indexes of the record arrays.
  channel_->setRange(1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Channel"), this), 1, 0);
  grid->addWidget(channel_, 1, 1);
  grid->addWidget(flags(this, QStringLiteral("Condition"), kCondition), 2, 0);
  grid->addWidget(flags(this, QStringLiteral("Status"), kState), 2, 1);
  grid->addWidget(flags(this, QStringLiteral("Errors"), kErrors), 2, 2);

  auto* values = new QGroupBox(QStringLiteral("Values"), this);
  new QGridLayout(values);
  // poll() fills the first four from the channel status and the last four from the gas laser
  // status, so the two halves can be refreshed independently.
  const Named shown[8] = {{469, "Power"},
                          {478, "Controlvalue"},
                          {553, "Pressure"},
                          {481, "Temp. Laserwater"},
                          {482, "Operatinghours Laser"},
                          {483, "Operatinghours Vacuumpump"},
                          {484, "Operatinghours Catalyzer"},
                          {485, "Operatinghours Emission"}};
  for (int i = 0; i < 8; ++i) {
    static_cast<QGridLayout*>(values->layout())
        ->addWidget(new QLabel(QString::fromLatin1(shown[i].text), values), i, 0);
    add(values, new QLineEdit(values), shown[i].id, i, 1)->setReadOnly(true);
  }
  grid->addWidget(values, 2, 3);

  auto* settings = new QGroupBox(QStringLiteral("Settings"), this);
  new QGridLayout(settings);
  for (int i = 0; i < 9; ++i) {
    static_cast<QGridLayout*>(settings->layout())
        ->addWidget(new QLabel(QString::fromLatin1(kSettings[i].text), settings), i, 0);
    add(settings, new QLineEdit(settings), kSettings[i].id, i, 1);
  }
  // Placed in row 9, below the nine table rows 0 to 8. It stays out of kSettings because it
  // belongs to the channel record, not to the gas laser parameters.
  static_cast<QGridLayout*>(settings->layout())->addWidget(new QLabel(QStringLiteral("Power desired"), settings), 9, 0);
  add(settings, new QLineEdit(settings), 472, 9, 1);
  grid->addWidget(settings, 3, 0, 1, 2);

  auto* switches = new QGroupBox(QString(), this);
  new QGridLayout(switches);
  auto* shutter = add(switches, new QCheckBox(QStringLiteral("Shutter &open"), switches), 514, 0, 0);
  add(switches, new QCheckBox(QStringLiteral("&Evacuate"), switches), 562, 1, 0);
  add(switches, new QCheckBox(QStringLiteral("&Fill"), switches), 561, 2, 0);
  add(switches, new QCheckBox(QStringLiteral("&Laser enable"), switches), 565, 3, 0);
  // Radio buttons exclude each other among siblings of one parent. The gas choice and the control
  // choice therefore each get their own container; in a shared one, picking "Controlled" would
  // clear "Freshgas".
  auto* gas = new QWidget(switches);
  auto* gasLayout = new QVBoxLayout(gas);
  for (const Named& n : {Named{564, "Sealed"}, Named{591, "Semisealed"}, Named{592, "Freshgas"}}) {
    auto* r = new QRadioButton(QString::fromLatin1(n.text), gas);
    r->setObjectName(QString::number(n.id));
    gasLayout->addWidget(r);
  }
  static_cast<QGridLayout*>(switches->layout())->addWidget(gas, 0, 1, 3, 1);
  auto* control = new QWidget(switches);
  auto* controlLayout = new QVBoxLayout(control);
  for (const Named& n : {Named{593, "Controlled"}, Named{594, "Uncontrolled"}}) {
    auto* r = new QRadioButton(QString::fromLatin1(n.text), control);
    r->setObjectName(QString::number(n.id));
    controlLayout->addWidget(r);
  }
  static_cast<QGridLayout*>(switches->layout())->addWidget(control, 0, 2, 2, 1);
  connect(add(switches, new QPushButton(QStringLiteral("&Get"), switches), 600, 4, 0), &QPushButton::clicked, this,
          [this] { get(); });
  connect(add(switches, new QPushButton(QStringLiteral("&Set"), switches), 595, 4, 1), &QPushButton::clicked, this,
          [this] { set(); });
  // The shutter switches at once, without waiting for "&Set". The clicked signal comes from user
  // action and not from setChecked(), so changing the box in code would send nothing.
  connect(shutter, &QCheckBox::clicked, this, [this](bool on) { VORNDRV_SetShutterOpen(block_->handle1, on); });
  grid->addWidget(switches, 3, 2, 1, 2);

  connect(timer_, &QTimer::timeout, this, [this] { poll(); });
  timer_->start(500);
}

// Null when no check box has this id. Callers use the result directly, so pass only ids that the
// constructor has created, and with the matching widget type.
QCheckBox* LaserPanel::flag(int id) const { return findChild<QCheckBox*>(QString::number(id)); }
QLineEdit* LaserPanel::value(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
uint32_t LaserPanel::channel() const { return static_cast<uint32_t>(channel_->value()); }

// Makes two independent requests. If one fails, its fields keep their last readings while the
// other half is still updated.
void LaserPanel::poll() {
  const uint32_t c = channel();
  if (block_->handle1 == VORN_INVALID_HANDLE || c < 1 || c > kChannels) return;
  _ChannelStatus channels[kChannels] = {defaultChannelStatus(), defaultChannelStatus(), defaultChannelStatus(),
                                        defaultChannelStatus()};
  if (VORNDRV_GetChannelStatus(block_->handle1, channels, c)) {
    // Channels count from 1 and the array from 0: channel 3 is read from index 2.
    const _ChannelStatus& s = channels[c - 1];
    value(469)->setText(QString::number(s.power));
    value(478)->setText(QString::number(s.laserControl));
    value(553)->setText(QString::number(s.pressure));
    value(481)->setText(QString::number(s.laserTemperature));
  }
  _GasLaserStatus lasers[kChannels] = {};
  // The braces above only zero the records; this puts the default parameters into each before the
  // call.
  for (auto& l : lasers) l.params = defaultGasLaserParams();
  if (GetGasLaserStatus(block_->handle1, lasers, c)) {
    const _GasLaserStatus& l = lasers[c - 1];
    for (int i = 0; i < 8; ++i) {
      // One pass tests the same bit number in three separate words, which works because all three
      // tables are in bit order.
      flag(kCondition[i].id)->setChecked(l.condition & (1u << i));
      flag(kState[i].id)->setChecked(l.state & (1u << i));
      flag(kErrors[i].id)->setChecked(l.errors & (1u << i));
    }
    value(482)->setText(QString::number(l.hoursLaser));
    value(483)->setText(QString::number(l.hoursVacuumPump));
    value(484)->setText(QString::number(l.hoursCatalyser));
    value(485)->setText(QString::number(l.hoursEmission));
  }
  repaint();
}

// Fills the desired power and the settings from two requests. If the second fails, the desired
// power may already be new while the nine settings and the switches stay as they were.
void LaserPanel::get() {
  const uint32_t c = channel();
  if (block_->handle1 == VORN_INVALID_HANDLE || c < 1 || c > kChannels) return;
  _ChannelStatus channels[kChannels] = {defaultChannelStatus(), defaultChannelStatus(), defaultChannelStatus(),
                                        defaultChannelStatus()};
  if (VORNDRV_GetChannelStatus(block_->handle1, channels, c))
    value(472)->setText(QString::number(channels[c - 1].desiredPower));
  _GasLaserStatus lasers[kChannels] = {};
  if (!GetGasLaserStatus(block_->handle1, lasers, c)) return;
  const _GasLaserParams& p = lasers[c - 1].params;
  // Must follow the order of kSettings, because the index alone links value and field: entry 2,
  // presetPowerGain, goes to id 497. The 64-bit type holds signed offsets and unsigned gains
  // alike.
  const int64_t fields[9] = {p.vacuumGain,        p.vacuumOffset,   p.presetPowerGain,
                             p.presetPowerOffset, p.laserPowerGain, p.laserPowerOffset,
                             p.vacuumThreshold,   p.lowerPressure,  p.upperPressure};
  for (int i = 0; i < 9; ++i) value(kSettings[i].id)->setText(QString::number(fields[i]));
  // A single flag drives both buttons; set() reads back only 593 and takes anything else as
  // uncontrolled.
  const bool controlled = p.flags & GasLaserFlag_Controlled;
  findChild<QRadioButton*>(QStringLiteral("593"))->setChecked(controlled);
  findChild<QRadioButton*>(QStringLiteral("594"))->setChecked(!controlled);
  flag(561)->setChecked(p.flags & GasLaserFlag_Fill);
  flag(565)->setChecked(p.flags & GasLaserFlag_LaserEnable);
  flag(562)->setChecked(p.flags & GasLaserFlag_Evacuate);
  findChild<QRadioButton*>(QStringLiteral("592"))->setChecked(p.flags & GasLaserFlag_FreshGas);
}

// Builds both records from defaults plus the widgets, not from what the board last reported, so
// the fields should be filled by get() or by hand first.
void LaserPanel::set() {
  const uint32_t c = channel();
  if (block_->handle1 == VORN_INVALID_HANDLE || c < 1 || c > kChannels) return;
  _GasLaserParams lasers[kChannels] = {defaultGasLaserParams(), defaultGasLaserParams(), defaultGasLaserParams(),
                                       defaultGasLaserParams()};
  int64_t v[9];
  for (int i = 0; i < 9; ++i) {
    // The limits, -32768 to 65535, span signed and unsigned 16-bit values, as one loop serves both
    // kinds. The casts below then choose the reading: 65535 stays 65535 as a gain but becomes -1
    // as an offset. Text that yields no number is sent as 0.
    const auto n = parseNumber(value(kSettings[i].id)->text(), INT16_MIN, UINT16_MAX);
    v[i] = n ? *n : 0;
  }
  _GasLaserParams& p = lasers[c - 1];
  p.vacuumGain = static_cast<uint16_t>(v[0]);
  p.vacuumOffset = static_cast<int16_t>(v[1]);
  p.presetPowerGain = static_cast<uint16_t>(v[2]);
  p.presetPowerOffset = static_cast<int16_t>(v[3]);
  p.laserPowerGain = static_cast<uint16_t>(v[4]);
  p.laserPowerOffset = static_cast<int16_t>(v[5]);
  p.vacuumThreshold = static_cast<uint16_t>(v[6]);
  p.lowerPressure = static_cast<uint16_t>(v[7]);
  p.upperPressure = static_cast<uint16_t>(v[8]);
  // The flags are composed from nothing on every call, so an unticked box sends its bit as 0
  // instead of leaving the former setting.
  p.flags = static_cast<uint8_t>(
      (findChild<QRadioButton*>(QStringLiteral("593"))->isChecked() ? GasLaserFlag_Controlled : 0) |
      (flag(561)->isChecked() ? GasLaserFlag_Fill : 0) | (flag(565)->isChecked() ? GasLaserFlag_LaserEnable : 0) |
      (flag(562)->isChecked() ? GasLaserFlag_Evacuate : 0) |
      (findChild<QRadioButton*>(QStringLiteral("592"))->isChecked() ? GasLaserFlag_FreshGas : 0));
  SetGasLaserParams(block_->handle1, lasers, c);
  _ChannelParams channels[kChannels] = {defaultChannelParams(), defaultChannelParams(), defaultChannelParams(),
                                        defaultChannelParams()};
  const auto desired = parseNumber(value(472)->text(), 0, UINT32_MAX);
  channels[c - 1].desiredPower = desired ? static_cast<uint32_t>(*desired) : 0;
  // Goes out with every "&Set", even when the desired power is 0.
  channels[c - 1].flags = ChannelFlag_PowerOn;
  VORNDRV_SetChannelParams(block_->handle1, channels, c);
}

}  // namespace engraver_board::setup
