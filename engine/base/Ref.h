#pragma once
// Intrusive reference counting for engine objects.
//
// A new Ref starts with a count of 1 owned by its creator. `autorelease` hands that reference to the
// current autorelease pool, which releases it when the pool is drained (once per frame by the
// director). Nodes are owned by their parents; C++ code that keeps an object uses RefPtr<T>.
// Main thread only, like every engine object.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();                  // +1
    void release();                 // -1; deletes the object at 0
    Ref* autorelease();             // a release at the next pool drain; returns this
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// The pool that autoreleased objects go to. The director drains it at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void addObject(Ref* object);
    void clear();                   // releases every object added since the last clear
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;    // swapped in while clearing so that releases may autorelease again
};

}  // namespace engine
