# Tooltip delays on a real X server (run under xvfb-run): show, next control and hide pause.
add_executable(tooltip_delays tooltip_delays.cpp)
target_link_libraries(tooltip_delays PRIVATE zazirev_app Qt6::Widgets)
zazirev_target_options(tooltip_delays)
