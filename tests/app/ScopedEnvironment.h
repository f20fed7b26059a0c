#pragma once
// Sets (or with nullptr unsets) environment variables for the lifetime of the object and then
// restores what was there.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) setenv(name.c_str(), value, 1);
        else unsetenv(name.c_str());
    }

    // The device language as the desktop reads it: LANG only, LC_ALL and LC_MESSAGES unset.
    void setDeviceLanguage(const char* lang) {
        set("LC_ALL", nullptr);
        set("LC_MESSAGES", nullptr);
        set("LANG", lang);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace testing_support
