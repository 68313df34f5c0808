# Folders and whole-file text I/O.
zazirev_subsystem(zazirev_storage
  atomic_file.cpp
  atomic_file.h
  folders.cpp
  folders.h
  save_writer.cpp
  save_writer.h
  text_file.cpp
  text_file.h
  utf8_exact.cpp)
target_link_libraries(zazirev_storage PUBLIC zazirev_desktop Qt6::Core)
