// The character's reactions to the course: what a contact or a zone does, the
// jump pad, the return to the last checkpoint after a fall, and hiding the
// character at the finish. The knock-downs themselves are in character_knockdowns.cpp.
#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/door_flags.hpp"
#include "game/bots/targets.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/core/tags.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

namespace {

const engine::Name hexanim_method("hexanim");

// The tag a contact is judged by: the touched collider's object, or the body's when that is untagged.
engine::Name tag_of(const engine::Collision& c) {
    if (c.collider && !c.collider->game_object().tag().empty()) return c.collider->game_object().tag();
    return c.game_object ? c.game_object->tag() : engine::Name();
}

engine::Vec3 first_normal(const engine::Collision& c) {
    return c.contacts.empty() ? engine::Vec3() : c.contacts.front().normal;
}

bool is_floor(engine::Name t) { return t == tags::ground || t == tags::groundclimb; }

// The hex tile's fall animation lives on the tile's controller, on the trigger's object or above it.
void play_hex_fall(engine::GameObject& trigger) {
    for (engine::GameObject* o = &trigger; o; o = o->parent())
        for (auto& comp : o->components())
            if (comp->alive() && comp->type().find_method(hexanim_method)) {
                comp->call_method(hexanim_method);
                return;
            }
}

}  // namespace

// --- contacts ---

void CharacterControls::on_collision_enter(const engine::Collision& c) {
    const engine::Name t = tag_of(c);
    if (t == tags::jumpball) {
        hitDir = first_normal(c);
        playerballkick();
    }
    if (t == tags::luckylock) {
        wallkick();
        set_camera_inrot(false);
    }
    if (t == tags::Bot) collisionsoundplay();
    if (levelint != 10) {
        if (is_floor(t)) isgrounded = true;
    } else if (t == tags::ground && skyrot) {
        if (rb) rb->set_velocity({});
        skyrotgrounded = true;
    }
    if (t == tags::candybar) {
        set_camera_inrot(false);
        hitDir = first_normal(c);
        candybarHitPlayer(hitDir * candyforce);
    }
    if (t == tags::swingball) {
        hitDir = first_normal(c);
        // Only the sideways part of the normal counts: a head-on touch knocks down without a push.
        swingballkick({hitDir.x, 0, 0}, candyforce * 250);
    }
}

void CharacterControls::on_collision_exit(const engine::Collision& c) {
    if (is_floor(tag_of(c))) isgrounded = false;
}

// --- zones ---

void CharacterControls::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& zone = other.game_object();
    const engine::Name t = zone.tag();
    if (t == tags::triggerhex) {
        play_hex_fall(zone);
        if (hexpopsound) hexpopsound->play();
    }
    if (t == tags::particleopen && mainmanagerscript) mainmanagerscript->level8kapat();
    if (t == tags::jumppad && levelint != 2) {
        ultrazip();
        if (auto* pad = zone.get_component<engine::Animation>()) pad->play();
    }
    if (t == tags::inslime) speed = levelint == 6 ? 5.0f : 4.5f;
    if (t == tags::inlowmass && rb) rb->set_mass(1000);
    if (t == tags::inslope && cammanager) cammanager->setslopedVariables();
    if (t == tags::speedleft) inspeedleft = true;
    // A wall's mark is not lowered again once the next wall's flag is set.
    if (int wall = door_pass_wall(t); wall && targetscript && !*targetscript->door(wall + 1))
        mark_door_known(*targetscript, wall, game_object());
    if (t == tags::destroy) world().destroy(&game_object());
    if (t == tags::slowdown) {
        slowdown = true;
        speed = slowspeed;
    }
    if (t == tags::speeder) inspeed = true;
    if (t == tags::speederters) inspeedters = true;
}

void CharacterControls::on_trigger_exit(engine::Collider& other) {
    const engine::Name t = other.game_object().tag();
    if (t == tags::inslime) speed = resetspeed;
    if (t == tags::inlowmass && rb) rb->set_mass(60);
    if (t == tags::inslope && cammanager) cammanager->setresetVariables();
    if (t == tags::speedleft) speedleftkontrol = true;
    if (t == tags::slowdown) {
        slowdown = false;
        speed = resetspeed;
    }
    if (t == tags::speeder) inspeed = false;
    if (t == tags::speederters) inspeedters = false;
}

void CharacterControls::on_trigger_stay(engine::Collider& other) {
    // Leaving a "speedleft" zone ends its push at the next stay report, so overlapping zones keep it.
    if (!speedleftkontrol) return;
    inspeedleft = other.game_object().tag() == tags::speedleft;
    speedleftkontrol = false;
}

// --- jump pad ---

void CharacterControls::ultrazip() {
    if (!rb) return;
    rb->set_velocity({rb->velocity().x, jumpfloat * 3, jumpfloat * 0.8f});
    set_run(true);
    jumpsoundplay();
    jump_dust();
    invoke("bekleultrazforce", 0.1f);
}

void CharacterControls::bekleultrazforce() {
    if (rb) rb->set_velocity({velocity.x, velocity.y, jumpfloat * 0.7f});
}

// --- checkpoint and finish ---

void CharacterControls::LoadCheckPoint() {
    if (rb) {
        rb->set_angular_velocity({});
        rb->set_velocity({});
    }
    transform().set_rotation(engine::Quat::identity());
    transform().set_position(checkPoint);
    if (cammanager) {
        cammanager->camerafollow = false;
        cammanager->jetset();
    }
}

void CharacterControls::renderkapat() {
    for (auto* r : {bodyrenderer.get(), glassrenderer.get(), bagrenderer.get()})
        if (r) r->set_enabled(false);
}

}  // namespace game
