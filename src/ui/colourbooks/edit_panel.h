#pragma once
// The browser's colour entry edit panel: one colour of the open book (its colour in the single
// colour field, shown as three values of the system's colour model, its name and properties)
// appended to the book, inserted before the current entry or applied to it. The browser owns
// the panel, feeds it the current entry and carries out the three operations. The panel
// follows the colour model: a change relabels it.
#include <QString>
#include <array>

#include "framework/interfaces/color_set.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/dialogs/resizing_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ICustomSingleColor;
struct ISingleColor;

namespace veyra::widgets {
class CVeyraEdit;
}
namespace veyra::controls::huemark {
class CSingleColorCtrl;
}

namespace veyra::swatchery {

class CColorViewDialog;

class CColorBookEditDialog
    : public dialogs::CVeyraCenteredDialog,
      public ComEmbedded<CColorBookEditDialog, CQVErrorImpl, CObserverImpl<CColorBookEditDialog>> {
 public:
  explicit CColorBookEditDialog(CColorViewDialog* browser);
  ~CColorBookEditDialog() override;

  // Shows the entry: its colour, the shown name of its book, its name (the default name when
  // it has none) and its properties.
  void setColorEntry(const _structColor& c);
  // Insert and Apply together.
  void enableEntryCommands(bool on);

  void append();
  void insert();
  void apply();
  // The user chose properties item i; and the single colour field's colour changed.
  void propertiesChosen(int i);
  void colourChanged();
  // Escape in the colour name: the default name again.
  void nameEscaped();

  // The default name of the book name field's book: the book, "-" and the next number.
  QString defaultName(const QString& book);
  std::array<float, 3> xyz() const { return xyz_; }
  bool nameTouched() const { return touched_; }

  widgets::CVeyraEdit* valueEdit(int i) const { return values_[std::size_t(i)]; }
  QLabel* caption(int i) const { return captions_[std::size_t(i)]; }
  QLineEdit* bookEdit() const { return book_; }
  widgets::CVeyraEdit* nameEdit() const { return name_; }
  QComboBox* propertiesList() const { return properties_; }
  controls::huemark::CSingleColorCtrl* colourField() const { return field_; }
  QPushButton* button(int id) const;

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

 protected:
  // F1 opens the window's help topic.
  bool event(QEvent* e) override;
  void reject() override { hide(); }

 private:
  void relabel();
  void showValues(const std::array<float, 3>& xyz);
  void setColour(const std::array<float, 3>& xyz);
  void takeTypedValues();
  // The entry the panel shows; none (after the name-rule box) when a name is refused.
  bool readEntry(_structColor& out);
  void writeName(const QString& name);
  void selectName();
  void showProperties(long value);

  CColorViewDialog* browser_;
  std::array<float, 3> xyz_{0, 0, 0};
  long lastNumber_ = 1;
  bool touched_ = false;
  bool guard_ = false;
  bool observing_ = false;
  std::array<widgets::CVeyraEdit*, 3> values_{};
  std::array<QLabel*, 3> captions_{};
  QLineEdit* book_ = nullptr;
  widgets::CVeyraEdit* name_ = nullptr;
  QComboBox* properties_ = nullptr;
  controls::huemark::CSingleColorCtrl* field_ = nullptr;
  ICustomSingleColor* value_ = nullptr;
};

}  // namespace veyra::swatchery
