#pragma once
// The design-data check of the image view (command 35036): the options the user chooses and
// the dialog that asks them.
class QWidget;

namespace veyra::views {

struct DataCheckOptions {
  bool repair = false;       // mend what the line check finds and write the lines back
  bool searchEmpty = true;   // look for isolated empty lines after a check without errors
  bool checkVectors = true;  // test first that every vector object lies in its package
};

// The option dialog, modal; false when the user cancelled.
bool askDataCheckOptions(QWidget* parent, DataCheckOptions* options);

}  // namespace veyra::views
