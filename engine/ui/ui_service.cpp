/*
 * Turns touches and pointer calls into enter, exit, down, up and click callbacks on UI objects.
 * Sources only append to a queue; input() drains it, routes each event in order and then runs the
 * clicks requested by name. For a press, move or release, hit() lays out the tree anew and finds
 * the topmost blocking element and the ancestor that handles it. Between events a Pointer, found
 * by id, remembers what it hovers, pressed and scrolls, through references that scene_loaded()
 * clears.
 */
#include "engine/ui/ui_service.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/scroll_snap.hpp"

namespace engine {

namespace {

// Finger travel (reference pixels) after which a press inside a scroll list becomes a drag.
constexpr float kDragThreshold = 12.0f;

bool is_live(const Component& c) { return c.alive() && c.is_active_and_enabled(); }

// An element that catches the pointer: an image, a button, a list, a field or any pointer handler.
bool is_raycast_target(const GameObject& o) {
    for (auto& c : o.components()) {
        if (!is_live(*c)) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            // An image that opts out does not end the search; another component on the object may
            // still catch the pointer.
            if (img->raycast_target) return true;
        } else if (dynamic_cast<const PointerHandler*>(c.get()) || dynamic_cast<const ScrollSnap*>(c.get()) ||
                   dynamic_cast<const InputField*>(c.get())) {
            return true;
        }
    }
    return false;
}

// Narrower than is_raycast_target(): a plain image or a list stops the pointer but gets no
// callbacks. An InputField counts so that a press can focus it.
bool is_handler(const GameObject& o) {
    for (auto& c : o.components())
        if (is_live(*c) && (dynamic_cast<const PointerHandler*>(c.get()) || dynamic_cast<const InputField*>(c.get())))
            return true;
    return false;
}

template <class Fn>
void each_handler(GameObject* o, Fn fn) {
    if (!o || !o->alive()) return;
    // Collect first: a callback may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components())
        if (is_live(*c) && dynamic_cast<PointerHandler*>(c.get())) targets.emplace_back(c.get());
    // Each reference is resolved just before its call, because an earlier callback may have
    // destroyed that component.
    for (auto& r : targets)
        if (Component* c = r.get()) fn(*dynamic_cast<PointerHandler*>(c));
}

// Input through a CanvasGroup chain: every enabled group above (and on) the object must allow it.
bool groups_allow_input(const GameObject& o) {
    // Clicks by name do not go through the layout walk, so the group rules are checked here.
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto* g : p->get_components<CanvasGroup>())
            if (g->enabled() && (!g->interactable() || !g->blocks_raycasts || g->alpha() <= 0)) return false;
    return true;
}

}  // namespace

UiService::Pointer& UiService::pointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    // An id seen for the first time gets a fresh slot, which later events with that id find again.
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

void UiService::pointer_down(Vec2 position, int id) { pending_.push_back({PendingEvent::Down, id, position}); }
void UiService::pointer_move(Vec2 position, int id) { pending_.push_back({PendingEvent::Move, id, position}); }
void UiService::pointer_up(Vec2 position, int id) { pending_.push_back({PendingEvent::Up, id, position}); }

bool UiService::pointer_over_ui(int id) const {
    // Tells where the press began, not where the pointer is now, and is false once it lifts.
    for (auto& p : pointers_)
        if (p.id == id) return p.down && p.over_ui;
    return false;
}

UiService::Hit UiService::hit(World& world, Vec2 position) {
    layout_ui(world, screen_, nodes_);
    // Nodes are in painter's order, so going backwards meets the topmost element first.
    for (size_t i = nodes_.size(); i-- > 0;) {
        const UiNode& n = nodes_[i];
        if (!n.blocks || !n.screen.contains(position) || !is_raycast_target(*n.object)) continue;
        Hit h;
        h.top = n.object;
        h.interactable = n.interactable;
        // top is set but handler stays null: the press counts as over the UI, yet nothing reacts.
        if (!n.interactable) return h;  // a locked group swallows the pointer
        // Events bubble from the element up to the nearest handler (a label on a button).
        for (GameObject* o = n.object; o; o = o->parent())
            if (is_handler(*o)) {
                h.handler = o;
                break;
            }
        // A disabled button ends the bubbling without a handler, but top and interactable remain,
        // so a drag that starts on it can still scroll the list around it.
        if (h.handler)
            if (auto* b = h.handler->get_component<Button>(); b && !b->interactable()) h.handler = nullptr;
        return h;
    }
    return {};
}

