#pragma once
// Which generation of design file a path names: by its last four characters compared
// without regard to case, or, for a name without one of them, by the current design's
// header at the start of the file.
#include <QString>

namespace veyra::desktop {

enum class DesignKind { None, Current, SecondGeneration, FirstGeneration };

DesignKind kindOfName(const QString& path);
// The name's kind; a name of no kind whose file starts with the design header is a current design.
DesignKind kindOfFile(const QString& path);
// Whether the file starts with the design header, in either byte order.
bool startsWithDesignHeader(const QString& path);
// The MIME type of the kind; empty for None.
QString mimeTypeOf(DesignKind kind);

}  // namespace veyra::desktop
