#pragma once
// A function plug-in as the module manager loads and queries it: its module description
// (IPlugInModule, also what an edit plug-in answers) and the command questions
// (IVeyraCommand). The command manager's calls are declared by the command manager.
#include <QString>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/plugin.h"

class QImage;  // module icons: only the answering side needs QtGui
class QMenu;
struct IPattern;

enum _EPatternAllowed : short {
  PatternAllowed_False = 0,
  PatternAllowed_True = 1,
};

struct IPlugInModule : IPlugIn {
  VEYRA_INTERFACE(IPlugInModule, IPlugIn, "{666F274E-A87F-4F35-BD7D-576AF95C157F}")
  virtual HRESULT GetModuleNr(int* u_pinModuleNr) = 0;
  // The toolbar name "NONE" puts the module on no toolbar; menu and toolbar names may
  // carry "&" accelerator marks. The table of modules is sorted by the sequence number.
  virtual HRESULT GetModuleDesc(QImage* u_pIcon, QString* u_pbstrMenuName, QString* u_pbstrToolbarName,
                                QString* u_pbstrToolTip, QString* u_pbstrStatusText, int* u_pinSequenceNr) = 0;
  // The module's own context menu, or null.
  virtual HRESULT GetModuleContextMenu(QMenu** u_ppMenu) = 0;
};

struct IVeyraCommand : IPlugInModule {
  VEYRA_INTERFACE(IVeyraCommand, IPlugInModule, "{D2841E5C-3FF6-4DC5-9F28-18C5B19A93F4}")
  virtual HRESULT GetColorInfoMode(_EColorInfoMode* u_peMode) = 0;
  virtual HRESULT SupportingNoSrcFile(char* u_pboSupporting) = 0;
  virtual HRESULT IsPackageAllowed(unsigned short u_usPackage, _EPatternAllowed* u_peAllowed) = 0;
  virtual HRESULT IsThisPatternAllowed(IPattern* u_pPattern, _EPatternAllowed* u_peAllowed) = 0;
  // Called before the module manager disconnects the plug-in.
  virtual HRESULT PreDisconnect() = 0;
};

// Optional interface of a function plug-in that runs at start-up.
struct IStartupModule : IUnknown {
  VEYRA_INTERFACE(IStartupModule, IUnknown, "{3EC3EB94-60FD-46EC-AFDD-A6C5E74F6BAE}")
  virtual HRESULT RunStartup() = 0;
  // Whether the module offers its start-up interface to the application.
  virtual HRESULT IsStartupInterface(char* u_pboStartup) = 0;
};
