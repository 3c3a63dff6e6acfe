#pragma once

#include <QNetworkInformation>
#include <QUrl>

// Whether the internet can be reached, as the desktop's network information
// tells it. Where nothing can tell (no backend), the answer is true, so that
// work that needs the internet is tried rather than refused.
// Tests stand in through G_Stand_Ins.online.
bool Is_Online();
bool Online_From(QNetworkInformation::Reachability reachability);

// Whether a dial-up link is up (a point-to-point interface), the question
// behind "You may disconnect from the Internet now" and the contacts book's
// Call: a machine on a network card is reachable without any link to hang
// up. Tests stand in through G_Stand_Ins.dial_up.
bool Dial_Up_Online();

// The feedback and comments page: setting "FeedbackPage" of section
// "Update", by default the page on the maker's site.
QUrl Comments_Page();

// Warns when offline ("You must be connected to the internet to use this
// function"), then in every case asks the desktop to open the comments page
// in the browser.
void Open_Comments();
