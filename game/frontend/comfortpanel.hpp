#pragma once
// The menu's settings panel: the comfort options (stick size, dead zone and side,
// camera smoothing, reduce camera shake, master volume) with their values shown,
// each change saved and applied at once, and the keyboard bindings listed.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/frontend/comfort.hpp"

namespace engine {
class Text;
}

namespace game {

class comfortpanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> menupanel;  // hidden while the settings are open
    engine::Ref<engine::Text> sticksizetext, deadzonetext, sidetext, smoothingtext, steadytext, volumetext;
    engine::Ref<engine::Text> bindingstext;

    void start() override;

    // --- buttons ---
    void settingsfunc();      // opens the panel
    void backfromsettings();  // closes it
    void sticksizeup();
    void sticksizedown();
    void deadzoneup();
    void deadzonedown();
    void sideswap();
    void smoothingup();
    void smoothingdown();
    void steadyswap();
    void volumeup();
    void volumedown();

    const ComfortOptions& options() const { return options_; }

    template <class R>
    static void reflect(R& r) {
        r.field("menupanel", &comfortpanel::menupanel)
            .field("sticksizetext", &comfortpanel::sticksizetext).field("deadzonetext", &comfortpanel::deadzonetext)
            .field("sidetext", &comfortpanel::sidetext).field("smoothingtext", &comfortpanel::smoothingtext)
            .field("steadytext", &comfortpanel::steadytext).field("volumetext", &comfortpanel::volumetext)
            .field("bindingstext", &comfortpanel::bindingstext)
            .method("settingsfunc", &comfortpanel::settingsfunc)
            .method("backfromsettings", &comfortpanel::backfromsettings)
            .method("sticksizeup", &comfortpanel::sticksizeup).method("sticksizedown", &comfortpanel::sticksizedown)
            .method("deadzoneup", &comfortpanel::deadzoneup).method("deadzonedown", &comfortpanel::deadzonedown)
            .method("sideswap", &comfortpanel::sideswap)
            .method("smoothingup", &comfortpanel::smoothingup).method("smoothingdown", &comfortpanel::smoothingdown)
            .method("steadyswap", &comfortpanel::steadyswap)
            .method("volumeup", &comfortpanel::volumeup).method("volumedown", &comfortpanel::volumedown);
    }

private:
    // Saves, applies and shows the options after a change.
    void changed();
    void show_values();
    ComfortOptions options_;
};

}  // namespace game
