/*
 * Runs the pack carousel as an endless ring: pages sit in a container whose x is the scroll
 * position, and each page carries an item with a title and an animated skeleton. Touches and
 * settling actions just move the container; update then derives from its x the central page, the
 * neighbours' places and the look of the visible items. A tap centres an item and, away from the
 * side edges, plays the leaving transition and pushes the chooser after a delay; onEnter restores
 * the art and plays the arrival. Pages, items and saved title opacities share one index, while an
 * item's tag is its pack id, so the two must not be mixed up. Leaving the stage drops the heavy
 * art but keeps the node tree.
 */
#include "menus/mainmenu/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/StartScenes.h"
#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/NodeGeometry.h"
#include "app/layout/ScreenMetrics.h"
#include "app/locale/Locale.h"
#include "app/rateus/RateUsDialogue.h"
#include "app/sound/SoundManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "menus/gallery/Gallery.h"
#include "menus/shared/TexturePreload.h"
#include "parents/ParentalGate.h"
#include "parents/ParentsPage.h"
#include "shelf/Shelf.h"

using engine::Vec2;

namespace {

// The strong reference held here keeps the layer alive between scenes. Being local to the
// function, it is made on the first call and does not depend on the order of static
// initialisation.
engine::RefPtr<MainMenu>& instance() {
    static engine::RefPtr<MainMenu> menu;
    return menu;
}

const engine::Color4B kSky{132, 214, 245, 255};
const engine::Color3B kCaptionColour{88, 165, 194};

// A skeleton of the menu's art, or null with a log line when its files cannot be read.
engine::SkeletonAnimation* loadSkeleton(const std::string& stem) {
    // Just runtime errors become null; any other exception goes on to the caller. Callers go
    // without the animation when they get null.
    try {
        return engine::SkeletonAnimation::createWithJsonFile(stem + ".json", stem + ".atlas",
                                                             MainMenu::kSkeletonScale * getInverseContentScaleFactor());
    } catch (const std::runtime_error& error) {
        engine::logAt(engine::LogLevel::Error, "MainMenu: %s", error.what());
        return nullptr;
    }
}

}  // namespace

// --- creation -------------------------------------------------------------------------------------

engine::Scene* MainMenu::createScene() {
    // A node can have one parent at a time, so an earlier scene has to give the layer up before
    // the new one takes it. A second call therefore takes the menu out of the scene made by the
    // first.
    MainMenu* menu = getInstance();
    if (!menu) return nullptr;
    // The one layer moves into the new scene; its actions and animations go on.
    if (menu->getParent()) menu->removeFromParentAndCleanup(false);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(menu);
    return scene;
}

MainMenu* MainMenu::getInstance() {
    if (!instance()) {
        // The local reference owns the menu until init has succeeded. On failure nothing is
        // stored, so the half-built menu goes with the reference and the next call tries again.
        engine::RefPtr<MainMenu> menu = engine::RefPtr<MainMenu>::adopt(new MainMenu());
        if (!menu->init()) {
            engine::logAt(engine::LogLevel::Error, "MainMenu: the menu cannot be built");
            return nullptr;
        }
        instance() = menu;
    }
    return instance().get();
}

// The layer leaves its scene first, since the scene's own reference would otherwise keep it alive.
// A later getInstance builds a new menu.
void MainMenu::destroyInstance() {
    if (instance() && instance()->getParent()) instance()->removeFromParent();
    instance() = nullptr;
}

MainMenu::~MainMenu() = default;

