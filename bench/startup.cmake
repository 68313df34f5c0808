# Start-up figures of the real binary: time to the shown window and resident memory, against a
# bare Qt window started and measured the same way in the same run.
add_executable(bare_qt_window bare_qt_window.cpp)
target_link_libraries(bare_qt_window PRIVATE Qt6::Widgets)
zazirev_target_options(bare_qt_window)

add_executable(startup_bench startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE Qt6::Core PkgConfig::XCB)
target_compile_definitions(startup_bench PRIVATE
  ZAZIREV_BINARY="$<TARGET_FILE:zazirev>" BARE_QT_BINARY="$<TARGET_FILE:bare_qt_window>")
add_dependencies(startup_bench zazirev bare_qt_window)
zazirev_target_options(startup_bench)
