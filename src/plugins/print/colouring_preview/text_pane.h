#pragma once
// The text pane: the text (242), bold, italic and underline (239-241), the alignment (231-233),
// antialiasing (236), the font dialog (238) with a colour button beside it, apply at once
// (243) and the apply buttons (210, 250). Changes reach the control through the notify call:
// at once while apply-at-once is ticked, else only through Apply.
#include <QWidget>

#include <functional>

#include "platform/com_ptr.h"
#include "platform/font_record.h"

class QButtonGroup;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
struct IPrinter;

namespace veyra::widgets {
class CClrButton;
}

namespace veyra::print::colouring_preview {

// The weights the bold box sets and clears.
inline constexpr int kBoldWeight = 700;
inline constexpr int kNormalWeight = 400;

class CTextPropSheet : public QWidget {
 public:
  explicit CTextPropSheet(QWidget* parent = nullptr);
  ~CTextPropSheet() override;

  // The pane's values, read back from its controls before each notice.
  int bold = 0;             // 239
  int italic = 0;           // 240
  int underline = 0;        // 241
  int alignment = 0;        // 231, 232, 233: left, centre, right
  QString text;             // 242
  int antialias = 0;        // 236
  int autoApply = 1;        // 243
  FontRecord font;          // a 10-point Arial at first
  unsigned int colour = 0;  // 0x00BBGGRR

  // Message 1809 of the pane: the control applies it (1810).
  void SetNotify(std::function<void(CTextPropSheet*)> notify) { notify_ = std::move(notify); }
  void SetPrinter(IPrinter* printer);
  // Shows the values above in the controls.
  void UpdateControls();
  // The font dialog's answer, as its OK gives it; the colour button follows separately.
  void FontChosen(const QFont& chosen);
  void ColourChosen(unsigned int bgr);
  void Apply();

  QWidget* Control(int id) const;

 private:
  void readBack();
  void changed();
  void onFont();
  void onColour();
  void showColour();

  QToolButton* bold_ = nullptr;
  QToolButton* italic_ = nullptr;
  QToolButton* underline_ = nullptr;
  QToolButton* align_[3] = {};
  QButtonGroup* alignGroup_ = nullptr;
  QPlainTextEdit* edit_ = nullptr;
  QCheckBox* antialias_ = nullptr;
  QCheckBox* auto_ = nullptr;
  QPushButton* fontButton_ = nullptr;
  widgets::CClrButton* colourButton_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* apply2_ = nullptr;
  ComPtr<IPrinter> printer_;
  std::function<void(CTextPropSheet*)> notify_;
  bool updating_ = false;
};

// The record of a font chosen in the font dialog: its face, size, weight, italic, underline and
// strike-out written over `base`, whose other fields (quality, character set) stay.
FontRecord RecordWithFont(const FontRecord& base, const QFont& chosen);
// The font the dialog opens with.
QFont DialogFontOf(const FontRecord& record);

}  // namespace veyra::print::colouring_preview
