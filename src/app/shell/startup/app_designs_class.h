#pragma once
// The application's designs as components reach them by class id (IVeyraAppItf): the open
// documents and the hidden designs of the application interface, for the process.
namespace veyra::shell {

// Enters the class in the process's class table; its objects answer for the application
// interface set at the time of each call.
void RegisterAppDesignsClass();

}  // namespace veyra::shell
