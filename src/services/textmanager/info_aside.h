#pragma once
// Information told beside work that goes on: a box with no loop of its own that locks no other
// window, for work on the user-interface thread that must not stand still while its user
// reads (the work handles the events between its steps). User-interface thread only.
class QWidget;

namespace veyra::textmanager {

// Shows information `number` in the information box with its OK, deleted once answered or
// closed; nullptr where messages are answered without a window (the information logged then).
QWidget* showInfoAside(int number);

}  // namespace veyra::textmanager
