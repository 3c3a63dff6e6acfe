<<<<<<< HEAD
# Scanners are driven through SANE.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
target_link_libraries(tavro PUBLIC PkgConfig::SANE)
=======
# The audio CD is read through libcdio (drives and disc images alike).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CDIO REQUIRED IMPORTED_TARGET libcdio)
target_link_libraries(tavro PUBLIC PkgConfig::CDIO)
>>>>>>> issue-15
