# One capture into pads of 100 KB, 1 MB and 10 MB against a memmem pass over the same bytes.
zazirev_add_bench(capture_bench SOURCES capture_bench.cpp LIBS zazirev_capture)
