# The spin edit: a whole-number edit that applies every keystroke and clamps on leaving.
zazirev_subsystem(zazirev_spin_edit
  ${CMAKE_CURRENT_LIST_DIR}/spin_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin_edit.h)
target_link_libraries(zazirev_spin_edit PUBLIC Qt6::Widgets)
