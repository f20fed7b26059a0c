#pragma once
// Member look-up on parsed shelf JSON: the member `name` of `object`, or null when `object` is
// not an object or has no such member. (RapidJSON's iterator comparisons are ambiguous under
// C++20's reversed operators, so the shelf compares no iterators.)
#include "engine/base/RapidJson.h"

inline const rapidjson::Value* jsonMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject() || !object.HasMember(name)) return nullptr;
    return &object[name];
}
