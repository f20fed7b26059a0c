#include "parents/pages/ParentsLinks.h"

#include "app/host/HostCalls.h"
#include "app/text/TextUtils.h"
#include "engine/base/Log.h"

void openParentsLink(const std::string& address) {
    if (address.empty()) {
        engine::logAt(engine::LogLevel::Warning, "ParentsPage: no address to open");
        return;
    }
    // The hosts open an app's store address as a link when the app itself cannot be opened; with no
    // app named that is the plain link opener (the desktop's checks web and mail addresses).
    openApplication("", address);
}

std::string feedbackEmailAddress(const std::string& supportAddress, const std::string& title,
                                 const std::string& version) {
    const std::string address = "mailto:" + supportAddress + "?subject=" + title + " v" + version + " Feedback;";
    return string_replace(address, " ", "%20");
}
