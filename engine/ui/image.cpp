/*
 * Turns an image's shape name into the ImageShape kept in shape_, at awake and in set_shape; an
 * unknown name is logged and leaves shape_ unchanged.
 */
#include "engine/ui/image.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
bool parse_shape(const std::string& name, ImageShape& out) {
    if (name == "rect") out = ImageShape::Rect;
    else if (name == "rounded") out = ImageShape::Rounded;
    else if (name == "circle") out = ImageShape::Circle;
    else return false;
    return true;
}
}  // namespace

void Image::awake() {
    // Reflection fills only the text field, so shape_ has to be derived here.
    if (!parse_shape(shape, shape_))
        world().log("Image on '" + game_object().name() + "': unknown shape '" + shape + "', using rect");
}

void Image::set_shape(const std::string& name) {
    // The name is stored only when it parses.
    if (parse_shape(name, shape_)) shape = name;
    else world().log("Image on '" + game_object().name() + "': unknown shape '" + name + "'");
}

void Image::set_fill(float f) { fill_amount = clamp01(f); }

ENGINE_COMPONENT(Image)

}  // namespace engine
