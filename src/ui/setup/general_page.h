#pragma once
// The general page: units and decimals (through the unit proxy), the angle convention, the
// language, the cursor's look (through the cursor manager), joining and quick-mask colours,
// the import resolution, the file switches and the compaction of the system database. It is
// observable (ObserverEvent_RegistrySettingsChanged after each Apply), follows the cursor
// manager's events and throws its failures on to the sheet.
#include <memory>

#include "setup_page.h"

class QCheckBox;
class QComboBox;
class QPushButton;
struct IFloatField;
struct ISingleColor;
struct IObserverSink;
struct IUnitProxy;

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::setup {

class CGeneralSetupDialog : public CSetupPage {
 public:
  explicit CGeneralSetupDialog(QWidget* parent = nullptr);
  ~CGeneralSetupDialog() override;
  void Reset() override;
  void Apply() override;
  void Cancel() override;
  int helpContext() const override { return 1705; }

  IObserverSink* GetObserverSink() const;
  void RereadJoiningColor();
  // The index of the installed language (language, sub-language), -1 for none.
  static int GetLanguageIndex(unsigned short language, unsigned short subLanguage);
  void CompactDatabase();

  QComboBox* list(int id) const;
  ISingleColor* colourField(int id) const;
  widgets::CVeyraEdit* decimalsEdit() const { return decimals_; }
  IFloatField* importResolution() const { return importRes_; }
  QCheckBox* check(int id) const;

 private:
  class Observing;
  void build();
  void rebuildUnits();
  void showUnits();
  void show(bool defaults);
  void cursorColourChosen();
  void lineStyleChosen();
  void joiningTypeChosen();
  void followCursorManager(int event);

  std::unique_ptr<Observing> observing_;
  QComboBox *unitMode_ = nullptr, *unit_ = nullptr, *angle_ = nullptr, *language_ = nullptr, *cursorType_ = nullptr,
            *cursorColour_ = nullptr, *lineStyle_ = nullptr, *joining_ = nullptr;
  widgets::CVeyraEdit *decimals_ = nullptr, *interval_ = nullptr;
  ISingleColor *lineColour_ = nullptr, *joiningColour_ = nullptr, *quickMaskColour_ = nullptr;
  IFloatField* importRes_ = nullptr;
  IUnitProxy* proxy_ = nullptr;
  QCheckBox *autoSave_ = nullptr, *openDest_ = nullptr, *closeSrc_ = nullptr, *appendName_ = nullptr,
            *as3_00_ = nullptr;
  int languageIndex_ = -1;
};

}  // namespace veyra::setup