GameObject* UiService::hit_test(World& world, Vec2 position) { return hit(world, position).handler; }

void UiService::set_hover(Pointer& p, GameObject* handler) {
    if (p.hover.get() == handler) return;
    GameObject* old = p.hover.get();
    // Stored before the callbacks run, and the old object hears its exit before the new one hears
    // its enter.
    p.hover = handler;
    each_handler(old, [](PointerHandler& h) { h.on_pointer_exit(); });
    each_handler(handler, [](PointerHandler& h) { h.on_pointer_enter(); });
}

void UiService::route(World& world, const PendingEvent& e) {
    Pointer& p = pointer(e.id);
    float ui = ui_scale_for(screen_);
    Vec2 list_pos = e.position * (1.0f / ui);  // lists measure panels in reference pixels
    switch (e.kind) {
        case PendingEvent::Down: {
            // A second press with the same id is ignored until the first one ends.
            if (p.down) return;
            Hit h = hit(world, e.position);
            p.down = true;
            p.dragging = false;
            p.start = e.position;
            p.over_ui = h.top != nullptr;
            p.scroll = nullptr;
            // The nearest enabled list at or above the hit element is remembered separately from
            // the handler, so a drag may begin on a button.
            if (h.interactable)
                for (GameObject* o = h.top; o; o = o->parent())
                    if (auto* s = o->get_component<ScrollSnap>(); s && s->is_active_and_enabled()) {
                        p.scroll = s;
                        break;
                    }
            set_hover(p, h.handler);
            p.pressed = h.handler;
            each_handler(h.handler, [](PointerHandler& x) { x.on_pointer_down(); });
            if (auto* f = h.handler ? h.handler->get_component<InputField>() : nullptr) f->set_focused(true);
            if (ScrollSnap* s = p.scroll.get()) s->pointer_down(list_pos);
            break;
        }
        case PendingEvent::Move: {
            // Without a press there is no hover tracking.
            if (!p.down) return;
            set_hover(p, hit(world, e.position).handler);
            if (ScrollSnap* s = p.scroll.get()) {
                Vec2 d = e.position - p.start;
                // Squares are compared to avoid a root. With a UI scale of 2 the limit is 24
                // window pixels, so the squared distance must exceed 576.
                if (!p.dragging && (d.x * d.x + d.y * d.y) > kDragThreshold * kDragThreshold * ui * ui) {
                    // The list takes over: the element pressed inside it will not click.
                    p.dragging = true;
                    GameObject* pressed = p.pressed.get();
                    // Cleared first, so the later release finds nothing to click; the element
                    // still gets its up call to end its pressed state.
                    p.pressed = nullptr;
                    each_handler(pressed, [](PointerHandler& x) { x.on_pointer_up(); });
                }
                // The list follows from the first move; the threshold only decides whether the
                // click is lost.
                s->pointer_move(list_pos);
            }
            break;
        }
        case PendingEvent::Up:
        case PendingEvent::Cancel: {
            if (!p.down) return;
            // A cancel has no element under it, so it can never click.
            GameObject* over = e.kind == PendingEvent::Up ? hit(world, e.position).handler : nullptr;
            GameObject* pressed = p.pressed.get();
            p.down = false;
            p.pressed = nullptr;
            // Held as a reference because on_pointer_up() may destroy the object; a click needs it
            // to be still there and still under the pointer.
            Ref<GameObject> pressed_ref = pressed;
            each_handler(pressed, [](PointerHandler& x) { x.on_pointer_up(); });
            if (pressed_ref && pressed_ref.get() == over)
                if (auto* b = over->get_component<Button>(); b && b->is_active_and_enabled() && b->interactable())
                    b->click();
            if (ScrollSnap* s = p.scroll.get()) s->pointer_up(list_pos);
            p.scroll = nullptr;
            set_hover(p, nullptr);  // a lifted finger is nowhere
            break;
        }
    }
}

