/*
 * Reads a glide type from scene data and, on the first enabling, builds the matching tweens. The
 * simple types are a single move, while the others append moves, scaling and fading to a sequence
 * that plays them in order. There is no per-frame code: once started, the tween system drives the
 * object.
 */
#include "game/levels/GlideController.hpp"

#include <array>
#include <memory>

#include "engine/anim/components.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"

namespace engine {
void FieldCodec<game::GlideType>::load(const json& j, game::GlideType& v, LoadContext&) {
    // The index found here is cast straight to the enum, so the order must match the enum's
    // values. The number 2 and "MovementOneWayColorChange" load the same type; -1, 5 and unknown
    // names throw.
    static constexpr std::array<const char*, 5> names{"MovementTwoWay", "MovementOneWay",
                                                      "MovementOneWayColorChange", "MovementTwoWayWithSequence",
                                                      "MovementOneWayColorChangeAndScale"};
    if (j.is_number_integer()) {
        int n = j.get<int>();
        if (n < 0 || n >= int(names.size())) throw LoadError("glide type " + std::to_string(n) + " is not 0..4");
        v = game::GlideType(n);
        return;
    }
    if (j.is_string())
        for (size_t i = 0; i < names.size(); ++i)
            if (j.get<std::string>() == names[i]) {
                v = game::GlideType(i);
                return;
            }
    throw LoadError("expected a glide type (0..4 or its name), got " + j.dump());
}
}  // namespace engine

namespace game {

namespace tween = engine::tween;

uint64_t GlideController::fade_colour() {
    auto* renderer = get_component<engine::MeshRenderer>();
    // Zero tells the callers that there is nothing to fade, and they leave that step out of the
    // sequence.
    if (!renderer || !renderer->material()) return 0;
    // A copy of its own, so objects sharing the material keep their colour.
    auto own = std::make_shared<engine::Material>(*renderer->material());
    renderer->set_material(own);
    return tween::color(own, _targetColor, _colorChangeDuration, _moveEase);
}

void GlideController::on_enable() {
    // Enabling again must not build a second set of tweens, which would also take the object's
    // present place as its start.
    if (set_up_) return;
    set_up_ = true;
    engine::GameObject& o = game_object();
    // Taken before any tween moves the object, since the return leg needs the original place.
    const engine::Vec3 start = transform().position();
    // A zero vector counts as unset, so the world origin itself can't be chosen as a target.
    if (_targetlocation == engine::Vec3()) _targetlocation = start;

    switch (_glideType) {
        case GlideType::MovementTwoWay:
            // Loops without end, reversing on each pass, so no return move is needed.
            tween::set_loops(tween::move(o, _targetlocation, _moveDuration, _moveEase), -1, true);
            break;
        case GlideType::MovementOneWay:
            tween::move(o, _targetlocation, _moveDuration, _moveEase);
            break;
        case GlideType::MovementOneWayColorChange: {
            tween::Id seq = tween::sequence(world());
            tween::append(seq, tween::move(o, _targetlocation, _moveDuration, _moveEase));
            if (tween::Id fade = fade_colour()) tween::append(seq, fade);
            break;
        }
        case GlideType::MovementTwoWayWithSequence: {
            tween::Id seq = tween::sequence(world());
            tween::append(seq, tween::move(o, _targetlocation, _moveDuration, _moveEase));
            tween::append(seq, tween::move(o, start, _moveDuration, _moveEase));
            break;
        }
        case GlideType::MovementOneWayColorChangeAndScale: {
            tween::Id seq = tween::sequence(world());
            tween::append(seq, tween::move(o, _targetlocation, _moveDuration, _moveEase));
            // Scaling takes half the move's time, 0.5 s for a duration of 1, and starts once the
            // move is done.
            tween::append(seq, tween::scale(o, engine::Vec3::one() * _scaleMultiplier, _moveDuration / 2, _moveEase));
            if (tween::Id fade = fade_colour()) tween::append(seq, fade);
            break;
        }
    }
}

ENGINE_COMPONENT(GlideController)

}  // namespace game
