#pragma once
// One start through the command manager's start pipeline: a new command (its dialog or a
// programmatic run) or a preview or do job of an open command. The kinds go through the same
// steps; what differs between them is the policy below and what the start is given.
#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/interfaces/veyra_view.h"

namespace veyra::commands {

class CActivePlugIn;
class CThreadParam;
struct Job;

// What a start does with its design's lock: a new command refuses a design a command has
// locked; a do job locks it for its run (the worker unlocks it at the job's end).
enum class DesignLock { None, Refuse, Take };

struct StartPolicy {
  enum class Entry { Active, Kept, Job };
  Entry entry = Entry::Active;      // where the start is recorded
  _EJobKind kind = JobKind_UI;      // a new command's dialog, or the job of an open one
  bool endsDesignsCommand = false;  // the design's command and the one without design end first
  DesignLock lock = DesignLock::None;
  bool makesRoomForUndo = false;  // older undo data goes while the scratch folder is short of space
  bool ownDesigns = false;        // the job opens its own instances of the additional designs
  bool job() const { return entry == Entry::Job; }
};

inline constexpr StartPolicy kCommandStart{
    .entry = StartPolicy::Entry::Active, .endsDesignsCommand = true, .lock = DesignLock::Refuse};
// Colour information is kept per design: a start for a design that has it acts on that record.
inline constexpr StartPolicy kColorInfoStart{.entry = StartPolicy::Entry::Kept};
inline constexpr StartPolicy kPreviewJobStart{.entry = StartPolicy::Entry::Job, .kind = JobKind_Preview};
inline constexpr StartPolicy kDoJobStart{.entry = StartPolicy::Entry::Job,
                                         .kind = JobKind_DoCmd,
                                         .lock = DesignLock::Take,
                                         .makesRoomForUndo = true,
                                         .ownDesigns = true};

struct Start {
  const StartPolicy* policy = nullptr;
  // A new command: what it is started with.
  IVeyraCommand* plugIn = nullptr;
  int moduleIndex = -1;
  long connection = -1;
  int moduleNr = 0;
  IPattern* design = nullptr;
  unsigned long designId = 0;  // the design's observer id, 0 without design
  IVeyraView* view = nullptr;
  int startMode = 0;
  void* parameter = nullptr;
  _EColorInfoMode colorInfoMode = ColorInfoMode_PluginDst;
  // A job: the open command's dialog id, the preview it follows and its refresh flag.
  unsigned int uiCmdId = kNoCmdID;
  CThreadParam* previous = nullptr;
  bool refresh = false;
  // Both: the termination sink and the command mode.
  IObserverSink* sink = nullptr;
  _ECmdMode cmdMode = CmdMode_Background;
  int* cmdId = nullptr;  // where a new command's StartCmd result goes, when given (-1 without one)

  // What the start built or took so far; a failure undoes exactly this.
  CActivePlugIn* record = nullptr;  // the new command's record, or the open command of a job
  Job* job = nullptr;
  int uiMode = 0;  // how a new command's user interface is created
  bool designLocked = false;
  bool queued = false;
  unsigned int jobId = kNoCmdID;
};

}  // namespace veyra::commands
