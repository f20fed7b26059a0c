#pragma once
// The "Settings" page: the background music switch, the way to the notification settings and,
// when the game offers voice-over languages, the current one with the way to the language list.
// Each row has its label at the left and its control at the right.
#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"
#include "parents/pages/BaseContainer.h"

class Switcher;

class ContainerSettings : public BaseContainer {
public:
    // `musicOn`: the switch's first state.
    static ContainerSettings* createContainer(bool musicOn, EventCallback callback);
    bool initContainer() override;
    void updateContent() override;   // shows the current voice-over language

    engine::Label* getVoiceOverLabel() const { return _voiceOverLabel.get(); }   // null without languages
    Switcher* getMusicSwitch() const { return _musicSwitch.get(); }

protected:
    ContainerSettings() = default;

private:
    bool _musicOn = true;
    engine::RefPtr<engine::Label> _voiceOverLabel;
    engine::RefPtr<Switcher> _musicSwitch;
};
