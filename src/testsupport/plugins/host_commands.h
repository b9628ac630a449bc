#pragma once
// Test stand-ins of the two commands the command manager knows by number: the colour
// information (4113, by its class id) and the vector-editing host (4116). Both keep what
// their dialog was asked.
#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/cmd_types.h"
#include "platform/unknown.h"

#define CMDTEST_COLOR_INFO_CLSID "{607A3360-B962-11D4-82BE-00508B03223A}"
#define CMDTEST_EDIT_HOST_CLSID "{1FE4C998-15AA-431C-90FE-6D4F6F2F0571}"
inline constexpr int kCmdTestColorInfoNr = 4113;
inline constexpr int kCmdTestEditHostNr = 4116;
inline constexpr unsigned int kCmdTestEditHostTool = 4709;  // the tool the host says it runs

struct ITestHostCommand : IUnknown {
  VEYRA_INTERFACE(ITestHostCommand, IUnknown, "{2A134310-BFDC-4029-9312-AB80A731FDE1}")
  virtual int uiJobCount(_EUIJob job) = 0;
  virtual _CmdHandle handle() = 0;
};
