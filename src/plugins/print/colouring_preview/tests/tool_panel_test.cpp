// The tool window and its panel offscreen on the control: the refresh after each change of the
// current object, the position fields against their formulas, the content toggle, the text
// pane's font and apply rules, the colouring pane's colorways and modes, and the design's
// colorway and blend events reaching the colouring objects.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "control_fixture.h"
#include "plugins/print/colouring_preview/object_tool_panel.h"
#include "plugins/print/colouring_preview/print_varitint_obj.h"
#include "plugins/print/colouring_preview/property_panel.h"
#include "plugins/print/colouring_preview/qualmont_messages.h"
#include "plugins/print/colouring_preview/text_pane.h"
#include "plugins/print/colouring_preview/tool_base_wnd.h"
#include "plugins/print/colouring_preview/varitint_pane.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"
#include "ui/fields/dimension_field.h"
#include "ui/fields/pic_button.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

// The print design with a number of packages, a blend opacity and its colorways counted.
class PanelDesign : public PrintDesign {
 public:
  // Tests change these between refreshes or events to play a design whose state has moved on; the
  // getters below hand out the value current at the call.
  unsigned short packages = 1, opacity = 10;
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = packages;
    return S_OK;
  }
  HRESULT GetBlendOpacity(unsigned short* o) override {
    *o = opacity;
    return S_OK;
  }
  // The count follows the inherited list, so a colorway pushed in SetUp is counted without further
  // bookkeeping.
  HRESULT GetNumberOfColorways(unsigned short* n) override {
    *n = static_cast<unsigned short>(colorways.size());
    return S_OK;
  }
};

// Handling one event can post another, so a single round may leave follow-up work in the queue;
// three rounds let short chains finish before a test looks at the widgets.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Adds a second design with the colorways Blue, Red and Gold at indices 0 to 2, apart from the
// base fixture's own design, so that tests can tell objects of two designs from each other. The
// panel pointer is borrowed from the control and is null until SetUp has run.
class ToolPanel : public Control {
 protected:
  void SetUp() override {
    Control::SetUp();
    for (const char* name : {"Blue", "Red", "Gold"}) {
      auto c = makeComObject<PrintColorway>();
      c->name = QString::fromLatin1(name);
      c->screens = {{QStringLiteral("Red"), 12.5}};
      other->colorways.push_back(c);
    }
    panel = ctrl->ToolPanel();
  }
  // Appends a colouring object of one square inch: the edges are inclusive, so left to left + 299
  // covers 300 dots at 300 dpi. The object's number is the list size before the append. The list
  // owns the object, and the returned pointer is valid until the object is removed from it.
  CPrintVaritintObj* addColouring(IPattern* d, int left) {
    auto o = std::make_unique<CPrintVaritintObj>(int(ctrl->Objects().size()), d, nullptr);
    CPageRect& r = o->GetPageRect();
    r.SetResX(300), r.SetResY(300);
    r.SetLeftPx(left), r.SetTopPx(900), r.SetRightPx(left + 299), r.SetBottomPx(1199);
    ctrl->Objects().push_back(std::move(o));
    return static_cast<CPrintVaritintObj*>(ctrl->Objects().back().get());
  }
  // Goes through the preview as a user's selection would, then drains the event queue so that the
  // panel can be checked right after the call.
  void select(int index) {
    ctrl->Preview()->SelectPrintObject(index, true);
    settle();
  }
  CTextPropSheet* textPane() const { return panel->PropertyPanel()->TextPane(); }
  CVaritintPropSheet* colouringPane() const { return panel->PropertyPanel()->VaritintPane(); }

  ComPtr<PanelDesign> other = makeComObject<PanelDesign>();
  CObjectToolPanel* panel = nullptr;
};

// Before the first resize the panel has the fixed starting width; afterwards it takes the window's
// 400 pixels and the height that remains under the band.
TEST(ToolWindow, ThePanelLiesBelowTheBandAndSpansTheWindowOnceItIsSized) {
  CToolBaseWnd window;
  EXPECT_EQ(window.ToolDialog()->width(), CToolBaseWnd::kFirstWidth);
  window.resize(400, 700);
  window.show();
  EXPECT_EQ(window.ToolDialog()->geometry(), QRect(0, CToolBaseWnd::kBand, 400, 700 - CToolBaseWnd::kBand));
}

