#pragma once
// Everything game code uses to show things: 3D components (meshes, cameras, light, particles)
// and the screen-space UI components (rects, texts, images, buttons, groups, fields, scroll lists).
#include "engine/render/components/mesh_renderer.hpp"
#include "engine/render/components/particle_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/scroll_snap.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"