bool MainMenu::init() {
    if (!GameLayer::init()) return false;
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    SoundManager::playBackgroundMusic("bg_menu", 1.0f, true);
    createLayerColor(kSky, W, H, this, 0, {0, 0}, {0, 0}, -1, "");

    _cloudsHolder = createNode(this, 0, {0, 0}, -1, "");
    addClouds();

    // With the root at the screen's middle, a page is centred when its x and the container's x add
    // up to 0, for example a page at 1200 with the container at -1200.
    _root = createNode(this, 0, getScreenMiddlePosition(), -1, "");
    _container = createNode(_root.get(), 0, {0, 0}, -1, "");

    _packIds = LevelManager::getInstance()->_packsOrder;
    // The pitch comes from the height, so the width of the screen decides how many packs are in
    // view and not how large they are.
    _itemWidth = kPitchOfHeight * H;
    for (size_t i = 0; i < _packIds.size(); ++i) {
        engine::Layer* page = createLayer(_itemWidth, H, _container.get(), 0, {0, 0}, {0.5f, 0.5f},
                                          static_cast<int>(i), "");
        _pages.emplace_back(page);
        // createItem appends to _packItems, so index i names this page's item from here on, which
        // addPackArt relies on.
        createItem(_packIds[i]);
        page->addChild(_packItems.back().get());
        _packItems.back()->setName(kItemName);
        addPackArt(i);
    }
    // releaseArt writes into this list by item index, so it needs one entry for each item before
    // the first exit.
    _titleOpacities.assign(_packItems.size(), 255);

    // The parents' button does not exist yet; setControlsEnabled allows for that with its null
    // check.
    setControlsEnabled(true);
    scheduleUpdate();

    _forParentsButton = createButton(this, "for_parents.png", {0, 0}, {0.5f, 0.5f}, kForParentsZ);
    if (_forParentsButton) {
        const engine::Size size = _forParentsButton->getContentSize();
        engine::Sprite* caption =
            createSprite(Locale::localizedPathForResource("For_parents.png", ""), _forParentsButton.get(),
                         getNodeBBPercentPosition(_forParentsButton.get(), 0.5f), -1, "");
        if (caption) {
            caption->setColor(kCaptionColour);
            // A translated caption may be wider than the button, so it is shrunk to nine tenths of
            // the button's width. On a button 200 wide, a caption of 240 gets the scale 180 / 240
            // = 0.75; one of 170 keeps its size.
            const float width = caption->getBoundingBox().size.width;
            if (width > 0.9f * size.width) caption->setScale(0.9f * size.width / width);
        }
        _forParentsButton->setScale(1.5f);
        // An anchor outside the button leaves a margin to the screen's top left corner, a tenth of
        // the width and a fifth of the height. It is also the pivot, so the quarter turn in
        // transitionIn swings the button around that corner and out of view.
        _forParentsButton->setAnchorPoint({-0.1f, 1.2f});
        _forParentsButton->setPosition({0, H});
        _forParentsButton->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::ENDED) return;
            SoundManager::playButtonClick();
            ParentalGate::show(this, [this] { openParentsArea(); }, nullptr);
        });
    }

    // Stays invisible until a tap opens a pack, when itemClicked fades it in over the menu.
    _whiteOverlay = createLayerColor(engine::Color4B::WHITE, W, H, this, kWhiteOverlayZ, {0, 0}, {0, 0}, -1, "");
    _whiteOverlay->setOpacity(0);
    _whiteOverlay->setVisible(false);
    return true;
}

// The holder sits at the item's centre and the title node 0.35 H above it, so turning the holder
// carries the title around the picture on an arc. The tag holds the pack id, by which addPackArt,
// itemClicked and currentPageIndex identify the item.
void MainMenu::createItem(int packId) {
    const float w = _itemWidth, H = getScreenHeight(1);
    engine::Layer* item = createLayer(w, H, nullptr, 0, {w / 2, H / 2}, {0.5f, 0.5f}, packId, kItemName);
    engine::Node* holder = createNode(item, kTitleHolderZ, {w / 2, H / 2}, kTitleHolderTag, "");
    createNode(holder, 0, {0, 0.35f * H}, kTitleNodeTag, "");
    _packItems.emplace_back(item);
}

namespace {

// The node that holds a pack item's title sprite, or null.
engine::Node* titleNodeOf(engine::Node* item) {
    engine::Node* holder = item->getChildByTag(MainMenu::kTitleHolderTag);
    return holder ? holder->getChildByTag(MainMenu::kTitleNodeTag) : nullptr;
}

// A pack item's title sprite, or null while the menu's art is released.
engine::Node* titleOf(engine::Node* item) {
    engine::Node* titleNode = titleNodeOf(item);
    return titleNode ? titleNode->getChildByTag(MainMenu::kTitleSpriteTag) : nullptr;
}

}  // namespace

void MainMenu::addPackArt(size_t index) {
    engine::Layer* item = _packItems[index].get();
    const float w = _itemWidth, H = getScreenHeight(1);
    const std::string name = LevelManager::getPackNameByPackId(item->getTag());
    if (engine::Node* titleNode = titleNodeOf(item))
        createSprite(Locale::localizedPathForResource("t-" + name + ".png", ""), titleNode, 0, {0, 0}, kTitleSpriteTag, "");

    // When the skeleton cannot be loaded the item shows its title alone, and it cannot be tapped
    // either, because getTouchedClicked tests the skeleton's box.
    engine::SkeletonAnimation* skeleton = loadSkeleton("main_menu/" + name);
    if (skeleton) {
        skeleton->setPosition({w / 2, 0.43f * H});
        skeleton->setTag(kSkeletonTag);
        // The name records whether the idle animation is running. layoutCarousel compares it with
        // the page's visibility and clears the tracks if the page turns out to be hidden.
        skeleton->setName(kActive);
        item->addChild(skeleton, 0);
        skeleton->setAnimation(0, "idle", true);
    }
}

