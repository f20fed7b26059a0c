// The start-scene registry: names, arguments, replacement and the failures a program reports.
#include "app/StartScenes.h"

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

using engine::RefPtr;
using engine::Scene;
using Args = std::vector<std::string>;

namespace {

// Checks the registry that ties a start scene's name to a usage text and a factory, and the
// messages it logs when something fails. Tests register factories, create scenes by name and
// compare the result with scenes they hold themselves. The registry is global and outlives a test,
// so TearDown() removes the names used here.
class StartScenesTest : public ::testing::Test {
protected:
    // A new test that registers another name must add it to this list, since a factory from
    // noting() points back into the fixture. Names the test never registered are passed too.
    void TearDown() override {
        for (const char* name : {"a", "b", "picky"}) unregisterStartScene(name);
        engine::AutoreleasePool::current().clear();   // no director drains it here
    }
    // A factory that notes its arguments and hands out `scene`.
    StartSceneFactory noting(Scene* scene) {
        // The factory keeps a bare pointer, so the caller must hold the scene in a RefPtr for as
        // long as it may be created.
        return [this, scene](const Args& args) {
            seen.push_back(args);
            return scene;
        };
    }
    std::vector<Args> seen;
};

}  // namespace

TEST_F(StartScenesTest, ANameMakesItsSceneFromTheArgumentsThatFollowIt) {
    RefPtr<Scene> a = Scene::create();
    RefPtr<Scene> b = Scene::create();
    // Registered before "a" on purpose of the listing check below, which expects "a" first: the
    // order is by name, not by registration.
    ASSERT_TRUE(registerStartScene("b", "PACK LEVEL", noting(b.get())));
    ASSERT_TRUE(registerStartScene("a", "", noting(a.get())));
    EXPECT_TRUE(isStartSceneRegistered("a"));
    EXPECT_FALSE(isStartSceneRegistered("c"));

    EXPECT_EQ(createStartScene("b", {"3", "7"}), b.get());
    EXPECT_EQ(createStartScene("a", {}), a.get());
    EXPECT_EQ(seen, (std::vector<Args>{{"3", "7"}, {}}));

    // Listed by name with their usage, among whatever else the program registered.
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& entry : registeredStartScenes())
        if (entry.name == "a" || entry.name == "b") listed.emplace_back(entry.name, entry.usage);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"a", ""}, {"b", "PACK LEVEL"}}));
}

TEST_F(StartScenesTest, ALaterRegistrationReplacesAnEarlierOne) {
    RefPtr<Scene> first = Scene::create();
    RefPtr<Scene> second = Scene::create();
    registerStartScene("a", "", noting(first.get()));
    // Starts after the first registration, so the message can only come from the second.
    testing_support::LogCapture log;
    registerStartScene("a", "X", noting(second.get()));
    EXPECT_TRUE(log.contains("\"a\" registered again"));
    EXPECT_EQ(createStartScene("a", {}), second.get());
}

TEST_F(StartScenesTest, UnknownNamesFailingFactoriesAndEmptyRegistrationsAreLogged) {
    testing_support::LogCapture log;
    EXPECT_EQ(createStartScene("nowhere", {}), nullptr);
    EXPECT_TRUE(log.contains("no start scene \"nowhere\""));

    registerStartScene("picky", "LEVEL", [](const Args& args) -> Scene* {
        // Exactly one argument is accepted: {"1"} gives a scene, while {"1", "2"} gives null and
        // is logged with the arguments joined by a space.
        return args.size() == 1 ? Scene::create() : nullptr;
    });
    EXPECT_NE(createStartScene("picky", {"1"}), nullptr);
    EXPECT_EQ(createStartScene("picky", {"1", "2"}), nullptr);
    EXPECT_TRUE(log.contains("\"picky\" made no scene from the arguments \"1 2\" (usage: picky LEVEL)"));

    EXPECT_FALSE(registerStartScene("", "", [](const Args&) { return Scene::create(); }));
    // A missing factory is refused just as an empty name is, and leaves no entry behind.
    EXPECT_FALSE(registerStartScene("b", "", nullptr));
    EXPECT_FALSE(isStartSceneRegistered("b"));
    EXPECT_TRUE(log.contains("refusing a registration without a factory"));
}
