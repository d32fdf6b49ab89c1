// The engine's retained UI: canvases and rect layout, images and texts, controls, and the
// pointer event system. Everything is headless; a renderer draws EventSystem::DrawList().
#pragma once

#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/resources.h"
#include "engine/ui/screen.h"
