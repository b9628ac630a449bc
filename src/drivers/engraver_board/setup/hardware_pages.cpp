/*
 * Builds the Test sheet's pages for hardware information, login, port access and general
 * functions, analog and digital signals, and output status. A click handler hands oneRequest a
 * lambda that calls the driver, and locals caught by reference carry the result back; text fields
 * are filled only when gotOrCleared returns true. Input that does not parse stops before the
 * driver is called. Port access runs its own loop of tries in the handler instead. LoginPage
 * builds on the information page in its read-only form and leaves the code check to a callback.
 */
#include "drivers/engraver_board/setup/hardware_pages.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <cstring>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/setup/board_names.h"
#include "drivers/engraver_board/setup/keep_awake.h"
#include "platform/codepage.h"

namespace engraver_board::setup {
namespace {

// The field need not be terminated, so the length is bounded by its size. Text that cannot be
// converted gives an empty string.
QString revisionText(const char (&field)[256]) {
  const QByteArray bytes(field, static_cast<int>(strnlen(field, sizeof(field))));  // no terminator: 256 at most
  return veyra::fromWindows1252(bytes).value_or(QString());
}

}  // namespace

// Serves two pages: with login set, the serial number and device type cannot be changed and there
// is no Reset button.
HardwareInfoPage::HardwareInfoPage(TestBlock* block, int dialogId, bool login, QWidget* parent)
    : ServicePage(block, dialogId, parent) {
  auto* info = group(QStringLiteral("Hardwareinfo"), 0, 0);
  field(info, 0, QStringLiteral("Devicemask"), 272, QString())->setReadOnly(true);
  deviceType_ = list(info, 1, QStringLiteral("Device type"), 498, deviceTypeNames());
  field(info, 2, QStringLiteral("Serial number"), 497, QString())->setReadOnly(login);
  field(info, 3, QStringLiteral("EPROM Rev."), 270, QString())->setReadOnly(true);
  field(info, 4, QStringLiteral("EPU/MBU ID"), 269, QString())->setReadOnly(true);
  field(info, 5, QStringLiteral("NIOS Module ID"), 378, QString())->setReadOnly(true);
  field(info, 6, QStringLiteral("UCB Rev. ID"), 320, QString())->setReadOnly(true);
  field(info, 7, QStringLiteral("UAB Rev. ID"), 521, QString())->setReadOnly(true);
  get_ = button(info, 8, 0, QStringLiteral("&Get"), 273, [this] { get(); });
  // The login form does not call commonControls here, because LoginPage does so itself after
  // adding its own groups.
  if (login) {
    deviceType_->setEnabled(false);
  } else {
    button(info, 8, 1, QStringLiteral("Re&set"), 502, [this] { reset(); });
    auto* note = new QLabel(QStringLiteral("CAUTION\n\"Reset\" restores defaults like counters, ramp, etc."), info);
    static_cast<QGridLayout*>(info->layout())->addWidget(note, 9, 0, 1, 3);
    commonControls(false);
  }
}

void HardwareInfoPage::get() {
  _HardwareInfo info{};
  // info is read right after this call, and the lambda refers to it by reference, so oneRequest
  // must have finished the request before it returns. The other handlers on these pages depend on
  // the same rule.
  oneRequest({get_}, [&] { return VORNDRV_GetHardwareInfo(handle(), &info); });
  if (!gotOrCleared({edit(269), edit(378), edit(497), edit(521), edit(270), edit(320)})) return;
  edit(269)->setText(QString::number(info.epuMbuId));
  edit(378)->setText(QString::number(info.niosModuleId));
  edit(497)->setText(QString::number(info.serialNumber));
  edit(521)->setText(QString::number(info.uabRevisionId));
  edit(270)->setText(revisionText(info.epromRevision));
  edit(320)->setText(revisionText(info.ucbRevision));
  // The type comes from the device and may lie beyond the known names; the list then keeps its
  // selection. With five names, types 0 to 4 are selected and 5 is ignored.
  if (info.deviceType < static_cast<uint32_t>(deviceType_->count()))
    deviceType_->setCurrentIndex(static_cast<int>(info.deviceType));
}

// Sends the chosen device type and the serial number, with every other member zero. A serial
// number that does not parse or exceeds 4294967295 is a syntax error, and nothing is sent.
void HardwareInfoPage::reset() {
  const auto serial = parseNumber(edit(497)->text(), 0, UINT32_MAX);
  setSyntaxError(!serial);
  if (!serial) return;
  _HardwareInfo info{};
  info.deviceType = static_cast<uint32_t>(deviceType_->currentIndex());
  info.serialNumber = static_cast<uint32_t>(*serial);
  oneRequest({get_}, [&] { return VORNDRV_SetHardwareInfo(handle(), &info); });
}

// Adds an error reset and the code entry below the read-only information. login receives the typed
// code, and the text it returns replaces note on the page.
LoginPage::LoginPage(TestBlock* block, std::function<QString(const QString&)> login, const QString& note,
                     QWidget* parent)
    : HardwareInfoPage(block, 123, true, parent) {
  auto* errors = group(QString(), 1, 0);
  button(errors, 0, 0, QStringLiteral("&Quit Errors"), 282,
         [this] { oneRequest({}, [this] { return VORNDRV_SetError(handle(), false); }); });
  auto* service = group(QStringLiteral("Service only"), 2, 0);
  auto* code = field(service, 0, QStringLiteral("Enter code:"), 425, QString());
  code->setEchoMode(QLineEdit::Password);
  QPushButton* enter = button(service, 1, 1, QStringLiteral("&Login"), 426, {});
  auto* said = new QLabel(note, service);
  said->setObjectName(QStringLiteral("LoginNote"));
  said->setWordWrap(true);
  static_cast<QGridLayout*>(service->layout())->addWidget(said, 2, 0, 1, 2);
  // The button stays off while login runs, so a click that arrives meanwhile cannot start a second
  // one.
  connect(enter, &QPushButton::clicked, this, [enter, code, login, said] {
    enter->setEnabled(false);
    // The code is copied, at most 1023 characters of it, and the field emptied before login is
    // called, so the code does not stay in the field whatever the outcome.
    const QString typed = code->text().left(1023);
    code->clear();
    said->setText(login(typed));
    enter->setEnabled(true);
  });
  commonControls(false);
}

BasicPage::BasicPage(TestBlock* block, QWidget* parent) : ServicePage(block, 117, parent) {
  auto* port = group(QStringLiteral("Port access"), 0, 0);
  field(port, 0, QStringLiteral("Port"), 261, QStringLiteral("0xC300"));
  field(port, 1, QStringLiteral("Value"), 263, QStringLiteral("0x0000"));
  box(port, 2, 0, QStringLiteral("Fast"), 499);
  QCheckBox* hex = box(port, 2, 1, QStringLiteral("Display hex"), 267);
  hex->setChecked(true);
  connect(hex, &QCheckBox::toggled, this, [this] { displayHex(); });
  write_ = button(port, 3, 0, QStringLiteral("&Write"), 264, [this] { portAccess(true); });
  read_ = button(port, 3, 1, QStringLiteral("Re&ad"), 265, [this] { portAccess(false); });

  auto* general = group(QStringLiteral("General"), 0, 1);
  QPushButton* error = button(general, 0, 0, QStringLiteral("Set &Error"), 282, {});
  error->setCheckable(true);
  // The button is checkable and on is its new state, so one press sets the error and the next
  // clears it.
  connect(error, &QPushButton::clicked, this,
          [this, error](bool on) { oneRequest({error}, [&] { return VORNDRV_SetError(handle(), on); }); });
  QPushButton* reset = button(general, 1, 0, QStringLiteral("&Reset"), 280, {});
  connect(reset, &QPushButton::clicked, this,
          [this, reset] { oneRequest({reset}, [this] { return VORNDRV_Reset(handle()); }); });

  auto* status = group(QStringLiteral("Hardwarestatus"), 1, 0);
  auto* bits = field(status, 0, QString(), 279, QString());
  bits->setReadOnly(true);
  QPushButton* get = button(status, 1, 0, QStringLiteral("&Get"), 277, {});
  connect(get, &QPushButton::clicked, this, [this, get, bits] {
    _HardwareStatus s{};
    s.downloadProgress = 1000;
    oneRequest({get}, [&] { return VORNDRV_GetHardwareStatus(handle(), &s); });
    // Padded to 16 digits, so the text keeps its width and each status bit its place: a status of
    // 5 reads 0x0000000000000005.
    if (gotOrCleared({bits}))
      bits->setText(QStringLiteral("0x%1").arg(static_cast<qulonglong>(s.deviceStatus), 16, 16, QLatin1Char('0')));
  });
  button(status, 1, 1, QStringLiteral("?"), 210,
         [this] { showStatusBits(this, QStringLiteral("Device Status Bits"), deviceStatusBits(), false); });

  auto* hours = group(QStringLiteral("Operatinghours"), 1, 1);
  auto* hoursField = field(hours, 0, QStringLiteral("Hours"), 287, QStringLiteral("0"), QStringLiteral("h"));
  QPushButton* getHours = button(hours, 1, 0, QStringLiteral("Ge&t"), 283, {});
  QPushButton* setHours = button(hours, 1, 1, QStringLiteral("S&et"), 285, {});
  connect(getHours, &QPushButton::clicked, this, [this, getHours, setHours, hoursField] {
    uint32_t h = 0;
    oneRequest({getHours, setHours}, [&] { return VORNDRV_GetOperatingHours(handle(), &h); });
    if (gotOrCleared({hoursField})) hoursField->setText(QString::number(h));
  });
  connect(setHours, &QPushButton::clicked, this, [this, getHours, setHours, hoursField] {
    // Hours outside 0 to 4294967295 are refused here, so the cast below cannot cut the number.
    const auto h = parseNumber(hoursField->text(), 0, UINT32_MAX);
    setSyntaxError(!h);
    if (!h) return;
    oneRequest({getHours, setHours}, [&] { return VORNDRV_SetOperatingHours(handle(), static_cast<uint32_t>(*h)); });
  });

  auto* various = group(QStringLiteral("Various"), 2, 0, 1, 2);
  QPushButton* cover = button(various, 0, 0, QStringLiteral("Coverlock"), 550, {});
  cover->setCheckable(true);
  connect(cover, &QPushButton::clicked, this,
          [this, cover](bool on) { oneRequest({cover}, [&] { return VORNDRV_SetCoverLock(handle(), on); }); });
  auto* suction = field(various, 1, QStringLiteral("Suction"), 552, QStringLiteral("100.0"), QStringLiteral("%"));
  QPushButton* setSuction = button(various, 2, 0, QStringLiteral("&Set"), 551, {});
  connect(setSuction, &QPushButton::clicked, this, [this, setSuction, suction] {
    bool ok = false;
    // The C locale takes a decimal point whatever the user's locale, matching the field's initial
    // "100.0".
    const double value = QLocale::c().toDouble(suction->text().trimmed(), &ok);
    // Text that is not a number makes the request fail before the driver call; unlike the hours
    // above, it is not marked as a syntax error.
    oneRequest({setSuction}, [&] { return ok && VORNDRV_SetSuctionValue(handle(), value); });
  });
  commonControls(true);
}

// Writes the value to the port or reads the port into the Value field, once per try. Fast writing
// replaces the loop with a single buffer call; reads take the loop even when Fast is ticked.
void BasicPage::portAccess(bool write) {
  KeepAwake awake;
  // Both buttons are off until the end because the loop pumps messages, and a click handled there
  // would start a second access inside this one.
  write_->setEnabled(false);
  read_->setEnabled(false);
  current_->clear();
  okay_->clear();
  const auto port = parseNumber(edit(261)->text(), 0, UINT16_MAX);
  const auto value = parseNumber(edit(263)->text(), 0, UINT16_MAX);
  // Port 0 is refused. The value matters only for a write; a read may start with that field empty
  // or unreadable, since it overwrites it.
  const bool usable = port && *port != 0 && (!write || value);
  setSyntaxError(!usable);
  const int count = tries();
  if (usable && write && check(499)->isChecked()) {
    // The tries become copies of the value in one buffer: 5 tries write five equal words in one
    // call. A count of 0 or less gives an empty buffer.
    const std::vector<uint16_t> words(static_cast<size_t>(std::max(count, 0)), static_cast<uint16_t>(*value));
    const bool ok =
        handle() != VORN_INVALID_HANDLE &&
        WritePortBuffer(handle(), static_cast<uint16_t>(*port), words.data(), static_cast<uint32_t>(words.size()));
    // The buffer call has one result for all words, so the okay count is either the full number or
    // 0.
    showTry(std::max(count, 0), ok ? std::max(count, 0) : 0);
    setSuccessful(ok);
  } else if (usable) {
    int okay = 0;
    // Unlike the buffer call, this loop makes at least one try, and a failed one does not end it.
    for (int i = 1; i <= std::max(count, 1); ++i) {
      current_->setText(QString::number(i));
      bool ok = false;
      if (handle() != VORN_INVALID_HANDLE) {
        if (write) {
          ok = WritePort(handle(), static_cast<uint16_t>(*port), static_cast<uint16_t>(*value));
        } else {
          uint16_t read = 0;
          ok = ReadPort(handle(), static_cast<uint16_t>(*port), &read);
          // Follows the Display hex box at each try, so a change made during the loop shows in the
          // next reading: 255 appears as 0x00ff or as 255. A failed read empties the field.
          edit(263)->setText(!ok                       ? QString()
                             : check(267)->isChecked() ? QStringLiteral("0x%1").arg(read, 4, 16, QLatin1Char('0'))
                                                       : QString::number(read));
        }
      }
      okay += ok ? 1 : 0;
      okay_->setText(QString::number(okay));
      setSuccessful(ok);
      repaint();
      CVORNDriver::WaitPumpingMessages(0);
    }
  }
  write_->setEnabled(true);
  read_->setEnabled(true);
}

// Rewrites both port fields in the chosen notation, 0xC300 becoming 49920 and, when ticked again,
// 0xc300. Empty fields and text that is not a number are left as typed.
void BasicPage::displayHex() {
  const bool hex = check(267)->isChecked();
  for (int id : {261, 263}) {
    QLineEdit* e = edit(id);
    const auto v = parseNumber(e->text(), 0, UINT32_MAX);
    if (e->text().isEmpty() || !v) continue;
    e->setText(hex ? QStringLiteral("0x%1").arg(static_cast<qulonglong>(*v), 4, 16, QLatin1Char('0'))
                   : QString::number(static_cast<qulonglong>(*v)));
  }
}

// Each list's position is turned into a driver id by a fixed offset: the first entry is id 1 for
// both kinds of output, 20 for analog inputs and 41 for digital inputs. The name lists must
// therefore stay in the order of the ids; an entry inserted in the middle would make later names
// address other signals.
IOPage::IOPage(TestBlock* block, QWidget* parent) : ServicePage(block, 118, parent) {
  auto* analog = group(QStringLiteral("Analog"), 0, 0);
  QComboBox* out = list(analog, 0, QStringLiteral("Output"), 284, analogOutputNames());
  QComboBox* in = list(analog, 1, QStringLiteral("Input"), 288, analogInputNames());
  auto* value = field(analog, 2, QStringLiteral("Value"), 286, QStringLiteral("100.0"), QStringLiteral("%"));
  QPushButton* setA = button(analog, 3, 0, QStringLiteral("&Set"), 290, {});
  QPushButton* getA = button(analog, 3, 1, QStringLiteral("&Get"), 292, {});
  connect(setA, &QPushButton::clicked, this, [this, setA, getA, out, value] {
    bool ok = false;
    const double v = QLocale::c().toDouble(value->text().trimmed(), &ok);
    const auto id = static_cast<_EAnalogOutputID>(out->currentIndex() + 1);
    oneRequest({setA, getA}, [&] { return ok && VORNDRV_SetAnalogOutput(handle(), id, v); });
  });
  connect(getA, &QPushButton::clicked, this, [this, setA, getA, in, value] {
    double v = 0;
    const auto id = static_cast<_EAnalogInputID>(in->currentIndex() + 20);
    oneRequest({setA, getA}, [&] { return VORNDRV_GetAnalogInput(handle(), id, &v); });
    // Always prints a decimal point and six places, 12.5 as 12.500000, so a value just read can be
    // sent again by Set.
    if (gotOrCleared({value})) value->setText(QString::asprintf("%f", v));
  });
  auto* digital = group(QStringLiteral("Digital"), 1, 0);
  QComboBox* dout = list(digital, 0, QStringLiteral("Output"), 294, digitalOutputNames());
  QComboBox* din = list(digital, 1, QStringLiteral("Input"), 295, digitalInputNames());
  QCheckBox* state = box(digital, 2, 0, QStringLiteral("Set"), 301);
  QPushButton* setD = button(digital, 3, 0, QStringLiteral("S&et"), 297, {});
  QPushButton* getD = button(digital, 3, 1, QStringLiteral("Ge&t"), 299, {});
  connect(setD, &QPushButton::clicked, this, [this, setD, getD, dout, state] {
    const auto id = static_cast<_EDigitalOutputID>(dout->currentIndex() + 1);
    // Read before the request, as the lambda must not touch the control from another thread.
    const bool on = state->isChecked();
    oneRequest({setD, getD}, [&] { return VORNDRV_SetDigitalOutput(handle(), id, on); });
  });
  connect(getD, &QPushButton::clicked, this, [this, setD, getD, din, state] {
    const auto id = static_cast<_EDigitalInputID>(din->currentIndex() + 41);
    bool on = false;
    // The call takes arrays of ids and states; here one of each, hence the count of 1.
    oneRequest({setD, getD}, [&] { return VORNDRV_GetDigitalInput(handle(), &id, &on, 1); });
    // A check box cannot be emptied like a text field, so it simply keeps its state unless the
    // request succeeded.
    if (successful_->isChecked()) state->setChecked(on);
  });
  commonControls(false);
}

OutputStatusPage::OutputStatusPage(TestBlock* block, QWidget* parent) : ServicePage(block, 120, parent) {
  auto* g = group(QStringLiteral("Outputstatus"), 0, 0);
  // Listed in bit order, since the handler tests bit i for entry i: a flags value of 5 ticks boxes
  // 312 and 411. A new entry must go at its bit's place, and both loops count to 6.
  const std::pair<int, const char*> flags[] = {{312, "Params initialized"},   {315, "Write allowed"},
                                               {411, "Pixel decoder ready"},  {316, "Outputheight reached"},
                                               {406, "Repeatheight reached"}, {405, "Contigous"}};
  for (int i = 0; i < 6; ++i) box(g, i, 0, QString::fromLatin1(flags[i].second), flags[i].first, true);
  auto* bank0 = box(g, 6, 0, QStringLiteral("Bank 0"), 400, true);
  auto* bank1 = box(g, 7, 0, QStringLiteral("Bank 1"), 402, true);
  auto* value0 = field(g, 6, QString(), 408, QString());
  auto* value1 = field(g, 7, QString(), 409, QString());
  QPushButton* get = button(g, 8, 0, QStringLiteral("&Get"), 403, {});
  // The capture by value copies the flags array too, so the handler can still use it after the
  // constructor has returned.
  connect(get, &QPushButton::clicked, this, [=, this] {
    _OutputStatus s = defaultOutputStatus();
    oneRequest({get}, [&] { return VORNDRV_GetOutputStatus(handle(), &s); });
    if (!gotOrCleared({value0, value1})) return;
    for (int i = 0; i < 6; ++i) check(flags[i].first)->setChecked(s.flags & (1u << i));
    // activeBank counts from 1: 1 ticks Bank 0, 2 ticks Bank 1, and any other value, such as 0,
    // ticks neither.
    bank0->setChecked(s.activeBank == 1);
    bank1->setChecked(s.activeBank == 2);
    value0->setText(QString::number(s.bank0));
    value1->setText(QString::number(s.bank1));
  });
  commonControls(false);
}

}  // namespace engraver_board::setup
