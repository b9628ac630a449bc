#pragma once
// The main frame's numbers: bar control ids, command ids, the toolbar tables (0 is a
// separator), the status panes and the module numbers the command start knows by number.
#include <array>

namespace veyra::shell {

// Bars, named by these ids (their objectName) so that the stored layout finds them again.
inline constexpr int kMenuBarId = 59398;
inline constexpr int kMainToolBarId = 59392;
inline constexpr int kExtToolBar0Id = 58496;
inline constexpr int kExtToolBar1Id = 58497;

// Command ids.
namespace cmd {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FileSaveAs3_00 = 35053;  // a copy in the version-3.00 form
inline constexpr int FilePrint = 57607;
inline constexpr int AppAbout = 57664;
inline constexpr int CheckForUpdate = 35065;
inline constexpr int About = 35069;  // the About window too, as the Help entry
inline constexpr int AppExit = 57665;
inline constexpr int RecentFile1 = 57616;  // the recent-file list's entries, 57616 ... 57623
inline constexpr int RecentFileLast = 57623;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditPaste = 57637;
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTileHorz = 57651;
inline constexpr int WindowTileVert = 57652;
inline constexpr int WindowList = 32855;  // the design windows, to activate, save or close
inline constexpr int ZoomCombo = 107;
inline constexpr int ZoomModeCombo = 108;
inline constexpr int CopyPaste2 = 32928;
inline constexpr int CopyPaste3 = 32929;
inline constexpr int PasteIntoDesign = 35048;
inline constexpr int CopySelection = 35052;  // enabled as copy and cut are
inline constexpr int JobSize = 35064;
inline constexpr int ColorInfo = 32916;
inline constexpr int FileProperty = 32918;
inline constexpr int ProductionCalibration = 35003;
inline constexpr int VectorEditing = 32925;
inline constexpr int CheckDesignData = 35036;  // the image view's
inline constexpr int Magnifier = 35060;        // the design view's
inline constexpr int SelectionOptions = 35002;
inline constexpr int GridOptions = 35042;  // the design view's
// The toolbars of the colorway windows and the magnifier.
inline constexpr int ColorwayZoomIn = 35011, ColorwayZoomOut = 35012, ColorwayRealSize = 35013,
                     ColorwayZoomToFit = 35014, ColorwaySynchronize = 35017;
inline constexpr int MagnifierZoomIn = 35054, MagnifierZoomOut = 35055, MagnifierZoomToFit = 35056,
                     MagnifierRealSize = 35057, MagnifierOneToOne = 35058, MagnifierFollow = 35059,
                     MagnifierRectangle = 35062;
inline constexpr int FirstUndoneEntry = 33000;  // the redo list: undone command i is 33000 + i
inline constexpr int FirstDoneEntry = 33100;    // the undo list: done command i is 33100 + i
inline constexpr int EditPlugIns = 32927;       // placeholder of the popup that lists the edit plug-ins
inline constexpr int ToolMenu1 = 32901;         // tool menu buttons: their entries open menus 227 and 228
inline constexpr int ToolMenu2 = 32920;
inline constexpr int AnnotationDisplay = 32921;  // the annotations shown or hidden
inline constexpr int AnnotationPick = 32922;     // annotations picked for editing
// Commands of the bars that the views and the application run (their looks live here).
inline constexpr int QuickSave = 32911;
inline constexpr int PrintDirect = 32912;
inline constexpr int PrintStandard = 32841;
inline constexpr int PrintPreview = 35024;
inline constexpr int PrinterCalibration = 35025;
inline constexpr int UndoRecording = 35019;
inline constexpr int VectorInfo = 32917;
inline constexpr int QuickMask = 35028;
inline constexpr int MagicSelection = 35032, InvertQuickMask = 35033, GrowQuickMask = 35066, ShrinkQuickMask = 35067;
inline constexpr int Rulers = 32814;
inline constexpr int DistanceRuler = 35029;
inline constexpr int SelectRectangle = 32913, SelectEllipse = 32914, SelectPolygon = 32915, Deselect = 35031;
inline constexpr int JoiningCycle = 32899;
inline constexpr int JoiningBlack = 32905, JoiningWhite = 32906, JoiningNone = 32907, JoiningColour = 32908;
inline constexpr int GridLines = 35040;
inline constexpr int SnapToGrid = 35041;
inline constexpr int OriginToCentre = 32900;
inline constexpr int ZoomIn = 32893;
inline constexpr int ZoomOut = 32894;
inline constexpr int ZoomOneRepeat = 35020;
inline constexpr int ZoomRealSize = 32909;
inline constexpr int DensityInfo = 32923;
inline constexpr int RasterInfo = 35061;
inline constexpr int OpenArea = 35022;
inline constexpr int ColourPicker = 32806;
inline constexpr int Harmony = 35021;          // the colour harmony dialog
inline constexpr int FlexoWindow = 35068;      // the flexo calibration window
inline constexpr int CurveCalculator = 35047;  // the selection dialogs' curve calculator
inline constexpr int PaintCursor = 35070;      // shows the frame's paint-cursor window
inline constexpr int Customize = 32770;        // the customisation of the bars
inline constexpr int Setup = 32856;            // the setup sheet
inline constexpr int FocusActiveView = 35037;  // F2: the keyboard to the active view
inline constexpr int HotKeyF8 = 40000;         // F8: a hot-key event to the active design
inline constexpr int HotKeyR = 40001, HotKeyU = 40002, HotKeyL = 35034, HotKeyI = 35035;  // the other hot keys
inline constexpr int EyeDropper = 35004;           // the active design's colour-information eye dropper
inline constexpr int ViewMagnifierFollow = 35005;  // the active view's magnifier follows the cursor or not
// A click or double click of the left or right button where the cursor is, from the keyboard.
inline constexpr int SimulateLeftClick = 35043, SimulateRightClick = 35044, SimulateLeftDouble = 35045,
                     SimulateRightDouble = 35046;
inline constexpr int PluginInfo = 32926;      // the list of the plug-ins
inline constexpr int FilePrintSetup = 57606;  // the printer's page set-up
inline constexpr int HelpIndex = 57666;       // the help file's index
inline constexpr int HelpFinder = 57667;      // the help contents
inline constexpr int ContextHelp = 57669;     // Shift+F1: the help of the window clicked next
inline constexpr int Help = 57670;            // F1: the help of the focused window
inline constexpr int DefaultHelp = 57671;     // the help contents
inline constexpr int ColourBook = 35006;
inline constexpr int ColourClipboard = 35007;
inline constexpr int ColourSearch = 35010;
inline constexpr int IntermediateColours = 35008;
inline constexpr int BookIntermediateColours = 35049;
inline constexpr int FirstPlugIn = 4097;  // plug-in entries: the command id is the module number
inline constexpr int LastPlugIn = 4216;
}  // namespace cmd

// Toolbar resources 128, 246 and 247.
inline constexpr std::array kMainToolBar = {57600, 57601, 57603, 32911, 0,     32916, 32917, 32918, 0, 32920,
                                            0,     32912, 32841, 35024, 0,     57643, 57644, 35019, 0, 35028,
                                            32901, 0,     57635, 57634, 57637, 32929, 32928, 35048, 0, 32925};
inline constexpr std::array kExtToolBar0 = {32814, 32899, 0,     35040, 35041, 0,   32900,
                                            0,     32893, 32894, 35020, 32909, 107, 108};
inline constexpr std::array kExtToolBar1 = {35029, 32923, 35022, 32880, 0, 32806, 35006, 35007, 35010, 35008, 35049};

// Buttons that open a menu (the menu resource's first submenu).
struct MenuButton {
  int command;
  int menu;
};
inline constexpr std::array kMainToolBarMenuButtons = {MenuButton{32920, 228}, MenuButton{57643, 149},
                                                       MenuButton{57644, 148}, MenuButton{32901, 227}};
inline constexpr std::array kExtToolBar0MenuButtons = {MenuButton{32899, 226}};

// The popups of the undo and redo buttons, filled when they open, with at most this many.
inline constexpr int kUndoListMenu = 149;
// The joining button's menu: no joining, black, white, an own colour.
inline constexpr int kJoiningMenu = 226;
// The selection button's menu: the selection shapes and the magic selection.
inline constexpr int kSelectionToolMenu = 227;
// The edit-tool button's menu: the edit plug-ins, the annotations shown and their pick mode.
inline constexpr int kEditToolMenu = 228;
inline constexpr int kRedoListMenu = 148;
inline constexpr int kMaxCommandListEntries = 100;
// The toolbar list, opened by a right click on the bars.
inline constexpr int kToolbarListMenu = 131;
// The menu-bar menu in front of which the plug-in popups stand.
inline constexpr const char* kPlugInMenusBefore = "veyraPlugInMenusBefore";

// The zoom combo's fixed list; "100%" is selected at the start.
inline constexpr std::array kZoomTexts = {"400%", "200%", "100%", "75%", "50%", "25%"};
inline constexpr int kZoomStartIndex = 2;
inline constexpr int kComboWidth = 90;

// Text-manager strings of the bars.
namespace text {
inline constexpr int AbortButton = 1;
inline constexpr int MainToolBarTitle = 101;
inline constexpr int ExtToolBar0Title = 102;
inline constexpr int ExtToolBar1Title = 103;
inline constexpr int ZoomModeZoom = 61455;
inline constexpr int ZoomModeRepeat = 61456;
inline constexpr int ZoomLabel = 61459;
inline constexpr int ZoomModeLabel = 61460;
inline constexpr int StatusBarToolTip = 61464;
}  // namespace text

// Status bar panes, in order.
enum class PaneStyle { DisabledNoBorders, StretchNoBorders, Normal };
struct Pane {
  int id;
  PaneStyle style;
  int width;
};
inline constexpr std::array kPanes = {Pane{32877, PaneStyle::DisabledNoBorders, 0},
                                      Pane{0, PaneStyle::StretchNoBorders, 100},
                                      Pane{32876, PaneStyle::Normal, 40},
                                      Pane{112, PaneStyle::Normal, 110},
                                      Pane{113, PaneStyle::Normal, 16},
                                      Pane{114, PaneStyle::Normal, 18},
                                      Pane{32878, PaneStyle::Normal, 90},
                                      Pane{32879, PaneStyle::Normal, 90},
                                      Pane{115, PaneStyle::Normal, 16},
                                      Pane{116, PaneStyle::Normal, 16}};
inline constexpr int kStatusBarMinHeight = 21;
inline constexpr int kProgressPane = 1;
inline constexpr int kSpectroPane = 8;
inline constexpr int kProgressControlId = 111;
inline constexpr int kProgressAbortId = 204;
inline constexpr int kAbortButtonWidth = 100;

// Module numbers with a role in the command start.
namespace module {
inline constexpr int ColorInfo = 4113;
inline constexpr int FileProperty = 4114;
inline constexpr int EditHost = 4116;
inline constexpr int Copy = 4125;
inline constexpr int Paste = 4126;
inline constexpr int Cut = 4127;  // created from the class registered for Copy
inline constexpr int ProductionCalibration = 4130;
inline constexpr int PrintJob = 4141;  // started by the print dialog
inline constexpr int JobSize = 4174;
}  // namespace module

// Kinds of the copy and paste commands' remote start.
namespace copykind {
inline constexpr int Copy = 0;
inline constexpr int Cut = 1;
inline constexpr int CopyPaste2 = 2;
inline constexpr int CopyPaste3 = 3;
}  // namespace copykind

// Start modes the shell uses.
namespace startmode {
inline constexpr int Dialog = 0;
inline constexpr int ShowColorInfo = 1;
inline constexpr int EndColorInfo = 2;
inline constexpr int ShowPrintPreviewColorInfo = 4;
inline constexpr int EndPrintPreviewColorInfo = 5;
inline constexpr int Remote = 6;
}  // namespace startmode

// Messages the frame answers instead of the failure dialog.
inline constexpr int kWarningPatternLocked = 55;
inline constexpr int kWarningPatternNoMemory = 20;
inline constexpr int kInfoFrameCreation = 4140;  // additional information of creation failures
inline constexpr int kInfoUserImages = 4141;

}  // namespace veyra::shell
