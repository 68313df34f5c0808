# The clipboard stand-ins (X11 reader, viewer chain) and the monitoring state.
zazirev_subsystem(zazirev_clipboard
  clipboard.h
  x11_clipboard.cpp x11_clipboard.h
  qt_clipboard.cpp qt_clipboard.h
  viewer_chain.cpp viewer_chain.h
  clipboard_monitor.cpp clipboard_monitor.h)
target_link_libraries(zazirev_clipboard
  PUBLIC zazirev_capture zazirev_desktop Qt6::Widgets
  PRIVATE PkgConfig::XCB)
