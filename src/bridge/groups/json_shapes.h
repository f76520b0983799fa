// The JSON shapes shared by several groups' answers.
#pragma once

#include "bridge/json.h"
#include "shell/window_queries.h"

namespace orvel::bridge {

inline Json point_json(shell::PhysicalPoint p) { return {{"x", p.x}, {"y", p.y}}; }
inline Json size_json(shell::PhysicalSize s) { return {{"width", s.width}, {"height", s.height}}; }

}  // namespace orvel::bridge
