#pragma once
// Routes pointer input to the UI: the top-most interactable element under the pointer gets
// PointerHandler enter/exit/down/up; a press and release on the same Button clicks it.
// Script clicks name a button by its object name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/service.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/scroll_snap.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Button;
class CanvasGroup;
class ScrollSnap;

// One UI element as laid out for this screen, in painter's order.
struct UiNode {
    GameObject* object = nullptr;
    const UiRect* rect = nullptr;
    ScreenRect screen;
    float alpha = 1;          // product of CanvasGroup alphas above and on the object
    bool interactable = true; // no CanvasGroup above it turned input off
    bool blocks = true;       // takes part in hit tests (no CanvasGroup above it stopped raycasts)
    float scale = 1;          // UI scale times the object's scale, smaller axis (fonts, corner radii)
};

// Lays out every active UiRect of the world in painter's order (parents before children,
// siblings in order). Elements under an alpha-0 group are left out.
void layout_ui(World& world, Vec2 screen, std::vector<UiNode>& out);

// Presses the active, interactable Button whose object is named `name`; false (and one log line) when none.
bool click_named_button(World& world, const std::string& name);

class UiService : public Service {
public:
    std::string_view service_name() const override { return "ui"; }

    // Screen size in pixels for hit tests (the window's drawable; 1280x720 until told).
    void set_screen_size(Vec2 size) { screen_ = size; }
    Vec2 screen_size() const { return screen_; }

    // Where this frame's touches come from; without a source the world's InputService snapshot
    // (add the UI service after the input service so it reads this frame's touches).
    void set_touch_source(std::function<const input::InputState*()> source) { touch_source_ = std::move(source); }
    // Where this frame's scripted clicks come from; without a source InputService::take_clicks().
    void set_click_source(std::function<std::vector<std::string>()> source) { click_source_ = std::move(source); }

    // Direct pointer feed (tests, tools); `id` tells fingers apart.
    void pointer_down(Vec2 position, int id = 0);
    void pointer_move(Vec2 position, int id = 0);
    void pointer_up(Vec2 position, int id = 0);
    // A scripted click, pressed in this frame's input phase.
    void queue_click(std::string name) { queued_clicks_.push_back(std::move(name)); }

    // True while a finger that went down on an interactable UI element is held (the game may
    // ignore such fingers for steering).
    bool pointer_over_ui(int id = 0) const;
    // The top-most interactable element under `position`, or null.
    GameObject* hit_test(World& world, Vec2 position);

    void input(World& world) override;
    void scene_loaded(World& world) override;

private:
    struct Pointer {
        int id = 0;
        Ref<GameObject> hover;       // handler the pointer is over
        Ref<GameObject> pressed;     // handler it went down on (cleared when a drag starts)
        Ref<ScrollSnap> scroll;      // list it went down in
        Vec2 start;
        bool down = false;
        bool dragging = false;       // moved far enough to scroll instead of click
        bool over_ui = false;        // went down on a UI element
    };
    struct PendingEvent {
        enum Kind : unsigned char { Down, Move, Up, Cancel } kind;
        int id;
        Vec2 position;
    };
    struct Hit {
        GameObject* handler = nullptr;  // object that receives events; null: swallowed or nothing
        GameObject* top = nullptr;      // top-most element hit
        bool interactable = false;
    };
    Hit hit(World& world, Vec2 position);
    void route(World& world, const PendingEvent& e);
    void set_hover(Pointer& p, GameObject* handler);
    Pointer& pointer(int id);
    void feed_touches(const input::InputState& state);

    Vec2 screen_{1280, 720};
    std::function<const input::InputState*()> touch_source_;
    std::function<std::vector<std::string>()> click_source_;
    std::vector<PendingEvent> pending_;
    std::vector<std::string> queued_clicks_;
    std::vector<Pointer> pointers_;
    std::vector<int> known_touches_;  // touch ids seen down in the source
    std::vector<UiNode> nodes_;
};

// Creates the UI input service (add it after the input service so it reads this frame's touches).
std::unique_ptr<UiService> make_ui_service(World& world);

}  // namespace engine
