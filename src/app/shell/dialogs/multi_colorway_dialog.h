#pragma once
// A colorway of a design in a window of its own beside the editing view, so that colorways
// can be compared side by side: zoom buttons, the design's colorways in a list, and a button
// that gives every other window of the design this one's start and zoom. The first four
// windows tile the frame two by two; at most ten are open at once, for all designs.
#include <QPointer>
#include <QRect>
#include <vector>

#include "app/views/overview/overview_dialog.h"
#include "framework/interfaces/color_info.h"

class QComboBox;

namespace veyra::app::shelldialogs {

class DialogToolBar;

// Where the n-th window (1-based, this one counted) goes in the frame's client coordinates:
// mdi is the frame's MDI area there, monitorWidth the settings' monitor width.
QRect colorwayWindowPlace(QRect mdi, int monitorWidth, int n);

class CMultiColorwayDialog : public views::COverviewDialog {
 public:
  static constexpr int kMostOpen = 10;

  CMultiColorwayDialog(IPattern* design, QWidget* parent);
  ~CMultiColorwayDialog() override;

  void OnInitDialog() override;
  void OnDestroy() override;

  void SetColorway(unsigned short n);
  void UpdateTitle();
  bool IsForPattern(IPattern* design) const { return showsDesign(design); }
  QString GetColorwayName(unsigned short n) const;
  unsigned short GetNumberOfColorways() const;
  unsigned short currentColorway() const { return m_usCurrentColorway; }
  QComboBox* FindColorwayCombo() const { return combo_; }
  DialogToolBar* toolBar() const { return toolBar_; }

  void onCommand(int id);
  bool enabled(int id) const;
  void OnSynchronize();

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // The open windows, oldest first; those of a design get its new title, or close with it.
  static std::vector<CMultiColorwayDialog*> openWindows();
  static void UpdateTitlesFor(IPattern* design);
  static void DestroyAllFor(IPattern* design);
  // A window for the design's colorway beside frame, shown without activation, unless ten
  // are open; null then.
  static CMultiColorwayDialog* Open(IPattern* design, unsigned short colorway, QWidget* frame);

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void FillColorwayList();
  void OnColorwayAdded();
  void OnColorwayRemoved(unsigned short r);
  void OnColorwayRenamed(unsigned short r);
  void OnSequenceChanged();
  void OnColorwaySelected(int index);
  void ShowOverviewColorway(unsigned short colorway, bool update);
  void selectByName(const QString& name);
  void place();
  void handle(unsigned long source, _EObserverEvent event, const unsigned char* data, int size);

  unsigned short m_usCurrentColorway = 0xFFFF;
  unsigned short m_usNrOfColorways = 0;
  ComPtr<IColorInfo> m_pColorInfo;
  DialogToolBar* toolBar_ = nullptr;
  QComboBox* combo_ = nullptr;
  bool handling_ = false;
};

}  // namespace veyra::app::shelldialogs
