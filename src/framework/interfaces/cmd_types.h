#pragma once
// The enumerations a command, its jobs and its view exchange: job kinds, dialog jobs, how a
// job runs, what it changed and what the view must redraw or show of its preview.

enum _EJobKind : int {
  JobKind_UI = 0,
  JobKind_Preview = 1,
  JobKind_DoCmd = 2,
  JobKind_UndoCmd = 3,
  JobKind_RedoCmd = 4,
};

enum _EUIJob : int {
  UIJob_Create = 0,
  UIJob_Show = 1,
  UIJob_Hide = 2,
  UIJob_CreateAddColorInfo = 3,
  UIJob_CreatePrintPreviewColorInfo = 4,
  UIJob_ShowPrintPreviewColorInfo = 5,
  UIJob_HidePrintPreviewColorInfo = 6,
  UIJob_CreateCut = 7,
  UIJob_CreateMovePkg = 8,
};

enum _ECmdMode : int {
  CmdMode_Background = 0,
  CmdMode_Foreground = 1,
  CmdMode_Background_NoAbort = 2,
};

enum _EUndoMode : short {
  UndoMode_None = 0,
  UndoMode_All = 1,
  UndoMode_AllByHost = 2,
};

enum _EUpdateMode : int {
  UpdateMode_None = 0,
  UpdateMode_Rect = 1,
  UpdateMode_All = 2,
};

enum _EPluginModificationMode : int {
  PluginModificationMode_OnlyPictureMod = 0,
  PluginModificationMode_OnlySeperationsMod = 1,
  PluginModificationMode_PictureAndSeperationsMod = 2,
  PluginModificationMode_OnlyPictureColorFill = 3,
  PluginModificationMode_OnlySeperationsColorFill = 4,
};

enum _EPreviewMode : int {
  PreviewMode_None = 0,
  PreviewMode_Repeat = 1,
  PreviewMode_Zoom1 = 2,
  PreviewMode_AnyZoom = 3,
  PreviewMode_Zoom1MoreDest = 4,
  PreviewMode_AnyZoomMoreDest = 5,
  PreviewMode_RepeatAndNoAdaptAddPatterns = 6,
  PreviewMode_AnyZoomAndNoAdaptAddPatterns = 7,
};

enum _EPreviewInform : int {
  PreviewInform_Init = 0,
  PreviewInform_Reset = 1,
  PreviewInform_Terminate = 2,
  PreviewInform_ReleasePattern = 3,
  PreviewInform_Stop = 4,
  PreviewInform_ShowWindow = 5,
  PreviewInform_HideWindow = 6,
  PreviewInform_DrawSrc = 7,
  PreviewInform_DrawDst = 8,
};

enum _ECreateDstPatternMode : int {
  CreateDstPatternMode_Empty = 0,
  CreateDstPatternMode_WithEmptyModels = 1,
};

class QString;

// What the end of a job tells the observers of its record (ObserverEvent_ThreadTerminated).
// In memory only: the two texts are the worker's and live until the event is delivered, so
// an observer copies what it keeps.
struct _ThreadTerminatedRecord {
  unsigned int uiCmdID = 0;
  char boError = 0;  // the job ended with an error
  char boResultInNewDesign = 0;
  char boPreview = 0;
  char boDisableOpenResult = 0;
  char chZero = 0;
  char reserved1[3] = {};
  const QString* pbstrModuleName = nullptr;  // null for the import and export commands
  const QString* pbstrDstPath = nullptr;
  int eModificationMode = 2;  // _EPluginModificationMode
  int eUndoMode = 1;          // _EUndoMode
  char boNoCmdList = 0;       // the main design had no command list
  char reserved2[3] = {};
};
