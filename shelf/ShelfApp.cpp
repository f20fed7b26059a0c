/*
 * Turns one JSON app record into a ShelfApp, leaving the default wherever a member is missing or
 * has the wrong type, and tells whether the app is listed in a country.
 */
#include "shelf/ShelfApp.h"

#include <algorithm>

#include "app/text/TextUtils.h"
#include "shelf/JsonMembers.h"

namespace {

std::string stringMember(const rapidjson::Value& record, const char* name) {
    const rapidjson::Value* value = jsonMember(record, name);
    if (!value || !value->IsString()) return {};
    // Built with the explicit length, so a string holding a NUL character is not cut short.
    return std::string(value->GetString(), value->GetStringLength());
}

}  // namespace

ShelfApp::ShelfApp(const rapidjson::Value& record) {
    if (!record.IsObject()) return;
    bundleId = stringMember(record, "bundleId");
    title = stringMember(record, "title");
    description = stringMember(record, "description");
    featuredTitle = stringMember(record, "featured_title");
    featuredDescription = stringMember(record, "featured_description");
    icon = stringMember(record, "icon");
    banner = stringMember(record, "banner");
    url = stringMember(record, "url");
    const rapidjson::Value* score = jsonMember(record, "score");
    // A score such as 3.5, or one beyond 32 bits, is not an int to RapidJSON and leaves 0.
    if (score && score->IsInt()) baseScore = score->GetInt();
    const rapidjson::Value* list = jsonMember(record, "countries");
    if (list && list->IsArray()) {
        for (const rapidjson::Value& code : list->GetArray()) {
            // Elements that are not strings are left out: they can name no country.
            if (code.IsString()) countries.push_back(toupper(std::string(code.GetString(), code.GetStringLength())));
        }
    }
}

bool ShelfApp::isListedIn(const std::string& countryCode) const {
    // The stored codes are upper case: "DE" matches an entry read from "de", while "de" or an
    // empty code does not.
    return countries.empty() || std::find(countries.begin(), countries.end(), countryCode) != countries.end();
}
