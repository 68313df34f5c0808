# One capture into pads of 100 KB, 1 MB and 10 MB against a memmem pass over the same bytes.
zazirev_add_bench(capture_bench SOURCES capture_bench.cpp LIBS zazirev_capture)
# The whole-line duplicate test and memmem over a 10 MB pad against a memchr pass.
add_executable(duplicate_bench duplicate_bench.cpp)
target_link_libraries(duplicate_bench PRIVATE zazirev_pad)
zazirev_target_options(duplicate_bench)
