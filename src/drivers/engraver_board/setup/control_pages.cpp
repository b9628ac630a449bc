/*
 * Builds four pages of the Test sheet, whose controls are found again by numeric id. In the usual
 * request the click handler hands a driver call to oneRequest and, for a read, fills the fields
 * only when gotOrCleared returns true. The command page's transmissions work differently: they
 * loop inside the handler and pump messages between tries. The shutter and output buttons also
 * call the driver directly. Channel data travels as an array of records starting at channel 1, so
 * the chosen channel's record is the last one passed.
 */
#include "drivers/engraver_board/setup/control_pages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/setup/board_names.h"
#include "drivers/engraver_board/setup/keep_awake.h"
#include "drivers/engraver_board/setup/laser_panel.h"
#include "platform/codepage.h"

namespace engraver_board::setup {
namespace {

// The edit ids of the eight byte fields in sending order; the last one does not follow on from the
// others, so loops go through this table instead of counting up.
constexpr int kByteFields[8] = {252, 253, 254, 255, 256, 257, 258, 266};
// Sizes the record arrays below and bounds the channel numbers accepted; the channel spin box has
// the same upper limit.
constexpr uint32_t kMaxChannels = 4;

// Text that does not parse counts as 0 and raises no syntax error. The cast keeps the low 32 bits,
// so a parsed -1 becomes 4294967295.
uint32_t number(const QLineEdit* e) {
  const auto v = parseNumber(e->text(), INT64_MIN, INT64_MAX);
  return v ? static_cast<uint32_t>(*v) : 0;
}

QString hex64(uint64_t v) { return QStringLiteral("0x%1").arg(static_cast<qulonglong>(v), 16, 16, QLatin1Char('0')); }

}  // namespace

// The bytes 65 and 0 give "'A', ''" as characters and "065, 000" as numbers. The character goes
// through unsigned char first, so bytes above 127 come out as 128 to 255 and not as negative
// numbers. A byte that cannot be converted leaves nothing between its quotes.
QString receivedText(const QByteArray& answer, bool ascii) {
  QStringList entries;
  for (char c : answer) {
    const auto byte = static_cast<unsigned char>(c);
    if (!ascii)
      entries << QStringLiteral("%1").arg(byte, 3, 10, QLatin1Char('0'));
    else if (byte == 0)
      entries << QStringLiteral("''");
    else
      entries << QLatin1Char('\'') + veyra::fromWindows1252(QByteArray(1, c)).value_or(QString()) + QLatin1Char('\'');
  }
  return entries.join(QStringLiteral(", "));
}

IODPage::IODPage(TestBlock* block, QWidget* parent) : ServicePage(block, 115, parent) {
  auto* t = group(QStringLiteral("Transmission"), 0, 0);
  field(t, 0, QStringLiteral("Cmd"), 251, QString());
  // Four characters are enough for a byte written as 255 or as 0xFF.
  for (int i = 0; i < 8; ++i) field(t, i + 1, QString::number(i + 1), kByteFields[i], QString())->setMaxLength(4);
  box(t, 9, 0, QStringLiteral("ASCII"), 427);
  button(t, 9, 1, QStringLiteral("Clear"), 428, [this] {
    edit(251)->clear();
    for (int id : kByteFields) edit(id)->clear();
  });
  field(t, 10, QStringLiteral("Receive data"), 268, QString())->setReadOnly(true);
  send_ = button(t, 11, 0, QStringLiteral("&Send"), 249, [this] { transmission(false); });
  receive_ = button(t, 11, 1, QStringLiteral("&Receive"), 250, [this] { transmission(true); });

  auto* r = group(QStringLiteral("Retainerdetection"), 1, 0);
  auto* retainer = field(r, 0, QStringLiteral("Retainer"), 276, QString());
  QPushButton* get = button(r, 1, 0, QStringLiteral("&Get"), 278, {});
  QPushButton* set = button(r, 1, 1, QStringLiteral("S&et"), 281, {});
  connect(get, &QPushButton::clicked, this, [this, get, set, retainer] {
    auto id = static_cast<_EFixingSystemID>(255);
    oneRequest({get, set}, [&] { return VORNDRV_GetFixingSystemID(handle(), &id); });
    if (gotOrCleared({retainer})) retainer->setText(QString::number(static_cast<uint32_t>(id)));
  });
  connect(set, &QPushButton::clicked, this, [this, get, set, retainer] {
    // Zero is a valid entry: the test below asks whether a number was parsed, not whether it is
    // nonzero.
    const auto id = parseNumber(retainer->text(), 0, UINT32_MAX);
    setSyntaxError(!id);
    if (id)
      oneRequest({get, set}, [&] { return VORNDRV_SetFixingSystemID(handle(), static_cast<_EFixingSystemID>(*id)); });
  });
  commonControls(true);
}

// Sends one command, or asks for its answer, as often as the tries field says. The command is the
// text of field 251 in Windows-1252 followed by one byte per filled field: "A" with 16 in the
// first field and the second empty gives the two bytes 0x41 0x10. It is assembled once, so edits
// made while the loop runs do not change what is sent.
void IODPage::transmission(bool receive) {
  KeepAwake awake;
  // The loop below pumps messages, so a click could arrive in the middle of it; with both buttons
  // off it cannot start a second transmission inside this one.
  send_->setEnabled(false);
  receive_->setEnabled(false);
  current_->clear();
  okay_->clear();
  std::optional<QByteArray> command = veyra::toWindows1252(edit(251)->text());
  // An empty command, or one with characters outside the code page, counts as a syntax error, and
  // nothing is sent.
  bool valid = command && !command->isEmpty();
  for (int id : kByteFields) {
    if (!valid || edit(id)->text().isEmpty()) break;  // fields after the first empty one are ignored
    const auto byte = parseNumber(edit(id)->text(), 0, 255);
    // A number that is malformed or above 255 clears valid, which ends the loop at its next pass
    // and skips the transmission.
    valid = byte.has_value();
    if (valid) command->append(static_cast<char>(*byte));
  }
  setSyntaxError(!valid);
  if (valid) {
    int okay = 0;
    // At least one try is made, even when the tries field gives 0 or less. A failed try does not
    // end the loop; it just leaves the okay count where it was.
    for (int i = 1; i <= std::max(tries(), 1); ++i) {
      current_->setText(QString::number(i));
      bool ok = false;
      // With an invalid handle neither branch runs, and the try counts as failed.
      if (handle() != VORN_INVALID_HANDLE && !receive) {
        ok = TransmitCommand(handle(), command->constData(), static_cast<uint32_t>(command->size()));
      } else if (handle() != VORN_INVALID_HANDLE) {
        QByteArray answer(1024, '\0');
        uint32_t length = 0;
        ok = ReceiveCommand(handle(), command->constData(), static_cast<uint32_t>(command->size()), answer.data(), 1024,
                            &length);
        // The buffer is cut to the reported length so that its unused zero bytes are not listed as
        // data. A failed try empties the field, so an earlier answer cannot be taken for this
        // one's.
        edit(268)->setText(ok ? receivedText(answer.left(static_cast<int>(length)), check(427)->isChecked())
                              : QString());
      }
      okay += ok ? 1 : 0;
      okay_->setText(QString::number(okay));
      setSuccessful(ok);
      // The handler does not return between tries, so the page is redrawn here to show the
      // counters as they change.
      repaint();
      CVORNDriver::WaitPumpingMessages(0);
    }
  }
  send_->setEnabled(true);
  receive_->setEnabled(true);
}

AMUPage::AMUPage(TestBlock* block, QWidget* parent) : ServicePage(block, 121, parent) {
  auto* g = group(QStringLiteral("AMU"), 0, 0);
  auto* channels = field(g, 0, QStringLiteral("Number of channels"), 410, QStringLiteral("1"));
  auto* offset = field(g, 1, QStringLiteral("Offset"), 412, QStringLiteral("0"), QStringLiteral("1/1000"));
  auto* divider = field(g, 2, QStringLiteral("Clockdivider"), 413, QStringLiteral("0"), QStringLiteral("1/1000"));
  auto* power = field(g, 3, QStringLiteral("Power max"), 414, QStringLiteral("1000"), QStringLiteral("1/1000"));
  QComboBox* mode = list(g, 4, QStringLiteral("Mode"), 415, amuModeNames());
  QPushButton* set = button(g, 5, 0, QStringLiteral("&Set"), 416, {});
  // One set of values serves all channels: with 2 channels, params[0] and params[1] get the
  // fields' values, the other two records keep their defaults, and the driver is told 2.
  connect(set, &QPushButton::clicked, this, [=, this] {
    const uint32_t n = number(channels);
    // Read here: the request runs off the window's thread.
    _AMUParams params[kMaxChannels] = {defaultAMUParams(), defaultAMUParams(), defaultAMUParams(), defaultAMUParams()};
    // The second bound keeps the loop inside the array when the field holds more than 4.
    for (uint32_t i = 0; i < n && i < kMaxChannels; ++i) {
      params[i].mode = static_cast<uint32_t>(mode->currentIndex());
      params[i].offset = number(offset);
      params[i].clockDivider = number(divider);
      params[i].maximumPower = number(power);
    }
    // A count of 0 or above 4 ends the && chain before the driver call, so it shows up as a failed
    // request and not as a syntax error.
    oneRequest({set}, [&] { return n >= 1 && n <= kMaxChannels && VORNDRV_SetAMUParams(handle(), params, n); });
  });
  commonControls(false);
}

SimmerPage::SimmerPage(TestBlock* block, QWidget* parent) : ServicePage(block, 122, parent) {
  auto* g = group(QStringLiteral("Simmer"), 0, 0);
  auto* mainFrequency =
      field(g, 0, QStringLiteral("Mainfrequency"), 417, QStringLiteral("40000"), QStringLiteral("Hz"));
  auto* mainDuty =
      field(g, 1, QStringLiteral("Main duty cycle"), 418, QStringLiteral("1000"), QStringLiteral("1/1000"));
  auto* delay = field(g, 2, QStringLiteral("Simmerdelay"), 419, QStringLiteral("90"), QStringLiteral("ms"));
  auto* frequency = field(g, 3, QStringLiteral("Simmerfrequency"), 420, QStringLiteral("23000"), QStringLiteral("Hz"));
  auto* duty = field(g, 4, QStringLiteral("Simmer duty cycle"), 421, QStringLiteral("20"), QStringLiteral("1/1000"));
  QComboBox* mode = list(g, 5, QStringLiteral("Mode"), 422, simmerModeNames());
  QPushButton* set = button(g, 6, 0, QStringLiteral("&Set"), 423, {});
  connect(set, &QPushButton::clicked, this, [=, this] {
    // The cap is written back into the field, so the page shows the value that is really sent: the
    // initial 1000 turns into 600 at the first Set.
    if (number(mainDuty) > 600) mainDuty->setText(QStringLiteral("600"));
    // The values are placed by position, so their order must match the members of _SimmerParams.
    // They are read before the request because its lambda must not touch the controls from another
    // thread.
    _SimmerParams params{number(mainFrequency), number(mainDuty), number(delay),
                         number(frequency),     number(duty),     static_cast<uint32_t>(mode->currentIndex())};
    oneRequest({set}, [&] { return VORNDRV_SetSimmerParams(handle(), &params); });
  });
  commonControls(false);
}

ChannelPage::ChannelPage(TestBlock* block, QWidget* parent) : ServicePage(block, 126, parent) {
  auto* top = group(QString(), 0, 0);
  channel_ = new QSpinBox(top);
  channel_->setObjectName(QStringLiteral("488"));
  channel_->setRange(1, 4);
  static_cast<QGridLayout*>(top->layout())->addWidget(new QLabel(QStringLiteral("Channel"), top), 0, 0);
  static_cast<QGridLayout*>(top->layout())->addWidget(channel_, 0, 1);

  auto* status = group(QStringLiteral("Channelstatus"), 1, 0);
  const std::pair<int, const char*> values[] = {
      {469, "Power"},           {478, "Stellwert Laser"},   {479, "Stellwert AOM"},
      {481, "Temp. Laser"},     {482, "Temp. AOM Vorlauf"}, {483, "Temp. AOM Nachlauf"},
      {484, "Waterflow Laser"}, {485, "Waterflow AOM"},     {553, "Pressure"}};
  int row = 0;
  // These values are only shown, so their fields are disabled; get() fills them by id.
  for (const auto& [id, label] : values)
    field(status, row++, QString::fromLatin1(label), id, QString())->setEnabled(false);
  field(status, row++, QStringLiteral("Status"), 474, QString())->setReadOnly(true);
  button(status, row, 1, QStringLiteral("?"), 549,
         [this] { showStatusBits(this, QStringLiteral("Channel Status Bits"), channelStatusBits(), true); });
  button(status, ++row, 0, QStringLiteral("&Get"), 300, [this] { get(); });
  button(status, row, 1, QStringLiteral("TOLMA6"), 298, [this] {
    // panel_ is a QPointer and turns null when the panel is deleted, so the next press builds a
    // new one. The panel gets no parent here, which is why the page's destructor deletes it.
    if (!panel_) {
      panel_ = new LaserPanel(this->block());
      panel_->show();
    }
    panel_->raise();  // a second press brings the open panel to the front
    panel_->activateWindow();
  });

  auto* params = group(QStringLiteral("Channelparams"), 2, 0);
  auto* note = new QLabel(QStringLiteral("\"Power on\" && \"Power desired\" is indicated at channelparams"), params);
  static_cast<QGridLayout*>(params->layout())->addWidget(note, 0, 0, 1, 3);
  QPushButton* shutter = button(params, 1, 0, QStringLiteral("Shutter open"), 514, {});
  shutter->setCheckable(true);
  // The button is checkable, so on is its state after the click: one press opens, the next closes.
  // An invalid handle is reported as a failure without a driver call.
  connect(shutter, &QPushButton::clicked, this,
          [this](bool on) { setSuccessful(handle() != VORN_INVALID_HANDLE && VORNDRV_SetShutterOpen(handle(), on)); });
  QPushButton* output = button(params, 1, 1, QStringLiteral("Output !!!!!!!!!"), 515, {});
  output->setCheckable(true);
  connect(output, &QPushButton::clicked, this, [this](bool on) {
    setSuccessful(handle() != VORN_INVALID_HANDLE && VORNDRV_SetPulseExplicit(handle(), on));
  });
  box(params, 2, 0, QStringLiteral("Power on"), 538)->setChecked(true);
  field(params, 3, QStringLiteral("Power"), 472, QStringLiteral("2500"));
  button(params, 4, 0, QStringLiteral("&Set"), 489, [this] { set(); });
  commonControls(false);
}

// Asks for the records of channels 1 to c and shows the last: for channel 3 the driver gets a
// count of 3 and records[2] is displayed.
void ChannelPage::get() {
  const auto c = static_cast<uint32_t>(channel_->value());
  _ChannelStatus records[kMaxChannels] = {defaultChannelStatus(), defaultChannelStatus(), defaultChannelStatus(),
                                          defaultChannelStatus()};
  oneRequest({}, [&] { return c >= 1 && c <= kMaxChannels && VORNDRV_GetChannelStatus(handle(), records, c); });
  // The desired power's field (472) is also the params' own entry and stays.
  if (!gotOrCleared({edit(474), edit(469), edit(478), edit(479), edit(481), edit(482), edit(483), edit(484), edit(485),
                     edit(553)}))
    return;
  const _ChannelStatus& s = records[c - 1];
  edit(474)->setText(hex64(s.status));
  check(538)->setChecked(s.flags & ChannelFlag_PowerOn);
  const uint32_t shown[] = {s.power,
                            s.desiredPower,
                            s.laserControl,
                            s.aomControl,
                            s.laserTemperature,
                            s.aomInletTemperature,
                            s.aomOutletTemperature,
                            s.laserWaterFlow,
                            s.aomWaterFlow,
                            s.pressure};
  // Paired by position with the values above, so an entry added to or moved in one array needs the
  // same change in the other and in the loop's count.
  const int ids[] = {469, 472, 478, 479, 481, 482, 483, 484, 485, 553};  // the desired power into the params' field
  for (int i = 0; i < 10; ++i) edit(ids[i])->setText(QString::number(shown[i]));
}

// Channels are addressed by position here too: for channel 3 three records are passed, of which
// records[2] carries the page's power and flag while the first two hold what
// defaultChannelParams() returns.
void ChannelPage::set() {
  const auto c = static_cast<uint32_t>(channel_->value());
  _ChannelParams records[kMaxChannels] = {defaultChannelParams(), defaultChannelParams(), defaultChannelParams(),
                                          defaultChannelParams()};
  if (c >= 1 && c <= kMaxChannels) {
    // The same field that get() fills with the desired power, so a Set after a Get sends that
    // value back unless it was edited.
    records[c - 1].desiredPower = number(edit(472));
    records[c - 1].flags = check(538)->isChecked() ? ChannelFlag_PowerOn : 0;
  }
  oneRequest({}, [&] { return c >= 1 && c <= kMaxChannels && VORNDRV_SetChannelParams(handle(), records, c); });
}

}  // namespace engraver_board::setup
