/*
 * Finds a window's frame by climbing the X server's window tree from the window to the child of
 * the root. Positions are read from the server and converted to Qt's logical pixels.
 */
#include "ui/selection/frame_place.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace veyra::selection {
namespace {

// xcb replies are allocated with malloc and belong to the caller.
struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::optional<FramePlace> serverFramePlace(const QWidget& w) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  // winId would create a native window for a widget that has none, so the created state is tested
  // first.
  if (!c || !w.isWindow() || !w.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  // Up from the window to the child of the root: the frame (or the window itself).
  const auto own = static_cast<xcb_window_t>(w.winId());
  xcb_window_t window = own;
  // The climb is bounded; beyond 16 levels there is no result.
  for (int depth = 0; depth < 16; ++depth) {
    const std::unique_ptr<xcb_query_tree_reply_t, FreeReply> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return std::nullopt;
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
      const std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> g(
          xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
      const std::unique_ptr<xcb_translate_coordinates_reply_t, FreeReply> inside(
          xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, own, tree->root, 0, 0), nullptr));
      if (!g || !inside) return std::nullopt;
      const qreal dpr = w.devicePixelRatioF();
      // Server pixels become logical ones: 300 at a ratio of 1.5 gives 200.
      const auto scaled = [dpr](int x, int y) { return QPoint(qRound(x / dpr), qRound(y / dpr)); };
      return FramePlace{scaled(g->x, g->y), scaled(inside->dst_x, inside->dst_y), window != own};
    }
    window = tree->parent;
  }
  return std::nullopt;
}

}  // namespace veyra::selection
