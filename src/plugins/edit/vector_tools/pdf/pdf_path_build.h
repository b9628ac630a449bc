#pragma once
// A page path's operator records turned into a stored path: point types of the GDI+ form
// (start 0, line 1, Bézier 3, close-figure bit 0x80, marker bit 0x20), points in millimetres
// before the object's matrix, and the end points of every segment for the outline list.
#include <QPainterPath>
#include <cstdint>
#include <vector>

#include "framework/interfaces/pdf_vector_obj.h"
#include "plugins/edit/vectorbase/vector_data.h"

namespace veyra::vector_tools {

namespace pdfpath {
inline constexpr std::uint8_t kStart = 0;
inline constexpr std::uint8_t kLine = 1;
inline constexpr std::uint8_t kBezier = 3;
inline constexpr std::uint8_t kTypeMask = 0x07;
inline constexpr std::uint8_t kDashMode = 0x10;
inline constexpr std::uint8_t kMarker = 0x20;
inline constexpr std::uint8_t kClose = 0x80;
}  // namespace pdfpath

struct StoredPath {
  std::vector<std::uint8_t> types;
  std::vector<vector::PointF> points;
  bool operator==(const StoredPath&) const = default;
};

struct BuiltPdfPath {
  StoredPath path;
  std::vector<vector::PointF> outline;
};

// Every record is checked to lie whole within the buffer, and a callback to be given,
// before any point is read: error 6 otherwise. Each move-to starts a new figure.
BuiltPdfPath BuildPdfPath(const unsigned char* buffer, unsigned int size, unsigned char* matrix,
                          IPDFSupportCallback* callback);

// A stored path read from a file or a stream: every type byte of the set above and every
// Bézier run a multiple of three points, else error 4136.
void CheckStoredPath(const std::vector<std::uint8_t>& types);

// The stored path as a painter path (figures, curves and closes as stored).
QPainterPath PainterPathOf(const StoredPath& path);

}  // namespace veyra::vector_tools
