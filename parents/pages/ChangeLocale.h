#pragma once
// The "Change locale" page: the voice-over languages the game offers, the current one first, each
// in its own script; a tap chooses that language (stored, see Locale::setVoiceOverCode) and moves the
// check mark to it. A back link returns to Settings.
#include <vector>

#include "engine/base/RefPtr.h"
#include "parents/pages/BaseContainer.h"

class LocaleListItem;

class ChangeLocale : public BaseContainer {
public:
    static ChangeLocale* createContainer(EventCallback callback);
    bool initContainer() override;
    void updateContent() override;   // selects exactly the row of the current voice-over language

    const std::vector<engine::RefPtr<LocaleListItem>>& getLanguageRows() const { return _rows; }

protected:
    ChangeLocale() = default;

private:
    std::vector<engine::RefPtr<LocaleListItem>> _rows;
};
