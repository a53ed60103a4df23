#pragma once

#include <string>

namespace rt {

class DisplayObject;

// JSON of every named object under `root`: instance name, path of names, class, current frame
// (clips), visibility, alpha and bounds in stage units.
std::string dumpTree(const DisplayObject& root);

}  // namespace rt
