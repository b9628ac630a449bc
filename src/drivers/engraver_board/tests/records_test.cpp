// The records' bytes against python3's struct packing of the board's offset tables: each
// field numbered in order, so a field out of place or of the wrong width shows.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "drivers/engraver_board/tests/board_fixture.h"
#include "testsupport/temp_env.h"

namespace engraver_board::test {
namespace {

// Field formats in the order of the offset tables; "256s" texts, "512x" the zero block.
const char kScript[] = R"(
import re, struct, sys
records = {
  'HardwareInfo': '<8IB256s256s',
  'HardwareStatus': '<QI',
  'OutputParams': '<7IB',
  'OutputStatus': '<3IB',
  'AMUParams': '<4IH512xH',
  'SimmerParams': '<6I',
  'AxisParams': '<2IB2I1024H',
  'AxisStatus': '<3IB',
  'IPGAndEncoderPulses': '<5IB',
  'ChannelParams': '<4IB',
  'ChannelStatus': '<Q10IB',
  'GasLaserParams': '<HhHhHhHHHB',
  'GasLaserStatus': '<3B4IHhHhHhHHHB',
}
for name, fmt in records.items():
  values, n = [], 1
  for count, kind in re.findall(r'(\d*)([a-zA-Z])', fmt[1:]):
    count = int(count or 1)
    if kind == 'x':
      continue
    if kind == 's':
      values.append(('text%d' % n).encode()); n += 1
      continue
    for _ in range(count):
      values.append(n); n += 1
  sys.stdout.write(name + ' ' + struct.pack(fmt, *values).hex() + '\n')
)";

// Numbers each field from 1 as the script does.
struct Numbering {
  int n = 1;
  template <typename T>
  void next(T* field) {
    *field = static_cast<T>(n++);
  }
  void text(char (&field)[256]) {
    std::memset(field, 0, sizeof(field));
    std::snprintf(field, sizeof(field), "text%d", n++);
  }
};

template <typename T>
std::string hexOf(const T& record) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(&record);
  char two[3];
  for (size_t i = 0; i < sizeof(T); ++i) {
    std::snprintf(two, sizeof(two), "%02x", p[i]);
    out += two;
  }
  return out;
}

void numberGasParams(Numbering& n, _GasLaserParams* p) {
  n.next(&p->vacuumGain), n.next(&p->vacuumOffset), n.next(&p->presetPowerGain), n.next(&p->presetPowerOffset);
  n.next(&p->laserPowerGain), n.next(&p->laserPowerOffset), n.next(&p->vacuumThreshold);
  n.next(&p->lowerPressure), n.next(&p->upperPressure), n.next(&p->flags);
}

