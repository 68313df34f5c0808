# The main window's controls, actions and menus, without the window's program logic.
zazirev_subsystem(zazirev_app_ui
  ${CMAKE_CURRENT_LIST_DIR}/main_form_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_form_ui.h
  ${CMAKE_CURRENT_LIST_DIR}/anchors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/anchors.h
  ${CMAKE_CURRENT_LIST_DIR}/default_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/default_button.h
  ${CMAKE_CURRENT_LIST_DIR}/panel_splitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_splitter.h
  ${CMAKE_CURRENT_LIST_DIR}/ui_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_widgets.h)
target_link_libraries(zazirev_app_ui PUBLIC zazirev_pad zazirev_desktop zazirev_spin_edit Qt6::Widgets)
target_link_libraries(zazirev_app_ui PUBLIC zazirev_panel_widgets)
