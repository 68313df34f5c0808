# The About picture's JPEG decoder under libFuzzer. Our wrapper is compiled into the fuzzer so it
# carries the coverage instrumentation; libjpeg is the system's. Seed it with the shipped picture:
#   mkdir -p corpus && cp resources/about.jpg corpus/
#   jpeg_decoder_fuzz -max_total_time=600 -rss_limit_mb=2048 corpus/
add_executable(jpeg_decoder_fuzz
  jpeg_decoder_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/widgets/jpeg_decoder.cpp)
target_include_directories(jpeg_decoder_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(jpeg_decoder_fuzz PRIVATE Qt6::Gui JPEG::JPEG)
target_compile_definitions(jpeg_decoder_fuzz PRIVATE QT_NO_KEYWORDS)
target_compile_options(jpeg_decoder_fuzz PRIVATE
  -Wall -Wextra -Wpedantic
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(jpeg_decoder_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
