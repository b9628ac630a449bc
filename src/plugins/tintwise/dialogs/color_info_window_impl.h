#pragma once
// Installs the colour-information window as the command's window maker.
namespace veyra::tintwise {
void InstallColorInfoWindows();
}  // namespace veyra::tintwise
