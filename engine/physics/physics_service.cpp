// The physics service: component records, the per-step sync, the step and the
// report dispatch. Registers the physics component types (this file is linked
// by every program that makes the service, so the registrations always come along).
#include "engine/physics/physics_service.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/collision.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/physics_settings.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

ENGINE_COMPONENT(Rigidbody)
ENGINE_COMPONENT(BoxCollider)
ENGINE_COMPONENT(SphereCollider)
ENGINE_COMPONENT(CapsuleCollider)
ENGINE_COMPONENT(CylinderCollider)
ENGINE_COMPONENT(MeshCollider)

namespace {

// User values carry the record slot and its generation, so a report about a
// record that was removed in the meantime maps to nothing.
uint64_t pack(int slot, uint32_t gen) { return uint64_t(uint32_t(slot)) | (uint64_t(gen) << 32); }
// The low half is the slot and the high half the generation: slot 5 with generation 2 packs to
// 0x200000005 and splits back into the same two numbers.
int slot_of(uint64_t user) { return int(uint32_t(user)); }
uint32_t gen_of(uint64_t user) { return uint32_t(user >> 32); }

Vec3 abs3(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
Vec3 mul3(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// An object counts as being under itself, so colliders on the body's own object pass this test as
// well as those on its descendants.
bool is_under(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

// Links components to simulation objects through two slot tables. A component's slot_ is its index
// here, or -1 while it is out of the simulation, and the simulation carries the packed slot and
// generation back in its reports. Transform versions tell script writes apart from the poses the
// step itself wrote.
struct PhysicsService::Impl {
    // A null rb marks a free slot. The generation goes up at each removal, so user values packed
    // for the former occupant stop matching once the slot is reused.
    struct BodyRecord {
        Rigidbody* rb = nullptr;
        uint32_t gen = 1;
        uint64_t version = 0;  // transform version after our last write
    };
    // version and scale remember what the simulation was last given; sync_in compares against them
    // to find the colliders that need an update.
    struct ColliderRecord {
        Collider* c = nullptr;
        uint32_t gen = 1;
        int body_slot = -1;       // -1: static
        bool child_of_body = false;  // on a child object of its body (own offset)
        uint64_t version = 0;     // static: transform version; child: version relative to the body
        Vec3 scale{1, 1, 1};      // lossy scale the shape was built with
    };

    Impl(World& w, PhysicsService& s) : world(w), service(s) {}

    World& world;
    PhysicsService& service;
    physics::PhysicsWorld pw;
    physics::PhysicsSettings settings;
    std::vector<BodyRecord> bodies;
    std::vector<int> free_bodies;
    std::vector<ColliderRecord> colliders;
    std::vector<int> free_colliders;
    std::vector<Collider*> rejoin;  // scratch: colliders moving to another body
    std::vector<physics::ContactEvent> events;  // copy of the step's reports (callbacks may change physics)
    Collision collision;                         // reused for every collision report
    bool stepping = false;

    // --- records ---
    int new_body_slot() {
        if (!free_bodies.empty()) {
            int s = free_bodies.back();
            free_bodies.pop_back();
            return s;
        }
        // Growing the vector can move the records, so a BodyRecord reference must be taken after
        // this call, as add_body does.
        bodies.push_back({});
        return int(bodies.size()) - 1;
    }
    int new_collider_slot() {
        if (!free_colliders.empty()) {
            int s = free_colliders.back();
            free_colliders.pop_back();
            return s;
        }
        colliders.push_back({});
        return int(colliders.size()) - 1;
    }

    // Returns null when the slot is out of range, empty, or held by a newer generation than the
    // one in the user value.
    Collider* collider_from_user(uint64_t user) const {
        int s = slot_of(user);
        if (s < 0 || s >= int(colliders.size())) return nullptr;
        const ColliderRecord& r = colliders[s];
        return r.c && r.gen == gen_of(user) ? r.c : nullptr;
    }

    physics::Material material(const std::string& name) const {
        const std::string& key = name.empty() ? std::string("default") : name;
        for (auto& m : settings.materials)
            if (m.name == key) return m.material;
        return physics::Material{};
    }

    // The collider's pose: world pose when static, offset from the body otherwise.
    void collider_pose(const Collider& c, const Rigidbody* rb, Vec3 lossy, Vec3& pos, Quat& rot) const {
        const Transform& t = c.transform();
        Quat wr = t.rotation();
        // The centre is scaled in the object's own axes before it is rotated. With no rotation, an
        // object at (5, 0, 0) with centre (1, 0, 0) and scale (2, 1, 1) puts the collider at (7,
        // 0, 0).
        Vec3 wp = t.position() + wr * mul3(c.center(), lossy);
        wr = wr * c.shape_rotation();
        if (!rb) {
            pos = wp;
            rot = wr;
            return;
        }
        Quat br = rb->transform().rotation();
        Quat inv = br.inverse();
        // Undoes the body's pose to get the offset: a collider at (7, 0, 0) on an unrotated body
        // at (4, 0, 0) gets (3, 0, 0). The body's scale plays no part here, since it is already in
        // the world position.
        pos = inv * (wp - rb->transform().position());
        rot = inv * wr;
    }

    // --- bodies ---
    void add_body(Rigidbody& rb) {
        if (rb.slot_ >= 0) return;
        physics::BodyDesc d;
        const Transform& t = rb.transform();
        d.position = t.position();
        d.rotation = t.rotation();
        d.mass = rb.mass_;
        d.kinematic = rb.kinematic_;
        d.use_gravity = rb.use_gravity_;
        d.linear_drag = rb.drag_;
        d.angular_drag = rb.angular_drag_;
        d.max_angular_speed = rb.max_angular_velocity_;
        unsigned c = rb.constraints_;
        d.freeze_position = {bool(c & FreezePositionX), bool(c & FreezePositionY), bool(c & FreezePositionZ)};
        d.freeze_rotation = {bool(c & FreezeRotationX), bool(c & FreezeRotationY), bool(c & FreezeRotationZ)};
        d.detection = rb.detection_ == CollisionDetectionMode::Discrete ? physics::CollisionDetection::Discrete
                      : rb.detection_ == CollisionDetectionMode::ContinuousSpeculative
                          ? physics::CollisionDetection::ContinuousSpeculative
                          : physics::CollisionDetection::Continuous;
        d.interpolate = rb.interpolate_;
        d.never_sleep = rb.never_sleep_;
        int slot = new_body_slot();
        BodyRecord& r = bodies[slot];
        d.user = pack(slot, r.gen);
        r.rb = &rb;
        // Remembers the version the body was created from, so the next sync_in does not take the
        // starting pose for a script move.
        r.version = t.version();
        rb.body_ = pw.create_body(d);
        rb.slot_ = slot;
        rb.service_ = &service;
        // Velocities held on the component while it had no body are handed over now. A kinematic
        // body does not take them, and they are cleared either way.
        if (!rb.kinematic_) {
            pw.set_velocity(rb.body_, rb.pending_velocity_);
            pw.set_angular_velocity(rb.body_, rb.pending_angular_velocity_);
        }
        rb.pending_velocity_ = rb.pending_angular_velocity_ = {};

        // Colliders below this body that joined before it (static or on a parent body) move onto it.
        rejoin.clear();
        // The attached_rigidbody() test leaves out colliders that sit below this object but belong
        // to another body nested in between.
        GameObject* owner = &rb.game_object();
        for (auto& cr : colliders)
            if (cr.c && is_under(&cr.c->game_object(), owner) && cr.c->attached_rigidbody() == &rb)
                rejoin.push_back(cr.c);
        // The moves run after the scan because they change the table being scanned. rb.slot_ must
        // already be set at this point, or add_collider would treat the body as not yet joined and
        // make the colliders static.
        for (Collider* col : rejoin) {
            remove_collider(*col);
            add_collider(*col);
        }
    }

    void remove_body(Rigidbody& rb) {
        if (rb.slot_ < 0) return;
        int slot = rb.slot_;
        // The body's colliders are collected and taken out first, so none is still attached when
        // the body is destroyed.
        rejoin.clear();
        for (auto& cr : colliders)
            if (cr.c && cr.body_slot == slot) rejoin.push_back(cr.c);
        for (Collider* col : rejoin) remove_collider(*col);
        pw.destroy_body(rb.body_);
        BodyRecord& r = bodies[slot];
        r.rb = nullptr;
        ++r.gen;
        free_bodies.push_back(slot);
        // The slot must be cleared before the colliders are added again: add_collider ignores a
        // body whose slot_ is negative, which is how they avoid being attached to the destroyed
        // one.
        rb.body_ = {};
        rb.slot_ = -1;
        rb.service_ = nullptr;
        // What stays alive, enabled and active becomes static (or rides on a parent body).
        auto again = rejoin;
        for (Collider* col : again)
            if (col->is_active_and_enabled()) add_collider(*col);
    }

    // --- colliders ---
    void add_collider(Collider& c) {
        if (c.slot_ >= 0) return;
        Rigidbody* rb = c.attached_rigidbody();
        if (rb && rb->slot_ < 0) rb = nullptr;  // its body joins later and takes the collider over
        physics::ColliderDesc d;
        d.shape = c.shape_desc();
        if (rb && d.shape.type == physics::ShapeType::TriangleMesh) {
            d.shape.type = physics::ShapeType::ConvexHull;  // meshes only on static colliders
            d.shape.indices.clear();
        }
        Vec3 lossy = c.transform().lossy_scale();
        // Mirroring would give a negative size, so the shape gets absolute values: a scale of -2
        // builds it at 2. collider_pose still receives the signed scale, so the centre offset is
        // mirrored.
        d.scale = abs3(c.shape_scale(lossy));
        collider_pose(c, rb, lossy, d.position, d.rotation);
        d.body = rb ? rb->body_ : physics::BodyId{};
        d.is_trigger = c.is_trigger_;
        // Layers index the 32 bits of a layer mask, so out-of-range values are pulled to the
        // nearest end: 40 becomes 31 and -1 becomes 0.
        d.layer = uint8_t(std::clamp(c.game_object().layer(), 0, 31));
        d.material = material(c.material_);
        int slot = new_collider_slot();
        ColliderRecord& r = colliders[slot];
        d.user = pack(slot, r.gen);
        physics::ColliderId id = pw.add_collider(d);
        if (!id.valid()) {
            // The slot goes straight back and c.slot_ stays -1, so the component remains outside
            // the simulation and a later remove_collider on it does nothing.
            free_colliders.push_back(slot);
            world.log("physics: collider on '" + c.game_object().name() + "' has a shape physics rejects");
            return;
        }
        r.c = &c;
        r.body_slot = rb ? rb->slot_ : -1;
        r.child_of_body = rb && &rb->game_object() != &c.game_object();
        r.scale = lossy;
        // version_key reads c, body_slot and child_of_body from the record, so those fields have
        // to be filled in before this line.
        r.version = version_key(r);
        c.id_ = id;
        c.slot_ = slot;
        c.service_ = &service;
    }

    void remove_collider(Collider& c) {
        if (c.slot_ < 0) return;
        // Clearing c frees the record and raising the generation makes user values already handed
        // out map to null. The table itself never shrinks, so callers may do this while walking
        // it.
        ColliderRecord& r = colliders[c.slot_];
        pw.remove_collider(c.id_);
        r.c = nullptr;
        ++r.gen;
        free_colliders.push_back(c.slot_);
        c.slot_ = -1;
        c.id_ = {};
        c.service_ = nullptr;
    }

    // What a script write changes: the transform for statics, the offset for child colliders.
    uint64_t version_key(const ColliderRecord& r) const {
        uint64_t v = r.c->transform().version();
        // Subtracting the body's version cancels movement that a child only inherits. If a body
        // write raises both counters by one, 12 - 9 and 13 - 10 both give 3 and nothing is
        // refreshed, while a write to the child alone changes the difference.
        if (r.child_of_body) v -= bodies[r.body_slot].rb->transform().version();
        return v;
    }

    // Re-reads pose and scale of a collider whose transform a script wrote.
    void refresh_collider(ColliderRecord& r) {
        Collider& c = *r.c;
        Vec3 lossy = c.transform().lossy_scale();
        // The shape is rescaled only when the scale really differs. The pose is set in either
        // case, because the scale also moves the centre offset.
        if (!(lossy == r.scale)) {
            pw.set_collider_scale(c.id_, abs3(c.shape_scale(lossy)));
            r.scale = lossy;
        }
        const Rigidbody* rb = r.body_slot >= 0 ? bodies[r.body_slot].rb : nullptr;
        Vec3 p;
        Quat q;
        collider_pose(c, rb, lossy, p, q);
        pw.set_collider_pose(c.id_, p, q);
        r.version = version_key(r);
    }

    // --- the step ---
    // Scratch of sync_in: the colliders on each body's own object in slot order, grouped by
    // body slot (own_items[own_first[b] .. own_first[b + 1]]), so a moved body finds its own
    // without a walk over every collider of the scene.
    std::vector<int> own_first, own_fill, own_items;

    void index_own_colliders() {
        // Builds the groups with a counting sort, each count stored one place to the right so that
        // the running sum yields start positions. With three bodies and own colliders on body
        // slots 2, 0, 2, the counts 0, 1, 0, 2 become own_first 0, 1, 1, 3 and own_items becomes
        // 1, 0, 2.
        own_first.assign(bodies.size() + 1, 0);
        auto own = [this](const ColliderRecord& cr) {
            return cr.c && cr.body_slot >= 0 && size_t(cr.body_slot) < bodies.size() && !cr.child_of_body;
        };
        for (const ColliderRecord& cr : colliders)
            if (own(cr)) ++own_first[size_t(cr.body_slot) + 1];
        for (size_t i = 1; i < own_first.size(); ++i) own_first[i] += own_first[i - 1];
        // The write positions advance in a copy, which leaves own_first intact as the group bounds
        // sync_in reads.
        own_fill.assign(own_first.begin(), own_first.end() - 1);
        own_items.resize(size_t(own_first.back()));
        for (size_t k = 0; k < colliders.size(); ++k)
            if (own(colliders[k])) own_items[size_t(own_fill[size_t(colliders[k].body_slot)]++)] = int(k);
    }

    void sync_in() {
        // Bodies: components destroyed since the last step leave now; script writes teleport.
        bool indexed = false;
        for (size_t i = 0; i < bodies.size(); ++i) {
            BodyRecord& b = bodies[i];
            if (!b.rb) continue;
            Rigidbody& rb = *b.rb;
            if (!rb.alive()) {
                remove_body(rb);
                indexed = false;  // its colliders left or moved to another body
                continue;
            }
            uint64_t v = rb.transform().version();
            // An unchanged version means nothing but write_back has touched the transform, so the
            // simulation keeps its own pose and motion.
            if (v == b.version) continue;
            b.version = v;
            pw.teleport_before_step(rb.body_, rb.transform().position(), rb.transform().rotation());
            // The index is built only once a moved body turns up, then kept for the rest of the
            // pass. A removed body or a changed table size makes it stale and forces a rebuild.
            if (!indexed || own_first.size() != bodies.size() + 1) {
                index_own_colliders();
                indexed = true;
            }
            // A scale change of the body's object reaches its colliders.
            for (int k = own_first[i]; k < own_first[i + 1]; ++k) {
                ColliderRecord& cr = colliders[size_t(own_items[size_t(k)])];
                if (cr.c && cr.body_slot == int(i) && !cr.child_of_body) {
                    Vec3 lossy = cr.c->transform().lossy_scale();
                    // A collider on the body's own object moves with the body, so a plain move or
                    // turn needs no update here; only a new scale does.
                    if (!(lossy == cr.scale)) refresh_collider(cr);
                }
            }
        }
        for (auto& cr : colliders) {
            if (!cr.c) continue;
            // This reads through the stored pointer, so a destroyed component's memory has to last
            // until this pass has dropped its record.
            if (!cr.c->alive()) {
                remove_collider(*cr.c);
                continue;
            }
            // Colliders on the body's own object were dealt with in the body loop; only static and
            // child colliders are checked by version.
            if (cr.body_slot >= 0 && !cr.child_of_body) continue;
            if (version_key(cr) != cr.version) refresh_collider(cr);
        }
    }

    void write_back() {
        for (auto& b : bodies) {
            if (!b.rb) continue;
            Rigidbody& rb = *b.rb;
            // A sleeping body has not moved, so its transform is left alone and its version does
            // not change.
            if (pw.is_sleeping(rb.body_)) continue;
            Transform& t = rb.transform();
            t.set_position(pw.position(rb.body_));
            t.set_rotation(pw.rotation(rb.body_));
            // Must follow both writes. With an older version stored, the next sync_in would
            // mistake the step's own result for a script move and teleport the body.
            b.version = t.version();
        }
    }

    Rigidbody* body_of(const Collider& c) const {
        return c.slot_ >= 0 && colliders[c.slot_].body_slot >= 0 ? bodies[colliders[c.slot_].body_slot].rb : nullptr;
    }

    void dispatch() {
        events.assign(pw.events().begin(), pw.events().end());
        for (const physics::ContactEvent& e : events) {
            // Handles are resolved per report rather than up front, because a callback for an
            // earlier report may have removed or destroyed either collider.
            Collider* self = collider_from_user(e.self_user);
            Collider* other = collider_from_user(e.other_user);
            if (!self || !other || !self->alive() || !other->alive()) continue;
            Rigidbody* self_rb = body_of(*self);
            // A collider on a body reports to the body's object, even when it sits on a child; a
            // static one reports to its own object.
            GameObject& target = self_rb ? self_rb->game_object() : self->game_object();
            if (!target.alive()) continue;
            if (e.kind == physics::ContactKind::Collision) fill_collision(e, *other);
            auto& comps = target.components();
            // The count is fixed at the start, so components added by a callback do not get this
            // report, and the second test stops the loop from running past the end if the list
            // shrinks.
            for (size_t i = 0, n = comps.size(); i < n && i < comps.size(); ++i) {
                Component* c = comps[i].get();
                if (!c->alive()) continue;
                // A callback may have destroyed the other object, in which case the remaining
                // components are not told about it.
                if (!other->alive()) break;
                if (e.kind == physics::ContactKind::Trigger) {
                    switch (e.phase) {
                        case physics::ContactPhase::Enter: c->on_trigger_enter(*other); break;
                        case physics::ContactPhase::Stay: c->on_trigger_stay(*other); break;
                        case physics::ContactPhase::Exit: c->on_trigger_exit(*other); break;
                    }
                } else {
                    switch (e.phase) {
                        case physics::ContactPhase::Enter: c->on_collision_enter(collision); break;
                        case physics::ContactPhase::Stay: c->on_collision_stay(collision); break;
                        case physics::ContactPhase::Exit: c->on_collision_exit(collision); break;
                    }
                }
            }
        }
    }

    // Fills the one shared Collision object, which the next collision report overwrites, so a
    // handler that needs the data later has to copy it. With no points in the report, contacts
    // ends up empty.
    void fill_collision(const physics::ContactEvent& e, Collider& other) {
        Rigidbody* orb = body_of(other);
        collision.collider = &other;
        collision.rigidbody = orb;
        collision.game_object = orb ? &orb->game_object() : &other.game_object();
        collision.relative_velocity = e.relative_velocity;
        collision.contacts.clear();
        for (int i = 0; i < e.point_count; ++i) collision.contacts.push_back({e.points[i].point, e.points[i].normal});
    }
};

// Settings errors are logged and do not stop construction; whatever was read, plus the defaults,
// is applied before any body or collider joins.
PhysicsService::PhysicsService(World& world) : impl_(std::make_unique<Impl>(world, *this)) {
    std::string error;
    impl_->settings = physics::load_physics_settings(world.assets_root(), error);
    if (!error.empty()) world.log("physics settings: " + error);
    impl_->pw.set_gravity(impl_->settings.gravity);
    for (auto [a, b] : impl_->settings.ignored_pairs) impl_->pw.set_layer_collision(a, b, false);
    impl_->events.reserve(256);
    impl_->collision.contacts.reserve(physics::kMaxReportedPoints);
}

PhysicsService::~PhysicsService() = default;

void PhysicsService::physics_step(World&, float h) {
    // A step of zero or negative length does nothing at all: no sync, no write-back and no
    // reports.
    if (h <= 0) return;
    // The order matters. Script moves have to reach the simulation before it steps, and the new
    // poses have to be in the transforms before callbacks read them.
    impl_->sync_in();
    impl_->pw.step(h);
    impl_->write_back();
    impl_->dispatch();
}

void PhysicsService::layer_changed(GameObject& object) {
    int layer = std::clamp(object.layer(), 0, 31);
    // Only colliders directly on this object change layer; those on its children keep theirs. The
    // clamp matches the one in add_collider.
    for (auto& cr : impl_->colliders)
        if (cr.c && &cr.c->game_object() == &object) impl_->pw.set_collider_layer(cr.c->id_, layer);
}

physics::PhysicsWorld& PhysicsService::physics_world() { return impl_->pw; }
const physics::PhysicsWorld& PhysicsService::physics_world() const { return impl_->pw; }

// Matches the exact name only; an empty name is not turned into "default" here as it is in
// Impl::material.
bool PhysicsService::find_material(std::string_view name, physics::Material& out) const {
    for (auto& m : impl_->settings.materials)
        if (m.name == name) {
            out = m.material;
            return true;
        }
    return false;
}

Collider* PhysicsService::collider_of(physics::ColliderId id) const {
    // Two checks are made: the handle must be alive before its user value is read, and the record
    // must still have the generation packed in that value.
    if (!impl_->pw.is_alive(id)) return nullptr;
    return impl_->collider_from_user(impl_->pw.collider_user(id));
}

Rigidbody* PhysicsService::rigidbody_of(physics::BodyId id) const {
    if (!impl_->pw.is_alive(id)) return nullptr;
    uint64_t user = impl_->pw.body_user(id);
    int s = slot_of(user);
    if (s < 0 || s >= int(impl_->bodies.size())) return nullptr;
    auto& r = impl_->bodies[s];
    return r.gen == gen_of(user) ? r.rb : nullptr;
}

void PhysicsService::add_body(Rigidbody& body) { impl_->add_body(body); }

void PhysicsService::remove_body(Rigidbody& body) { impl_->remove_body(body); }

void PhysicsService::add_collider(Collider& collider) {
    physics::Material m;
    // An unknown name is only logged and the collider is added regardless. rebuild_collider calls
    // Impl directly, so the message does not repeat on rebuilds.
    if (!collider.material_.empty() && !find_material(collider.material_, m))
        impl_->world.log("physics: unknown material '" + collider.material_ + "' on '" +
                         collider.game_object().name() + "', using default");
    impl_->add_collider(collider);
}

void PhysicsService::remove_collider(Collider& collider) { impl_->remove_collider(collider); }

void PhysicsService::rebuild_collider(Collider& collider) {
    if (collider.slot_ < 0) return;
    // The freed slot is the first to be reused, so the collider gets the same slot back with a
    // higher generation. If the new shape is rejected, the collider stays out of the simulation.
    impl_->remove_collider(collider);
    impl_->add_collider(collider);
}

std::unique_ptr<Service> make_physics_service(World& world) { return std::make_unique<PhysicsService>(world); }

}  // namespace engine
