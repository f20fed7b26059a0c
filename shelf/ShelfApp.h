#pragma once
// ShelfApp: one promoted app of the cross-promotion shelf, as one app record of "shelf.json"
// describes it, with the score that orders the shelf and whether it is installed here.
//
// Built from a JSON app record: each string member when present and a string (else empty),
// "score" when an integer (else 0), "countries" when an array (its string elements, upper-cased).
// Copied and moved by value.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RapidJson.h"

struct ShelfApp {
    bool installed = false;       // canOpenApplication(bundleId) of the host, refreshed by the screen
    int32_t currentScore = -1;    // orders the shelf; -1 until set from the settings store
    int32_t baseScore = 0;        // "score"
    std::string bundleId;
    std::string title;
    std::string description;
    std::string featuredTitle;
    std::string featuredDescription;
    std::string icon;             // file name of the icon image in the shelf cache
    std::string banner;           // file name of the banner image in the shelf cache
    std::string url;              // the app's store URL
    std::vector<std::string> countries;   // store-front country codes, upper case; empty: every country

    ShelfApp() = default;
    explicit ShelfApp(const rapidjson::Value& record);

    // The sum that orders the shelf: a not-installed app gets 100 on top of its score.
    int64_t rank() const { return int64_t(currentScore) + (installed ? 0 : 100); }
    // A sorts before B when its rank is lower (the shelf shows the list reversed, best first).
    bool operator<(const ShelfApp& other) const { return rank() < other.rank(); }

    // Whether the app is listed in `countryCode` (exact comparison).
    bool isListedIn(const std::string& countryCode) const;
};
