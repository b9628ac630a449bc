/*
 * Deletes the stored layout key with its whole subtree, subkeys before their parent, and flushes
 * the hive; a missing key is left without a flush.
 */
#include "workspace_state.h"

#include "platform/registry.h"

namespace veyra::shell {
namespace {
void deleteTree(veyra::Registry& hive, const QString& key) {
  for (const QString& sub : hive.subKeys(key)) deleteTree(hive, key + u'\\' + sub);
  hive.deleteKey(key);
}
}  // namespace

void cleanWorkspaceState() {
  veyra::Registry& hive = veyra::Registry::currentUser();
  const QString key = QString::fromLatin1(kWorkspaceStateKey);
  if (!hive.keyExists(key)) return;
  deleteTree(hive, key);
  hive.flush();
}

}  // namespace veyra::shell
