#include "engine/render/render_frame.hpp"

namespace engine::render {

// Constructed in place: no temporary variant to move (see the note in the header).
void RenderFrame::add(const UiRect& item) { ui.emplace_back(std::in_place_type<UiRect>, item); }
void RenderFrame::add(const UiImage& item) { ui.emplace_back(std::in_place_type<UiImage>, item); }
void RenderFrame::add(const UiText& item) { ui.emplace_back(std::in_place_type<UiText>, item); }

}  // namespace engine::render
