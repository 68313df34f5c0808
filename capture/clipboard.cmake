# The clipboard stand-ins (X11 reader, viewer chain) and the monitoring state.
zazirev_subsystem(zazirev_clipboard
  clipboard.h own_change_guard.h
  x11_clipboard.cpp x11_clipboard.h
  qt_clipboard.cpp qt_clipboard.h
  viewer_chain.cpp viewer_chain.h
  clipboard_monitor.cpp clipboard_monitor.h)
target_link_libraries(zazirev_clipboard
  PUBLIC zazirev_capture zazirev_desktop Qt6::Widgets
  PRIVATE PkgConfig::XCB)

# The Wayland clipboard through the compositor's data-control protocol; the glue is generated
# from our protocol descriptions.
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET GLOBAL wayland-client)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
set(zazirev_wayland_glue)
foreach(protocol ext-data-control-v1 wlr-data-control-unstable-v1)
  set(xml ${CMAKE_CURRENT_SOURCE_DIR}/wayland/${protocol}.xml)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${protocol}-client.h)
  set(code ${CMAKE_CURRENT_BINARY_DIR}/${protocol}-protocol.c)
  add_custom_command(OUTPUT ${header}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header} DEPENDS ${xml} VERBATIM)
  add_custom_command(OUTPUT ${code}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code} DEPENDS ${xml} VERBATIM)
  list(APPEND zazirev_wayland_glue ${header} ${code})
endforeach()
target_sources(zazirev_clipboard PRIVATE
  data_control_clipboard.cpp data_control_clipboard.h ${zazirev_wayland_glue})
target_include_directories(zazirev_clipboard PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(zazirev_clipboard PRIVATE PkgConfig::WaylandClient)
