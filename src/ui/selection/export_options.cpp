/*
 * Splits an export filter's option text at '#' and walks the fields with one running position,
 * which each entry moves past its own fields until the announced number of entries is read or one
 * does not fit.
 */
#include "ui/selection/export_options.h"

namespace veyra::selection {
namespace {

bool number(const QStringList& fields, qsizetype at, int& out) {
  if (at >= fields.size()) return false;
  bool ok = false;
  out = fields[at].toInt(&ok);
  return ok;
}

}  // namespace

ExportOptions parseExportOptions(const QString& description) {
  ExportOptions options;
  const QStringList f = description.split(u'#');
  int checks = 0, lists = 0;
  if (!number(f, 0, checks) || !number(f, 1, lists) || checks < 0 || lists < 0) return options;
  qsizetype at = 2;
  for (qint64 entry = 0; entry < qint64{checks} + lists; ++entry) {
    int kind = -1;
    if (!number(f, at, kind)) break;
    if (kind == 0) {
      int value = 0;
      if (at + 2 >= f.size() || !number(f, at + 2, value)) break;
      if (options.checks.size() < kOptionRows) options.checks.push_back({f[at + 1], value != 0});
      at += 3;
    } else if (kind == 1) {
      int index = 0, count = 0;
      if (!number(f, at + 2, index) || !number(f, at + 3, count) || count < 0 || at + 4 + count > f.size()) break;
      if (options.lists.size() < kOptionRows) options.lists.push_back({f[at + 1], index, f.mid(at + 4, count)});
      // A list takes four fields plus its items: one that starts at field 5 with two items has
      // them at 9 and 10, and the next entry starts at 11.
      at += 4 + count;
    } else {
      break;
    }
  }
  return options;
}

}  // namespace veyra::selection
