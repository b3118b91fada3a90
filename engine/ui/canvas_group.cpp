/*
 * Applies ENGINE_COMPONENT to CanvasGroup, whose methods are defined in the header.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/core/reflect.hpp"

namespace engine {

ENGINE_COMPONENT(CanvasGroup)

}  // namespace engine
