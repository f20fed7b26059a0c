#pragma once
// The "Help center" page: the questions parents ask most, each opening to its answer, and a link
// that writes us an e-mail.
#include <string>
#include <utility>
#include <vector>

#include "parents/pages/BaseContainer.h"

class ContainerHelpCenter : public BaseContainer {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;   // (question, answer)

    static ContainerHelpCenter* createContainer(EventCallback callback);   // our own questions
    static ContainerHelpCenter* createContainer(Entries entries, EventCallback callback);
    bool initContainer() override;

    static Entries defaultEntries();

protected:
    ContainerHelpCenter() = default;

private:
    Entries _entries;
};
