#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/geometry.hpp"

namespace rt {

class DisplayObject;

// Event names the runtime itself sends. Clips may send any other name as a signal.
namespace events {
inline constexpr std::string_view click = "click";
inline constexpr std::string_view pointerOver = "pointerOver";
inline constexpr std::string_view pointerOut = "pointerOut";
inline constexpr std::string_view pointerDown = "pointerDown";
inline constexpr std::string_view pointerUp = "pointerUp";
// Press and slide (see Pointer): offered to the pressed object, then to what carries.
inline constexpr std::string_view dragStart = "dragStart";
inline constexpr std::string_view drop = "drop";
inline constexpr std::string_view dragCancel = "dragCancel";
inline constexpr std::string_view keyDown = "keyDown";        // sent to the stage
inline constexpr std::string_view activate = "activate";      // sent to the stage
inline constexpr std::string_view deactivate = "deactivate";  // sent to the stage
}  // namespace events

enum class Key { Back, Menu, Search, Other };

struct Event {
  std::string type;
  DisplayObject* target = nullptr;         // where the event started
  DisplayObject* currentTarget = nullptr;  // the object whose listener runs now
  Point stagePoint;                        // pointer events: where, in stage units
  Key key = Key::Other;                    // key events
  bool bubbles = false;

  // Key events: keep the platform from doing what it does by default (back quits).
  void preventDefault() { defaultPrevented = true; }
  // No further object, and no further listener of this one, gets the event.
  void stopImmediatePropagation() { immediateStopped = propagationStopped = true; }
  // No further object gets the event; the current object's other listeners still do.
  void stopPropagation() { propagationStopped = true; }

  bool defaultPrevented = false;
  bool propagationStopped = false;
  bool immediateStopped = false;
};

using Handler = std::function<void(Event&)>;

}  // namespace rt
