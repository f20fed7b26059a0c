/*
 * Turns a palette position and a tool into the colours and image names that belong to them. For
 * patterns and shines the position first goes through an order list to an image number, and both
 * the file names and the pattern particle colours follow from that number, not from the position.
 * The static methods go through one object made on first use; its constructor fills the palette
 * and order lists and also picks the folder of the pattern tiles.
 */
#include "drawing/colors/ColorManager.h"

#include <algorithm>
#include <cstdio>

#include "app/layout/ScreenManager.h"

namespace {

struct PaletteEntry {
    // Serves as the key when an outline is looked up by colour, so two entries with the same
    // colour would both get the first one's outline.
    engine::Color3B colour;
    engine::Color3B outline;
};

// Palette colour and the darker colour of its swatch rim and tool outline, in palette order.
const PaletteEntry kPalette[ColorManager::kPositions] = {
    {{227, 75, 66}, {191, 63, 57}},
    {{230, 110, 63}, {204, 98, 55}},
    {{238, 183, 76}, {211, 162, 67}},
    {{142, 209, 67}, {125, 183, 59}},
    {{144, 243, 255}, {129, 219, 230}},
    {{111, 110, 255}, {100, 99, 230}},
    {{225, 218, 211}, {201, 193, 187}},
    {{156, 51, 44}, {127, 35, 33}},
    {{179, 84, 47}, {153, 72, 39}},
    {{255, 156, 18}, {230, 140, 15}},
    {{109, 156, 47}, {91, 131, 41}},
    {{90, 208, 219}, {80, 184, 193}},
    {{59, 58, 167}, {49, 49, 141}},
    {{153, 139, 168}, {131, 117, 142}},
    {{237, 142, 139}, {190, 114, 112}},
    {{238, 167, 135}, {204, 142, 116}},
    {{248, 213, 139}, {222, 191, 124}},
    {{160, 217, 94}, {141, 191, 83}},
    {{168, 220, 229}, {149, 197, 205}},
    {{185, 154, 227}, {163, 137, 202}},
    {{171, 189, 200}, {149, 166, 174}},
    {{234, 136, 171}, {191, 111, 140}},
    {{232, 205, 170}, {204, 180, 149}},
    {{255, 253, 129}, {230, 228, 115}},
    {{139, 232, 138}, {124, 206, 124}},
    {{119, 203, 218}, {105, 179, 192}},
    {{234, 165, 243}, {209, 147, 217}},
    {{177, 179, 181}, {152, 154, 155}},
    {{234, 65, 127}, {191, 53, 104}},
    {{187, 145, 94}, {153, 118, 77}},
    {{255, 234, 94}, {230, 210, 84}},
    {{103, 212, 104}, {91, 187, 91}},
    {{17, 160, 173}, {13, 136, 147}},
    {{226, 117, 237}, {202, 104, 211}},
    {{132, 134, 135}, {107, 109, 109}},
    {{171, 44, 92}, {153, 40, 82}},
    {{196, 148, 60}, {153, 116, 47}},
    {{210, 208, 82}, {160, 158, 62}},
    {{62, 135, 73}, {49, 109, 58}},
    {{32, 94, 117}, {26, 74, 91}},
    {{134, 85, 199}, {117, 74, 174}},
    {{87, 88, 90}, {62, 63, 64}},
    {{135, 42, 77}, {102, 32, 58}},
    {{138, 65, 36}, {111, 53, 29}},
    {{153, 151, 52}, {128, 126, 43}},
    {{43, 94, 15}, {30, 68, 13}},
    {{29, 43, 87}, {21, 30, 62}},
    {{84, 50, 120}, {66, 39, 95}},
    {{0, 0, 0}, {30, 30, 30}}
};

// Palette position -> pattern image number / shine image number (0-based; file names add 1).
const int kPatternsOrder[ColorManager::kPositions] = {47, 46, 45, 34, 43, 42, 41, 40, 39, 38, 37, 36, 35, 44, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 20, 19, 18, 17, 23, 21, 16, 15, 13, 14, 12, 11, 10, 9, 8, 22, 6, 5, 4, 3, 2, 1, 0, 48, 7};
// Both lists hold each number from 0 to 48 once; a repeated number would leave another image
// unreachable. Position 0 gives pattern 47 and shine 43, so the files end in 48 and 44. A pattern
// number above 48 would also read past kPatternParticleColors.
const int kShinesOrder[ColorManager::kPositions] = {43, 37, 31, 26, 20, 15, 9, 41, 35, 30, 24, 19, 13, 7, 42, 36, 47, 25, 23, 14, 8, 46, 40, 34, 29, 21, 18, 12, 44, 38, 32, 27, 22, 16, 10, 45, 39, 33, 28, 2, 17, 11, 6, 5, 4, 3, 1, 0, 48};

// Particle colour of each pattern image, by pattern number.
const engine::Color3B kPatternParticleColors[ColorManager::kPositions] = {
    {161, 123, 52},
    {220, 166, 255},
    {159, 166, 231},
    {244, 143, 177},
    {255, 185, 31},
    {152, 237, 237},
    {250, 138, 175},
    {110, 156, 49},
    {37, 125, 119},
    {142, 38, 77},
    {231, 125, 117},
    {148, 94, 44},
    {244, 143, 177},
    {166, 245, 255},
    {255, 218, 156},
    {255, 164, 215},
    {168, 228, 255},
    {50, 227, 232},
    {144, 209, 67},
    {242, 120, 114},
    {119, 231, 242},
    {3, 169, 157},
    {76, 133, 212},
    {107, 222, 185},
    {222, 149, 213},
    {244, 143, 177},
    {239, 212, 91},
    {248, 89, 121},
    {222, 114, 145},
    {207, 193, 255},
    {105, 205, 202},
    {244, 131, 64},
    {84, 50, 120},
    {53, 54, 75},
    {7, 98, 50},
    {255, 169, 17},
    {88, 205, 166},
    {125, 228, 125},
    {255, 242, 152},
    {254, 157, 45},
    {109, 180, 206},
    {242, 183, 12},
    {91, 131, 217},
    {222, 109, 76},
    {255, 255, 0},
    {255, 65, 161},
    {246, 50, 44},
    {153, 218, 208},
    {255, 91, 108}
};

// Replaced once, when the singleton is made, by the folder that suits the display.
std::string s_patternFolder = "drawing/patterns/0.5/";

}  // namespace

