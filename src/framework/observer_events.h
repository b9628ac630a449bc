#pragma once
// The events the observer service delivers.
enum _EObserverEvent : int {
  ObserverEvent_Destroy = 0,
};
