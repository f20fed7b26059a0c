#pragma once
// Screen measures and the device class. "Screen" is the director's visible size in points (with
// the launch settings the frame size in pixels). Positions are not offset by the visible origin.
// Main thread only.
#include "engine/base/Math.h"

float getScreenWidth(float f);               // screen width × f
float getScreenHeight(float f);              // screen height × f
engine::Size getScreenSize();
engine::Vec2 getScreenPercentPosition(float px, float py);   // (width × px, height × py)
engine::Vec2 getScreenMiddlePosition();      // getScreenPercentPosition(0.5, 0.5)
float getConstantValue(float f);             // f × the shorter side (the height when square)
float getInverseContentScaleFactor();        // 1 / the director's content scale factor

bool isLandscape();                          // width > height
bool isTablet();                             // longer / shorter side < 1.55
bool isDeviceProportionBiggerThan2to1();     // longer / shorter side > 1.9
float getEyebrowSize();                      // 8% of the shorter side (top and side padding)
