#pragma once

// The maker's web site, ending in "/": the feedback page and the version
// check live below it. A packager sets the real address here.
inline constexpr char k_maker_site[] = "https://tavro.example.com/tavro5/";
