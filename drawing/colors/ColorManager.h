#pragma once
// The palette catalogue: 49 colours for the colour tools, 49 patterns for the pattern tool and 49
// shines for the shine tool, each at a palette position 0..48 (positions outside are clamped).
// It answers which colour to paint with, which darker colour rims its swatch, which images show a
// pattern or shine in the palette, on the buttons and on the canvas, and which colour the
// particles take after a stroke.
#include <string>
#include <vector>

#include "engine/base/Math.h"

class ColorManager {
public:
    static constexpr int kPatternTool = 6;
    static constexpr int kShineTool = 5;
    static constexpr int kPositions = 49;

    static ColorManager* getInstance();

    static std::vector<engine::Color3B> getColorOrders();
    static std::vector<int> getPatternsOrders();
    static std::vector<int> getShinesOrders();
    static int getOrderedPatternId(int position, int tool);

    static std::string getIconPatternName(int position, int tool);
    static std::string getButtonPatternName(int position, int tool);
    static std::string getToolPatternName(int position, int tool);
    static std::string getPalettePatternName(int position, int tool);
    static std::string getPatternNameForDrawing(int position, int tool);

    static engine::Color3B getColor(int position);
    static engine::Color3B getOutlineColor(int position);
    static engine::Color3B getOutlineColor(const engine::Color3B& colour);  // white when not a palette colour
    static engine::Color3B getParticleColor(int tool, int position);
    static engine::Color3B getPatternParticleColor(int position);
    static engine::Color3B getShinesParticleColor(int position);

    // The folder of the pattern tiles drawn for this display, chosen once when the singleton is made.
    static const std::string& getPatternFolder();
    // The folder for a given default content scale factor (what the singleton picks at creation).
    static std::string patternFolderForScaleFactor(float defaultContentScaleFactor);

private:
    ColorManager();
    static int clampPosition(int position);
    static std::string formatName(const char* format, int position, int tool);

    std::vector<engine::Color3B> _palette;
    std::vector<int> _patternsOrder;
    std::vector<int> _shinesOrder;
};
