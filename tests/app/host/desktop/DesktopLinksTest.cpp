/*
 * Checks which links the desktop agrees to open and in what form, and which strings pass as store
 * package names. desktopAddressFor answers an optional: a web or mail link comes back unchanged, a
 * market link to a package's details comes back as the matching https page, and a refused link
 * gives nullopt. The two tests share no state and can run in either order.
 */
#include "app/host/desktop/DesktopLinks.h"

#include <gtest/gtest.h>

TEST(DesktopLinks, OnlyWebMailAndStoreLinksAreOpened) {
    const struct { const char* link; std::optional<std::string> address; } cases[] = {
        {"https://www.zanzo.example/privacy-policy", "https://www.zanzo.example/privacy-policy"},
        {"http://zanzo.example", "http://zanzo.example"},
        {"HTTPS://Zanzo.Example/A", "HTTPS://Zanzo.Example/A"},
        {"mailto:support@zanzo.example?subject=Zanzo%20Drawing%20v0.1.0%20Feedback;",
         "mailto:support@zanzo.example?subject=Zanzo%20Drawing%20v0.1.0%20Feedback;"},
        {"market://details?id=com.example.colours", "https://play.google.com/store/apps/details?id=com.example.colours"},
        {"market://details?id=com.example.app&referrer=utm_source%3Dshelf",
         "https://play.google.com/store/apps/details?id=com.example.app&referrer=utm_source%3Dshelf"},
        // refused
        {"", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"intent://scan/#Intent;scheme=zxing;end", std::nullopt},
        {"ftp://zanzo.example/file", std::nullopt},
        {"zanzo-drawing://open", std::nullopt},
        {"/usr/bin/xterm", std::nullopt},
        {"--help", std::nullopt},
        {"https://", std::nullopt},
        {"https:///etc/passwd", std::nullopt},
        {"mailto:", std::nullopt},
        {"https://zanzo.example/a b", std::nullopt},
        {"https://zanzo.example/\nrm -rf ~", std::nullopt},
        {" https://zanzo.example", std::nullopt},
        {"market://details?id=", std::nullopt},
        {"market://details?id=com.example;rm", std::nullopt},
        {"market://details?id=com.example&x=$(id)", std::nullopt},
        {"market://search?q=colouring", std::nullopt},
    };
    // Both sides are optionals, so a refused link must give no value at all; an empty string would
    // fail here.
    for (const auto& c : cases) EXPECT_EQ(desktopAddressFor(c.link), c.address) << '"' << c.link << '"';
}

TEST(DesktopLinks, StorePackageNames) {
    EXPECT_TRUE(isStorePackageName("com.zanzo.drawing"));
    EXPECT_TRUE(isStorePackageName("org.example_app.v2"));
    EXPECT_FALSE(isStorePackageName(""));
    EXPECT_FALSE(isStorePackageName("com.example/../x"));
    EXPECT_FALSE(isStorePackageName("com example"));
    // Letters are allowed, but a run of 300 of them with no dot is still refused.
    EXPECT_FALSE(isStorePackageName(std::string(300, 'a')));
}
