/*
 * Ties the shelf data to the badge button in the parent layer. When a load cycle ends, the data's
 * callback fills in the analytics fields and rebuilds the badge, hidden. showAnimated starts a
 * one-second poll that calls showAnimatedNow until the data is loaded, and a tap on the badge
 * pushes the shelf scene. Hiding the badge also ends the poll, which fixes the order of the calls
 * in scheduleOpen.
 */
#include "shelf/Shelf.h"

#include "app/GameLayer.h"
#include "app/ZanzoApplication.h"
#include "app/actions/ActionHelpers.h"
#include "app/sound/SoundManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "shelf/ShelfAnalytics.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfScene.h"

using engine::Director;
using engine::UserDefault;

bool shelfShouldBeShownAnimated = true;

Shelf* Shelf::_staticInstance = nullptr;

Shelf* Shelf::getInstance() {
    if (!_staticInstance) _staticInstance = new Shelf();
    return _staticInstance;
}

void Shelf::finalize() {
    delete _staticInstance;
    _staticInstance = nullptr;
}

Shelf::Shelf() {
    // The singleton is set before the data exists: the data reads the country code through it.
    _staticInstance = this;
    _countryCode = UserDefault::getInstance()->getStringForKey(kCountryCodeKey, "");
    _currencyCode = UserDefault::getInstance()->getStringForKey(kCurrencyCodeKey, "");
    if (ZanzoApplication* app = ZanzoApplication::getInstance()) _shelfScale = app->getShelfScale();
    ShelfData::Settings settings;
    // Read at each call rather than copied, so a later setCountryCode counts the next time the app
    // list is filtered.
    settings.countryCode = [this] { return _countryCode; };
    _data = std::make_unique<ShelfData>(std::move(settings));
    // Runs when the download queue is done, even if some file turned out bad, so _dataLoadCallback
    // checks the state itself. The analytics fields are set first so that they are filled before a
    // new badge can log anything.
    _data->setLoadCallback([this] {
        ShelfAnalytics::getInstance().init();
        _dataLoadCallback();
    });
}

Shelf::~Shelf() {
    // The scheduler entry and the badge's touch handler both refer to this object, so both are
    // taken away before it goes.
    Director::getInstance()->getScheduler()->unschedule(kOpenScheduleKey, this);
    if (_badge) _badge->removeFromParent();
    if (_staticInstance == this) _staticInstance = nullptr;
}

void Shelf::load() { _data->startLoad(); }

void Shelf::setCountryCode(const std::string& code) {
    _countryCode = code;
    UserDefault::getInstance()->setStringForKey(kCountryCodeKey, code);
}

void Shelf::setCurrencyCode(const std::string& code) {
    _currencyCode = code;
    UserDefault::getInstance()->setStringForKey(kCurrencyCodeKey, code);
}

void Shelf::setParentScene(engine::Scene* scene) {
    GameLayer* layer = nullptr;
    if (scene) {
        for (engine::Node* child : scene->getChildren()) {
            // A failed cast leaves layer null, so a scene without a GameLayer child ends with no
            // parent layer.
            if ((layer = dynamic_cast<GameLayer*>(child))) break;
        }
    }
    _parentLayer = layer;
    if (_data->isLoaded()) _dataLoadCallback();
}

void Shelf::setParentLayer(GameLayer* layer) {
    _parentLayer = layer;
    if (_data->isLoaded()) _dataLoadCallback();
}

std::string Shelf::_firstAppBundleId() const {
    return _data->getApps().empty() ? std::string() : _data->getApps().front().bundleId;
}

void Shelf::_dataLoadCallback() {
    if (!_parentLayer) return;
    if (_badge) {
        _badge->removeFromParent();
        _badge = nullptr;
    }
    // Only a complete, verified cache has the images a badge shows.
    if (!_data->isLoaded() || _data->getApps().empty()) return;
    const std::string badgeFile = _data->getStoragePath(_data->getBadgeFilename());
    engine::ui::Button* badge = engine::ui::Button::create(badgeFile, badgeFile, badgeFile);
    if (!badge) return;
    if (engine::Sprite* icon = engine::Sprite::create(_data->getStoragePath(_data->getPromotedApp().icon))) {
        // The icon's place is a fraction of the frame: in a badge of 200 by 100 it sits at (109,
        // 37.8).
        const engine::Size size = badge->getContentSize();
        icon->setPosition(0.545f * size.width, 0.378f * size.height);
        badge->addChild(icon, -1);
    } else {
        engine::logAt(engine::LogLevel::Warning, "Shelf: the badge shows no icon");
    }
    badge->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) _onBadgeTapped();
    });
    // Anchored at its bottom-right corner, the badge fills the screen corner at (width, 0) and
    // lies just below the edge at (width, -height).
    badge->setAnchorPoint({1.0f, 0.0f});
    _parentLayer->addChild(badge, kBadgeZOrder);
    _badge = badge;
    hideAnimated(false);
}

