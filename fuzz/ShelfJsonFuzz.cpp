// Fuzzes the shelf's two readers of outside JSON: the metadata answer and "shelf.json" (the app
// records, the country filter, the badge and the plain-name checks). Neither may crash; every
// app that comes out has plain file names, and the badge name is plain whenever the list is usable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/RapidJson.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "shelf/ShelfData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = [] { engine::setLogLevel(engine::LogLevel::Error); return true; }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    ShelfData::Metadata metadata;
    (void)ShelfData::parseMetadata(text.data(), text.size(), metadata);

    for (const char* country : {"DE", ""}) {
        rapidjson::Document document;
        std::vector<ShelfApp> apps;
        std::string badge;
        const bool usable = ShelfData::parseShelfList(text, "com.zanzo.drawing", country, document, apps, badge);
        for (const ShelfApp& app : apps) {
            if (!engine::FileUtils::isPlainFileName(app.icon) || !engine::FileUtils::isPlainFileName(app.banner) ||
                app.bundleId == "com.zanzo.drawing" || !app.isListedIn(country))
                std::abort();
        }
        if (usable && !engine::FileUtils::isPlainFileName(badge)) std::abort();
    }
    return 0;
}
