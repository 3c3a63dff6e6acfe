# The screen-saver switch talks to the session's screen saver over D-Bus.
find_package(Qt6 QUIET COMPONENTS DBus)
if(Qt6DBus_FOUND)
  target_link_libraries(tavro PUBLIC Qt6::DBus)
endif()
