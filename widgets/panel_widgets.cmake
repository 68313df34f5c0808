# The LED scanner and the gradient: their logic, drawn with QPainter but free of widgets, and the
# thin widgets on top of it.
zazirev_subsystem(zazirev_panel_logic
  ${CMAKE_CURRENT_LIST_DIR}/win_color.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win_color.h
  ${CMAKE_CURRENT_LIST_DIR}/led_scanner_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/led_scanner_model.h
  ${CMAKE_CURRENT_LIST_DIR}/gradient_pattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gradient_pattern.h)
target_link_libraries(zazirev_panel_logic PUBLIC Qt6::Gui)

zazirev_subsystem(zazirev_panel_widgets
  ${CMAKE_CURRENT_LIST_DIR}/led_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/led_scanner.h
  ${CMAKE_CURRENT_LIST_DIR}/gradient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gradient.h)
target_link_libraries(zazirev_panel_widgets PUBLIC zazirev_panel_logic Qt6::Widgets)
