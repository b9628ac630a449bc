#pragma once
// The interface and class ids the test plug-ins implement.
#include "platform/unknown.h"

struct ITestPluginGreeter : IUnknown {
  VEYRA_INTERFACE(ITestPluginGreeter, IUnknown, "{5E0C7A31-2B8D-4F6A-9C1E-7D3B2A100001}")
  virtual int Greet() = 0;
};

#define TEST_PLUGIN_GREETER_CLSID "{5E0C7A31-2B8D-4F6A-9C1E-7D3B2A200001}"
#define TEST_PLUGIN_SECOND_CLSID "{5E0C7A31-2B8D-4F6A-9C1E-7D3B2A200002}"
#define TEST_PLUGIN_NULL_CLSID "{00000000-0000-0000-0000-000000000000}"
