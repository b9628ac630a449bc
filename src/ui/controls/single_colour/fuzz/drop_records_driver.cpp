#include "drop_records_driver.h"

#include <QApplication>
#include <QMimeData>
#include <cstdlib>

#include "framework/drag_formats.h"
#include "funclib/cromvik/colour_conv_init.h"
#include "ui/controls/single_colour/single_color_ctrl.h"

namespace veyra::controls::huemark {

namespace {

struct Fields {
  QWidget host;
  CSingleColorCtrl* target = new CSingleColorCtrl(&host);
  CSingleColorCtrl* source = new CSingleColorCtrl(&host);
};

Fields& fields() {
  static int argc = 1;
  static char name[] = "drop_records";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  static bool colours = [] {
    try {
      CCM_Initialize();
    } catch (...) {
    }
    return true;
  }();
  (void)colours;
  static Fields f;
  return f;
}

}  // namespace

void DropRecordBytes(const std::uint8_t* data, std::size_t size) {
  static const char* const formats[] = {drag::kColorBookItem, drag::kColorSetItem, drag::kSingleColor,
                                        drag::kColorItem,     drag::kScreenItem,   drag::kBgScreenItem,
                                        drag::kSpecialScreen, drag::kNoItem};
  if (size == 0) return;
  Fields& f = fields();
  QMimeData mime;
  // The payload in a buffer of its own size, so a read past it is a sanitizer finding.
  const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  mime.setData(drag::mimeType(formats[data[0] % (sizeof formats / sizeof *formats)]), payload);
  f.target->put_Style(SCStyle_Default | SCStyle_BGColor);
  if (f.target->enterDrag(&mime, f.source)) f.target->dropFrom(&mime, f.source);
  // Still a field: a colour set now is the colour shown.
  if (FAILED(f.target->put_color(0x00123456))) return;
  unsigned long shown = 0;
  if (SUCCEEDED(f.target->get_color(&shown)) && shown != 0x00123456) std::abort();
}

}  // namespace veyra::controls::huemark