void MainMenu::addClouds() {
    if (engine::SkeletonAnimation* clouds = loadSkeleton("main_menu/clouds")) {
        clouds->setPosition(getScreenMiddlePosition());
        _cloudsHolder->addChild(clouds, 0);
        clouds->setAnimation(1, "idle", true);
    }
}

// Takes out the skeletons and titles but leaves pages, items and title nodes standing, so
// restoreArt has only to hang the art back in. The nodes must go before the cache is purged, as a
// texture still held by a sprite counts as used.
void MainMenu::releaseArt() {
    if (_artReleased) return;
    _artReleased = true;
    _cloudsHolder->removeAllChildren();
    for (size_t i = 0; i < _packItems.size(); ++i) {
        engine::Layer* item = _packItems[i].get();
        item->removeChildByTag(kSkeletonTag);
        if (engine::Node* title = titleOf(item)) {
            // Has to be read before the sprite goes, since the opacity is kept nowhere else.
            _titleOpacities[i] = title->getOpacity();
            title->removeFromParent();
        }
    }
    // The atlas pages are the caches' now, and only theirs.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void MainMenu::restoreArt() {
    // On the first visit the art built by init is still in place, so there is nothing to restore.
    if (!_artReleased) return;
    _artReleased = false;
    // The atlas pages decode side by side first; the skeletons then find them in the cache.
    std::vector<std::string> textures = skeletonAtlasPages("main_menu/clouds.atlas");
    for (int packId : _packIds) {
        const std::string name = LevelManager::getPackNameByPackId(packId);
        for (std::string& page : skeletonAtlasPages("main_menu/" + name + ".atlas")) textures.push_back(std::move(page));
        textures.push_back(Locale::localizedPathForResource("t-" + name + ".png", ""));
    }
    preloadTextures(textures);
    addClouds();
    for (size_t i = 0; i < _packItems.size(); ++i) {
        addPackArt(i);
        // The titles fade with their distance from the centre; the first frame shows them as they were.
        if (engine::Node* title = titleOf(_packItems[i].get()))
            title->setOpacity(_titleOpacities[i]);
    }
}

// --- the carousel's arithmetic --------------------------------------------------------------------

int MainMenu::roundItemID(int index, int n) {
    // Without pages there is nothing to wrap to, and the modulo below would divide by zero.
    if (n <= 0) return index;
    if (index >= 0) return index % n;
    // The remainder of a negative number is not positive in C++, so enough whole turns are added
    // first. With n = 9, -1 becomes (-1 + 9) % 9 = 8 and -20 becomes (-20 + 27) % 9 = 7.
    return (index + n * (std::abs(index / n) + 1)) % n;
}

int MainMenu::roundItemID(int index) const { return roundItemID(index, static_cast<int>(_pages.size())); }

MainMenu::ItemLook MainMenu::itemLook(float X, float W, float w) {
    ItemLook look;
    const float S = W / 2, R = S + w / 2;
    // t is 1 at the screen's centre and falls evenly to 0 where the item has just left the screen
    // on either side. With W = 1000 and w = 400, R is 700, so X = 850 and X = 150 both give 0.5
    // and a scale of 0.75.
    const float t = X > S ? 1 - std::fabs(X - S) / R : std::fabs(X + w / 2) / R;
    look.scale = 0.5f + 0.5f * t;
    if (look.scale <= 0.5f) look.scale = 0.5f;
    // The title stands upright at the centre, at -90 degrees one pitch to the left and at 90 one
    // pitch to the right. With W = 1000 and w = 400, X = 700 gives 90 * 200 / 400 = 45.
    look.angle = X > S ? 90 * std::fabs(X - S) / w : -90 * (1 - std::fabs(X - (S - w)) / w);

    // The title is opaque within 0.2 w of the centre and fades evenly to nothing at 0.7 w. With W
    // = 1000 and w = 400 the ends are 220 and 780 and the fades meet full opacity at 420 and 580;
    // X = 680 gives 255 * (1 - 100 / 200), cut to 127.
    const double F = double(S) - 0.7 * double(w), J = double(S) + 0.7 * double(w), half = 0.5 * double(w);
    const auto lower = static_cast<float>(F), upper = static_cast<float>(J);
    const auto fadeOutFrom = static_cast<float>(J - half), fadeInTo = static_cast<float>(F + half);
    if (X < lower || X > upper) {
        look.titleOpacity = 0;
    } else if (X > fadeOutFrom) {
        look.titleOpacity = static_cast<int>(255 * (1 - (double(X) - (J - half)) / half));
    } else if (X < fadeInTo) {
        look.titleOpacity = static_cast<int>(255 * (double(X) - F) / half);
    } else {
        look.titleOpacity = 255;
    }
    return look;
}

