#include "shelf/ShelfApp.h"

#include <algorithm>

#include "app/text/TextUtils.h"

namespace {

std::string stringMember(const rapidjson::Value& record, const char* name) {
    const auto it = record.FindMember(name);
    if (it == record.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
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
    const auto score = record.FindMember("score");
    if (score != record.MemberEnd() && score->value.IsInt()) baseScore = score->value.GetInt();
    const auto list = record.FindMember("countries");
    if (list != record.MemberEnd() && list->value.IsArray()) {
        for (const rapidjson::Value& code : list->value.GetArray()) {
            // Elements that are not strings are left out: they can name no country.
            if (code.IsString()) countries.push_back(toupper(std::string(code.GetString(), code.GetStringLength())));
        }
    }
}

bool ShelfApp::isListedIn(const std::string& countryCode) const {
    return countries.empty() || std::find(countries.begin(), countries.end(), countryCode) != countries.end();
}
