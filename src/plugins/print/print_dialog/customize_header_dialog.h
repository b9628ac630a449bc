#pragma once
// The header editor: the kind of each of the nine cells, the font and colour of each line,
// antialiased text and the logo. Apply hands the values to the header page at once; OK hands
// them over after the editor closed.
#include <QString>

#include <array>
#include <functional>

#include "preview_ctrl.h"
#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace veyra::print {

// The font record of a QFont at the screen's 96 dpi, and back.
FontRecord RecordOfFont(const QFont& font);
QFont FontForDialog(const FontRecord& record);

class CCustomizeHeaderDialog : public dialogs::CVeyraCenteredDialog {
 public:
  using Apply = std::function<void(const PreviewHeader&)>;
  CCustomizeHeaderDialog(double dpiX, double dpiY, Apply apply, QWidget* parent);

  void SetValues(const PreviewHeader& values, bool logoOn, const QString& logoPath);
  PreviewHeader values() const;
  // The logo chosen: loaded as a picture, or the logo switched off and the path emptied.
  void ChooseLogo(const QString& path);
  void onFont(int line);
  void onBrowse();
  void done(int result) override;

 private:
  void enableLogo();

  PreviewHeader values_;
  Apply apply_;
  std::array<QComboBox*, 9> cells_{};
  QCheckBox* logo_;
  QRadioButton* left_;
  QRadioButton* right_;
  QLabel* path_;
  QCheckBox* antialiased_;
};

}  // namespace veyra::print