float MainMenu::snapTarget(float containerX, float v, float w) {
    float throwBy = v;
    // A throw longer than one pitch is damped to a third, but still carries at least one pitch in
    // its own direction. With w = 400, a v of 900 gives 300 and is raised to 400, while 1500 gives
    // 500; a v of 250 is used as it is.
    if (std::fabs(v) > w) {
        throwBy = v / 3;
        if (std::fabs(throwBy) < w) throwBy = std::copysign(w, v);
    }
    const float p = containerX + throwBy;
    // Whole-number division drops the fraction towards zero. A pitch below 1 would become 0, so
    // that case skips the division.
    const int pitch = static_cast<int>(w);
    const int q = pitch != 0 ? static_cast<int>(p) / pitch : 0;
    // The pair of snap positions around p. Truncation puts every p within one pitch left of zero
    // at q = 0 too, so the side is taken from p's sign: otherwise such a release would always
    // spring back to zero, however far it went, while the same release to the right moves on.
    const bool below = q < 0 || (q == 0 && p < 0);
    // With w = 400, containerX = -500 and v = -250, p is -750 and q is -1, so the pair is -800 and
    // -400. The nearer one, -800, wins; when both are equally far, low is taken.
    const float low = below ? w * q - w : w * q;
    const float high = below ? w * q : w * q + w;
    return std::fabs(p - high) < std::fabs(p - low) ? high : low;
}

// Short corrections stay silent: on a screen 1000 wide, settling over 50 gives null, over 300 the
// short sound and over 900 the long one.
const char* MainMenu::settleSound(float distance, float W) {
    if (distance > 0.8f * W) return "mm_scroll_long";
    if (distance > 0.08f * W) return "mm_scroll_short";
    return nullptr;
}

// --- per frame ------------------------------------------------------------------------------------

void MainMenu::update(float dt) {
    _clockSeconds += dt;
    // Reading the container's position in each frame covers drags and settling actions alike, so
    // neither has to trigger the layout itself.
    layoutCarousel();
}

engine::Layer* MainMenu::itemOfPage(int index) const {
    return index >= 0 && index < static_cast<int>(_packItems.size()) ? _packItems[index].get() : nullptr;
}

engine::SkeletonAnimation* MainMenu::skeletonOf(const engine::Layer* item) const {
    return item ? item->getChildByTag<engine::SkeletonAnimation*>(kSkeletonTag) : nullptr;
}

