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
qt_add_resources(zazirev_app_ui tray_frames
  PREFIX /tray
  BASE ${PROJECT_SOURCE_DIR}/resources/tray
  FILES
  ${PROJECT_SOURCE_DIR}/resources/tray/frame0.png
  ${PROJECT_SOURCE_DIR}/resources/tray/frame1.png
  ${PROJECT_SOURCE_DIR}/resources/tray/frame2.png
  ${PROJECT_SOURCE_DIR}/resources/tray/frame3.png
  ${PROJECT_SOURCE_DIR}/resources/tray/frame4.png
  ${PROJECT_SOURCE_DIR}/resources/tray/frame5.png
  ${PROJECT_SOURCE_DIR}/resources/tray/frame6.png
  ${PROJECT_SOURCE_DIR}/resources/tray/frame7.png)
target_link_libraries(zazirev_app_ui PUBLIC zazirev_pad zazirev_desktop zazirev_spin_edit zazirev_settings Qt6::Widgets)
target_link_libraries(zazirev_app_ui PUBLIC zazirev_panel_widgets)
