find_package(PkgConfig REQUIRED)
# Scanners are driven through SANE.
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
target_link_libraries(tavro PUBLIC PkgConfig::SANE)
# The audio CD is read through libcdio (drives and disc images alike).
pkg_check_modules(CDIO REQUIRED IMPORTED_TARGET libcdio)
target_link_libraries(tavro PUBLIC PkgConfig::CDIO)
