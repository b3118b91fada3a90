// NavMeshAgent: the component's calls mapped onto the service's crowd.
#include "engine/nav/nav_agent.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/navigation_service.hpp"
#include "engine/physics/components/rigidbody.hpp"

namespace engine {

namespace {
// Transform moves shorter than this are physics settling the body under the agent, not a warp.
constexpr float kWarpThreshold = 0.01f;
}  // namespace

NavMeshAgent::~NavMeshAgent() = default;  // world teardown: the service has already let go

// Built fresh from the fields on each call, so the crowd gets the whole set even when one setter
// ran. base_offset_ stays out because only the transform is raised by it; the crowd works in mesh
// positions.
nav::AgentParams NavMeshAgent::params() const {
    nav::AgentParams p;
    p.speed = speed_;
    p.acceleration = acceleration_;
    p.angular_speed = angular_speed_;
    p.stopping_distance = stopping_distance_;
    p.auto_braking = auto_braking_;
    p.radius = radius_;
    p.height = height_;
    p.obstacle_avoidance = obstacle_avoidance_;
    return p;
}

// Non-null does not mean on the mesh: an agent that fell off it still gets its crowd, so callers
// that need a bound agent go through usable().
nav::Crowd* NavMeshAgent::crowd() const {
    if (!service_) return nullptr;
    service_->bake_if_ready();  // the first call after a scene load bakes its mesh
    nav::Crowd* c = service_->crowd();
    return c && id_ ? c : nullptr;
}

// Fetching the crowd first lets a due bake run before the agent is judged. The reasons are tested
// from general to specific, so a missing service is not reported as an agent off the mesh.
bool NavMeshAgent::usable(const char* call) const {
    const char* why = nullptr;
    nav::Crowd* c = crowd();
    if (!is_active_and_enabled())
        why = "the agent is disabled";
    else if (!service_)
        why = "there is no navigation service";
    else if (!c || !c->is_on_navmesh(id_))
        why = "the agent is not on the navmesh";
    if (!why) return true;
    world().log(std::string("NavMeshAgent.") + call + " on '" + game_object().name() + "': " + why);
    return false;
}

void NavMeshAgent::push_params() {
    // Needs only a crowd record, not a mesh position, so settings can change while the agent is
    // off the mesh. With no crowd the new value just stays in the field.
    if (nav::Crowd* c = crowd()) c->set_params(id_, params());
}

void NavMeshAgent::write_transform(Vec3 mesh_position, Quat heading) {
    Transform& t = transform();
    Vec3 p = mesh_position + Vec3{0, base_offset_, 0};
    t.set_position(p);
    t.set_rotation(heading);
    written_position_ = p;
    // Read after both setters, so that neither of our own writes looks like an outside move.
    written_version_ = t.version();
    // A dynamic body under an agent is placed by teleports; without this, gravity would pile
    // up a fall speed between them that the bot carries into body mode when it is knocked.
    if (Rigidbody* rb = body_.get(); rb && !rb->is_kinematic()) rb->set_velocity({});
}

bool NavMeshAgent::moved_externally() const {
    const Transform& t = transform();
    // An unchanged version skips the distance test. After a change, a 0.005 shift still counts as
    // settling and 0.5 as a move; a pure rotation has length 0 and is never reported.
    if (t.version() == written_version_) return false;
    return (t.position() - written_position_).length() > kWarpThreshold;
}

// --- lifecycle -------------------------------------------------------------------

void NavMeshAgent::on_enable() {
    body_ = get_component<Rigidbody>();
    service_ = world().service<NavigationService>();
    if (!service_) return;  // no navigation in this world: every call logs
    service_->add_agent(*this);
}

void NavMeshAgent::on_disable() {
    if (!service_) return;
    // Saved before remove_agent, while the crowd still has the record. Asking the service directly
    // avoids triggering a bake just to leave.
    if (nav::Crowd* c = service_->crowd(); c && id_) stopped_ = c->is_stopped(id_);
    service_->remove_agent(*this);
    // From here crowd() gives null and on_destroy() will not remove the agent twice.
    service_ = nullptr;
    has_queued_target_ = false;
}

void NavMeshAgent::on_destroy() {
    if (service_) on_disable();
}

// --- calls -----------------------------------------------------------------------

bool NavMeshAgent::set_destination(Vec3 target) {
    // Reads the service's crowd directly, since our crowd() would start the bake this branch is
    // waiting for.
    if (service_ && is_active_and_enabled() && !id_ && !service_->crowd() && service_->bake_pending()) {
        // Asked for during the scene's activation, before its bake: solved once the mesh exists.
        has_queued_target_ = true;
        queued_target_ = target;
        return true;
    }
    if (!usable("set_destination")) return false;
    // True means the request was accepted, not that a path exists; if the later solve fails, the
    // route is dropped and has_path() turns false.
    return crowd()->set_destination(id_, target) == nav::NavStatus::ok;
}

void NavMeshAgent::reset_path() {
    // Cleared ahead of the check, so a queued target is cancelled even when the agent has no crowd
    // yet.
    has_queued_target_ = false;
    if (usable("reset_path")) crowd()->reset_path(id_);
}

bool NavMeshAgent::is_stopped() const {
    if (nav::Crowd* c = crowd()) return c->is_stopped(id_);
    return stopped_;
}

void NavMeshAgent::set_stopped(bool on) {
    if (!usable("set_stopped")) return;
    stopped_ = on;
    crowd()->set_stopped(id_, on);
}

Vec3 NavMeshAgent::velocity() const {
    nav::Crowd* c = crowd();
    return c ? c->velocity(id_) : Vec3{};
}

void NavMeshAgent::set_velocity(Vec3 v) {
    if (usable("set_velocity")) crowd()->set_velocity(id_, v);
}

float NavMeshAgent::speed() const { return speed_; }
void NavMeshAgent::set_speed(float s) {
    speed_ = s;
    push_params();
}
float NavMeshAgent::acceleration() const { return acceleration_; }
void NavMeshAgent::set_acceleration(float a) {
    acceleration_ = a;
    push_params();
}
float NavMeshAgent::angular_speed() const { return angular_speed_; }
void NavMeshAgent::set_angular_speed(float deg) {
    angular_speed_ = deg;
    push_params();
}
bool NavMeshAgent::auto_braking() const { return auto_braking_; }
void NavMeshAgent::set_auto_braking(bool on) {
    auto_braking_ = on;
    push_params();
}
float NavMeshAgent::stopping_distance() const { return stopping_distance_; }
void NavMeshAgent::set_stopping_distance(float d) {
    stopping_distance_ = d;
    push_params();
}

bool NavMeshAgent::path_pending() const {
    if (has_queued_target_) return true;
    nav::Crowd* c = crowd();
    return c && c->path_pending(id_);
}

bool NavMeshAgent::has_path() const {
    nav::Crowd* c = crowd();
    return c && c->has_path(id_);
}

float NavMeshAgent::remaining_distance() const {
    nav::Crowd* c = crowd();
    // Also 0 while a first request is still pending, so a caller testing for arrival should check
    // path_pending() too.
    return c ? c->remaining_distance(id_) : 0.0f;
}

bool NavMeshAgent::is_on_navmesh() const {
    nav::Crowd* c = crowd();
    return c && c->is_on_navmesh(id_);
}

Vec3 NavMeshAgent::destination() const {
    // A queued target is returned as given; it has not been snapped to a mesh yet.
    if (has_queued_target_) return queued_target_;
    nav::Crowd* c = crowd();
    return c ? c->destination(id_) : transform().position();
}

bool NavMeshAgent::warp(Vec3 p) {
    nav::Crowd* c = crowd();
    // Tests less than usable() does, because an agent off the mesh may be warped back onto it.
    // usable() runs here only to log the reason.
    if (!is_active_and_enabled() || !c) {
        usable("warp");
        return false;
    }
    // The offset comes off here and write_transform() adds it back: with an offset of 1, a target
    // at y 3 is looked up at y 2. If no mesh point is found, the crowd unbinds the agent and the
    // transform stays where it was.
    nav::MeshBinding b = c->warp(id_, p - Vec3{0, base_offset_, 0});
    if (!b.on_mesh) {
        world().log("NavMeshAgent.warp on '" + game_object().name() + "': the point is not on the navmesh");
        return false;
    }
    write_transform(b.position, c->rotation(id_));
    return true;
}

}  // namespace engine
