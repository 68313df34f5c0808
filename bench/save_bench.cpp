// One auto-save at a 10 MB pad, as the capture path makes it: the pad is encoded once and the
// bytes go to the category file and to the full backup file. The floor, measured in the same
// iterations, writes the same bytes to two files with the same durability (temporary file,
// write, fsync, rename, fsync of the folder) but no encoding, locking or checks.
//
//   save_bench [folder]   the files go to a fresh folder inside `folder` (default: the folder
//                         of the executable); it must be on a real disk, not tmpfs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/uio.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "storage/text_file.h"

namespace {

using Clock = std::chrono::steady_clock;

QString benchFolder;

// A pad as captures make it: entries with a separator, mostly ASCII with some accented letters,
// symbols and emoji as copied from web pages.
QString makePad(qsizetype chars, bool asciiOnly) {
    const QString separator = QStringLiteral("\r\n------------------------------------\r\n");
    QString pad;
    pad.reserve(chars + 256);
    for (int i = 0; pad.size() < chars; ++i) {
        pad += QStringLiteral("Entry %1: the quick brown fox jumps over the lazy dog, %2 times.")
                   .arg(i)
                   .arg(i % 97);
        if (!asciiOnly && i % 4 == 0) pad += QStringLiteral(" Grüße, café, 20 € \U0001F600");
        pad += separator;
    }
    return pad;
}

// The floor: the same durable atomic replace, done with bare system calls.
void writeFloor(const QByteArray& target, const QByteArray& folder, const QByteArray& utf8) {
    const QByteArray temporary = target + ".floor-tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    iovec parts[2] = {{const_cast<char*>("\xEF\xBB\xBF"), 3},
                      {const_cast<char*>(utf8.constData()), size_t(utf8.size())}};
    if (fd < 0 || ::writev(fd, parts, 2) != 3 + utf8.size() || ::fsync(fd) != 0) std::abort();
    ::close(fd);
    if (::rename(temporary.constData(), target.constData()) != 0) std::abort();
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_AutoSave(benchmark::State& state) {
    QTemporaryDir dir(benchFolder + QStringLiteral("/save_bench-XXXXXX"));
    if (!dir.isValid()) return state.SkipWithError("cannot create the bench folder");
    const QString pad = makePad(10 * 1024 * 1024, state.range(0) == 1);
    const QString category = dir.filePath(QStringLiteral("My clipboard.txt"));
    const QString backup = dir.filePath(QStringLiteral("FullBackup.txt"));
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray floorUtf8 = zazirev::encodeTextExact(pad);
    const QByteArray floorCategory = QFile::encodeName(dir.filePath(QStringLiteral("floor1.txt")));
    const QByteArray floorBackup = QFile::encodeName(dir.filePath(QStringLiteral("floor2.txt")));

    double saveSeconds = 0, floorSeconds = 0, encodeSeconds = 0;
    bool saveFirst = true;
    for (auto _ : state) {
        auto save = [&] {
            const auto start = Clock::now();
            const QByteArray utf8 = zazirev::encodeTextExact(pad);
            encodeSeconds += secondsSince(start);
            if (!zazirev::writeEncodedTextFile(category, utf8, false) ||
                !zazirev::writeEncodedTextFile(backup, utf8, false))
                std::abort();
            saveSeconds += secondsSince(start);
        };
        auto floor = [&] {
            const auto start = Clock::now();
            writeFloor(floorCategory, folder, floorUtf8);
            writeFloor(floorBackup, folder, floorUtf8);
            floorSeconds += secondsSince(start);
        };
        // Alternate the order so that neither side always meets the disk after the other.
        if (saveFirst) {
            save();
            floor();
        } else {
            floor();
            save();
        }
        saveFirst = !saveFirst;
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = saveSeconds / n * 1000;
    state.counters["encode_ms"] = encodeSeconds / n * 1000;
    state.counters["floor_ms"] = floorSeconds / n * 1000;
    state.counters["ratio"] = saveSeconds / floorSeconds;
    state.counters["MB"] = double(floorUtf8.size()) / (1024 * 1024);
}
BENCHMARK(BM_AutoSave)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("ascii_only")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The encoding alone, for reference.
void BM_EncodeOnly(benchmark::State& state) {
    const QString pad = makePad(10 * 1024 * 1024, state.range(0) == 1);
    for (auto _ : state) benchmark::DoNotOptimize(zazirev::encodeTextExact(pad));
}
BENCHMARK(BM_EncodeOnly)->Arg(0)->Arg(1)->ArgName("ascii_only")->Unit(benchmark::kMillisecond);

const char* fileSystemName(const QString& folder) {
    struct statfs info;
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0) return "unknown";
    switch (info.f_type) {
        case 0x01021994:
            return "tmpfs";
        case 0xEF53:
            return "ext2/3/4";
        case 0x9123683E:
            return "btrfs";
        case 0x58465342:
            return "xfs";
        case 0x794C7630:
            return "overlayfs";
        default:
            return "other";
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    benchFolder = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath()
                           : QCoreApplication::applicationDirPath();
    std::printf("Files in %s (%s)\n", qPrintable(benchFolder), fileSystemName(benchFolder));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
