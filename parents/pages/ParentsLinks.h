#pragma once
// Where the parents' area sends a parent: web pages and a feedback e-mail, through the host.
#include <string>

// Opens `address` (http, https or mailto) with the host's link opener: on the phone the system
// opens it; on the desktop only web and mail addresses reach the desktop's opener. An empty
// address is logged and ignored.
void openParentsLink(const std::string& address);

// "mailto:<support address>?subject=<title> v<version> Feedback;" with every space of the whole
// address written as "%20", so the address is one piece a mail program takes whole.
std::string feedbackEmailAddress(const std::string& supportAddress, const std::string& title,
                                 const std::string& version);
