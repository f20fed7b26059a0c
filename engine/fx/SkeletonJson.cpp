/*
 * Turns skeleton JSON into a SkeletonData, resolving names to indices on the way and throwing
 * std::runtime_error at the first error it finds. One Reader serves one call: read() parses the
 * text, creates the shared `_data`, and the section readers append to it. Bones come first, then
 * slots, skins, events and animations, because slots, skins and animations look up names that
 * earlier sections stored. Lengths are multiplied by the scale as they are read, and unsupported
 * skins, attachment types and timelines are skipped with a warning.
 */
#include "engine/fx/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/RapidJson.h"

namespace engine::skel {

namespace {

using Value = rapidjson::Value;

// State of a single load. The `where` strings handed between its methods only build message text,
// such as: animation "run", bone "arm", rotate; they tell the user which JSON element failed.
class Reader {
public:
    Reader(std::string_view source, const Atlas& atlas, float scale)
        : _source(source), _atlas(atlas), _scale(scale) {}

    std::shared_ptr<const SkeletonData> read(std::string_view text);

private:
    // Being [[noreturn]], it lets callers use a pointer, index or digit right after the check that
    // guards it. The exception abandons the whole load, so a partly filled `_data` never reaches
    // the caller.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("Skeleton \"" + _source + "\": " + what);
    }

    // Reads an optional number: absent gives `fallback`, while a present value of another type
    // fails. The finite check comes after the narrowing to float, so a number that is valid as a
    // double but too large for a float, such as 1e39, is refused too.
    float number(const Value& obj, const char* key, float fallback, const std::string& where) const {
        const auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return fallback;
        if (!it->value.IsNumber()) fail(where + ": \"" + key + "\" must be a number");
        const float v = static_cast<float>(it->value.GetDouble());
        if (!std::isfinite(v)) fail(where + ": \"" + key + "\" is out of range");
        return v;
    }

    // RapidJSON keeps repeated members, and FindMember returns the first of them. `obj` must
    // already be known to be an object, which is why the section readers test IsObject() before
    // they look anything up.
    const Value* member(const Value& obj, const char* key) const {
        const auto it = obj.FindMember(key);
        return it == obj.MemberEnd() ? nullptr : &it->value;
    }

    // Null means that the optional section is missing. A JSON null counts as present with the
    // wrong type and fails.
    const Value* objectMember(const Value& obj, const char* key, const std::string& where) const {
        const Value* v = member(obj, key);
        if (v && !v->IsObject()) fail(where + ": \"" + key + "\" must be an object");
        return v;
    }

    const Value* arrayMember(const Value& obj, const char* key, const std::string& where) const {
        const Value* v = member(obj, key);
        if (v && !v->IsArray()) fail(where + ": \"" + key + "\" must be an array");
        return v;
    }

    // Absent: nullptr; present: must be a string.
    const char* stringMember(const Value& obj, const char* key, const std::string& where) const {
        const Value* v = member(obj, key);
        if (!v) return nullptr;
        if (!v->IsString()) fail(where + ": \"" + key + "\" must be a string");
        // The characters belong to the parsed document, so whatever outlives read() has to be
        // copied into a std::string.
        return v->GetString();
    }

    // An empty name is refused like a missing one.
    std::string requiredName(const Value& obj, const std::string& where) const {
        const char* name = stringMember(obj, "name", where);
        if (!name || !*name) fail(where + " needs a \"name\"");
        return name;
    }

    Color4F color(const Value& v, const std::string& where) const;
    Curve curve(const Value& key, const std::string& where) const;
    float keyTime(const Value& key, float previous, const std::string& where) const;

    void readBones(const Value& root);
    void readSlots(const Value& root);
    void readSkins(const Value& root);
    void readRegion(int slot, const std::string& name, const Value& att, const std::string& where);
    void readEvents(const Value& root);
    void readAnimation(const std::string& name, const Value& anim);

