#pragma once
// ForParentsPanel: the dark menu panel of the parents' area: "Back" at the top, the three pages
// below it (one selected at a time), the privacy policy link at the bottom. Every tap on it is an
// event for the area's event callback.
//
// On phones held upright (layout type 4) the panel is a drawer that starts off screen at the left.
// It opens with the menu button (top left), or with a swipe to the right of more than
// getTextSize(0) that starts less than that from the left edge; it closes with a swipe to the left
// of that length, with a tap outside it that starts in the right half of the screen, and when a page
// is chosen. While it is open a dim lies over the content. On every other layout the panel stays
// in place and the menu button and the dim are out of sight.
//
// The layer covers the screen. Positions and sizes in points. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

class ToogleButton;
class ButtonWithImage;

class ForParentsPanel : public engine::Layer {
public:
    using EventCallback = std::function<void(const std::string& name, const std::string& value)>;
    static constexpr engine::Color3B kBackground{59, 55, 80};
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kCloseSeconds = 0.3f;
    static constexpr float kDimInSeconds = 0.2f;
    static constexpr float kDimOutSeconds = 0.3f;
    static constexpr float kOutOfSight = -1000000;

    static ForParentsPanel* createPanel(EventCallback callback);

    void show();   // opens the drawer (phones upright); nothing when open
    void hide();   // closes it; nothing when closed
    bool isOpen() const { return _open; }
    bool isDrawer() const { return _touchListener != nullptr; }
    // Selects the menu button whose page is `page`, and no other.
    void selectMenuButton(const std::string& page);

    engine::Node* getPanelLayer() const { return _panel.get(); }
    engine::ui::Button* getMenuButton() const { return _menuButton.get(); }
    engine::ui::Button* getDim() const { return _dim.get(); }
    ButtonWithImage* getBackButton() const { return _backButton.get(); }
    ButtonWithImage* getPrivacyButton() const { return _privacyButton.get(); }
    const std::vector<engine::RefPtr<ToogleButton>>& getMenuButtons() const { return _menuButtons; }

protected:
    ForParentsPanel() = default;
    ~ForParentsPanel() override;
    bool initPanel(EventCallback callback);

private:
    void onMenuEvent(const std::string& name, const std::string& value);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    EventCallback _callback;
    engine::RefPtr<engine::Node> _panel;
    std::vector<engine::RefPtr<ToogleButton>> _menuButtons;
    engine::RefPtr<ButtonWithImage> _backButton;
    engine::RefPtr<ButtonWithImage> _privacyButton;
    engine::RefPtr<engine::ui::Button> _menuButton;
    engine::RefPtr<engine::ui::Button> _dim;
    bool _open = false;
    bool _tracking = false;
    engine::Vec2 _touchStart;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
};
