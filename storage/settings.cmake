# The settings file: the profile-file layer, TZazevIniFile, the table of keys and the loading and
# saving of the window's settings.
zazirev_subsystem(zazirev_settings
  profile_file.cpp profile_file.h
  zazev_ini_file.cpp zazev_ini_file.h
  settings_table.cpp settings_table.h
  settings_io.cpp settings_io.h
  settings_log.h
  window_placement.cpp window_placement.h)
target_link_libraries(zazirev_settings PUBLIC zazirev_storage zazirev_pad zazirev_spin_edit Qt6::Widgets)