    std::string _source;
    // Held by reference, so the atlas must outlive the Reader. The finished data does not need it,
    // since regions are copied into attachments and page files into `pageFiles`.
    const Atlas& _atlas;
    float _scale;
    // Null until read() creates it; the section readers dereference it unchecked and so may run
    // only after that.
    std::shared_ptr<SkeletonData> _data;
};

Color4F Reader::color(const Value& v, const std::string& where) const {
    if (!v.IsString()) fail(where + ": a colour must be a string of hexadecimal RRGGBBAA");
    const std::string_view hex(v.GetString(), v.GetStringLength());
    if (hex.size() != 8 && hex.size() != 6) fail(where + ": colour \"" + std::string(hex) + "\" is not RRGGBBAA");
    // Starting from 1 makes a six-digit colour opaque: the loop then fills three channels and
    // leaves alpha alone.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int byte = 0;
        for (size_t j = 0; j < 2; ++j) {
            const char c = hex[2 * i + j];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else fail(where + ": colour \"" + std::string(hex) + "\" is not hexadecimal");
            // Two digits make one byte, high digit first: "80" becomes 8 * 16 + 0 = 128, which is
            // stored as 128 / 255, about 0.502.
            byte = byte * 16 + d;
        }
        channels[i] = byte / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// A key without "curve" is linear, the default of Curve. The two named forms return early, so from
// there on the value can only be an array of control points.
Curve Reader::curve(const Value& key, const std::string& where) const {
    Curve c;
    const Value* v = member(key, "curve");
    if (!v) return c;
    if (v->IsString()) {
        const std::string_view s(v->GetString(), v->GetStringLength());
        if (s == "stepped") c.type = Curve::Type::Stepped;
        else if (s != "linear") fail(where + ": unknown curve \"" + std::string(s) + "\"");
        return c;
    }
    // The size is tested before the elements are touched, because the loop below indexes all four
    // without a further check.
    if (!v->IsArray() || v->Size() != 4) fail(where + ": \"curve\" must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    float p[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!(*v)[i].IsNumber()) fail(where + ": \"curve\" must hold four numbers");
        p[i] = static_cast<float>((*v)[i].GetDouble());
        if (!std::isfinite(p[i])) fail(where + ": \"curve\" is out of range");
    }
    c.type = Curve::Type::Bezier;
    // Time fractions outside 0..1 would make the curve fold back in time; they are clamped.
    c.cx1 = std::clamp(p[0], 0.0f, 1.0f);
    // Value fractions stay unclamped, so a curve may overshoot its keys: with cy2 = 1.5 the
    // interpolated value can pass the next key's value before settling on it.
    c.cy1 = p[1];
    c.cx2 = std::clamp(p[2], 0.0f, 1.0f);
    c.cy2 = p[3];
    return c;
}

// `previous` is the time of the key before, or 0 for the first one. Equal times pass, only a step
// back fails. A missing "time" means 0, so it is accepted at the start of a timeline but fails
// after any key with a later time.
float Reader::keyTime(const Value& key, float previous, const std::string& where) const {
    if (!key.IsObject()) fail(where + ": a key must be an object");
    const float t = number(key, "time", 0, where);
    if (t < 0) fail(where + ": \"time\" must not be negative");
    if (t < previous) fail(where + ": keys are out of time order");
    return t;
}

void Reader::readBones(const Value& root) {
    const Value* bones = arrayMember(root, "bones", "skeleton");
    // At least one bone is required, while the other sections may be absent.
    if (!bones || bones->Empty()) fail("no \"bones\"");
    for (const Value& b : bones->GetArray()) {
        if (!b.IsObject()) fail("a bone must be an object");
        BoneData bone;
        bone.name = requiredName(b, "a bone");
        const std::string where = "bone \"" + bone.name + "\"";
        // Tested before the bone is appended, so it compares only with earlier bones. Unique names
        // keep the later lookups by name unambiguous.
        if (_data->findBone(bone.name) >= 0) fail("two bones are named \"" + bone.name + "\"");
        if (const char* parent = stringMember(b, "parent", where)) {
            // Only bones already read can be found, which guarantees parent < own index: the bone
            // at index 2 can have parent 0 or 1. A bone that names itself, a later bone or a cycle
            // fails here, so poses can be computed in one forward pass.
            bone.parent = _data->findBone(parent);
            if (bone.parent < 0)
                fail("unknown parent bone \"" + std::string(parent) + "\" of " + where +
                     " (a parent is listed before its children)");
        }
        // Only lengths and positions take the loader's scale. Angles and scale factors are
        // independent of the unit and stay as written.
        bone.length = number(b, "length", 0, where) * _scale;
        bone.x = number(b, "x", 0, where) * _scale;
        bone.y = number(b, "y", 0, where) * _scale;
        bone.rotation = number(b, "rotation", 0, where);
        bone.scaleX = number(b, "scaleX", 1, where);
        bone.scaleY = number(b, "scaleY", 1, where);
        _data->bones.push_back(std::move(bone));
    }
}

// Appends one SlotData per array element, in array order, or throws. readSkins relies on this when
// it pairs the two lists by index, so skipping an element here would shift every later slot. The
// array order is also the draw order.
void Reader::readSlots(const Value& root) {
    const Value* slots = arrayMember(root, "slots", "skeleton");
    if (!slots) return;
    for (const Value& s : slots->GetArray()) {
        if (!s.IsObject()) fail("a slot must be an object");
        SlotData slot;
        slot.name = requiredName(s, "a slot");
        const std::string where = "slot \"" + slot.name + "\"";
        if (_data->findSlot(slot.name) >= 0) fail("two slots are named \"" + slot.name + "\"");
        const char* bone = stringMember(s, "bone", where);
        if (!bone) fail(where + " needs a \"bone\"");
        slot.bone = _data->findBone(bone);
        if (slot.bone < 0) fail("unknown bone \"" + std::string(bone) + "\" of " + where);
        // Without "color" the slot keeps the default of Color4F.
        if (const Value* c = member(s, "color")) slot.color = color(*c, where);
        _data->slots.push_back(std::move(slot));
    }
}

// Builds one attachment from its JSON and its atlas region. The caller has checked that `att` is
// an object and that the name is new within the slot. "path" lets several attachments show the
// same region; without it the attachment's own name is the region name.
void Reader::readRegion(int slot, const std::string& name, const Value& att, const std::string& where) {
    RegionAttachment a;
    a.name = name;
    a.slot = slot;
    const char* path = stringMember(att, "path", where);
    a.regionName = path ? path : name;
    const AtlasRegion* region = _atlas.findRegion(a.regionName);
    if (!region) fail("missing atlas region \"" + a.regionName + "\" for " + where);
    a.x = number(att, "x", 0, where) * _scale;
    a.y = number(att, "y", 0, where) * _scale;
    a.rotation = number(att, "rotation", 0, where);
    a.scaleX = number(att, "scaleX", 1, where);
    a.scaleY = number(att, "scaleY", 1, where);
    // The fallback is the untrimmed region size in pixels, and it is scaled just like a given
    // size. With originalWidth 64 and scale 0.5, an attachment without "width" becomes 32 units
    // wide, and one with "width" 100 becomes 50.
    a.width = number(att, "width", static_cast<float>(region->originalWidth), where) * _scale;
    a.height = number(att, "height", static_cast<float>(region->originalHeight), where) * _scale;
    if (const Value* c = member(att, "color")) a.color = color(*c, where);

    const AtlasPage& page = _atlas.pages()[region->page];
    const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
    // A rotated region occupies height × width pixels in the page, so the sides are swapped for
    // the texture rectangle. A 30 × 20 region at (10, 40) in a 100 × 100 page, when rotated,
    // covers 20 × 30 pixels: u 0.1 to 0.3 and v 0.4 to 0.7.
    const int storedW = region->rotated ? region->height : region->width;
    const int storedH = region->rotated ? region->width : region->height;
    a.page = region->page;
    a.u = region->x / pw;
    a.v = region->y / ph;
    a.u2 = (region->x + storedW) / pw;
    a.v2 = (region->y + storedH) / ph;
    a.rotated = region->rotated;
    // These keep the unrotated orientation and plain pixels, without the loader's scale. They
    // agree with each other and with `offset`, so the trimmed part can be worked out as fractions
    // of the original: 30 packed of 60 original pixels is half the width.
    a.packedSize = Size(static_cast<float>(region->width), static_cast<float>(region->height));
    a.originalSize = Size(static_cast<float>(region->originalWidth), static_cast<float>(region->originalHeight));
    a.offset = Vec2(static_cast<float>(region->offsetX), static_cast<float>(region->offsetY));
    _data->attachments.push_back(std::move(a));
}

// Works in two passes: it first collects the region attachments of the "default" skin, then
// resolves each slot's setup attachment. It needs the slots from readSlots, and it must run before
// the animations, whose attachment keys look up the same list.
void Reader::readSkins(const Value& root) {
    const Value* skins = member(root, "skins");
    if (skins) {
        if (!skins->IsObject()) fail("\"skins\" must be an object of skins by name");
        for (const auto& skin : skins->GetObject()) {
            const std::string skinName = skin.name.GetString();
            if (skinName != "default") {
                logAt(LogLevel::Warning, "Skeleton: \"%s\": skin \"%s\" ignored (only \"default\" is used)",
                      _source.c_str(), skinName.c_str());
                // Nothing of another skin is stored, so an attachment that exists only there
                // counts as unknown when a slot or a key names it.
                continue;
            }
            if (!skin.value.IsObject()) fail("skin \"default\" must be an object of slots");
            for (const auto& slotEntry : skin.value.GetObject()) {
                const std::string slotName = slotEntry.name.GetString();
                const int slot = _data->findSlot(slotName);
                if (slot < 0) fail("unknown slot \"" + slotName + "\" in skin \"default\"");
                if (!slotEntry.value.IsObject()) fail("slot \"" + slotName + "\" of the skin must be an object");
                for (const auto& attEntry : slotEntry.value.GetObject()) {
                    const std::string attName = attEntry.name.GetString();
                    const std::string where = "attachment \"" + attName + "\" of slot \"" + slotName + "\"";
                    if (!attEntry.value.IsObject()) fail(where + " must be an object");
                    // The check is per slot: two slots may each have an attachment of the same
                    // name, since findAttachment compares both slot and name.
                    if (_data->findAttachment(slot, attName) >= 0) fail(where + " is given twice");
                    const char* type = stringMember(attEntry.value, "type", where);
                    // A missing type means "region". Other types never enter the list, so a slot
                    // or key that refers to one fails later as an unknown attachment.
                    if (type && std::string_view(type) != "region") {
                        logAt(LogLevel::Warning, "Skeleton: \"%s\": %s of type \"%s\" ignored", _source.c_str(),
                              where.c_str(), type);
                        continue;
                    }
                    readRegion(slot, attName, attEntry.value, where);
                }
            }
        }
    }
    // The slots' setup attachments, now that the skin is known.
    const Value* slots = member(root, "slots");
    // The array and its elements need no new type checks, as readSlots has already refused
    // anything else.
    if (!slots) return;
    for (rapidjson::SizeType i = 0; i < slots->Size(); ++i) {
        // JSON slot i and `_data->slots[i]` are the same slot because readSlots appended them one
        // for one.
        SlotData& slot = _data->slots[i];
        const char* att = stringMember((*slots)[i], "attachment", "slot \"" + slot.name + "\"");
        // Absent leaves setupAttachment at -1, so the slot starts out empty.
        if (!att) continue;
        slot.setupAttachment = _data->findAttachment(static_cast<int>(i), att);
        if (slot.setupAttachment < 0)
            fail("unknown attachment \"" + std::string(att) + "\" of slot \"" + slot.name + "\"");
    }
}

// Stores the declared events with their default strings. Animations refer to them by index, so
// this has to run before readAnimation.
void Reader::readEvents(const Value& root) {
    const Value* events = objectMember(root, "events", "skeleton");
    if (!events) return;
    for (const auto& e : events->GetObject()) {
        EventData event;
        event.name = e.name.GetString();
        const std::string where = "event \"" + event.name + "\"";
        if (!e.value.IsObject()) fail(where + " must be an object");
        if (const char* s = stringMember(e.value, "string", where)) event.defaultString = s;
        // JSON objects may repeat a member name and the iteration visits both, so duplicates have
        // to be caught here.
        if (_data->findEvent(event.name) >= 0) fail("two events are named \"" + event.name + "\"");
        _data->events.push_back(std::move(event));
    }
}

// Fills a local Animation and appends it to `_data` only at the end, once all its names are
// resolved. `duration` grows to the latest last key of the timelines that are kept; ignored ones
// do not count.
void Reader::readAnimation(const std::string& name, const Value& anim) {
    Animation a;
    a.name = name;
    const std::string where = "animation \"" + name + "\"";
    if (!anim.IsObject()) fail(where + " must be an object");
    float duration = 0;

    if (const Value* bones = objectMember(anim, "bones", where)) {
        for (const auto& boneEntry : bones->GetObject()) {
            const std::string boneName = boneEntry.name.GetString();
            const int bone = _data->findBone(boneName);
            if (bone < 0) fail(where + ": unknown bone \"" + boneName + "\"");
            if (!boneEntry.value.IsObject()) fail(where + ": bone \"" + boneName + "\" must be an object of timelines");
            for (const auto& tl : boneEntry.value.GetObject()) {
                const std::string type = tl.name.GetString();
                const std::string tw = where + ", bone \"" + boneName + "\", " + type;
                BoneTimeline timeline;
                timeline.bone = bone;
                // The kind decides how the keys below are read. An unknown type is skipped before
                // its value is examined, so that value may have any shape.
                if (type == "rotate") timeline.kind = BoneTimeline::Kind::Rotate;
                else if (type == "translate") timeline.kind = BoneTimeline::Kind::Translate;
                else if (type == "scale") timeline.kind = BoneTimeline::Kind::Scale;
                else {
                    logAt(LogLevel::Warning, "Skeleton: \"%s\": %s timeline ignored", _source.c_str(), tw.c_str());
                    continue;
                }
                if (!tl.value.IsArray()) fail(tw + " must be an array of keys");
                float previous = 0;
                for (const Value& k : tl.value.GetArray()) {
                    BoneKey key;
                    // Carries each time into the next check. `previous` starts again at 0 for each
                    // timeline, so the order is enforced within a timeline, not across them.
                    key.time = previous = keyTime(k, previous, tw);
                    switch (timeline.kind) {
                    // The defaults are the neutral values: 0 for angles and translations, 1 for
                    // scales. Only translations are lengths and take the loader's scale.
                    case BoneTimeline::Kind::Rotate: key.x = number(k, "angle", 0, tw); break;
                    case BoneTimeline::Kind::Translate:
                        key.x = number(k, "x", 0, tw) * _scale;
                        key.y = number(k, "y", 0, tw) * _scale;
                        break;
                    case BoneTimeline::Kind::Scale:
                        key.x = number(k, "x", 1, tw);
                        key.y = number(k, "y", 1, tw);
                        break;
                    }
                    key.curve = curve(k, tw);
                    timeline.keys.push_back(key);
                }
                // Dropping empty timelines keeps the promise of at least one key, which back() on
                // the next line also depends on.
                if (timeline.keys.empty()) continue;
                duration = std::max(duration, timeline.keys.back().time);
                a.boneTimelines.push_back(std::move(timeline));
            }
        }
    }

    if (const Value* slots = objectMember(anim, "slots", where)) {
        for (const auto& slotEntry : slots->GetObject()) {
            const std::string slotName = slotEntry.name.GetString();
            const int slot = _data->findSlot(slotName);
            if (slot < 0) fail(where + ": unknown slot \"" + slotName + "\"");
            if (!slotEntry.value.IsObject()) fail(where + ": slot \"" + slotName + "\" must be an object of timelines");
            for (const auto& tl : slotEntry.value.GetObject()) {
                const std::string type = tl.name.GetString();
                const std::string tw = where + ", slot \"" + slotName + "\", " + type;
                // Tested up front, so the else branch further down can only mean "attachment".
                if (type != "color" && type != "attachment") {
                    logAt(LogLevel::Warning, "Skeleton: \"%s\": %s timeline ignored", _source.c_str(), tw.c_str());
                    continue;
                }
                if (!tl.value.IsArray()) fail(tw + " must be an array of keys");
                float previous = 0;
                if (type == "color") {
                    SlotColorTimeline timeline;
                    timeline.slot = slot;
                    for (const Value& k : tl.value.GetArray()) {
                        ColorKey key;
                        key.time = previous = keyTime(k, previous, tw);
                        const Value* c = member(k, "color");
                        // A key without "color" keeps the default of Color4F, not the slot's setup
                        // colour.
                        if (c) key.color = color(*c, tw);
                        key.curve = curve(k, tw);
                        timeline.keys.push_back(key);
                    }
                    // As with bones, an empty timeline is dropped before back() is used.
                    if (timeline.keys.empty()) continue;
                    duration = std::max(duration, timeline.keys.back().time);
                    a.colorTimelines.push_back(std::move(timeline));
                } else {
                    SlotAttachmentTimeline timeline;
                    timeline.slot = slot;
                    for (const Value& k : tl.value.GetArray()) {
                        AttachmentKey key;
                        key.time = previous = keyTime(k, previous, tw);
                        const Value* n = member(k, "name");
                        // An absent or null "name" is meaningful: the key keeps -1 and clears the
                        // slot. A name must belong to this very slot, so the same name under
                        // another slot does not match.
                        if (n && !n->IsNull()) {
                            if (!n->IsString()) fail(tw + ": \"name\" must be a string or null");
                            key.attachment = _data->findAttachment(slot, n->GetString());
                            if (key.attachment < 0)
                                fail(tw + ": unknown attachment \"" + std::string(n->GetString()) + "\"");
                        }
                        timeline.keys.push_back(key);
                    }
                    if (timeline.keys.empty()) continue;
                    duration = std::max(duration, timeline.keys.back().time);
                    a.attachmentTimelines.push_back(std::move(timeline));
                }
            }
        }
    }

    // Events form one list per animation, in time order. Several may share a time and then keep
    // their order in the file.
    if (const Value* events = arrayMember(anim, "events", where)) {
        float previous = 0;
        const std::string tw = where + ", events";
        for (const Value& k : events->GetArray()) {
            EventKey key;
            key.time = previous = keyTime(k, previous, tw);
            // keyTime has already verified that `k` is an object, so it must stay ahead of the
            // member lookups.
            const char* eventName = stringMember(k, "name", tw);
            if (!eventName) fail(tw + ": an event key needs a \"name\"");
            key.event = _data->findEvent(eventName);
            if (key.event < 0) fail(tw + ": unknown event \"" + std::string(eventName) + "\" (declare it under \"events\")");
            const char* s = stringMember(k, "string", tw);
            // The default is copied into the key at load time, so players read stringValue without
            // consulting the declaration.
            key.stringValue = s ? s : _data->events[key.event].defaultString;
            a.events.push_back(std::move(key));
        }
        // A late event extends the animation: with the last bone key at 1.0 s and an event at 1.5
        // s, the duration is 1.5 s.
        if (!a.events.empty()) duration = std::max(duration, a.events.back().time);
    }

    // Reports sections this reader does not know, so that content dropped from an export shows up
    // in the log instead of vanishing silently.
    for (const auto& m : anim.GetObject()) {
        const std::string_view k(m.name.GetString(), m.name.GetStringLength());
        if (k != "bones" && k != "slots" && k != "events")
            logAt(LogLevel::Warning, "Skeleton: \"%s\": %s: \"%s\" ignored", _source.c_str(), where.c_str(),
                  std::string(k).c_str());
    }
    a.duration = duration;
    _data->animations.push_back(std::move(a));
}

std::shared_ptr<const SkeletonData> Reader::read(std::string_view text) {
    // Written as !(_scale > 0) so that NaN is refused along with zero and negatives, since every
    // comparison with NaN is false. Infinity passes that test and is caught by isfinite.
    if (!(_scale > 0) || !std::isfinite(_scale)) fail("the scale must be a positive number");
    rapidjson::Document doc;
    // Iterative parsing: deeply nested input cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    // Has to come before any use of `doc`, which holds no usable tree after a parse error.
    if (doc.HasParseError())
        fail(std::string("malformed JSON at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
             rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsObject()) fail("the top level must be an object");

    _data = std::make_shared<SkeletonData>();
    // Every page is copied in atlas order, including refused ones with their empty file name, so
    // that RegionAttachment::page is a valid index into both lists.
    for (const AtlasPage& page : _atlas.pages()) _data->pageFiles.push_back(page.file);
    if (const Value* header = objectMember(doc, "skeleton", "skeleton")) {
        _data->width = number(*header, "width", 0, "\"skeleton\"") * _scale;
        _data->height = number(*header, "height", 0, "\"skeleton\"") * _scale;
    }
    // Keep this order: slots need bones, skins need slots, and animations need all of these plus
    // the events.
    readBones(doc);
    readSlots(doc);
    readSkins(doc);
    readEvents(doc);
    if (const Value* anims = objectMember(doc, "animations", "skeleton"))
        for (const auto& a : anims->GetObject()) {
            // Only tests whether the name is taken; the pointer is not kept, because readAnimation
            // appends to the vector it points into.
            if (_data->findAnimation(a.name.GetString())) fail(std::string("two animations are named \"") + a.name.GetString() + "\"");
            readAnimation(a.name.GetString(), a.value);
        }
    return _data;
}

}  // namespace

// The Reader is a temporary that lives for this one call, so no state carries over between loads.
// What remains is the returned data, read-only from here on and owned by whoever shares the
// pointer.
std::shared_ptr<const SkeletonData> SkeletonJson::read(std::string_view jsonText, const Atlas& atlas, float scale,
                                                       std::string_view sourceName) {
    return Reader(sourceName, atlas, scale).read(jsonText);
}

}  // namespace engine::skel
