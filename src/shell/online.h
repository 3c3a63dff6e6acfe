#pragma once

#include <QNetworkInformation>
#include <QUrl>
#include <functional>

// Whether the internet can be reached, as the desktop's network information
// tells it. Where nothing can tell (no backend), the answer is true, so that
// work that needs the internet is tried rather than refused.
bool Is_Online();
bool Online_From(QNetworkInformation::Reachability reachability);

// Where Is_Online takes the reachability from: the desktop's network
// information by default (Unknown where it has no backend); replaceable in
// tests, nullptr restores the desktop's.
using Reachability_Source = std::function<QNetworkInformation::Reachability()>;
void Set_Reachability_Source(Reachability_Source source);

// The maker's feedback and comments page.
QUrl Comments_Page();

// Warns when offline ("You must be connected to the internet to use this
// function"), then in every case asks the desktop to open the comments page
// in the browser.
void Open_Comments();
