#pragma once
// The transformer's point-edit mode over one selected polygon, spline or B-spline: the context
// menu's point commands (the point tools' ids and texts), run by the object handler, which
// shows, selects, drags and deletes the object's points while the mode lasts.
namespace veyra::vector_tools {

// Delete the selected points (6950), select all points (6951), select the curve (6952).
bool IsTransformerPointCmd(unsigned int id);

}  // namespace veyra::vector_tools
