#pragma once
// A strong reference to a Ref: retains on copy and assignment, releases on reset and destruction.
#include <cstddef>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _object(object) { if (_object) _object->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (_object) _object->release(); }

    // reset retains the new object before it releases the old one, so self-assignment is safe.
    RefPtr& operator=(const RefPtr& other) { reset(other._object); return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(_object, std::exchange(other._object, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(nullptr); return *this; }

    // Takes over the creator's reference of a freshly made object (no extra retain).
    static RefPtr adopt(T* object) { RefPtr p; p._object = object; return p; }

    void reset(T* object = nullptr) {
        if (object) object->retain();  // first: object may be the one held now
        T* old = std::exchange(_object, object);
        if (old) old->release();
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    operator T*() const { return _object; }

private:
    T* _object = nullptr;
};

// Makes a new object and returns it strongly held (its creation reference adopted).
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace engine
