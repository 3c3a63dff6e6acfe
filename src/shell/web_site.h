#pragma once

// The maker's web site, ending in "/": the feedback page and the version
// check live below it. A packager sets the real address here.
inline constexpr char k_maker_site[] = "https://tavro.example.com/tavro5/";

// The book form's two look-ups: the ISBN page (the ISBN's characters are
// appended), the name of its site for the menu, and the library catalogue's
// search page, where the user pastes the title.
inline constexpr char k_isbn_lookup_page[] = "https://openlibrary.org/isbn/";
inline constexpr char k_isbn_lookup_name[] = "Open Library";
inline constexpr char k_library_catalogue_page[] =
    "https://catalog.loc.gov/cgi-bin/Pwebrecon.cgi?DB=local&PAGE=First";

// The video form's film look-up: the film database's title search, the
// title (percent-encoded) appended as the query's value.
inline constexpr char k_film_search_page[] = "https://www.imdb.com/find?q=";
