#pragma once
// The package page's tool windows of the colour information: the invert window of a screen,
// the mark colour panel, the book colour looked up by name and the clip percentages of the
// tone-curve window's automatic curve. The page and the tone-curve window make them through
// these functions only; a window that cannot be made is CVeyraException 19.
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;
struct IPattern;

namespace veyra::colorinfo {

class CColorInfoModifier;
class CPackageDialog;
class CInvertDlg;
class CMDialog;

// ---- the invert window: modeless, beside the page, on the page's current screen. The page
// owns the window: it shows it, and destroys it (QWidget::deleteLater) to close it.
CInvertDlg* CreateInvertDialog(CColorInfoModifier& command, CPackageDialog& page);
QWidget* InvertDialogWindow(CInvertDlg& dialog);
// The page's current screen changed (0 for none).
void SetInvertDialogScreen(CInvertDlg& dialog, unsigned short screen);
void EnableInvertDialogApply(CInvertDlg& dialog, bool enable);
// The window goes with its design: the view is not redrawn when it removes its preview.
void MarkInvertDialogClosingWithDesign(CInvertDlg& dialog);

// ---- the mark colour panel: pinnable, closes when the pointer leaves it unpinned. It tells
// the page its changes: OnMarkWindowOpacity, OnMarkWindowColour (a colour reference, red in
// bits 0-7), ToggleMarkOfAllScreens, HideMarkOfAllScreens, OnMarkWindowMoved (the top-left
// corner in screen coordinates) and OnMarkWindowDestroyed.
CMDialog* CreateMarkPanel(CPackageDialog& page);
QWidget* MarkPanelWindow(CMDialog& panel);
// The screen, and the design's mark colour shown in the colour field.
void SetMarkPanelScreen(CMDialog& panel, unsigned short screen);
void SetMarkPanelOpacity(CMDialog& panel, unsigned char opacity);

// The design's mark colour (opacity in bits 24-31, then red, green, blue) with its colour
// taken from a colour reference (red in bits 0-7) and its opacity kept, or with its opacity
// replaced by the low byte of opacity and its colour kept.
void SetMarkColourPart(IPattern* design, unsigned int colourReference);
void SetMarkOpacityPart(IPattern* design, unsigned int opacity);

// ---- a colour book's colour found by name, modal, at rect (screen coordinates): the book
// and the colour's full name after OK, nothing after Cancel.
struct BookColourName {
  QString book, colour;
};
std::optional<BookColourName> AskBookColourName(const QString& book, const QString& colour, const QRect& rect,
                                                QWidget* parent);

// ---- the two clip percentages of the automatic curve, modal: both 0.5 at the start; Cancel
// gives 0 and 0.
struct ClipPercentages {
  double first = 0, second = 0;
  bool accepted = false;
};
ClipPercentages AskClipPercentages(QWidget* parent);

}  // namespace veyra::colorinfo