void MainMenu::layoutCarousel() {
    const int n = static_cast<int>(_pages.size());
    if (n == 0) return;
    const float W = getScreenWidth(1), w = _itemWidth;
    const int pitch = std::max(1, static_cast<int>(w));
    // The central page changes after a whole pitch of scrolling, not at the half. With w = 400 and
    // nine packs, x = -750 gives q = -1 and page 1, placed at 400; x = 850 gives q = 2 and page 7,
    // placed at -800, which is how the ring goes on to the left of page 0.
    const int q = static_cast<int>(_container->getPositionX()) / pitch;
    const int c = roundItemID(-q);

    engine::Layer* centre = _pages[c].get();
    // During the leaving transition the flag is off: pages keep the places they had, while their
    // depth and visibility are still worked out.
    if (_pagesFollowScroll) centre->setPositionX(w * static_cast<float>(-q));
    centre->setLocalZOrder(10);
    // Marks the pages within two places of the central one. The others are hidden, because their
    // positions date from an earlier scroll and could fall on top of a current page.
    std::vector<bool> listed(n, false);
    listed[c] = true;
    for (int k = 1; k <= 2; ++k) {
        for (int side : {+1, -1}) {
            engine::Layer* page = _pages[roundItemID(c + side * k)].get();
            if (_pagesFollowScroll) page->setPositionX(centre->getPositionX() + side * w * static_cast<float>(k));
            page->setLocalZOrder(10 - k);
            // The tag is the page's index, given in init.
            listed[page->getTag()] = true;
        }
    }
    for (int i = 0; i < n; ++i) {
        engine::Layer* page = _pages[i].get();
        if (!listed[i]) {
            page->setVisible(false);
            continue;
        }
        // This is the page's centre, so half a pitch on either side gives its edges. With w = 400,
        // X = -150 leaves a strip 50 wide on the screen and the page shows; X = -250 hides it.
        const float X = _container->convertToWorldSpace(page->getPosition()).x;
        page->setVisible(!(X + w / 2 < 0 || X - w / 2 > W));
    }
    for (int i = 0; i < n; ++i) {
        engine::SkeletonAnimation* skeleton = skeletonOf(itemOfPage(i));
        if (!skeleton) continue;
        if (_pages[i]->isVisible()) {
            // The animation is touched only when visibility changes. Setting it in each frame
            // would hold the idle loop at its start.
            if (skeleton->getName() != kActive) {
                skeleton->setName(kActive);
                skeleton->setAnimation(0, "idle", true);
            }
        } else if (skeleton->getName() != kInactive) {
            skeleton->setName(kInactive);
            skeleton->clearTracks();
        }
    }
    for (int i = 0; i < n; ++i)
        if (_pages[i]->isVisible()) setItemAttributes(itemOfPage(i));
}

void MainMenu::setItemAttributes(engine::Layer* item) {
    if (!item) return;
    // Measured from the item rather than the page, because the transitions move items inside pages
    // that stand still.
    const float X = item->getParent()->convertToWorldSpace(item->getPosition()).x;
    const ItemLook look = itemLook(X, getScreenWidth(1), _itemWidth);
    item->setScale(look.scale);
    engine::Node* holder = item->getChildByTag(kTitleHolderTag);
    if (!holder) return;
    // While a transition turns the holder, the angle belongs to that action; writing it here as
    // well would undo the turn in each frame. The item itself leans by a tenth of the title's
    // angle, 4.5 degrees for 45.
    if (holder->getNumberOfRunningActions() == 0) {
        holder->setRotation(look.angle);
        item->setRotation(0.1f * holder->getRotation());
    }
    engine::Node* titleNode = holder->getChildByTag(kTitleNodeTag);
    engine::Node* title = titleNode ? titleNode->getChildByTag(kTitleSpriteTag) : nullptr;
    if (title) title->setOpacity(static_cast<uint8_t>(look.titleOpacity));
}

// --- touches --------------------------------------------------------------------------------------

void MainMenu::setControlsEnabled(bool enabled) {
    GameLayer::setControlsEnabled(enabled);
    switchTouchListener(enabled, [this](engine::EventListenerTouchOneByOne& listener) {
        listener.onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
        listener.onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
        listener.onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        listener.onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    });
    if (_forParentsButton) {
        _forParentsButton->setEnabled(enabled);
        // Keeps the button's normal look while it is disabled, so it does not change appearance
        // during transitions.
        _forParentsButton->setBright(true);
    }
    setShelfEnabled(enabled);
}

bool MainMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A drag still marked here was cancelled (a cancel does nothing else): this touch is a new
    // one, not its continuation, or the strip would jump to the old grab offset.
    _drag.dragStarted = false;
    _drag.pressed = false;
    _drag.touchDown(touch->getLocation());
    // Ends a settling move that is still running, so the strip does not slide on under the finger.
    // Answering true claims the touch, which brings its later moves and its release here.
    _container->stopAllActions();
    return true;
}

void MainMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // The first move beyond the threshold only starts the drag, and handleMoveLogic takes over
    // with the next one. Smaller movements leave the strip alone, so an unsteady tap still counts
    // as a tap.
    if (!_drag.dragStarted) {
        if (_drag.isBeyond(touch->getLocation(), kDragThreshold * getScreenWidth(1))) handlePressLogic(touch);
    } else if (_drag.pressed) {
        handleMoveLogic(touch);
    }
}

void MainMenu::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!_drag.dragStarted && (touch->getLocation() - _drag.touchDownPoint).length() < kDragThreshold * getScreenWidth(1)) {
        if (engine::Layer* item = getTouchedClicked(touch->getLocation())) {
            itemClicked(item);
            return;
        }
    }
    // Also reached by a tap that hits no item. onTouchBegan has stopped the strip, perhaps between
    // two packs, and the release logic brings it to a snap position again.
    handleReleaseLogic(touch);
}

