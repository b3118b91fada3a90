/*
 * Looks up axes, buttons and touches for the game, turning unknown names and bad indices into
 * neutral answers (0, false, nullptr) instead of errors.
 */
#include "engine/input/input_state.hpp"

namespace engine::input {

std::optional<Axis> parse_axis(std::string_view name) {
    if (name == "Horizontal") return Axis::Horizontal;
    if (name == "Vertical") return Axis::Vertical;
    return std::nullopt;
}

std::optional<Button> parse_button(std::string_view name) {
    if (name == "Jump") return Button::Jump;
    return std::nullopt;
}

float InputState::axis(std::string_view name) const {
    auto a = parse_axis(name);
    return a ? axis(*a) : 0.0f;
}

bool InputState::button(std::string_view name) const {
    auto b = parse_button(name);
    return b ? button(*b) : false;
}

const Touch* InputState::touch(int index) const {
    // The pointer refers into this snapshot's own list, so it lasts only as long as that list is
    // unchanged.
    if (index < 0 || index >= touch_count()) return nullptr;
    return &touches[static_cast<std::size_t>(index)];
}

}  // namespace engine::input
