// The start scene "parents [PAGE]": the parents' area opened directly on one of its pages, for the
// desktop program and for screenshots (see createParentsStartScene in ParentsPage.h).
#include <string>
#include <vector>

#include "app/StartScenes.h"
#include "app/text/TextUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "parents/ParentsPage.h"
#include "parents/pages/ParentsEvents.h"

// Joins the words with single spaces, so the arguments "change" and "LOCALE" ask for "change
// LOCALE", which matches without regard to case.
engine::Scene* createParentsStartScene(const std::vector<std::string>& args) {
    std::string asked;
    for (const std::string& word : args) asked += (asked.empty() ? "" : " ") + word;
    std::string page = ParentsEvents::kAboutUs;
    if (!asked.empty()) {
        page.clear();
        for (const char* name : {ParentsEvents::kAboutUs, ParentsEvents::kSettings, ParentsEvents::kHelpCenter,
                                 ParentsEvents::kChangeLocale}) {
            // The constant's own spelling is kept, not the typed one, because ParentsPage::getPage
            // compares names exactly.
            if (tolower(asked) == tolower(name)) page = name;
        }
        if (page.empty()) {
            engine::logAt(engine::LogLevel::Error,
                          "parents: no page \"%s\"; the pages are \"About Us\", \"Settings\", \"Help center\" and "
                          "\"Change locale\"",
                          asked.c_str());
            return nullptr;
        }
    }
    ParentsPage* layer = ParentsPage::create();
    engine::Scene* scene = engine::Scene::create();
    if (!layer || !scene) return nullptr;
    // Must come before the layer enters the stage, since build reads the name then.
    layer->setFirstPage(page);
    scene->addChild(layer);
    return scene;
}

namespace {
// Registration is a side effect of static initialisation, with no call needed from elsewhere, so
// registerStartScene has to work at that early point.
const bool kRegistered = registerStartScene("parents", "[PAGE]", createParentsStartScene);
}  // namespace
