/*
 * Maps names to scene factories. Parts of the game register themselves, the program lists the
 * entries or asks for one by name, and createStartScene passes the arguments to the factory and
 * hands back its scene. Failures are logged here and answered with false or null, so callers need
 * only test the result.
 */
#include "app/StartScenes.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace {

struct Registration {
    std::string usage;
    StartSceneFactory factory;
};

// Built on first use, so registrations from other files' static initialisers find it ready.
std::map<std::string, Registration>& registry() {
    static std::map<std::string, Registration> entries;
    return entries;
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    // The separator goes in front of an argument once there is text: "3" and "7" become "3 7". The
    // result is for the log only, and an argument that contains spaces is not quoted.
    for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
    return text;
}

}  // namespace

bool registerStartScene(const std::string& name, const std::string& usage, StartSceneFactory factory) {
    if (name.empty() || !factory) {
        engine::logAt(engine::LogLevel::Error, "StartScenes: refusing a registration without %s",
                      name.empty() ? "a name" : "a factory");
        return false;
    }
    auto& entries = registry();
    // Only a warning: the assignment below overwrites the old usage and factory together.
    if (entries.count(name)) engine::logAt(engine::LogLevel::Warning, "StartScenes: \"%s\" registered again, the newer one wins", name.c_str());
    entries[name] = Registration{usage, std::move(factory)};
    return true;
}

bool isStartSceneRegistered(const std::string& name) { return registry().count(name) != 0; }

std::vector<StartSceneEntry> registeredStartScenes() {
    std::vector<StartSceneEntry> list;
    // The map iterates in key order, which is what sorts the list by name.
    for (const auto& [name, entry] : registry()) list.push_back({name, entry.usage});
    return list;
}

engine::Scene* createStartScene(const std::string& name, const std::vector<std::string>& args) {
    const auto found = registry().find(name);
    if (found == registry().end()) {
        engine::logAt(engine::LogLevel::Error, "StartScenes: no start scene \"%s\"", name.c_str());
        return nullptr;
    }
    // A copy: the factory may register or unregister scenes itself.
    const Registration entry = found->second;
    engine::Scene* scene = entry.factory(args);
    if (!scene) {
        // Builds the line as it would be typed: "picture" with the usage "PACK LEVEL" gives
        // "picture PACK LEVEL", and a scene without arguments shows just its name.
        const std::string usage = entry.usage.empty() ? name : name + " " + entry.usage;
        engine::logAt(engine::LogLevel::Error, "StartScenes: \"%s\" made no scene from the arguments \"%s\" (usage: %s)",
                      name.c_str(), joined(args).c_str(), usage.c_str());
    }
    return scene;
}

// Erasing a name that is not registered changes nothing.
void unregisterStartScene(const std::string& name) { registry().erase(name); }