// isVisibleTo(panel) asks whether a widget would show if the panel did, so the checks do not
// depend on the panel being on the screen itself.
TEST_F(ToolPanel, WithoutACurrentObjectThePanesHideAndTheFieldsShowNothing) {
  ctrl->RefreshToolPanel();
  EXPECT_FALSE(panel->Combo()->isEnabled());
  EXPECT_FALSE(textPane()->isVisibleTo(panel));
  EXPECT_FALSE(colouringPane()->isVisibleTo(panel));
  EXPECT_FALSE(panel->Button(290)->isVisibleTo(panel));
  EXPECT_FALSE(panel->ContentToggle()->isVisibleTo(panel));
  EXPECT_EQ(panel->Field(262)->GetMm(), 0.0);
  // An edit without a selection changes nothing.
  addText(300, 300, QStringLiteral("a"));
  // With a selection, 50 mm would move the left edge to int(50 x 300 / 25.4 + 0.5) = 591; it has
  // to stay at 300, as adding a text does not make it current.
  panel->Field(262)->SetMm(50);
  panel->OnFieldChanged(262);
  EXPECT_EQ(ctrl->Objects()[0]->GetPageRect().GetLeftPx(), 300);
}

// No texture mapping in this system: its button is greyed and says so.
TEST_F(ToolPanel, TheTextureMapButtonIsGreyedWithItsReasonInTipAndStatusText) {
  ctrl->RefreshToolPanel();
  QWidget* texMap = panel->Button(294);
  ASSERT_NE(texMap, nullptr);
  EXPECT_FALSE(texMap->isEnabled());
  const QString reason = QStringLiteral("Not available: the texture-mapping module 4135 is not part of this system.");
  EXPECT_EQ(texMap->toolTip(), QStringLiteral("Insert a texture map\n") + reason);
  EXPECT_EQ(texMap->statusTip(), reason);
}

TEST_F(ToolPanel, TheCurrentObjectFillsTheComboTheFieldsAndItsPane) {
  addText(300, 600, QStringLiteral("a"))->GetName() = QStringLiteral("Title");
  addText(0, 0, QStringLiteral("b"))->GetName() = QStringLiteral("Note");
  // Selecting the second object first shows that the combo follows the index and does not merely
  // rest on its first entry.
  select(1);
  EXPECT_EQ(panel->Combo()->count(), 2);
  EXPECT_EQ(panel->Combo()->itemText(0), QStringLiteral("Title"));
  EXPECT_EQ(panel->Combo()->currentIndex(), 1);
  select(0);
  EXPECT_EQ(panel->PropertyPanel()->TitleStrip()->Title(), QStringLiteral("Text Properties"));
  EXPECT_TRUE(textPane()->isVisibleTo(panel));
  EXPECT_FALSE(colouringPane()->isVisibleTo(panel));
  EXPECT_EQ(textPane()->text, QStringLiteral("a"));
  // X = left / ResX x 25.4, the width from the dots the rectangle covers.
  EXPECT_NEAR(panel->Field(262)->GetMm(), 300 / 300.0 * 25.4, 1e-9);
  // 600 dots at 300 dpi are 2 inches, or 50.8 mm. The width below gives the same number because
  // the added text is 600 dots wide.
  EXPECT_NEAR(panel->Field(263)->GetMm(), 600 / 300.0 * 25.4, 1e-9);
  EXPECT_NEAR(panel->Field(264)->GetMm(), 600 / 300.0 * 25.4, 1e-9);
  EXPECT_TRUE(panel->Field(262)->editor()->isEnabled());
  EXPECT_FALSE(panel->Button(212)->isEnabled());
}

TEST_F(ToolPanel, ATypedPlaceMovesTheObjectAndATypedSizeRendersItAgain) {
  addText(300, 600, QStringLiteral("a"));
  select(0);
  CPrintObject& o = *ctrl->Objects()[0];
  // Clearing the flag first makes the later checks meaningful: what it holds after an edit was set
  // by that edit.
  o.SetReRender(false);
  panel->Field(262)->SetMm(20);
  panel->OnFieldChanged(262);
  // The reference looks into the object itself, so the checks after the second edit read the new
  // rectangle through it as well.
  const CPageRect& r = o.GetPageRect();
  // 20 mm are 236.2 dots, rounded to 236. The width stays 600, so a move needs no new rendering.
  EXPECT_EQ(r.GetLeftPx(), int(20 * 300 / 25.4 + 0.5));
  EXPECT_EQ(r.GetWidthPx(), 600);
  EXPECT_FALSE(o.GetReRender());
  panel->Field(264)->SetMm(50);
  panel->OnFieldChanged(264);
  EXPECT_EQ(r.GetLeftPx(), int(20 * 300 / 25.4 + 0.5));
  // The far edge lies at 70 mm, 826.8 dots, rounded to 827; less one it is 826, the last dot
  // covered. With the left edge at 236 the object is now 591 dots wide.
  EXPECT_EQ(r.GetRightPx(), int((20 + 50) * 300 / 25.4 + 0.5) - 1);
  EXPECT_TRUE(o.GetReRender());
}