void UiService::feed_touches(const input::InputState& state) {
    using input::TouchPhase;
    std::vector<int> seen;
    for (const input::Touch& t : state.touches) {
        bool known = std::find(known_touches_.begin(), known_touches_.end(), t.id) != known_touches_.end();
        bool lifting = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A new id produces a press whatever its phase. If it has already ended, the release
        // queued below follows in the same batch and the tap still clicks.
        if (!known) pending_.push_back({PendingEvent::Down, t.id, t.position});  // also a tap within one frame
        else if (t.phase == TouchPhase::Moved) pending_.push_back({PendingEvent::Move, t.id, t.position});
        if (lifting)
            pending_.push_back(
                {t.phase == TouchPhase::Ended ? PendingEvent::Up : PendingEvent::Cancel, t.id, t.position});
        else
            seen.push_back(t.id);
    }
    // A finger that vanished without an end report is canceled.
    for (int id : known_touches_)
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
            // Lifted touches are missing from seen too, but they already queued their own end, so
            // only ids absent from the whole report are canceled.
            bool reported = false;
            for (auto& t : state.touches) reported = reported || t.id == id;
            if (!reported) pending_.push_back({PendingEvent::Cancel, id, {}});
        }
    known_touches_ = std::move(seen);
}

void UiService::input(World& world) {
    // The service is looked up only if at least one of the two sources is not overridden.
    InputService* in = (touch_source_ && click_source_) ? nullptr : world.service<InputService>();
    const input::InputState* touches = touch_source_ ? touch_source_() : in ? &in->state() : nullptr;
    if (touches) feed_touches(*touches);
    // Route in arrival order; callbacks may queue more (they run next frame).
    std::vector<PendingEvent> events;
    events.swap(pending_);
    for (const PendingEvent& e : events) route(world, e);
    std::vector<std::string> clicks;
    // Named clicks run after the pointer events, those queued here before the scripted ones.
    clicks.swap(queued_clicks_);
    std::vector<std::string> scripted = click_source_ ? click_source_() : in ? in->take_clicks() : std::vector<std::string>{};
    for (auto& c : scripted) clicks.push_back(std::move(c));
    for (const std::string& name : clicks) click_named_button(world, name);
}

void UiService::scene_loaded(World&) {
    // Objects of the old scene are gone; fingers still down stay down but forget what they pressed.
    for (auto& p : pointers_) {
        // down is left alone, so the finger's eventual release still ends its press, with nothing
        // to click.
        p.hover = nullptr;
        p.pressed = nullptr;
        p.scroll = nullptr;
    }
}

bool click_named_button(World& world, const std::string& name) {
    // Applies the conditions a pointer click would meet, except that elements covering the button
    // are not considered.
    auto usable = [](const GameObject& o) {
        if (!o.alive() || !o.active_in_hierarchy()) return (Button*)nullptr;
        Button* b = o.get_component<Button>();
        return b && b->is_active_and_enabled() && b->interactable() && groups_allow_input(o) ? b : nullptr;
    };
    Button* target = nullptr;
    if (name.find('/') != std::string::npos) {
        if (GameObject* o = world.find(name)) target = usable(*o);
    } else {
        // Names may repeat, so the scan passes over unusable matches until it finds a button that
        // can be clicked.
        for (auto& o : world.objects())
            if (o->name() == name)
                if ((target = usable(*o))) break;
    }
    if (!target) {
        world.log("click '" + name + "': no active, interactable button of that name");
        return false;
    }
    target->click();
    return true;
}

std::unique_ptr<UiService> make_ui_service(World&) { return std::make_unique<UiService>(); }

}  // namespace engine
