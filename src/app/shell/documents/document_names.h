#pragma once
// The names a design document derives: its title, the design an import or a ".lyc" file
// becomes, the version-3.00 copy's name and a file name made from a title.
#include <QString>

namespace veyra::app {

// The pattern's title, ".ziz", and "*" while it holds unsaved changes.
QString documentTitle(const QString& patternTitle, bool modified);
// x/b.TIF -> x/b_TIF.ziz; with designDir the design goes there, keeping its file name.
QString importTargetName(const QString& path, const QString& designDir = {});
// x/abc.lyc -> x/abc.ziz.
QString compressedDesignName(const QString& path);
// x/abc.ziz -> <dir3_00>/abc_3_00.ziz; an empty dir3_00 keeps the design's own folder.
QString copy3_00Name(const QString& name, const QString& dir3_00);
// The title up to the first of " #%;/\*", with ".ziz" when it has no extension.
QString nameFromTitle(const QString& title);
// The last four characters, lower-cased: ".ziz", ".lyc" or another file kind.
QString fileKind(const QString& path);

}  // namespace veyra::app
