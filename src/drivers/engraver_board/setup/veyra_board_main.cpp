// veyra-board: the engraver board's place in the device manager.
//   veyra-board            lists the boards the service enumerates
//   veyra-board --card N   opens card N's property sheet (the co-installer's pages)
//   veyra-board --digest   reads a service access code on standard input and prints the
//                          setting to put into share/veyra/machine.ini: its section and its
//                          "ServiceAccessCode" line
//   veyra-board --version, -h / --help
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <vector>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_protocol.h"
#include "drivers/engraver_board/setup/access_code.h"
#include "drivers/engraver_board/setup/coinstaller.h"
#include "drivers/engraver_board/setup/property_sheet.h"
#include "funclib/design_utils/version_info.h"
#include "platform/standard_output.h"

namespace {

constexpr char kUsage[] =
    "usage: veyra-board              the boards the board service knows\n"
    "       veyra-board --card N     the property sheet of board N\n"
    "       veyra-board --digest     the setting that enables the service access code read from stdin\n"
    "       veyra-board --version    the program's version\n"
    "       veyra-board -h, --help   this text\n";

int listBoards() {
  std::vector<engraver_board::BoardElement> elements;
  uint32_t status = 0;
  if (!engraver_board::listBoardElements(&elements, &status)) {
    std::fprintf(stderr, "veyra-board: the board service at %s does not answer (0x%08x)\n",
                 engraver_board::boardSocketPath().c_str(), status);
    return 1;
  }
  // The number is the element's position in the service's list, so boards that are inactive or
  // removed are counted though not printed: with the second of three removed, the output names
  // card 0 and card 2. An empty list prints nothing and still succeeds.
  int card = 0;
  for (const auto& e : elements) {
    if (e.active && !e.removed) std::printf("card %d: board 0x%08x\n", card, e.instance);
    ++card;
  }
  return 0;
}

int showSheet(uint32_t card) {
  using namespace engraver_board::setup;
  DeviceInfoSet set;
  DeviceInfoData data{card};
  // The install step comes first and its result is not looked at; only the request for the pages
  // decides whether the sheet can open.
  CallbackDeviceCoInstaller(DIF_INSTALLDEVICE, &set, &data, nullptr);
  if (CallbackDeviceCoInstaller(DIF_ADDPROPERTYPAGE_ADVANCED, &set, &data, nullptr) != 0) return 1;
  if (set.request.pages.empty()) return 1;
  // The pages move into the sheet here, so set.request.pages must not be used afterwards. The
  // sheet's own count is tested again because it may end up with none.
  PropertySheet sheet(QStringLiteral("Engraver board %1 Properties").arg(card), std::move(set.request.pages));
  if (sheet.pageCount() == 0) return 1;
  sheet.exec();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Copied from argv before an application object exists, because the arguments decide which kind
  // is made: listing and --digest run with QCoreApplication and need no display, while --card
  // needs QApplication for its widgets.
  const QStringList args = [&] {
    QStringList list;
    for (int i = 0; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
    return list;
  }();
  if (args.size() == 1) {
    QCoreApplication app(argc, argv);
    return listBoards();
  }
  if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
    std::fputs(kUsage, stdout);
    return veyra::platform::endStandardOutput("veyra-board", 0);
  }
  if (args.size() == 2 && args[1] == QLatin1String("--version")) {
    std::printf("veyra-board (Veyra) %s\n", GetVeyraVersionText().toLocal8Bit().constData());
    return veyra::platform::endStandardOutput("veyra-board", 0);
  }
  if (args.size() == 2 && args[1] == QLatin1String("--digest")) {
    QCoreApplication app(argc, argv);
    // Only the first eight characters of the first line count.
    const QString code = QTextStream(stdin).readLine().left(8);
    const QString setting = engraver_board::setup::ServiceAccessCode::settingOf(code);
    // An empty setting means failure. The message goes to stderr, so stdout carries nothing but
    // the setting.
    if (setting.isEmpty()) {
      std::fprintf(stderr, "veyra-board: the setting could not be made in a temporary folder\n");
      return 1;
    }
    std::printf("%s\n", qPrintable(setting));
    return 0;
  }
  bool ok = false;
  // ok turns true only for --card with a number toUInt() accepts; "--card two", "--card -1" and
  // unknown options all end in the usage text and exit code 2.
  const uint card = args.size() == 3 && args[1] == QLatin1String("--card") ? args[2].toUInt(&ok) : 0;
  if (!ok) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  QApplication app(argc, argv);
  return showSheet(card);
}
