#pragma once
// Installs the colour-information window as the command's window maker.
namespace veyra::colorinfo {
void InstallColorInfoWindows();
}  // namespace veyra::colorinfo
