#pragma once
// Keeps one chosen window raised, every 333 ms, except while a message is up.
class QWidget;

namespace veyra::textmanager {

// Replaces the kept window; a null window stops keeping.
void keepOnTop(QWidget* window);
void stopKeepingOnTop();

}  // namespace veyra::textmanager
