#pragma once

#include <ostream>
#include <string_view>

namespace zazirev::test {

// A table case prints as its name in test names and failure messages. Without this, gtest
// prints a case's raw bytes, pointers included, so ctest's test names would change from build to
// build. A test file brings it in next to its cases with `using zazirev::test::PrintTo;`.
template <class Case>
requires requires(const Case& c) {
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace zazirev::test
