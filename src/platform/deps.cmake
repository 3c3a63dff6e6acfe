find_package(PkgConfig REQUIRED)
# Scanners are driven through SANE.
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
target_link_libraries(tavro PUBLIC PkgConfig::SANE)
# The backends, loaded at run time, must find the scanner layer's
# pthread_setcanceltype (see scanner.cpp) before the C library's.
target_link_options(tavro INTERFACE "LINKER:--export-dynamic-symbol=pthread_setcanceltype")
target_link_libraries(tavro PUBLIC ${CMAKE_DL_LIBS})
# The audio CD is read through libcdio (drives and disc images alike).
pkg_check_modules(CDIO REQUIRED IMPORTED_TARGET libcdio)
target_link_libraries(tavro PUBLIC PkgConfig::CDIO)
# Full-screen video of the media player.
find_package(Qt6 REQUIRED COMPONENTS MultimediaWidgets)
target_link_libraries(tavro PUBLIC Qt6::MultimediaWidgets)
# Spelling through hunspell and the system's dictionaries.
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
target_link_libraries(tavro PUBLIC PkgConfig::HUNSPELL)
# Mail: messages through GMime, SMTP and IMAP through libcurl.
pkg_check_modules(GMIME REQUIRED IMPORTED_TARGET gmime-3.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(tavro PUBLIC PkgConfig::GMIME PkgConfig::CURL)
# A started program's window is asked to open maximised through the X server.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(tavro PUBLIC PkgConfig::XCB)
# Print jobs go to the print queues through CUPS (Qt's printer information
# tells the printers' papers and resolutions).
find_package(Cups REQUIRED)
target_link_libraries(tavro PUBLIC Cups::Cups)
