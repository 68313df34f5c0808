# The category list codec under libFuzzer. Its source is compiled into the fuzzer itself so that
# it carries the fuzzer's coverage instrumentation; configure with ZAZIREV_SANITIZE=ON so the
# storage library it calls is built with ASan/UBSan as well.
add_executable(category_list_fuzz
  category_list_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/storage/category_list_file.cpp)
target_include_directories(category_list_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(category_list_fuzz PRIVATE zazirev_storage Qt6::Core)
target_compile_definitions(category_list_fuzz PRIVATE QT_NO_KEYWORDS)
target_compile_options(category_list_fuzz PRIVATE
  -Wall -Wextra -Wpedantic
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(category_list_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
