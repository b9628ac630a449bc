// The command's line in the remarks of the design its run changed.
#include "framework/interfaces/comments.h"
#include "plugins/base/filter/plugin_filter_impl.h"

namespace veyra {

void CPlugInFilterImpl::SetLogText(QString text) {
  std::lock_guard g(objectLock());
  logText_ = std::move(text);
}

// Works on the destination design when the run made one, else on the source; a preview leaves the
// remarks alone. Failures are recorded here instead of being rethrown, and only a CVeyraException
// also releases the run's resources.
void CPlugInFilterImpl::AppendLogToRemarks() {
  try {
    std::lock_guard g(objectLock());
    const ComPtr<IPattern> design = dst_ ? dst_ : sourceDesign();
    if (!design || !AppendsLogToRemarks() || jobKind() == JobKind_Preview) return;
    ComPtr<IComments> comments;
    VEYRA_CHECK(design->GetComments(comments.ReleaseAndGetAddressOf()), design.Get());
    VEYRA_REQUIRE_IN(comments.Get());
    QString remarks;
    VEYRA_CHECK(comments->GetRemarks(&remarks), comments.Get());
    // A line break goes in only where one is needed: "a" gets one before the log text, while empty
    // remarks or ones ending in "\n" take the text directly.
    if (!remarks.isEmpty() && !remarks.endsWith(QLatin1Char('\n'))) remarks += QStringLiteral("\r\n");
    VEYRA_CHECK(comments->SetRemarks(remarks + logText_), comments.Get());
  } catch (const CVeyraException&) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    try {
      ReleaseRunResources();
    } catch (...) {
      recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    }
  } catch (...) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
  }
}

}  // namespace veyra
