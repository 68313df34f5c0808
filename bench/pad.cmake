# The pad's editor against the exact QPlainTextEdit it replaced, side by side (needs a display).
find_package(Qt6 REQUIRED COMPONENTS Test)
zazirev_add_bench(pad_bench SOURCES pad_bench.cpp LIBS zazirev_pad Qt6::Test)
