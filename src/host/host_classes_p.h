#pragma once
// Class and interface ids the module manager creates or advises by id, and the additional
// information it puts on the records of failed connections.
#include "platform/guid.h"

namespace veyra::host {

constexpr CLSID CLSID_ModuleMgr = GUID::parse("{93A9E622-04A0-11D4-8252-00508B03223A}");
constexpr CLSID CLSID_HostAccess = GUID::parse("{93A9E624-04A0-11D4-8252-00508B03223A}");
constexpr CLSID CLSID_CommandMgr = GUID::parse("{CFD6AA9E-0AE9-11D4-8256-00508B03223A}");
// The same id as CLSID_Storage of the storage header, which this one must not include.
constexpr CLSID CLSID_StorageObject = GUID::parse("{01B9E9EF-0C61-11D4-8258-00508B03223A}");
constexpr CLSID CLSID_TimeRegistration = GUID::parse("{E71A7944-66B2-11D4-9311-0050041CE3D6}");
constexpr CLSID CLSID_ImportCommand = GUID::parse("{03FBB023-51A4-11D4-9351-00D0B73F5F86}");
constexpr CLSID CLSID_ExportCommand = GUID::parse("{A926A93F-0672-11D5-93BB-0050041CE3D6}");

// The substitute output devices that head the device list, in this order.
constexpr CLSID CLSID_FakeGenericOutputDevice = GUID::parse("{DB74FC1C-CE51-4041-B86A-2389713CD9C9}");
constexpr CLSID CLSID_FakeEndlessOutputDevice = GUID::parse("{1F2D1647-7243-471D-A131-C7AD5BB6A378}");
constexpr CLSID CLSID_FakeNoneEndlessOutputDevice = GUID::parse("{12132406-3855-4405-A85E-975D5F42BB02}");
constexpr int kNrOfSubstituteDevices = 3;

// A failed filter keeps its place in the filter lists under this id (IUnknown's).
constexpr CLSID kFailedFilterPlaceholder = GUID::parse("{00000000-0000-0000-C000-000000000046}");

inline constexpr int kInfoConnect = 4120;
inline constexpr int kInfoDisconnect = 4121;

}  // namespace veyra::host
