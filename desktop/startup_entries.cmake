# Run at logon (XDG autostart) and the desktop launcher.
target_sources(zazirev_desktop PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/autostart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/autostart.h
  ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.h
  ${CMAKE_CURRENT_LIST_DIR}/shell_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_link.h)
target_compile_definitions(zazirev_desktop PRIVATE ZAZIREV_APP_ID="${ZAZIREV_APP_ID}")