void MainMenu::handlePressLogic(engine::Touch* touch) { _drag.press(*touch, *_container, nowMs()); }
void MainMenu::handleMoveLogic(engine::Touch* touch) { _drag.move(*touch, *_container, nowMs()); }
void MainMenu::moveParalaxLayer(engine::Touch* touch) { _drag.moveContainer(*touch, *_container); }
void MainMenu::gatherTouchMove(Vec2 delta) { _drag.gather(delta, nowMs()); }
Vec2 MainMenu::calculateTouchMoveVelocity() const { return _drag.velocity(); }

void MainMenu::handleReleaseLogic(engine::Touch*) {
    // The velocity is used directly as a distance in points: snapTarget adds it, damped if large,
    // to the present position.
    const float v = _drag.release(nowMs());
    const float x = _container->getPositionX();
    const float target = snapTarget(x, v, _itemWidth);
    if (const char* sound = settleSound(std::fabs(x - target), getScreenWidth(1)))
        SoundManager::playEffect(sound, 1.0f, false);
    _container->runAction(aaaMoveTo(Ease::BackOut, 1.0f, target, 0.0f, -1));
}

engine::Layer* MainMenu::getTouchedClicked(Vec2 point) const {
    for (size_t i = 0; i < _packItems.size(); ++i) {
        engine::Layer* item = _packItems[i].get();
        const engine::SkeletonAnimation* skeleton = skeletonOf(item);
        // A hidden page is not on the screen, whatever its last place was.
        if (!skeleton || !_pages[i]->isVisible()) continue;
        // The box is in the item's own space, so the point is converted into it, which takes the
        // item's scale and lean into account.
        if (skeleton->getBoundingBox().containsPoint(item->convertToNodeSpace(point))) return item;
    }
    return nullptr;
}

void MainMenu::itemClicked(engine::Layer* item) {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    const float X = item->getParent()->convertToWorldSpace(item->getPosition()).x;
    // The distance that brings the item to the centre. With W = 1000 and H = 600, an item at X =
    // 300 moves by 200 and opens, as it lies between 180 and 820; one at X = 100 moves by 400 and
    // does not open.
    const float d = W / 2 - X;
    _container->runAction(aaaMoveByX(Ease::BackOut, 1.0f, d, -1));
    if (std::fabs(d) > 0.08f * W) SoundManager::playEffect("mm_scroll_short", 1.0f, false);
    // Must be set before transitionIn, which finds the item to send away through the current pack.
    LevelManager::setCurrentPack(item->getTag());
    if (!(0.3f * H < X && X < W - 0.3f * H)) return;   // at a side edge: only brought to the centre

    SoundManager::playButtonClick();
    _whiteOverlay->setOpacity(0);
    _whiteOverlay->setVisible(true);
    _whiteOverlay->runAction(aaaFadeIn(1.5f, -1));
    transitionIn();
    setControlsEnabled(false);
    // Started after transitionIn, because that stops the actions of this layer and would cancel
    // the delayed push. The delay gives the leaving motions time to play.
    runAction(aaaSequence({aaaDelay(kOpenDelay, -1), engine::CallFunc::create([this] {
                               engine::Scene* chooser = Gallery::getInstance();
                               if (!chooser) {
                                   // Logged by the chooser; the menu comes back instead.
                                   transitionOut();
                                   _whiteOverlay->setVisible(false);
                                   return;
                               }
                               engine::Director::getInstance()->pushScene(
                                   engine::TransitionFade::create(0.5f, chooser, engine::Color3B::WHITE));
                           })},
                          -1));
}

// --- visits ---------------------------------------------------------------------------------------

void MainMenu::onEnter() {
    GameLayer::onEnter();
    // Sprite frames hold on to their textures, so they go first; the purge then makes room before
    // restoreArt loads the menu's own art.
    engine::SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
    restoreArt();
    // Needs the art back in place, since it also resets the current pack's skeleton.
    transitionOut();
    RateUsDialogue::showIfNeeded(2, 30);
    showShelfBadge();
    // The fade begun by the tap may have left the overlay opaque, and it would cover the returning
    // menu.
    _whiteOverlay->stopAllActions();
    _whiteOverlay->setVisible(false);
}

void MainMenu::onExit() {
    GameLayer::onExit();   // drops every listener of this layer, the touch listener with them
    // The pointer must not outlive the listener, or the next setControlsEnabled would work with
    // one that is already dropped.
    _touchListener = nullptr;
    releaseArt();
}