TEST_F(ToolPanel, TheContentToggleSwitchesTheObjectAndAppliesItsPane) {
  addText(0, 0, QStringLiteral("old"));
  select(0);
  // The edit field is found by its object name, which is the control's number as text.
  textPane()->findChild<QPlainTextEdit*>(QStringLiteral("242"))->setPlainText(QStringLiteral("new"));
  panel->OnContentStateChanged(0);
  auto& o = static_cast<CPrintTextObj&>(*ctrl->Objects()[0]);
  EXPECT_EQ(o.GetVisible(), 0);
  EXPECT_EQ(o.GetText(), QStringLiteral("new"));
}

TEST_F(ToolPanel, TheTextPaneSetsBoldOnlyFor700AndAppliesAtOnceOnlyWhenTicked) {
  addText(0, 0, QStringLiteral("a"));
  select(0);
  CTextPropSheet* pane = textPane();
  QFont semibold(QStringLiteral("DejaVu Sans"), 12);
  semibold.setWeight(QFont::DemiBold);
  // A weight of 600 is kept as chosen but does not count as bold, so the button starts unpressed
  // and the first click below sets the bold weight. The second click goes to normal, not back to
  // 600.
  pane->FontChosen(semibold);
  EXPECT_EQ(pane->font.weight, 600);
  EXPECT_FALSE(pane->bold);
  auto* bold = static_cast<QAbstractButton*>(pane->Control(239));
  bold->click();
  EXPECT_EQ(pane->font.weight, kBoldWeight);
  bold->click();
  EXPECT_EQ(pane->font.weight, kNormalWeight);
  auto& o = static_cast<CPrintTextObj&>(*ctrl->Objects()[0]);
  EXPECT_EQ(o.GetFont().weight, kNormalWeight);                // applied at once
  static_cast<QAbstractButton*>(pane->Control(243))->click();  // apply at once off
  // With the tick removed, typed text waits in the pane: the object still has "a" until button 210
  // is clicked.
  pane->findChild<QPlainTextEdit*>(QStringLiteral("242"))->setPlainText(QStringLiteral("typed"));
  EXPECT_EQ(o.GetText(), QStringLiteral("a"));
  static_cast<QAbstractButton*>(pane->Control(210))->click();
  EXPECT_EQ(o.GetText(), QStringLiteral("typed"));
}

TEST_F(ToolPanel, TheColouringPaneListsTheColorwaysAndFollowsPackagesAndSimulation) {
  CPrintVaritintObj* o = addColouring(other.Get(), 0);
  // Set before the selection, so that the pane has to take index 2, "Gold", from the object when
  // it is filled.
  o->SetColorway(2);
  select(0);
  EXPECT_EQ(panel->PropertyPanel()->TitleStrip()->Title(), QStringLiteral("Colouring Properties"));
  QComboBox* colorways = colouringPane()->colorways;
  ASSERT_EQ(colorways->count(), 3);
  EXPECT_EQ(colorways->itemText(1), QStringLiteral("Red"));
  EXPECT_EQ(colorways->currentIndex(), 2);
  EXPECT_TRUE(colorways->isEnabled());
  other->packages = 2;
  o->SetSimulationDisplay(true);
  // The design and the object were changed directly and not through the panel, so the test asks
  // for the refresh itself.
  ctrl->RefreshToolPanel();
  EXPECT_FALSE(colorways->isEnabled());
  auto* mode = static_cast<QComboBox*>(colouringPane()->Control(217));
  EXPECT_EQ(mode->currentIndex(), int(VaritintImage_ActualSize));
  EXPECT_FALSE(mode->isEnabled());
  // The mode is put into the pane by code although its combo is disabled; applying the pane must
  // still leave the object at actual size.
  colouringPane()->SetLayoutMode(VaritintImage_Fit);
  ctrl->ApplyPaneValues(colouringPane(), PrintObjectKind_Varitint);
  EXPECT_EQ(o->GetSettings().imageMode, int(VaritintImage_ActualSize));
}

