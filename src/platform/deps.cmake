# The audio CD is read through libcdio (drives and disc images alike).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CDIO REQUIRED IMPORTED_TARGET libcdio)
target_link_libraries(tavro PUBLIC PkgConfig::CDIO)
