#pragma once
// The plug-in dialog bases' flags, control ids, texts and messages.

// Bits of the flags word a command passes to its dialog base.
enum _EPlugInDlgFlag : unsigned int {
  PlugInDlgFlag_Destination = 0x1,            // destination file group at the top
  PlugInDlgFlag_Apply = 0x10,                 // Apply button beside Cancel
  PlugInDlgFlag_Preview = 0x100,              // preview check box (set from the command's preview mode)
  PlugInDlgFlag_Resizable = 0x1000,           // the dialog can be resized
  PlugInDlgFlag_Quality = 0x10000,            // quality slider
  PlugInDlgFlag_SecondaryPreview = 0x100000,  // preview check box without preview mode
};

namespace veyra::dialogs {

namespace ctl {
inline constexpr int FolderButton = 2001;
inline constexpr int PreviewCheck = 2005;
inline constexpr int FileNameEdit = 2007;
inline constexpr int DestinationLabel = 2008;
inline constexpr int FirstSeparator = 2009;
inline constexpr int SecondSeparator = 2010;
inline constexpr int QualitySlider = 2011;
inline constexpr int Apply = 9998;
inline constexpr int Cancel = 9999;
}  // namespace ctl

namespace text {
inline constexpr int Cancel = 2;
inline constexpr int VectorObjectsTitle = 65;
inline constexpr int Destination = 67;
inline constexpr int Preview = 68;
inline constexpr int Apply = 69;
inline constexpr int QualityRight = 100;
inline constexpr int QualityLeft = 101;
inline constexpr int AlternativeName = 348;  // between the design's name and ".ziz"
inline constexpr int VectorObjectsLost = 484;
}  // namespace text

namespace msg {
inline constexpr int WarningDestinationInUse = 5;
inline constexpr int WarningReadOnly = 7;
inline constexpr int QuestionDestinationExists = 4;
}  // namespace msg

inline constexpr int kMinWidthDlu = 170;
inline constexpr int kMinWidthQualityDlu = 290;

}  // namespace veyra::dialogs
