#pragma once

#include "platform/display_object.hpp"
#include "platform/draw_list.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"

namespace ssdl {

// Art that the timelines will show soon, so that it can be rasterised in idle time before
// the frame that needs it: for every clip in the tree, the shapes and texts that its
// keyframes place from the next `frames` frames on (for a clip that is stopped, its next
// frame only, where code may send it), under the clip's transform now, and the shapes and
// texts of the clips placed there, as their first frame shows them. Alpha is left at 1.
rt::DrawList upcomingArt(const rt::DisplayObject& stage, const rt::Library& library, int frames);

// The art of what the game anticipates (Runtime::anticipate): each symbol as that frame
// shows it, the clips it places as their first frame shows them, where it would be drawn;
// the newest anticipated first.
rt::DrawList anticipatedArt(const rt::Runtime& runtime);

}  // namespace ssdl
