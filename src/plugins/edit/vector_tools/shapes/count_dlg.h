#pragma once
// The page of the regular polygon and of the star: numeric edits of whole counts, each in its
// range. Enter, Tab and leaving an edit hand its value to the tool.
#include <functional>
#include <vector>

#include "ui/dialogs/edit_plugin_dlg.h"

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::vector_tools {

struct CountRange;

struct CountRow {
  int id;
  QString label;
  const CountRange& range;
  std::function<unsigned int()> get;
  std::function<void(unsigned int)> set;
};

class CCountDlg final : public dialogs::CEditPlugInDlg {
 public:
  CCountDlg(int templateId, int helpContext, std::vector<CountRow> rows);
  void UpdateParameterFromPlugin(bool fromPlugin) override;
  widgets::CVeyraEdit* edit(int id) const;

 protected:
  bool event(QEvent* e) override;

 private:
  void confirm(size_t row);

  int helpContext_;
  std::vector<CountRow> rows_;
  std::vector<widgets::CVeyraEdit*> edits_;
};

}  // namespace veyra::vector_tools