std::map<std::string, std::string> ourRecords() {
  std::map<std::string, std::string> out;
  {
    _HardwareInfo r{};
    Numbering n;
    n.next(&r.deviceType), n.next(&r.boardWord4), n.next(&r.boardWord8), n.next(&r.outputMemoryWords);
    n.next(&r.epuMbuId), n.next(&r.serialNumber), n.next(&r.niosModuleId), n.next(&r.uabRevisionId);
    n.next(&r.flags), n.text(r.epromRevision), n.text(r.ucbRevision);
    out["HardwareInfo"] = hexOf(r);
  }
  {
    _HardwareStatus r{};
    Numbering n;
    n.next(&r.deviceStatus), n.next(&r.downloadProgress);
    out["HardwareStatus"] = hexOf(r);
  }
  {
    _OutputParams r{};
    Numbering n;
    n.next(&r.circumference), n.next(&r.outputBegin), n.next(&r.outputHeight), n.next(&r.repeatHeight);
    n.next(&r.syncDelay), n.next(&r.pulseDelay), n.next(&r.advanceFactor), n.next(&r.flags);
    out["OutputParams"] = hexOf(r);
  }
  {
    _OutputStatus r{};
    Numbering n;
    n.next(&r.activeBank), n.next(&r.bank0), n.next(&r.bank1), n.next(&r.flags);
    out["OutputStatus"] = hexOf(r);
  }
  {
    _AMUParams r{};
    Numbering n;
    n.next(&r.mode), n.next(&r.offset), n.next(&r.clockDivider), n.next(&r.maximumPower), n.next(&r.reserved16);
    n.next(&r.reserved530);
    out["AMUParams"] = hexOf(r);
  }
  {
    _SimmerParams r{};
    Numbering n;
    n.next(&r.mainFrequency), n.next(&r.mainDutyCycle), n.next(&r.simmerDelay), n.next(&r.simmerFrequency);
    n.next(&r.simmerDutyCycle), n.next(&r.simmerMode);
    out["SimmerParams"] = hexOf(r);
  }
  {
    _AxisParams r{};
    Numbering n;
    n.next(&r.steps), n.next(&r.direction), n.next(&r.flags), n.next(&r.outputValue), n.next(&r.rampEntries);
    for (auto& entry : r.ramp) n.next(&entry);
    out["AxisParams"] = hexOf(r);
  }
  {
    _AxisStatus r{};
    Numbering n;
    n.next(&r.remainingSteps), n.next(&r.speed), n.next(&r.position), n.next(&r.flags);
    out["AxisStatus"] = hexOf(r);
  }
  {
    _IPGAndEncoderPulses r{};
    Numbering n;
    n.next(&r.ipgPulses), n.next(&r.syncDelay), n.next(&r.encoderA), n.next(&r.encoderB), n.next(&r.prescaler);
    n.next(&r.flags);
    out["IPGAndEncoderPulses"] = hexOf(r);
  }
  {
    _ChannelParams r{};
    Numbering n;
    n.next(&r.desiredPower), n.next(&r.reserved4), n.next(&r.reserved8), n.next(&r.reserved12), n.next(&r.flags);
    out["ChannelParams"] = hexOf(r);
  }
  {
    _ChannelStatus r{};
    Numbering n;
    n.next(&r.status), n.next(&r.power), n.next(&r.desiredPower), n.next(&r.laserControl), n.next(&r.aomControl);
    n.next(&r.laserTemperature), n.next(&r.aomInletTemperature), n.next(&r.aomOutletTemperature);
    n.next(&r.laserWaterFlow), n.next(&r.aomWaterFlow), n.next(&r.pressure), n.next(&r.flags);
    out["ChannelStatus"] = hexOf(r);
  }
  {
    _GasLaserParams r{};
    Numbering n;
    numberGasParams(n, &r);
    out["GasLaserParams"] = hexOf(r);
  }
  {
    _GasLaserStatus r{};
    Numbering n;
    n.next(&r.condition), n.next(&r.state), n.next(&r.errors), n.next(&r.hoursLaser), n.next(&r.hoursVacuumPump);
    n.next(&r.hoursCatalyser), n.next(&r.hoursEmission);
    numberGasParams(n, &r.params);
    out["GasLaserStatus"] = hexOf(r);
  }
  return out;
}

TEST(Records, BytesEqualPythonsPackingOfTheOffsetTables) {
  const std::string script = veyra::test::freshDir("records").toStdString() + "/pack.py";
  FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(kScript, f);
  std::fclose(f);
  FILE* python = popen(("python3 " + script).c_str(), "r");
  ASSERT_TRUE(python);
  std::map<std::string, std::string> packed;
  std::vector<char> line(16384);
  while (std::fgets(line.data(), static_cast<int>(line.size()), python)) {
    std::string text(line.data());
    const auto space = text.find(' ');
    if (space != std::string::npos) packed[text.substr(0, space)] = text.substr(space + 1, text.size() - space - 2);
  }
  ASSERT_EQ(pclose(python), 0);
  const auto ours = ourRecords();
  ASSERT_EQ(packed.size(), ours.size());
  for (const auto& [name, bytes] : ours) EXPECT_EQ(bytes, packed[name]) << name;
}

}  // namespace
}  // namespace engraver_board::test
