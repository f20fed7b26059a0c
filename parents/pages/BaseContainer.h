#pragma once
// BaseContainer: one page of the parents' area, a scrollable column of items inside the white
// content area. Items are stacked from the top (rearrange): a short page sticks to the top, a long
// one scrolls. Widgets on the page report their events to the page's event callback.
//
// The page is the content area's size minus the inner left and right paddings, placed at the left
// padding; its scroll view has the page's size, no bounce, no scroll bar, and lets touches through
// to the widgets on it. A page's node name is its page name. Subclasses build their items in
// initContainer() after calling this one, and refresh what may have changed in updateContent().
// Sizes in points. Main thread only.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

class BaseContainer : public engine::Layer {
public:
    using EventCallback = std::function<void(const std::string& name, const std::string& value)>;

    static BaseContainer* createContainer(EventCallback callback);   // an empty page
    virtual bool initContainer();
    virtual void updateContent() {}

    void addItem(engine::Node* node);   // appends and stacks again; null is ignored
    void addTopSpace();       // the inner vertical padding; on phones upright room for the menu button
    void addBottomSpace();    // the inner vertical padding
    void addBigIndend();      // getTextSize(0)
    void addSmallIndent();    // getTextSize(2)
    void addLine();           // a thin rule across the page
    void rearrange();

    // Adds a sentence made of pieces (texts, links, spacers) as one row when it fits the page and
    // otherwise as several rows, breaking between pieces, so a link never runs off a narrow page.
    // A hidden piece (a spacer) at the start of a row is left out there.
    void addSentence(const std::vector<engine::Node*>& pieces);

    float getPageWidth() const { return getContentSize().width; }
    engine::ui::ScrollView* getScrollView() const { return _scrollView.get(); }
    const std::vector<engine::RefPtr<engine::Node>>& getItems() const { return _items; }

protected:
    BaseContainer() = default;
    // The end of every page's createContainer: gives the new page (its own fields already set) the
    // callback and builds it; hands it back autoreleased, or deletes it and gives null when its
    // initContainer fails.
    template <typename Page>
    static Page* finishContainer(Page* page, EventCallback callback) {
        BaseContainer* base = page;
        base->_callback = std::move(callback);
        if (!base->initContainer()) {
            delete page;
            return nullptr;
        }
        base->autorelease();
        return page;
    }
    void sendEvent(const std::string& name, const std::string& value) const;

    EventCallback _callback;
    engine::RefPtr<engine::ui::ScrollView> _scrollView;
    std::vector<engine::RefPtr<engine::Node>> _items;
};