// Turns the current pack id into a page index by comparing item tags. The answer is 0 even when
// there are no packs, so callers check for empty pages before they use it.
int MainMenu::currentPageIndex() const {
    const int current = LevelManager::getCurrentPack();
    for (size_t i = 0; i < _packItems.size(); ++i)
        if (_packItems[i]->getTag() == current) return static_cast<int>(i);
    engine::logAt(engine::LogLevel::Warning, "MainMenu: the current pack %i is not among the packs; showing the first",
                  current);
    return 0;
}

void MainMenu::transitionIn() {
    // Cancels the delayed step of transitionOut, which would otherwise switch the controls on
    // again in the middle of leaving.
    stopAllActions();
    _pagesFollowScroll = false;
    setControlsEnabled(false);
    hideShelfBadge();
    SoundManager::playEffect("mm_transition_in", 1.0f, false);
    if (_pages.empty()) return;
    const float w = _itemWidth, H = getScreenHeight(1);
    const int a = currentPageIndex();
    engine::Layer* item = itemOfPage(a);
    if (engine::Node* holder = item->getChildByTag(kTitleHolderTag))
        holder->runAction(aaaRotateTo(Ease::BackIn, 1.5f, 180.0f, -1));
    // Item positions are relative to the page, where (w / 2, H / 2) is the resting place. The
    // current item leaves over the top, and its two neighbours each move one pitch outwards.
    item->runAction(aaaMoveTo(Ease::BackIn, 1.5f, w / 2, 1.5f * H, -1));
    itemOfPage(roundItemID(a + 1))->runAction(aaaMoveTo(Ease::BackIn, 1.3f, 1.5f * w, H / 2, -1));
    itemOfPage(roundItemID(a - 1))->runAction(aaaMoveTo(Ease::BackIn, 1.3f, -0.5f * w, H / 2, -1));
    if (_forParentsButton) _forParentsButton->runAction(aaaRotateTo(Ease::BackIn, 1.0f, -90.0f, -1));
}

void MainMenu::placeNeighbour(int index, float x, int zOrder, float itemStartX) {
    const float w = _itemWidth, H = getScreenHeight(1);
    engine::Layer* page = _pages[index].get();
    page->setPositionX(x);
    page->setLocalZOrder(zOrder);
    page->setVisible(true);
    engine::Layer* item = itemOfPage(index);
    // A move left over from an earlier transition would pull the item away from its new start.
    item->stopAllActions();
    item->setPositionX(itemStartX);
    item->runAction(aaaMoveTo(Ease::BackOut, 1.0f, w / 2, H / 2, -1));
}

void MainMenu::transitionOut() {
    _pagesFollowScroll = false;
    setControlsEnabled(false);
    if (_pages.empty()) return;
    const float w = _itemWidth, H = getScreenHeight(1);
    const int a = currentPageIndex();
    // Leaving moved three items out of their pages, so all are put back to rest. Hiding the pages
    // as well leaves just the five placed below in view.
    for (size_t i = 0; i < _pages.size(); ++i) {
        _packItems[i]->setPosition({w / 2, H / 2});
        _pages[i]->setVisible(false);
    }
    _pagesFollowScroll = true;

    _container->stopAllActions();
    // Returns the strip to the first round of the ring, however far it was scrolled. With w = 400
    // and a = 3 the container goes to -1200 and the page to 1200, from which layoutCarousel again
    // derives page 3.
    _container->setPositionX(-w * static_cast<float>(a));
    engine::Layer* centre = _pages[a].get();
    centre->setPositionX(w * static_cast<float>(a));
    centre->setVisible(true);
    centre->setLocalZOrder(10);
    for (int k = 1; k <= 2; ++k) {
        const float offset = w * static_cast<float>(k);
        // Wrapped indices fill both sides at the ends of the list: with nine packs and a = 0, page
        // 8 stands at -w and page 7 at -2w. The items start one pitch further out and slide in.
        placeNeighbour(roundItemID(a + k), centre->getPositionX() + offset, 10 - k, 1.5f * w);
        placeNeighbour(roundItemID(a - k), centre->getPositionX() - offset, 10 - k, -0.5f * w);
    }

    engine::Layer* item = itemOfPage(a);
    item->stopAllActions();
    item->setPosition({w / 2, 1.5f * H});
    if (engine::Node* holder = item->getChildByTag(kTitleHolderTag)) {
        holder->setRotation(180);
        holder->stopAllActions();
        // While this action runs, setItemAttributes leaves the angle alone; without it the title
        // would be set upright in the next frame instead of swinging in.
        holder->runAction(aaaRotateTo(Ease::BackOut, 1.5f, 0.0f, -1));
    }
    if (engine::SkeletonAnimation* skeleton = skeletonOf(item)) skeleton->setRotation(0);
    item->runAction(aaaMoveTo(Ease::BackOut, 1.5f, w / 2, H / 2, -1));

    // Touches stay off until the arrival has played. The sequence runs on the layer itself, so
    // transitionIn can cancel it.
    runAction(aaaSequence({aaaDelay(kAppearSeconds, -1), engine::CallFunc::create([this] {
                               setControlsEnabled(true);
                               _pagesFollowScroll = true;
                           })},
                          -1));
    if (_forParentsButton) {
        _forParentsButton->stopAllActions();
        _forParentsButton->runAction(aaaRotateTo(Ease::BackOut, 1.0f, 0.0f, -1));
    }
}

