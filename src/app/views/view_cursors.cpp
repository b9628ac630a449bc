#include "view_cursors.h"

#include <QHash>
#include <QPixmap>
#include <array>

// The images are linked into a static library: their resource needs its initialiser called.
static void initViewCursorResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(view_cursors);
    return true;
  }();
  (void)done;
}

namespace veyra::views {
namespace {

struct CursorImage {
  int id;
  QPoint hotspot;
};

// Every cursor image of the view and the input handlers and where it points. The scroll
// arrows point from the centre; hands, the zoom cursors and the handlers' rotate, grab and
// measuring crosses take the centre of what they show.
constexpr std::array kCursorImages = {
    CursorImage{10002, {16, 16}}, CursorImage{10003, {16, 16}}, CursorImage{10004, {16, 16}},
    CursorImage{10005, {16, 16}}, CursorImage{10006, {16, 16}}, CursorImage{10007, {16, 16}},
    CursorImage{10008, {16, 16}}, CursorImage{10009, {16, 16}}, CursorImage{10013, {2, 29}},
    CursorImage{10014, {16, 18}}, CursorImage{10015, {16, 18}}, CursorImage{10016, {0, 0}},
    CursorImage{10017, {15, 15}}, CursorImage{10019, {12, 12}}, CursorImage{10020, {12, 12}},
    CursorImage{10024, {15, 15}}, CursorImage{10025, {15, 15}}, CursorImage{10026, {15, 15}},
    CursorImage{10038, {10, 10}}, CursorImage{10039, {10, 10}}, CursorImage{10040, {10, 10}},
    CursorImage{10041, {10, 10}}, CursorImage{10042, {10, 10}}, CursorImage{10043, {10, 10}},
    CursorImage{10044, {10, 10}}, CursorImage{10045, {10, 10}},
};

// Kinds 0 to 17; 0 where the kind has no image of its own.
constexpr std::array kKindResources = {10015, 10014, 10016, 0,     10013, 0,     0,     0,     10005,
                                       10004, 10008, 10007, 10003, 10009, 10006, 10002, 10019, 10020};

const CursorImage* imageOf(int id) {
  for (const CursorImage& c : kCursorImages)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace

int cursorResourceOfKind(int kind) {
  if (kind < 0 || kind >= int(kKindResources.size())) return 0;
  return kKindResources[size_t(kind)];
}

int selectionCursorResource(int mode, bool magic) {
  constexpr int plain[] = {10041, 10038, 10039, 10040};
  constexpr int withMagic[] = {10045, 10042, 10043, 10044};
  if (mode < 0 || mode > 3) return 0;
  return magic ? withMagic[mode] : plain[mode];
}

QPoint resourceCursorHotspot(int resourceId) {
  const CursorImage* c = imageOf(resourceId);
  return c ? c->hotspot : QPoint();
}

QCursor resourceCursor(int resourceId) {
  const CursorImage* c = imageOf(resourceId);
  if (!c) return QCursor(Qt::ArrowCursor);
  static QHash<int, QCursor> made;  // UI thread only
  if (const auto it = made.constFind(resourceId); it != made.constEnd()) return *it;
  initViewCursorResources();
  const QPixmap image(QStringLiteral(":/views/cursors/cursor_%1.xpm").arg(resourceId));
  const QCursor cursor = image.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(image, c->hotspot.x(), c->hotspot.y());
  made.insert(resourceId, cursor);
  return cursor;
}

QCursor toolTypeCursor(int type) {
  switch (type) {
    case 1: return QCursor(Qt::CrossCursor);
    case 2: return resourceCursor(10041);  // the thin cross hair
    case 3:
    case 4: return QCursor(Qt::CrossCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

int borderZoneOf(QPoint p, int w, int h) {
  const int b = kAutoScrollBorder, x = p.x(), y = p.y();
  if (x < b && y < b) return Cursor_ScrollUpLeft;
  if (x < b && y > h - b) return Cursor_ScrollDownLeft;
  if (x > w - b && y < b) return Cursor_ScrollUpRight;
  if (x > w - b && y > h - b) return Cursor_ScrollDownRight;
  if (x < b) return Cursor_ScrollLeft;
  if (y < b) return Cursor_ScrollUp;
  if (x > w - b) return Cursor_ScrollRight;
  if (y > h - b) return Cursor_ScrollDown;
  return Cursor_NoZone;
}

}  // namespace veyra::views
