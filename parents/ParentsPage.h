#pragma once
// ParentsPage: the parents' area, a scene of its own that the main menu pushes once the parental
// gate has been passed. A dark menu panel (ForParentsPanel) on the left and a white content area on
// the right with one of four pages: "About Us" (shown first), "Settings", "Help center" and
// "Change locale". Every widget of the area reports its action as an event (name, value), and all
// of them arrive at processEvent.
//
// The area works at content scale factor 1.0: the factor in force when it first enters the stage
// is saved and comes back with the "back" event, which pops the scene. The whole area is built
// again each time the layer enters the stage. Settings take effect at once: the music mute lives
// in SoundManager for the rest of the process; the voice-over language is stored by Locale.
// The back key is not handled here. Main thread only.
#include <string>
#include <vector>

#include "app/GameLayer.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Scene;
}
class BaseContainer;
class ContentLayer;
class ForParentsPanel;

class ParentsPage : public GameLayer {
public:
    static constexpr engine::Color3B kBackground{236, 234, 243};
    static constexpr int kBackgroundZ = 0;
    static constexpr int kContentZ = 50;
    static constexpr int kPanelZ = 100;

    static engine::Scene* createScene();   // a new scene holding a new ParentsPage (autoreleased)
    static ParentsPage* create();

    // Shows the page of that name, hides the others, lets every page refresh itself and, on phones
    // held upright, closes the drawer. An unknown name is logged and hides nothing.
    void changePage(const std::string& name);
    // The dispatcher of the area's events; a pair it does not know does nothing.
    void processEvent(const std::string& name, const std::string& value);

    // The page shown when the area is built (start scenes; "About Us" by default).
    void setFirstPage(const std::string& name) { _firstPage = name; }

    void onEnter() override;

    ForParentsPanel* getPanel() const { return _panel.get(); }
    ContentLayer* getContentLayer() const { return _content.get(); }
    const std::vector<engine::RefPtr<BaseContainer>>& getPages() const { return _pages; }
    BaseContainer* getPage(const std::string& name) const;   // null when there is none
    BaseContainer* getShownPage() const;
    float getSavedContentScaleFactor() const { return _savedContentScaleFactor; }

protected:
    ParentsPage() = default;

private:
    void build();

    bool _scaleSaved = false;
    float _savedContentScaleFactor = 1.0f;
    std::string _firstPage;
    engine::RefPtr<ForParentsPanel> _panel;
    engine::RefPtr<ContentLayer> _content;
    std::vector<engine::RefPtr<BaseContainer>> _pages;
};

// The start scene "parents [PAGE]" (registered as such): the area opened on the named page ("About
// Us" without one; the words of a name may come as separate arguments; case does not matter).
// Null, with a log line naming the pages, for a page that does not exist.
engine::Scene* createParentsStartScene(const std::vector<std::string>& args);
