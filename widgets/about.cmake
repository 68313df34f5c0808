# The hyperlink label, the About window and the JPEG decoding behind its picture.

# libjpeg called directly, with an error handler that returns control.
zazirev_subsystem(zazirev_jpeg jpeg_decoder.cpp jpeg_decoder.h)
target_link_libraries(zazirev_jpeg PUBLIC Qt6::Gui PRIVATE JPEG::JPEG)

zazirev_subsystem(zazirev_hyperlink hyperlink_label.cpp hyperlink_label.h)
target_link_libraries(zazirev_hyperlink PUBLIC zazirev_desktop Qt6::Widgets)

# The version routines; the four-part version of the build is compiled in.
zazirev_subsystem(zazirev_version app_version.cpp app_version.h)
target_link_libraries(zazirev_version PUBLIC Qt6::Core)
foreach(_part MAJOR MINOR PATCH TWEAK)
  set(_value "${PROJECT_VERSION_${_part}}")
  if(_value STREQUAL "")
    set(_value 0)
  endif()
  target_compile_definitions(zazirev_version PRIVATE ZAZIREV_VERSION_${_part}=${_value})
endforeach()

zazirev_subsystem(zazirev_about about_box.cpp about_box.h)
target_link_libraries(zazirev_about PUBLIC
  zazirev_hyperlink zazirev_jpeg zazirev_version zazirev_desktop Qt6::Widgets)
# resources/make-about-picture.sh draws the picture; it is compiled into the program.
qt_add_resources(zazirev_about about_picture
  PREFIX /about
  BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${PROJECT_SOURCE_DIR}/resources/about.jpg)
