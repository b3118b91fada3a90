#pragma once
// A text label drawn in screen space inside the object's UiRect.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class TextAlign : unsigned char { Left, Center, Right };

// Fields: text, fontSize (px at the 720 px reference), color, alignment ("left" | "center" | "right"),
// bold (true), outline (false: a dark drop shadow for labels over the 3D view).
// Lines split at '\n' stack downwards, centred vertically in the rect.
class Text : public Component {
public:
    std::string value;
    float font_size = 32;
    Color color{1, 1, 1, 1};
    std::string alignment = "center";
    bool bold = true;
    bool outline = false;

    const std::string& text() const { return value; }
    // Emits trace {"ev":"text","object":<object name>,"value":t} when it changes.
    void set_text(const std::string& t);
    void set_color(Color c) { color = c; }
    TextAlign align() const { return align_; }
    void set_alignment(const std::string& name);

    void awake() override;
    template <class R>
    static void reflect(R& r) {
        r.field("text", &Text::value)
            .field("fontSize", &Text::font_size)
            .field("color", &Text::color)
            .field("alignment", &Text::alignment)
            .field("bold", &Text::bold)
            .field("outline", &Text::outline);
    }

private:
    TextAlign align_ = TextAlign::Center;
};

}  // namespace engine