ColorManager* ColorManager::getInstance() {
    static ColorManager* instance = new ColorManager();  // lives until the process ends
    return instance;
}

ColorManager::ColorManager() {
    for (const PaletteEntry& entry : kPalette) _palette.push_back(entry.colour);
    _patternsOrder.assign(std::begin(kPatternsOrder), std::end(kPatternsOrder));
    _shinesOrder.assign(std::begin(kShinesOrder), std::end(kShinesOrder));

    s_patternFolder = patternFolderForScaleFactor(ScreenManager::getDefaultContentScaleFactor());
}

std::string ColorManager::patternFolderForScaleFactor(float defaultContentScaleFactor) {
    // Pattern tiles are drawn at four resolutions; pick the one for the menus' scale factor.
    const float x = 1.0f / defaultContentScaleFactor;
    // Ordered from the largest threshold down, because the first one passed wins. A scale factor
    // of 0.8 gives x = 1.25 and "1.3"; a factor of 1 gives x = 1 and "1.0"; a factor of 2 gives x
    // = 0.5, which passes none and falls through to "0.5".
    const std::pair<float, const char*> thresholds[] = {{1.15f, "1.3"}, {0.85f, "1.0"}, {0.6f, "0.75"}};
    for (const auto& [threshold, name] : thresholds)
        if (x > threshold) return std::string("drawing/patterns/") + name + "/";
    return "drawing/patterns/0.5/";
}

