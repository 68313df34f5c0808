// Fuzzes the settings file's line editing (the profile-file rules).
//
// Input: one byte choosing a section and a key from a small set (names that also occur in the
// generated files, in other letter cases), then the file's bytes. Properties checked:
//  1. Reading any file gives an answer and never crashes.
//  2. After writing a value, reading that key gives the value back.
//  3. Writing one key leaves what every other probed key reads unchanged.
//  4. Writing the value the file already holds gives back the same bytes.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "storage/profile_file.h"

namespace {

using zazirev::profile_detail::findValue;
using zazirev::profile_detail::withValue;

const std::array<QString, 3> kSections = {QStringLiteral("Settings"), QStringLiteral("s"),
                                          QStringLiteral("WindowState")};
const std::array<QString, 4> kKeys = {QStringLiteral("chkTrim"), QStringLiteral("a"),
                                      QStringLiteral("Left"), QStringLiteral("CHKTRIM")};

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QString& section = kSections[data[0] % kSections.size()];
    const QString& key = kKeys[(data[0] / kSections.size()) % kKeys.size()];
    const QString value = QStringLiteral("v%1").arg(data[0]);
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QByteArray written = withValue(file, section, key, value);
    require(findValue(written, section, key) == value);
    for (const QString& otherSection : kSections) {
        for (const QString& otherKey : kKeys) {
            const bool same = otherSection.compare(section, Qt::CaseInsensitive) == 0 &&
                              otherKey.compare(key, Qt::CaseInsensitive) == 0;
            if (!same)
                require(findValue(written, otherSection, otherKey) ==
                        findValue(file, otherSection, otherKey));
        }
    }
    require(withValue(written, section, key, value) == written);
    return 0;
}
