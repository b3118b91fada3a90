// World lifetime, the step and its report gathering, and the layer matrix.
#include "engine/physics/physics_world.hpp"

#include "engine/physics/trigger_overlap.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics {

namespace {
// Solid contacts closer than this count as touching. Bullet keeps points a little
// before actual contact; the solver closes that gap within the step.
constexpr float kTouchSlop = 0.01f;
}  // namespace

PhysicsWorld::Impl::Impl(float step)
    : fixed_step(step > 0 ? step : 0.02f), damping_step(fixed_step) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<EngineDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                  solver.get(), config.get());
    world->setGravity(gravity);
    world->setForceUpdateAllAabbs(false);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pair_filter);
    dispatcher->setNearCallback(solid_pairs_near_callback);
    install_global_hooks();
    layer_masks.fill(kAllLayers);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world unregisters whatever is left in it; take our objects out while
    // they still exist.
    for (ColliderSlot& c : colliders)
        if (c.alive) remove_object_from_world(c);
    for (BodySlot& b : bodies)
        if (b.alive && b.rb->isInWorld()) world->removeRigidBody(b.rb.get());
    world.reset();
}

BodySlot* PhysicsWorld::Impl::find(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    BodySlot& b = bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

const BodySlot* PhysicsWorld::Impl::find(BodyId id) const {
    return const_cast<Impl*>(this)->find(id);
}

ColliderSlot* PhysicsWorld::Impl::find(ColliderId id) {
    if (id.index >= colliders.size()) return nullptr;
    ColliderSlot& c = colliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

const ColliderSlot* PhysicsWorld::Impl::find(ColliderId id) const {
    return const_cast<Impl*>(this)->find(id);
}

BodySlot* PhysicsWorld::Impl::dynamic_body(BodyId id) {
    BodySlot* b = find(id);
    return b && !b->kinematic ? b : nullptr;
}

void EngineDynamicsWorld::integrateTransforms(btScalar h) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* rb = m_nonStaticRigidBodies[i];
        if (rb->isKinematicObject()) continue;
        const float max_speed = static_cast<const BodySlot*>(rb->getUserPointer())->max_angular_speed;
        const btVector3& w = rb->getAngularVelocity();
        const float speed2 = w.length2();
        if (speed2 > max_speed * max_speed) rb->setAngularVelocity(w * (max_speed / std::sqrt(speed2)));
    }
    btDiscreteDynamicsWorld::integrateTransforms(h);
}

// --- the step ------------------------------------------------------------------

void PhysicsWorld::step(float h) {
    Impl& w = *impl_;
    if (!(h > 0)) {  // a frozen step: nothing moves, nothing is reported
        w.events.clear();
        return;
    }
    w.fixed_step = h;
    if (h != w.damping_step) {
        w.damping_step = h;
        for (BodySlot& b : w.bodies)
            if (b.alive) w.apply_damping(b);
    }
    if (w.filters_dirty) w.refresh_all_filters();
    w.apply_pending_changes();

    const auto& moving = w.world->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i)
        static_cast<BodySlot*>(moving[i]->getUserPointer())->start_velocity =
            moving[i]->getLinearVelocity();

    // maxSubSteps = 0: exactly one internal step of length h, no accumulator.
    w.world->stepSimulation(h, 0);
    ++w.steps;

    w.run_trigger_pass();
    w.collect_touches();
    w.emit_events();
}

void PhysicsWorld::Impl::apply_pending_changes() {
    for (uint32_t index : pending_bodies) {
        BodySlot& b = bodies[index];
        if (!b.alive || !b.pending) continue;
        b.pending = false;
        if (b.kinematic) continue;
        b.rb->setLinearVelocity(b.rb->getLinearVelocity() + b.pending_linear);
        // Saturate before the solver runs: a knock-down torque would otherwise spin the body
        // thousands of turns a second for one step and its contacts would fling it away.
        btVector3 spin = b.rb->getAngularVelocity() + b.pending_angular;
        if (spin.length2() > b.max_angular_speed * b.max_angular_speed) spin *= b.max_angular_speed / spin.length();
        b.rb->setAngularVelocity(spin);
        b.rb->activate(true);
        b.pending_linear.setZero();
        b.pending_angular.setZero();
    }
    pending_bodies.clear();
}