void Shelf::showAnimated(bool animated, std::function<void()> callback) {
    _shownCallback = std::move(callback);
    shelfShouldBeShownAnimated = animated;
    scheduleOpen();
}

// Returning early while the data is not loaded keeps the poll alive, because unscheduleOpen is not
// reached and the next step tries again. Once loaded, the badge is rebuilt first, then put in
// place or slid in from below.
void Shelf::showAnimatedNow(bool animated) {
    if (!_data->isLoaded()) return;
    _dataLoadCallback();
    if (_badge) {
        ShelfAnalytics::logEvent("show_badge", _firstAppBundleId());
        const float width = Director::getInstance()->getVisibleSize().width;
        if (animated) {
            _badge->setPosition(width, -_badge->getBoundingBox().size.height);
            _badge->setScale(_shelfScale);
            _badge->stopAllActions();
            _badge->runAction(aaaSequence({aaaDelay(2.0f, -1), aaaSoundEffect(kBadgeSound, 0.3f, false),
                                           aaaMoveTo(Ease::None, 0.3f, width, 0.0f, -1),
                                           engine::CallFunc::create([this] {
                                               if (_shownCallback) _shownCallback();
                                           })},
                                          -1));
        } else {
            _badge->setScale(_shelfScale);
            _badge->setPosition(width, 0.0f);
        }
    }
    // Needed because the rebuild above goes through hideAnimated, which disables the badge.
    setEnabled(true);
    unscheduleOpen();
}

void Shelf::hideAnimated(bool animated) {
    // Cancelled before the loaded check, so hiding also withdraws an opening that is still waiting
    // for data.
    unscheduleOpen();
    if (!_data->isLoaded()) return;
    if (_badge) {
        const float width = Director::getInstance()->getVisibleSize().width;
        _badge->stopAllActions();
        const float below = -_badge->getBoundingBox().size.height;
        if (animated) {
            _badge->setPosition(width, 0.0f);
            _badge->runAction(aaaSequence({aaaSoundEffect(kBadgeSound, 0.3f, false),
                                           aaaMoveTo(Ease::None, 0.3f, width, below, -1)},
                                          -1));
        } else {
            _badge->setPosition(width, below);
        }
    }
    setEnabled(false);
}

void Shelf::setEnabled(bool enabled) {
    if (_badge) _badge->setEnabled(enabled);
}

void Shelf::scheduleOpen() {
    unscheduleOpen();
    // hideAnimated cancels the poll too, so schedule has to come last; in the other order the new
    // poll would be removed at once.
    hideAnimated(false);
    Director::getInstance()->getScheduler()->schedule(ccSchedulerFunc_showShelf, this, 1.0f, false, kOpenScheduleKey);
}

void Shelf::unscheduleOpen() { Director::getInstance()->getScheduler()->unschedule(kOpenScheduleKey, this); }

void Shelf::_onBadgeTapped() {
    ShelfAnalytics::logEvent("tap_badge", _firstAppBundleId());
    // Keeps a second tap from pushing another shelf scene. The next showAnimatedNow with loaded
    // data enables the badge again.
    if (_badge) _badge->setEnabled(false);
    // With the hold off, ShelfData::rotateApps may move the front app down even when it is given
    // no bundle identifier.
    _data->setRotationHold(false);
    if (engine::Scene* scene = ShelfScene::createScene()) Director::getInstance()->pushScene(scene);
    SoundManager::playButtonClick();
}

void ccSchedulerFunc_showShelf(float) { Shelf::getInstance()->showAnimatedNow(shelfShouldBeShownAnimated); }
