#pragma once
// One finger (or the mouse) on the screen, from touch-began to touch-ended or cancelled. Locations are
// points in world space (origin at the bottom left); the GL view converts from window pixels. The id
// is a small slot number given by the view, unique among the touches down at the same time.
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }  // since the previous event

    // For the view: a new touch (start = previous = location), then each move.
    void setTouchInfo(int id, const Vec2& location);
    void updateLocation(const Vec2& location);

private:
    int _id = -1;
    Vec2 _location, _previousLocation, _startLocation;
};

}  // namespace engine
