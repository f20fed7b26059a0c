#pragma once
// Shelf: the cross-promotion shelf's controller, one per process. It owns the shelf data, holds
// the store-front country and currency codes (kept in the settings store as "store_front_cc" and
// "store_front_currency"), and shows the shelf badge: a button in the bottom-right corner of the
// parent layer (the main menu) with the top app's icon inside the badge frame, which slides in
// from below once the data is loaded and opens the shelf screen when tapped.
//
// The badge lives in the parent layer (the layer owns it; the shelf keeps a reference so that a
// layer that goes away leaves no dangling pointer). showAnimated starts the opening poll, a check
// every second (key "ScheduledOpenShelf") that shows the badge once the data is loaded; a badge
// that slides in waits 2 s, plays "shelf-badge-appear" and moves up in 0.3 s. Positions are in the
// parent layer's space. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"

class GameLayer;
class ShelfData;
namespace engine {
class Scene;
}

// Carries the animated flag from showAnimated to the scheduled opening.
extern bool shelfShouldBeShownAnimated;

class Shelf {
public:
    static constexpr const char* kCountryCodeKey = "store_front_cc";
    static constexpr const char* kCurrencyCodeKey = "store_front_currency";
    static constexpr const char* kOpenScheduleKey = "ScheduledOpenShelf";
    static constexpr const char* kBadgeSound = "shelf-badge-appear";
    static constexpr int kBadgeZOrder = 1000;

    static Shelf* getInstance();   // made on first use
    static void finalize();        // deletes the singleton (tests, shutdown)
    virtual ~Shelf();

    ShelfData* getData() { return _data.get(); }
    void load();   // a new load cycle of the data

    void setCountryCode(const std::string& code);
    const std::string& getCountryCode() const { return _countryCode; }
    void setCurrencyCode(const std::string& code);
    const std::string& getCurrencyCode() const { return _currencyCode; }

    // The badge's layer: the scene's first GameLayer child (or none), or the given layer. When
    // the data is loaded the badge is rebuilt there at once (hidden).
    void setParentScene(engine::Scene* scene);
    void setParentLayer(GameLayer* layer);

    void showAnimated(bool animated, std::function<void()> callback);   // via the opening poll
    void showAnimatedNow(bool animated);
    void hideAnimated(bool animated);
    void setEnabled(bool enabled);
    void scheduleOpen();
    void unscheduleOpen();
    static void onShelfShown() {}

    engine::ui::Button* getShelfOpenButton() const { return _badge.get(); }
    GameLayer* getParentLayer() const { return _parentLayer.get(); }

private:
    Shelf();
    void _dataLoadCallback();
    void _onBadgeTapped();
    std::string _firstAppBundleId() const;

    static Shelf* _staticInstance;

    std::function<void()> _shownCallback;
    float _shelfScale = 0.5f;
    std::string _countryCode;
    std::string _currencyCode;
    engine::RefPtr<GameLayer> _parentLayer;
    std::unique_ptr<ShelfData> _data;
    engine::RefPtr<engine::ui::Button> _badge;
};

// The poll's step: showAnimatedNow(shelfShouldBeShownAnimated). The elapsed time is ignored.
void ccSchedulerFunc_showShelf(float dt);