// Keeps lookups by position inside the tables: -1 becomes 0 and 60 becomes 48.
int ColorManager::clampPosition(int position) { return std::clamp(position, 0, kPositions - 1); }

std::vector<engine::Color3B> ColorManager::getColorOrders() { return getInstance()->_palette; }
std::vector<int> ColorManager::getPatternsOrders() { return getInstance()->_patternsOrder; }
std::vector<int> ColorManager::getShinesOrders() { return getInstance()->_shinesOrder; }

// Gives the 0-based image number. Only kPatternTool reads the pattern list; any other tool value,
// a colour tool's too, reads the shine list.
int ColorManager::getOrderedPatternId(int position, int tool) {
    const ColorManager* self = getInstance();
    const int p = clampPosition(position);
    return tool == kPatternTool ? self->_patternsOrder[p] : self->_shinesOrder[p];
}

// Every image name takes the kind twice and the image number (1-based) once.
std::string ColorManager::formatName(const char* format, int position, int tool) {
    const char* kind = tool == kPatternTool ? "pattern" : "shine";
    char name[128];
    // The arguments are fixed, so each format must hold two %s and then one %i, in that order. A
    // name longer than 127 characters would be cut off.
    std::snprintf(name, sizeof name, format, kind, kind, getOrderedPatternId(position, tool) + 1);
    return name;
}

std::string ColorManager::getIconPatternName(int position, int tool) {
    return formatName("tools/%s/icon_%s%i.png", position, tool);
}
std::string ColorManager::getButtonPatternName(int position, int tool) {
    // The first "%s" is followed by a plural s: position 0 with the pattern tool gives
    // "patterns/button_palette_pattern48.png".
    return formatName("%ss/button_palette_%s%i.png", position, tool);
}
std::string ColorManager::getToolPatternName(int position, int tool) {
    return formatName("tool_%s/tool_%s%i.png", position, tool);
}
std::string ColorManager::getPalettePatternName(int position, int tool) {
    return formatName("%ss/palette_%s%i.png", position, tool);
}

std::string ColorManager::getPatternNameForDrawing(int position, int tool) {
    getInstance();  // the pattern folder is chosen with the singleton
    const int number = getOrderedPatternId(position, tool) + 1;
    // Only pattern tiles depend on the display's resolution; shines come from a single folder.
    if (tool == kPatternTool) return s_patternFolder + "pattern" + std::to_string(number) + ".png";
    return "drawing/shines/shine" + std::to_string(number) + ".png";
}

const std::string& ColorManager::getPatternFolder() {
    // Without this call a first caller would get the initial 0.5 folder instead of the one chosen
    // in the constructor.
    getInstance();
    return s_patternFolder;
}

engine::Color3B ColorManager::getColor(int position) { return getInstance()->_palette[clampPosition(position)]; }

engine::Color3B ColorManager::getOutlineColor(int position) { return getOutlineColor(getColor(position)); }

// Compares colours exactly, so a shade that differs by one in any channel already gets white. The
// overload taking a position comes through here as well.
engine::Color3B ColorManager::getOutlineColor(const engine::Color3B& colour) {
    for (const PaletteEntry& entry : kPalette)
        if (entry.colour == colour) return entry.outline;
    return engine::Color3B::WHITE;
}

// For colour tools the particles take the painted colour itself.
engine::Color3B ColorManager::getParticleColor(int tool, int position) {
    if (tool == kPatternTool) return getPatternParticleColor(position);
    if (tool == kShineTool) return getShinesParticleColor(position);
    return getColor(position);
}

engine::Color3B ColorManager::getPatternParticleColor(int position) {
    // The particle table is indexed by image number, not by position: position 0 is pattern 47, so
    // it gives {153, 218, 208} and not the first row.
    return kPatternParticleColors[getOrderedPatternId(position, kPatternTool)];
}

// Shines have no particle table: the palette colour at the same position is used, whichever shine
// image the order list puts there.
engine::Color3B ColorManager::getShinesParticleColor(int position) { return getColor(position); }