// --- the parents' area and the shelf --------------------------------------------------------------

void MainMenu::openParentsArea() {
    engine::Scene* area = ParentsPage::createScene();
    if (!area) {
        engine::logAt(engine::LogLevel::Error, "MainMenu: the parents' area cannot be built");
        return;
    }
    // Pushing keeps the menu underneath, so coming back from the area runs onEnter again.
    engine::Director::getInstance()->pushScene(area);
}

// The shelf badge lives in this layer once the shelf knows it (the start registers the menu's
// scene with the shelf, as the intro does).

void MainMenu::showShelfBadge() { Shelf::getInstance()->showAnimated(true, Shelf::onShelfShown); }

void MainMenu::hideShelfBadge() { Shelf::getInstance()->hideAnimated(true); }

void MainMenu::setShelfEnabled(bool enabled) { Shelf::getInstance()->setEnabled(enabled); }

// --- start scenes ---------------------------------------------------------------------------------
// `main-menu` (the carousel) and `gallery [PACK]` (the picture chooser on a pack, pushed over the
// main menu as the carousel would push it, so that its back button leads there). Registered here,
// with the menu, so that every program that links the menu has them.

namespace {

// A pack id among the catalogue's packs, or false.
bool parsePack(const std::string& text, int& pack) {
    // Empty text would be read as 0 and could pass for a pack. The limit of three characters keeps
    // the number within range for strtol.
    if (text.empty() || text.size() > 3) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // Anything left after the digits rejects the text, so "4x" fails, and so does text without a
    // number, where end stays at the start.
    if (*end != '\0') return false;
    for (int id : LevelManager::getInstance()->_packsOrder) {
        if (id == parsed) {
            pack = id;
            return true;
        }
    }
    return false;
}

engine::Scene* makeMainMenu(const std::vector<std::string>& args) {
    if (!args.empty()) {
        engine::logAt(engine::LogLevel::Error, "main-menu: takes no arguments");
        return nullptr;
    }
    // As at launch: the chooser's scene is built before the menu shows, not when a pack is tapped,
    // and the menu's scene is the shelf badge's.
    Gallery::getInstance();
    engine::Scene* menu = MainMenu::createScene();
    if (menu) Shelf::getInstance()->setParentScene(menu);
    return menu;
}

engine::Scene* makeGallery(const std::vector<std::string>& args) {
    int pack = 0;
    if (args.size() > 1 || (args.size() == 1 && !parsePack(args[0], pack))) {
        engine::logAt(engine::LogLevel::Error, "gallery: expects at most one PACK id (0..8)");
        return nullptr;
    }
    // Set before the scenes are entered, as the menu centres on the current pack when it arrives.
    if (args.size() == 1) LevelManager::setCurrentPack(pack);
    engine::Scene* menu = MainMenu::createScene();
    // Building the chooser here reports a failure before the menu is returned, and lets the action
    // below push it without another check.
    if (!menu || !Gallery::getInstance()) return nullptr;
    Shelf::getInstance()->setParentScene(menu);
    // Pushed in the first frame, once the menu runs.
    menu->runAction(engine::CallFunc::create([] { engine::Director::getInstance()->pushScene(Gallery::getInstance()); }));
    return menu;
}

// Initialising these constants is what performs the registration, so no other code has to call it.
const bool kMainMenuRegistered = registerStartScene("main-menu", "", makeMainMenu);
const bool kGalleryRegistered = registerStartScene("gallery", "[PACK]", makeGallery);

}  // namespace