TEST_F(ToolPanel, ARemovedColorwaySwitchesOnlyThatDesignsObjectsThatShowedIt) {
  ASSERT_EQ(ctrl->SetPattern(other.Get()), S_OK);
  CPrintVaritintObj* shown = addColouring(other.Get(), 0);
  CPrintVaritintObj* kept = addColouring(other.Get(), 400);
  // This object shows index 2 as well, but of the other design, so matching by index alone would
  // switch it wrongly.
  CPrintVaritintObj* elsewhere = addColouring(design.Get(), 800);
  shown->SetColorway(2), kept->SetColorway(1), elsewhere->SetColorway(2);
  unsigned long source = 0;
  ComPtr<IObserverSink> sink;
  ASSERT_EQ(other->QueryInterface(iid_of<IObserverSink>(), reinterpret_cast<void**>(sink.ReleaseAndGetAddressOf())),
            S_OK);
  // The event names its sender by this number, which is how the control can tell which design lost
  // a colorway.
  sink->GetObserverID(&source);
  // The event data is the index of the removed colorway, passed as raw bytes with its size. The
  // design's own list is left as it is; the test just announces the removal.
  unsigned short removed = 2;
  EXPECT_EQ(ctrl->InformedAction(source, ObserverEvent_RemoveColorway, reinterpret_cast<unsigned char*>(&removed),
                                 sizeof removed),
            S_OK);
  EXPECT_EQ(shown->GetColorway(), 0);
  EXPECT_EQ(kept->GetColorway(), 1);
  EXPECT_EQ(elsewhere->GetColorway(), 2);
}

TEST_F(ToolPanel, BlendOpacityZeroSwitchesTheBlocksOffAndOtherValuesDoNot) {
  // The opacity events below carry no data, so the control has to read the new value from its
  // current design, which must therefore be this one.
  ASSERT_EQ(ctrl->SetPattern(other.Get()), S_OK);
  CPrintVaritintObj* o = addColouring(other.Get(), 0);
  // The settings are copied, changed and handed back, which leaves the other fields as they were.
  VaritintSettings s = o->GetSettings();
  s.showBlocks = 1;
  o->SetSettings(s);
  other->opacity = 40;
  ctrl->InformedAction(0, ObserverEvent_BlendOpacityChanged, nullptr, 0);
  EXPECT_EQ(o->GetSettings().showBlocks, 1);
  other->opacity = 0;
  ctrl->InformedAction(0, ObserverEvent_BlendOpacityChanged, nullptr, 0);
  EXPECT_EQ(o->GetSettings().showBlocks, 0);
  EXPECT_TRUE(o->GetReRender());
}

TEST_F(ToolPanel, AnEmptyNameDeletesTheCurrentObjectAndAnotherRenamesIt) {
  addText(0, 0, QStringLiteral("a"));
  addText(0, 400, QStringLiteral("b"));
  select(1);
  panel->Combo()->setEditText(QStringLiteral("Footer"));
  ctrl->OnToolMessage(Msg_RenameObject, 0);
  EXPECT_EQ(ctrl->Objects()[1]->GetName(), QStringLiteral("Footer"));
  // The same message renames or deletes depending on the combo's text, so an empty text here
  // removes "Footer" and leaves the first object.
  panel->Combo()->setEditText(QString());
  ctrl->OnToolMessage(Msg_RenameObject, 0);
  settle();
  EXPECT_EQ(ctrl->Objects().size(), 1u);
  EXPECT_EQ(panel->Combo()->count(), 1);
}

// In insert mode the page shows the cursor of the kind to be placed, its hot spot at (8, 8).
TEST_F(ToolPanel, InsertModeShowsTheCursorOfTheKind) {
  ASSERT_EQ(ctrl->SetPrinterDevice(printer.Get()), S_OK);
  ASSERT_EQ(ctrl->FetchText(), S_OK);
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), QPointF(100, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers the move before it returns, so the cursor can be read at once without
  // settling.
  QCoreApplication::sendEvent(ctrl->Preview(), &move);
  const QCursor c = ctrl->Preview()->cursor();
  // Qt reports this shape for a cursor made from a picture, so a standard arrow or cross would
  // fail here.
  EXPECT_EQ(c.shape(), Qt::BitmapCursor);
  EXPECT_EQ(c.hotSpot(), QPoint(8, 8));
  EXPECT_EQ(c.pixmap().size(), QSize(32, 32));
}

}  // namespace
}  // namespace veyra::test
