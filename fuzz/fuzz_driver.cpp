// Runs a fuzz target without libFuzzer, inside the normal test run: a fixed, bounded series of
// inputs (seeded pseudo-random bytes drawn mostly from the characters the parsers care about,
// and mutations of earlier inputs), so the same inputs run every time and a target cannot rot.
//
// fuzz_driver [inputs [seed files...]]   (default 20000; mutations then start from the seeds)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Line breaks, marks, NULs, the settings syntax and bytes that are no UTF-8.
const std::string kInteresting =
    std::string("\r\n\r\n[]=;# \t\"ab\xEF\xBB\xBF\xFF\xFE\xC3\xA9\xED\xA0\x80", 26) +
    std::string(4, '\0') + "SettingschkTrimLeft";

std::vector<std::uint8_t> freshInput(std::mt19937& random) {
    std::vector<std::uint8_t> input(random() % 200);
    for (std::uint8_t& byte : input)
        byte = random() % 4 == 0 ? std::uint8_t(random())
                                 : std::uint8_t(kInteresting[random() % kInteresting.size()]);
    return input;
}

void mutate(std::vector<std::uint8_t>& input, std::mt19937& random) {
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits; ++i) {
        const std::size_t at = input.empty() ? 0 : random() % input.size();
        switch (random() % 3) {
            case 0:
                input.insert(input.begin() + std::ptrdiff_t(at),
                             std::uint8_t(kInteresting[random() % kInteresting.size()]));
                break;
            case 1:
                if (!input.empty()) input.erase(input.begin() + std::ptrdiff_t(at));
                break;
            default:
                if (!input.empty()) input[at] = std::uint8_t(random());
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long inputs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int i = 2; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (seeds.back().empty()) {
            std::fprintf(stderr, "cannot read the seed %s\n", argv[i]);
            return 2;
        }
    }
    std::mt19937 random(20261212);
    std::vector<std::uint8_t> previous;
    for (long n = 0; n < inputs; ++n) {
        std::vector<std::uint8_t> input = previous;
        if (!seeds.empty() && n % 8 == 0) {
            input = seeds[std::size_t(n / 8) % seeds.size()];
        } else if (n % 2 == 0 || input.empty()) {
            input = seeds.empty() ? freshInput(random) : seeds[random() % seeds.size()];
            if (!seeds.empty()) mutate(input, random);
        } else {
            mutate(input, random);
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());  // aborts on a broken property
        previous = std::move(input);
    }
    std::printf("%ld inputs passed\n", inputs);
    return 0;
}
