#pragma once
// Error numbers of the views.
namespace veyra::views::err {
inline constexpr int RepeatHasNoSize = 4;  // the design's repeat has no width or height in view pixels
inline constexpr int EventHandlerNotCreated = 5001;
inline constexpr int PolygonHandlerNotCreated = 5002;
inline constexpr int ViewClosed = 5003;  // the view's window has closed; its identity answers nothing more
inline constexpr int GridDoesNotFit = 5005;
inline constexpr int NoDrawingContext = 5055;
inline constexpr int DrawingContextNotReleased = 5056;
inline constexpr int UndoWhileBusy = 5108;       // undo or redo asked while a command works on the design
inline constexpr int NotSoManyCommands = 5109;   // fewer done (undone) commands than asked for
inline constexpr int CommandListChanged = 5110;  // the drop-down list no longer shows the newest commands
inline constexpr int NoCommandManager = 5111;    // no command manager to run the undo or redo
inline constexpr int NoCommandList = 5112;       // the view's design has no command list
inline constexpr int NoResultFile = 5113;        // the command left no file to put in place of the design
inline constexpr int BackupFailed = 5114;        // the design file could not be kept as its backup
inline constexpr int ReplaceFailed = 5115;       // the result could not take the design's name
}  // namespace veyra::views::err
