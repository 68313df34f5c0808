# Hints, the window's opacity and icon: the interface options of the application shell. The
# icon is an SVG: Qt reads it through its SVG image plugin (libqt6svg6) at run time.
target_sources(zazirev_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_icon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_icon.h
  ${CMAKE_CURRENT_LIST_DIR}/hint_mode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hint_mode.h
  ${CMAKE_CURRENT_LIST_DIR}/hint_tracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hint_tracker.h
  ${CMAKE_CURRENT_LIST_DIR}/window_opacity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_opacity.h)
target_compile_definitions(zazirev_app PRIVATE ZAZIREV_APP_ID="${ZAZIREV_APP_ID}")
qt_add_resources(zazirev_app "app_icon"
  PREFIX "/icons"
  BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${PROJECT_SOURCE_DIR}/resources/${ZAZIREV_APP_ID}.svg)
