#pragma once
// The text tool's page in the host's edit dialog: the text (242), the frame in millimetres
// (263-266) and its rotation (267), frame mode (208), anti-aliasing (236), the font dialog
// (238), bold, italic, underline (239-241) and the alignment (231-233). It holds the tool's
// font; every font or alignment change goes at once to the object's current run.
#include <QPointer>

#include "text_run.h"
#include "ui/dialogs/edit_plugin_dlg.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace veyra::fields {
class CDimensionField;
}
namespace veyra::controls::angle_pulldown {
class CAnglePulldownCtrl;
}

namespace veyra::vector_tools {

class CVectorText;

class CTextDlg final : public dialogs::CEditPlugInDlg {
 public:
  static constexpr int kTemplate = 224;
  static constexpr int kHelpContext = 1496;
  CTextDlg(CVectorText& text, double resX, double resY);

  const FontRecord& font() const { return font_; }
  int alignment() const { return alignment_; }
  bool antiAlias() const;
  bool frameMode() const;
  // The font dialog's choice: its face, style and size in tenths of a point (0: 10 points).
  void TakeChosenFont(const QFont& chosen, int tenthsOfPoint);
  // An object of the list taken for editing shows its run's state.
  void ShowRunState(const FontRecord& f, int alignment, bool antiAlias, bool frameMode);

  void UpdateParameterFromPlugin(bool fromPlugin) override;
  void OnObjectReadyImpl(QTransform* transform, QPointF* points, unsigned int count) override;
  void OnObjectChangedImpl(QTransform* transform, QPointF* points, unsigned int count) override;
  void OnObjectAbortedImpl() override;

  fields::CDimensionField* field(int id) const;
  controls::angle_pulldown::CAnglePulldownCtrl* angle() const { return angle_; }
  QPlainTextEdit* textEdit() const { return edit_; }
  QCheckBox* check(int id) const;
  QPushButton* button(int id) const;

 protected:
  bool event(QEvent* e) override;

 private:
  void build(double resX, double resY);
  void initFont();
  void showStyle();
  void apply();
  void frameModeToggled(bool on);
  void angleEntered(double degrees, bool final);
  void zeroFrame();
  template <class F>
  void writing(F&& f);

  CVectorText& text_;
  FontRecord font_;
  int alignment_ = 0;
  bool writing_ = false;
  QPlainTextEdit* edit_ = nullptr;
  fields::CDimensionField *x_ = nullptr, *y_ = nullptr, *w_ = nullptr, *h_ = nullptr;
  controls::angle_pulldown::CAnglePulldownCtrl* angle_ = nullptr;
  QCheckBox *frameMode_ = nullptr, *antiAlias_ = nullptr;
  QPushButton *fontButton_ = nullptr, *bold_ = nullptr, *italic_ = nullptr, *underline_ = nullptr;
  QPushButton* align_[3] = {};
};

}  // namespace veyra::vector_tools
