# Categories and saving: the category list file, category names, the category buttons and
# every save of the pad.
zazirev_subsystem(zazirev_categories
  category_list_file.cpp
  category_list_file.h
  category_names.cpp
  category_names.h
  category_manager.cpp
  category_manager.h)
target_link_libraries(zazirev_categories
  PUBLIC zazirev_storage zazirev_pad zazirev_desktop Qt6::Widgets)
