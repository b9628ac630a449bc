#include "message_table_driver.h"

#include <cstdlib>

#include "services/textmanager/message_table_p.h"

namespace veyra::textmanager {

void ReadMessageTable(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const MessageTable table = parseMessageTable(bytes);
  // Each line gives at most one text or one problem.
  if (table.texts.size() + table.problems.size() > bytes.count('\n') + 1) std::abort();
}

}  // namespace veyra::textmanager
