#pragma once
// Generation-checked references. Every engine object owns a slot in one
// registry; destroying the object bumps the slot's generation, so every
// reference to it reads as empty from the destroy call on.
#include <cstdint>
#include <vector>

namespace engine {

class HandleRegistry {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;
    };
    static Id acquire();
    static void release(Id id);  // bumps the generation; the index is reused later
    static bool alive(Id id) {
        return id.generation != 0 && id.index < generations().size() && generations()[id.index] == id.generation;
    }

private:
    static std::vector<uint32_t>& generations();
    static std::vector<uint32_t>& free_list();
};

// Base of everything a reference can point at (game objects and components).
class Object {
public:
    Object() : id_(HandleRegistry::acquire()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { if (HandleRegistry::alive(id_)) HandleRegistry::release(id_); }

    HandleRegistry::Id handle_id() const { return id_; }
    // False from the moment destroy was called on it.
    bool alive() const { return HandleRegistry::alive(id_); }

protected:
    void mark_destroyed() { if (HandleRegistry::alive(id_)) HandleRegistry::release(id_); }

private:
    HandleRegistry::Id id_;
};

// A reference that compares as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) { if (p) id_ = static_cast<const Object*>(p)->handle_id(); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return ptr_ && HandleRegistry::alive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    HandleRegistry::Id id_{};
};

}  // namespace engine
