#pragma once
// A one-line text entry (the player's name). Shows its text through a Text on the same object or a child.
#include <string>

#include "engine/core/component.hpp"

namespace engine {

// Fields: text, placeholder, characterLimit (0 = none).
class InputField : public Component {
public:
    std::string value;
    std::string placeholder;
    int character_limit = 0;

    const std::string& text() const { return value; }
    // Sets the text (cut to characterLimit) and shows it.
    void set_text(const std::string& t);
    // True while it takes typed text (after a click on it).
    bool focused() const { return focused_; }
    void set_focused(bool on) { focused_ = on; }

    void start() override;
    template <class R>
    static void reflect(R& r) {
        r.field("text", &InputField::value)
            .field("placeholder", &InputField::placeholder)
            .field("characterLimit", &InputField::character_limit);
    }

private:
    void show() const;
    bool focused_ = false;
};

}  // namespace engine
