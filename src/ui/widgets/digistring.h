#pragma once
// A short text shown as the lit and unlit segments of a seven- or fourteen-segment readout,
// like a digital instrument: lit segments in the on colour, the others in the off colour, on
// the background colour. Characters the readout cannot show are left out.
//
//   auto* readout = new CDigistring(parent);
//   readout->Format("%.1f", 12.5);
//   readout->SetColor(0x003400, 0x00FF00);
#include <QWidget>
#include <vector>

#include "platform/sys_colors.h"
#include "ui/widgets/digi_char.h"

namespace veyra::widgets {

class CDigistring : public QWidget {
 public:
  explicit CDigistring(QWidget* parent = nullptr);

  void SetText(const QString& text);
  const QString& GetText() const { return text_; }
  // One value into the format ("%d", "%f", "%.Nf", "%%"), cut to 255 characters.
  void Format(const QString& format, double value);
  void SetColor(COLORREF off, COLORREF on);
  void SetBackColor(COLORREF colour);
  // False, and nothing changes, when the two sets share a bit.
  bool ModifyDigiStyle(unsigned remove, unsigned add);
  unsigned GetDigiStyle() const { return style_; }

  // The cells of the text, built again when the text or the style changed.
  const std::vector<CDigiChar>& GetChars();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_ = QStringLiteral("EMPTY");
  std::vector<CDigiChar> chars_;
  COLORREF off_ = 0x003400;
  COLORREF on_ = 0x00FF00;
  COLORREF back_ = 0;
  unsigned style_ = DS_SZ_PROP;
  bool modified_ = true;
};

}  // namespace veyra::widgets
