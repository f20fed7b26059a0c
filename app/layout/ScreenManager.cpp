/*
 * Keeps one factor in a static field and hands factors on to the director; storing a default
 * leaves the director unchanged until setDefaultContentScaleFactor() applies it.
 */
#include "app/layout/ScreenManager.h"

#include "engine/core/Director.h"

float ScreenManager::_defaultContentScaleFactor = 1.0f;

void ScreenManager::setDefaultScaleFactorValue(float factor) { _defaultContentScaleFactor = factor; }
float ScreenManager::getDefaultContentScaleFactor() { return _defaultContentScaleFactor; }
void ScreenManager::setContentScaleFactor(float factor) { engine::Director::getInstance()->setContentScaleFactor(factor); }
void ScreenManager::setDefaultContentScaleFactor() { setContentScaleFactor(_defaultContentScaleFactor); }
