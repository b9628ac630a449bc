// Which reader of the library reads which extension, and the library's filter-list text.
#include <QFile>

#include "pub_reader.h"
#include "ravelin_archive.h"
#include "selector.h"
#include "standard_reader.h"
#include "tessarow_reader.h"

namespace veyra::import {
namespace {

constexpr const char* kRavelinDocuments[] = {".grt", ".sep", ".c24", ".c08", ".c15", ".x24"};
constexpr const char* kRavelinArchives[] = {".arv"};
constexpr const char* kTessarowDesigns[] = {".t32", ".g08", ".d08", ".d16"};
constexpr const char* kStandardRasters[] = {".tif",  ".jpg", ".bmp", ".gif", ".png",
                                            ".pict", ".tga", ".wmf", ".pcx", ".pgm"};
constexpr const char* kPubRasters[] = {".pub"};

// The readers join the table as they are built; a group without one refuses its files.
constexpr ReaderChoice kChoices[] = {
    {kRavelinDocuments, &makeRavelinReader}, {kRavelinArchives, &makeRavelinArchiveReader},
    {kTessarowDesigns, &makeTessarowReader}, {kStandardRasters, &makeStandardReader},
    {kPubRasters, &makePubReader},
};

}  // namespace

QString tollimarFilterList() {
  // Every language lists the same patterns; only English descriptions are carried.
  QFile f(QStringLiteral(":/tollimar/filter_list_en.txt"));
  if (!f.open(QIODevice::ReadOnly)) VEYRA_THROW_TEXT(CVeyraException::Unexpected, f.errorString());
  return QString::fromUtf8(f.readAll());
}

const SelectorSetup& tollimarSetup() {
  static const SelectorSetup setup{kChoices, &tollimarFilterList};
  return setup;
}

}  // namespace veyra::import