// Bullet builds manifolds before it integrates poses, so a trigger read from the
// step's own manifolds lags one step behind. Trigger pairs are therefore skipped
// in the step's narrowphase (solid_pairs_near_callback) and tested here, against
// the poses the step produced: a body reports the enter in the step after which
// it overlaps. The cost is the same narrowphase work, done once, later. Convex
// pairs skip the manifolds: a yes-or-no overlap test answers them.
void PhysicsWorld::Impl::run_trigger_pass() {
    for (uint32_t index : body_triggers) {
        ColliderSlot& c = colliders[index];
        if (!c.in_world) continue;
        const BodySlot& b = bodies[c.body];
        if (!b.rb->isActive()) continue;
        c.object->setWorldTransform(body_world(b) * c.pose);
        world->updateSingleAabb(c.object.get());
    }
    btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    const btDispatcherInfo& info = world->getDispatchInfo();
    trigger_overlaps.clear();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!is_trigger_object(a) && !is_trigger_object(b)) continue;
        const btCollisionShape& sa = *a->getCollisionShape();
        const btCollisionShape& sb = *b->getCollisionShape();
        if (!pair.m_algorithm && overlap_answerable(sa, sb)) pair.m_algorithm = TriggerOverlapAlgorithm::create(*dispatcher);
        if (auto* quick = dynamic_cast<TriggerOverlapAlgorithm*>(pair.m_algorithm)) {
            // Both asleep: the last answer stands.
            if (dispatcher->needsCollision(a, b))
                quick->touching = shapes_overlap(sa, a->getWorldTransform(), sb, b->getWorldTransform());
            if (quick->touching) trigger_overlaps.push_back({a, b});
            continue;
        }
        if (!dispatcher->needsCollision(a, b)) continue;  // both asleep: keep the last answer
        const btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
        if (!pair.m_algorithm) {
            pair.m_algorithm = dispatcher->findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            if (!pair.m_algorithm) continue;
        } else {
            // Persistent points of a deep overlap drift along their normal and keep
            // "penetrating" after the bodies parted; a trigger wants this step's answer.
            scratch_manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(scratch_manifolds);
            for (int m = 0; m < scratch_manifolds.size(); ++m) scratch_manifolds[m]->clearManifold();
        }
        btManifoldResult result(&wa, &wb);
        pair.m_algorithm->processCollision(&wa, &wb, info, &result);
    }
}

void PhysicsWorld::Impl::collect_touches() {
    tracker.begin();
    ContactPoint buffer[kMaxReportedPoints];
    int count = 0;
    const ColliderSlot* slot_a = nullptr;
    const ColliderSlot* slot_b = nullptr;
    auto flush = [&] {
        if (count == 0) return;
        const bool a_is_lo = slot_a->serial < slot_b->serial;
        const ColliderSlot* lo = a_is_lo ? slot_a : slot_b;
        const ColliderSlot* hi = a_is_lo ? slot_b : slot_a;
        // Bullet's normal points from b toward a; keep "from hi toward lo".
        if (!a_is_lo)
            for (int i = 0; i < count; ++i) buffer[i].normal = -buffer[i].normal;
        const ContactKind kind =
            (lo->trigger || hi->trigger) ? ContactKind::Trigger : ContactKind::Collision;
        tracker.add(lo->serial, hi->serial, lo->index, hi->index, kind, buffer, count);
        count = 0;
    };

    for (const auto& [a, b] : trigger_overlaps) {
        slot_a = collider_of(a, -1);
        slot_b = collider_of(b, -1);
        if (!slot_a || !slot_b) continue;
        // A trigger reports no points; the tracker keeps one for the pair's record.
        buffer[count++] = {to_engine((a->getWorldTransform().getOrigin() + b->getWorldTransform().getOrigin()) * 0.5f),
                           Vec3{}, 0.0f};
        flush();
    }

    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const int points = manifold->getNumContacts();
        // Trigger points are fresh from run_trigger_pass. Solid points were built
        // before the bodies moved: measure them along their normal at the poses the
        // step produced, so a landing reports in the step it lands. The manifold
        // itself is left alone (Bullet refreshes it in the next step).
        const bool trigger = is_trigger_object(a) || is_trigger_object(b);
        const float limit = trigger ? 0.0f : kTouchSlop;
        const btTransform& ta = a->getWorldTransform();
        const btTransform& tb = b->getWorldTransform();
        slot_a = slot_b = nullptr;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            btVector3 on_a = pt.getPositionWorldOnA();
            btVector3 on_b = pt.getPositionWorldOnB();
            float separation = pt.getDistance();
            if (!trigger) {
                on_a = ta(pt.m_localPointA);
                on_b = tb(pt.m_localPointB);
                separation = (on_a - on_b).dot(pt.m_normalWorldOnB);
            }
            // A point the solver pushed on this step touched, even when the pushed
            // body has already moved clear (a kinematic pusher shoving a runner).
            if (separation > limit && !(!trigger && pt.getAppliedImpulse() > 0)) continue;
            const ColliderSlot* ca = collider_of(a, pt.m_index0);
            const ColliderSlot* cb = collider_of(b, pt.m_index1);
            if (!ca || !cb) continue;
            if (ca != slot_a || cb != slot_b) {
                flush();
                slot_a = ca;
                slot_b = cb;
            }
            if (count < kMaxReportedPoints)
                buffer[count++] = {to_engine((on_a + on_b) * 0.5f), to_engine(pt.m_normalWorldOnB),
                                   separation};
        }
        flush();
    }
    tracker.finish();
}

