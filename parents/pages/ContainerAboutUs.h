#pragma once
// The "About Us" page: who we are, a video preview that opens our video, what our apps are like
// (four rows with a check mark) and a link to our website.
#include "parents/pages/BaseContainer.h"

class ContainerAboutUs : public BaseContainer {
public:
    static ContainerAboutUs* createContainer(EventCallback callback);
    bool initContainer() override;

    // A feature row: the light check at the left of the text's first line, the text wrapped at the
    // rest of the page width; as tall as the text.
    engine::Node* createListItem(const std::string& text);

protected:
    ContainerAboutUs() = default;
};
