#include "drop_records_driver.h"

#include <QApplication>
#include <QMimeData>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/drag_formats.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/items/rows/color_item.h"
#include "ui/items/rows/item_factories.h"

namespace veyra::controls::huemark {

namespace {

struct Fields {
  QWidget host;
  CSingleColorCtrl* target = new CSingleColorCtrl(&host);
  CSingleColorCtrl* source = new CSingleColorCtrl(&host);
  // The rows of the lists take the same drops.
  items::CColorItem* colourRow =
      static_cast<items::CColorItem*>(items::CreateColorItem(25, &host, 0, -1, 0, nullptr, 0, 0, 0, {}, {}));
  IScrollContainerItem* textRow = items::CreateTextItem(25, &host, 0, 0, nullptr, 0);
};

// The field's formats first (the seeds pick them by their first byte), then every other.
std::vector<const char*> formats() {
  std::vector<const char*> all = {drag::kColorBookItem, drag::kColorSetItem, drag::kSingleColor,   drag::kColorItem,
                                  drag::kScreenItem,    drag::kBgScreenItem, drag::kSpecialScreen, drag::kNoItem};
  for (const drag::FormatSize& f : drag::formatSizes())
    if (std::find_if(all.begin(), all.end(), [&](const char* n) { return std::strcmp(n, f.clipboardName) == 0; }) ==
        all.end())
      all.push_back(f.clipboardName);
  return all;
}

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
  static const std::vector<const char*> all = formats();
  if (size == 0) return;
  Fields& f = fields();
  QMimeData mime;
  // The payload in a buffer of its own size, so a read past it is a sanitizer finding.
  const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  mime.setData(drag::mimeType(all[data[0] % all.size()]), payload);
  f.target->put_Style(SCStyle_Default | SCStyle_BGColor);
  if (f.target->enterDrag(&mime, f.source)) f.target->dropFrom(&mime, f.source);
  f.colourRow->enterDrag(&mime, QPoint(5, 5), Qt::LeftButton, Qt::NoModifier);
  f.colourRow->drop(&mime, f.source, QPoint(5, 5), Qt::NoModifier);
  auto* text = static_cast<items::CItem*>(f.textRow);
  text->enterDrag(&mime, QPoint(5, 5), Qt::LeftButton, Qt::NoModifier);
  text->drop(&mime, f.source, QPoint(5, 5), Qt::NoModifier);
  // Still a field: a colour set now is the colour shown.
  if (FAILED(f.target->put_color(0x00123456))) return;
  unsigned long shown = 0;
  if (SUCCEEDED(f.target->get_color(&shown)) && shown != 0x00123456) std::abort();
  // Still a row: a colour set now is the row's colour.
  float y = 0, x = 0, z = 0;
  if (FAILED(f.colourRow->SetXYZ(10, 20, 30)) || FAILED(f.colourRow->GetXYZ(&x, &y, &z)) || y != 20) std::abort();
}

}  // namespace veyra::controls::huemark
