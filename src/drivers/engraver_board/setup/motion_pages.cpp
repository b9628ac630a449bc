/*
 * Builds the page that moves axis X or Z and the page for the drum, its pulses and the pixel
 * frequency. The handlers read the widgets, fill a record that starts from defaults or zero, send
 * it and show the outcome. Most go through oneRequest() and then look at its result before
 * touching the fields. A move or reference run differs: given a second handle, it runs in a worker
 * thread while a local event loop keeps the page responsive.
 */
#include "drivers/engraver_board/setup/motion_pages.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <atomic>
#include <thread>

#include "drivers/engraver_board/setup/board_files.h"
#include "drivers/engraver_board/setup/board_names.h"
#include "drivers/engraver_board/setup/keep_awake.h"
#include "drivers/engraver_board/setup/output_pages.h"

namespace engraver_board::setup {
namespace {

// The eight boxes of "Wait for switch or sensor", in the mask's bit order.
const std::pair<int, const char*> kWaitBoxes[8] = {
    {527, "Sensor home X"}, {529, "Switch home X"}, {528, "Sensor front X"}, {530, "Switch front X"},
    {531, "Sensor home Z"}, {533, "Switch home Z"}, {532, "Sensor front Z"}, {534, "Switch front Z"}};

// The group must already have a grid layout. Buttons in one group exclude each other, which is why
// the axis and the direction sit in separate groups.
QRadioButton* radio(QGroupBox* g, int row, int column, const QString& text, int id) {
  auto* r = new QRadioButton(text, g);
  r->setObjectName(QString::number(id));
  static_cast<QGridLayout*>(g->layout())->addWidget(r, row, column);
  return r;
}

// Accepts the full 64-bit range and keeps the low 32 bits, so a parsed -1 becomes 4294967295 and
// 4294967296 becomes 0. No number gives 0.
uint32_t unsignedOf(const QLineEdit* e) {
  const auto v = parseNumber(e->text(), INT64_MIN, INT64_MAX);
  return v ? static_cast<uint32_t>(*v) : 0;
}

}  // namespace

AxisPage::AxisPage(TestBlock* block, QWidget* parent) : ServicePage(block, 125, parent) {
  // This choice applies to the status, the moves and the ramp alike; each handler reads it when
  // its button is pressed.
  auto* which = group(QString(), 0, 0);
  radio(which, 0, 0, QStringLiteral("Axis X"), 431)->setChecked(true);
  radio(which, 0, 1, QStringLiteral("Axis Z"), 432);

  auto* st = group(QStringLiteral("Axisstatus"), 1, 0);
  const std::pair<int, const char*> flags[] = {
      {443, "Sensor home"}, {451, "Sensor front"}, {450, "Switch home"}, {452, "Switch front"}, {434, "Is moving"}};
  for (int i = 0; i < 5; ++i) box(st, i, 0, QString::fromLatin1(flags[i].second), flags[i].first, true);
  field(st, 5, QStringLiteral("Remaining"), 437, QString(), QStringLiteral("Steps"))->setReadOnly(true);
  field(st, 6, QStringLiteral("Position"), 536, QString(), QStringLiteral("Steps"))->setReadOnly(true);
  box(st, 7, 0, QStringLiteral("Show all"), 537);
  button(st, 7, 1, QStringLiteral("&Get"), 438, [this] { status(); });

  auto* params = group(QStringLiteral("Axisparams"), 2, 0);
  radio(params, 0, 0, QStringLiteral("Home"), 441)->setChecked(true);
  radio(params, 0, 1, QStringLiteral("Front"), 442);
  box(params, 1, 0, QStringLiteral("Clock"), 445);
  box(params, 1, 1, QStringLiteral("Fast"), 444)->setChecked(true);
  field(params, 2, QStringLiteral("Steps"), 446, QStringLiteral("1000"));
  field(params, 3, QString(), 455, QString())->setReadOnly(true);
  button(params, 4, 0, QStringLiteral("&Load Ramp"), 601, [this] { loadRamp(); });
  move_ = button(params, 4, 1, QStringLiteral("&Move"), 447, [this] { move(Kind::Move); });
  reference_ = button(params, 5, 0, QStringLiteral("&Reference"), 448, [this] { move(Kind::Reference); });
  button(params, 5, 1, QStringLiteral("&Stop"), 449, [this] { move(Kind::Stop); });

  auto* wait = group(QStringLiteral("Wait for switch or sensor"), 3, 0);
  // Fills two columns row by row, sensors left and switches right: entry 5, "Switch home Z", lands
  // in row 2, column 1, and stands for mask bit 5.
  for (int i = 0; i < 8; ++i) box(wait, i / 2, i % 2, QString::fromLatin1(kWaitBoxes[i].second), kWaitBoxes[i].first);
  button(wait, 4, 0, QStringLiteral("&Block"), 535, [this] { waitForSwitches(); });
  commonControls(false);
}

bool AxisPage::axisX() const { return findChild<QRadioButton*>(QStringLiteral("431"))->isChecked(); }

// Handle and axis are parameters because move() also calls this from its worker thread, where
// widgets must not be read. Both axes take the same record; steps receives the count that move()
// displays.
bool AxisPage::send(VORN_HANDLE handle, bool x, const _AxisParams& params, uint32_t* steps) {
  return x ? VORNDRV_SetAxisXParams(handle, &params, steps) : VORNDRV_SetAxisZParams(handle, &params, steps);
}

void AxisPage::status() {
  _AxisStatus s{};
  // Both choices are read once before the request, so the lambda works with fixed values.
  const bool all = check(537)->isChecked();
  const bool x = axisX();
  oneRequest({},
             [&] { return x ? VORNDRV_GetAxisXStatus(handle(), &s, all) : VORNDRV_GetAxisZStatus(handle(), &s, all); });
  if (!gotOrCleared({edit(437), edit(536)})) return;
  const std::pair<int, uint8_t> boxes[] = {{443, AxisStatus_SensorHome},
                                           {451, AxisStatus_SensorFront},
                                           {450, AxisStatus_SwitchHome},
                                           {452, AxisStatus_SwitchFront},
                                           {434, AxisStatus_Moving}};
  // Reached only after a successful request; otherwise the boxes keep their former state.
  for (const auto& [id, bit] : boxes) check(id)->setChecked(s.flags & bit);
  edit(437)->setText(QString::number(s.remainingSteps));
  edit(536)->setText(QString::number(s.position));
}

// Serves all three buttons, which differ only in the flags and in the handle used. Without a valid
// handle 1 nothing is sent, and the page shows 0 steps and no success.
void AxisPage::move(Kind kind) {
  // Lives until the function returns, so the inhibition covers the whole run, including the time
  // spent in the local loop.
  KeepAwake awake;
  move_->setEnabled(false);
  reference_->setEnabled(false);
  bool ok = false;
  uint32_t steps = 0;
  if (handle() != VORN_INVALID_HANDLE) {
    VORNDRV_SetFacilities(handle(), Facility_Default);  // its outcome is not used
    _AxisParams params = defaultAxisParams();
    // Home is direction 0, front is 1.
    params.direction = findChild<QRadioButton*>(QStringLiteral("441"))->isChecked() ? 0 : 1;
    params.steps = unsignedOf(edit(446));
    // Fast and Clock are added whatever the kind; a plain move sets neither Stop nor Reference.
    params.flags = static_cast<uint8_t>(
        (check(444)->isChecked() ? AxisFlag_Fast : 0) | (check(445)->isChecked() ? AxisFlag_Clock : 0) |
        (kind == Kind::Stop ? AxisFlag_Stop : 0) | (kind == Kind::Reference ? AxisFlag_Reference : 0));
    const bool x = axisX();
    // Without a second handle the move runs right here, and the page handles no events until the
    // call returns.
    if (kind == Kind::Stop || block()->handle2 == VORN_INVALID_HANDLE) {
      ok = send(handle(), x, params, &steps);
    } else {
      // The worker moves on handle 2; this thread keeps its events running, so "&Stop" goes out
      // on handle 1 while the move is pending. The worker's queued call ends the local loop.
      QEventLoop loop;
      // Written by the worker and read here after join(); the loop and these two are captured by
      // reference, so they must outlive the thread.
      std::atomic<bool> result{false};
      std::atomic<uint32_t> moved{0};
      // handle2 is copied while still on this thread, and the axis and parameters were read from
      // the widgets beforehand, so the worker touches no widget.
      std::thread worker([&, handle2 = block()->handle2] {
        uint32_t s = 0;
        result = send(handle2, x, params, &s);
        moved = s;
        // Queued on purpose: should the move finish before exec() has started, the call waits in
        // the event queue and still ends the loop. A direct quit() at that moment would be lost
        // and exec() would not return.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
      });
      loop.exec();
      // The loop may end just before the thread function does; joining keeps the locals alive
      // until the worker is done with them, and a joinable std::thread must not be destroyed.
      worker.join();
      ok = result;
      steps = ok ? moved.load() : 0;
    }
  }
  edit(455)->setText(QString::number(steps));
  setSuccessful(ok);
  move_->setEnabled(true);
  reference_->setEnabled(true);
}

// Sends a ramp read from a file to the chosen axis, in a record with a step count of 0. A
// cancelled dialog, an invalid handle, an unreadable file or one without entries ends it before
// anything is sent.
void AxisPage::loadRamp() {
  const QString path = pickCsvFile(this, QString());
  QFile file(path);
  if (path.isEmpty() || handle() == VORN_INVALID_HANDLE || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  _AxisParams params = defaultAxisParams();
  // kAxisRampEntries is passed as the limit for the ramp array, and the returned count tells the
  // board how many entries are filled.
  params.rampEntries = static_cast<uint32_t>(readWords(file, params.ramp, kAxisRampEntries));
  if (params.rampEntries == 0) return;
  params.steps = 0;
  params.direction = 1;
  params.flags = AxisFlag_Fast;
  uint32_t steps = 0;
  setSuccessful(send(handle(), axisX(), params, &steps));
}

void AxisPage::waitForSwitches() {
  uint32_t mask = 0;
  // Ticking "Sensor home X" and "Switch home X" sets bits 0 and 1 and gives mask 3.
  for (int i = 0; i < 8; ++i)
    if (check(kWaitBoxes[i].first)->isChecked()) mask |= 1u << i;
  _ESensorAndSwitches result = SensorAndSwitches_None;
  const auto m = static_cast<_ESensorAndSwitches>(mask);
  oneRequest({}, [&] { return VORNDRV_WaitForSensorOrSwitch(handle(), m, m, &result); });
  if (!successful_->isChecked()) return;
  // The answer replaces the selection: the boxes now show the returned bits, and another "&Block"
  // would start from those.
  for (int i = 0; i < 8; ++i) check(kWaitBoxes[i].first)->setChecked(result & (1u << i));
}

}  // namespace engraver_board::setup

namespace engraver_board::setup {

DrumPage::DrumPage(TestBlock* block, QWidget* parent) : ServicePage(block, 131, parent) {
  auto* drum = group(QStringLiteral("Drum"), 0, 0);
  auto* output = field(drum, 0, QStringLiteral("Outputvalue"), 518, QStringLiteral("0"), QStringLiteral("1/1000"));
  // Created without a handler and connected afterwards, because the lambda needs the button's own
  // pointer to hand it to oneRequest(). "&Get" and "&Calc" are built the same way.
  QPushButton* set = button(drum, 0, 3, QStringLiteral("&Set"), 517, {});
  connect(set, &QPushButton::clicked, this, [this, set, output] {
    stop_ = true;  // ends a running check
    _AxisParams params = defaultAxisParams();
    params.outputValue = unsignedOf(output);
    oneRequest({set}, [&] { return VORNDRV_SetAxisYParams(handle(), &params); });
  });
  auto* speed = field(drum, 1, QStringLiteral("Drumspeed"), 520, QString(), QStringLiteral("U/min"));
  speed->setReadOnly(true);
  QPushButton* get = button(drum, 1, 3, QStringLiteral("&Get"), 519, {});
  connect(get, &QPushButton::clicked, this, [this, get, speed] {
    _AxisStatus s{};
    oneRequest({get}, [&] { return VORNDRV_GetAxisYStatus(handle(), &s); });
    if (gotOrCleared({speed})) speed->setText(QString::number(s.speed));
  });

  auto* pulses = group(QStringLiteral("Encoder- && IPGpulses"), 1, 0);
  field(pulses, 0, QStringLiteral("IPG"), 291, QStringLiteral("5000"), QStringLiteral("Pulses"));
  // The position in this list is the prescaler value itself, both when sent and when shown, so the
  // order of the names matters.
  prescaler_ = list(pulses, 1, QStringLiteral("IPG Prescaler"), 321, prescalerNames());
  field(pulses, 2, QStringLiteral("Syncdelay"), 319, QStringLiteral("0"), QStringLiteral("Pulses"));
  field(pulses, 3, QStringLiteral("Encoder A"), 289, QString(), QStringLiteral("Pulses"))->setReadOnly(true);
  field(pulses, 4, QStringLiteral("Encoder B"), 318, QString(), QStringLiteral("Pulses"))->setReadOnly(true);
  box(pulses, 5, 0, QStringLiteral("IPG ready"), 404, true);
  box(pulses, 5, 1, QStringLiteral("Sync pulse"), 506, true);
  button(pulses, 6, 0, QStringLiteral("S&et"), 296, [this] { setPulses(); });
  button(pulses, 6, 1, QStringLiteral("Ge&t"), 293, [this] { getPulses(); });

  auto* ipg = group(QStringLiteral("Check IPG && VCO"), 2, 0);
  auto* file = field(ipg, 0, QStringLiteral("Output File"), 545, QString());
  file->setReadOnly(true);
  button(ipg, 0, 3, QStringLiteral("&Load file"), 546, [this, file] {
    const QString path = pickCsvFile(this, file->text());
    if (!path.isEmpty()) file->setText(path);
  });
  field(ipg, 1, QStringLiteral("Delay"), 262, QStringLiteral("3000"), QStringLiteral("ms"));
  tries_ = field(ipg, 2, QStringLiteral("Tries"), 259, QStringLiteral("30"));
  field(ipg, 3, QStringLiteral("Increment"), 547, QStringLiteral("10"), QStringLiteral("1/1000"));
  start_ = button(ipg, 4, 0, QStringLiteral("St&art"), 548, [this] { runCheck(); });

  auto* pixel = group(QStringLiteral("Pixelanalysis"), 3, 0);
  auto* frequency = field(pixel, 0, QStringLiteral("Frequency"), 323, QString(), QStringLiteral("Hz"));
  frequency->setReadOnly(true);
  QPushButton* calc = button(pixel, 0, 3, QStringLiteral("&Calc"), 322, {});
  connect(calc, &QPushButton::clicked, this, [this, calc, frequency] {
    _AxisStatus s{};
    _IPGAndEncoderPulses p = defaultIPGAndEncoderPulses();
    // The pulses are requested only if the axis status succeeded, and the request counts as
    // successful only if both did.
    oneRequest({calc},
               [&] { return VORNDRV_GetAxisYStatus(handle(), &s) && VORNDRV_GetIPGAndEncoderPulses(handle(), &p); });
    // Revolutions per minute times pulses per revolution, divided by 60: 300 U/min with 5000
    // pulses gives 25000 Hz. The product is formed in 64 bits so that it cannot wrap at 32, and
    // the division drops any fraction.
    if (successful_->isChecked()) frequency->setText(QString::number(uint64_t{s.speed} * p.ipgPulses / 60));
  });
  commonControls(false);
}

void DrumPage::showPulses(const _IPGAndEncoderPulses& p) {
  edit(291)->setText(QString::number(p.ipgPulses));
  edit(319)->setText(QString::number(p.syncDelay));
  edit(289)->setText(QString::number(p.encoderA));
  edit(318)->setText(QString::number(p.encoderB));
  check(404)->setChecked(p.flags & IPGFlag_Ready);
  // A prescaler beyond the list leaves the current selection alone, since an index out of range
  // would clear the combo box.
  if (p.prescaler < static_cast<uint32_t>(prescaler_->count()))
    prescaler_->setCurrentIndex(static_cast<int>(p.prescaler));
}

void DrumPage::getPulses() {
  _IPGAndEncoderPulses p = defaultIPGAndEncoderPulses();
  oneRequest({}, [&] { return VORNDRV_GetIPGAndEncoderPulses(handle(), &p); });
  if (!gotOrCleared({edit(289), edit(318)})) return;
  showPulses(p);
  // The sync pulse is not part of the pulse record and needs its own request; if that fails, the
  // box keeps its state and the pulses stay shown.
  bool impulse = false;
  if (VORNDRV_GetSyncImpulse(handle(), &impulse)) check(506)->setChecked(impulse);
}

// Takes only the three editable values from the page; the encoder counts and flags in the record
// keep their defaults.
void DrumPage::setPulses() {
  _IPGAndEncoderPulses p = defaultIPGAndEncoderPulses();
  p.ipgPulses = unsignedOf(edit(291));
  p.syncDelay = unsignedOf(edit(319));
  p.prescaler = static_cast<uint32_t>(prescaler_->currentIndex());
  oneRequest({}, [&] { return VORNDRV_SetIPGAndEncoderPulses(handle(), &p); });
}

}  // namespace engraver_board::setup
