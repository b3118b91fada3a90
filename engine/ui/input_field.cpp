/*
 * Keeps the entry within its code point limit and mirrors it, or the placeholder while it is
 * empty, into a Text.
 */
#include "engine/ui/input_field.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/ui/text.hpp"

namespace engine {

void InputField::start() { show(); }

void InputField::set_text(const std::string& t) {
    value = t;
    if (character_limit > 0) {
        // The limit counts UTF-8 code points, not bytes.
        int points = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            // Continuation bytes are skipped, so the cut lands on a character boundary: limit 2
            // turns the four bytes of "aéb" into "aé".
            if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
            if (++points > character_limit) {
                value.resize(i);
                break;
            }
        }
    }
    show();
}

void InputField::show() const {
    Text* label = game_object().get_component_in_children<Text>(true);
    if (label) label->set_text(value.empty() ? placeholder : value);
}

ENGINE_COMPONENT(InputField)

}  // namespace engine