void PhysicsWorld::Impl::emit_events() {
    events.clear();
    auto velocity_of = [&](const ColliderSlot& c) {
        return c.body >= 0 ? bodies[c.body].start_velocity : btVector3(0, 0, 0);
    };
    auto side = [&](const ContactTracker::Change& ch, const ColliderSlot& self,
                    const ColliderSlot& other, const ContactPoint* points, int count,
                    float sign) {
        ContactEvent& e = events.emplace_back();
        e.kind = ch.kind;
        e.phase = ch.phase;
        e.self = self.id();
        e.other = other.id();
        if (self.body >= 0) e.self_body = bodies[self.body].id();
        if (other.body >= 0) e.other_body = bodies[other.body].id();
        e.self_user = self.user;
        e.other_user = other.user;
        if (ch.kind == ContactKind::Collision)
            e.relative_velocity = to_engine(velocity_of(other) - velocity_of(self));
        e.point_count = uint8_t(count);
        for (int i = 0; i < count; ++i)
            e.points[size_t(i)] = {points[i].point, points[i].normal * sign, points[i].separation};
    };
    ContactPoint points[kMaxReportedPoints];
    for (ContactKind kind : {ContactKind::Trigger, ContactKind::Collision}) {
        for (const ContactTracker::Change& ch : tracker.changes()) {
            if (ch.kind != kind) continue;
            const int count = (kind == ContactKind::Collision && ch.phase != ContactPhase::Exit)
                                  ? tracker.gather_points(ch, points)
                                  : 0;
            const ColliderSlot& lo = colliders[ch.lo_slot];
            const ColliderSlot& hi = colliders[ch.hi_slot];
            side(ch, lo, hi, points, count, 1.0f);
            side(ch, hi, lo, points, count, -1.0f);
        }
    }
}

void PhysicsWorld::Impl::refresh_all_filters() {
    filters_dirty = false;
    for (ColliderSlot& c : colliders)
        if (c.alive && c.in_world) {
            remove_object_from_world(c);
            add_object_to_world(c);
        }
    for (BodySlot& b : bodies)
        if (b.alive) add_body_to_world(b);
}

// --- public forwarding -----------------------------------------------------------

PhysicsWorld::PhysicsWorld(float fixed_step) : impl_(std::make_unique<Impl>(fixed_step)) {}
PhysicsWorld::~PhysicsWorld() = default;

const std::vector<ContactEvent>& PhysicsWorld::events() const { return impl_->events; }
uint64_t PhysicsWorld::step_count() const { return impl_->steps; }
Vec3 PhysicsWorld::gravity() const { return to_engine(impl_->gravity); }

void PhysicsWorld::set_gravity(Vec3 g) {
    Impl& w = *impl_;
    w.gravity = to_bt(g);
    w.world->setGravity(w.gravity);
    // Bullet only updates awake bodies; sleeping ones must follow too.
    for (BodySlot& b : w.bodies)
        if (b.alive && b.use_gravity && !b.kinematic) b.rb->setGravity(w.gravity);
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    Impl& w = *impl_;
    if (layers_collide(a, b) == collide) return;
    if (collide) {
        w.layer_masks[size_t(a)] |= 1u << b;
        w.layer_masks[size_t(b)] |= 1u << a;
    } else {
        w.layer_masks[size_t(a)] &= ~(1u << b);
        w.layer_masks[size_t(b)] &= ~(1u << a);
    }
    w.tracker.forget_if([&](uint32_t lo, uint32_t hi) {
        const int la = w.colliders[lo].layer, lb = w.colliders[hi].layer;
        return (la == a && lb == b) || (la == b && lb == a);
    });
    w.filters_dirty = true;
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return ((impl_->layer_masks[size_t(a)] >> b) & 1u) != 0;
}

}  // namespace engine::physics
