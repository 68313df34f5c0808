// The tones as they reach ALSA's "default" device: routed into a WAV file by an ALSA
// configuration of the test's own, then measured from the samples.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "capture/tone.h"
#include "tests/support/case_name.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
}
std::uint16_t le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}

// Reads a PCM WAV file: its "fmt " chunk and the 16-bit samples of its "data" chunk.
Wav readWav(const QString& path) {
    Wav wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no WAV file at " << path.toStdString();
        return wav;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        ADD_FAILURE() << "not a WAV file: " << bytes.size() << " bytes";
        return wav;
    }
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const qsizetype size = le32(bytes.constData() + pos + 4);
        const char* body = bytes.constData() + pos + 8;
        const qsizetype available = bytes.size() - (pos + 8);
        if (id == "fmt " && available >= 16) {
            EXPECT_EQ(le16(body), 1) << "PCM format tag";
            wav.channels = le16(body + 2);
            wav.rate = static_cast<int>(le32(body + 4));
            wav.bits = le16(body + 14);
        } else if (id == "data") {
            const qsizetype n = std::min(size, available) / 2;
            wav.samples.resize(static_cast<std::size_t>(n));
            std::memcpy(wav.samples.data(), body, static_cast<std::size_t>(n) * 2);
            break;
        }
        pos += 8 + size + (size & 1);
    }
    return wav;
}

// A run of samples: a tone (freq > 0) or silence (freq 0). Times in milliseconds.
struct Piece {
    double startMs;
    double lengthMs;
    double freq;
};

constexpr int SilenceLevel = 50;  // |sample| at or below this is silence
constexpr double MinGapMs = 1.0;  // shorter quiet runs are part of a tone
constexpr double LengthToleranceMs = 0.5;
constexpr double FreqTolerance = 0.01;  // relative

// Frequency from the first and last rising zero crossing (interpolated) inside [begin, end).
double measureFrequency(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end,
                        int rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * rate / (last - first);
}

// Splits the samples into tones and the silences between them.
std::vector<Piece> pieces(const Wav& wav) {
    const auto& s = wav.samples;
    const std::size_t minGap = static_cast<std::size_t>(MinGapMs * wav.rate / 1000);
    std::vector<std::pair<std::size_t, std::size_t>> tones;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::abs(s[i]) <= SilenceLevel) ++i;
        if (i == s.size()) break;
        const std::size_t begin = i;
        std::size_t lastLoud = i;
        for (; i < s.size() && i - lastLoud <= minGap; ++i)
            if (std::abs(s[i]) > SilenceLevel) lastLoud = i;
        tones.emplace_back(begin, lastLoud + 1);
        i = lastLoud + 1;
    }
    const auto ms = [&](std::size_t n) { return 1000.0 * double(n) / wav.rate; };
    std::vector<Piece> result;
    std::size_t at = 0;
    for (const auto& [begin, end] : tones) {
        // The few sub-threshold samples of a fade at either end are not a silence.
        if (begin - at > (at == 0 ? minGap : 0)) result.push_back({ms(at), ms(begin - at), 0});
        result.push_back({ms(begin), ms(end - begin), measureFrequency(s, begin, end, wav.rate)});
        at = end;
    }
    if (s.size() - at > minGap) result.push_back({ms(at), ms(s.size() - at), 0});
    return result;
}

// Largest |sample| within the first or last edgeMs of [begin, end) relative to its peak.
double edgeLevel(const Wav& wav, const Piece& p, double edgeMs, bool atStart) {
    const auto& s = wav.samples;
    const auto begin = static_cast<std::size_t>(p.startMs * wav.rate / 1000 + 0.5);
    const auto end = static_cast<std::size_t>((p.startMs + p.lengthMs) * wav.rate / 1000 + 0.5);
    const auto edge = static_cast<std::size_t>(edgeMs * wav.rate / 1000);
    int peak = 1, edgePeak = 0;
    for (std::size_t i = begin; i < end; ++i) {
        peak = std::max(peak, std::abs(int(s[i])));
        const bool inEdge = atStart ? i < begin + edge : i + edge >= end;
        if (inEdge) edgePeak = std::max(edgePeak, std::abs(int(s[i])));
    }
    return double(edgePeak) / peak;
}

// Collects what the process writes to stderr (fd 2) while it runs.
std::string stderrOf(const std::function<void()>& run) {
    std::fflush(stderr);
    char path[] = "/tmp/tone_test_stderr_XXXXXX";
    const int capture = mkstemp(path);
    const int saved = dup(2);
    dup2(capture, 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    lseek(capture, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(capture, buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(capture);
    unlink(path);
    return text;
}

class ToneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    void TearDown() override { unsetenv("ALSA_CONFIG_PATH"); }

    // Replaces the whole ALSA configuration for this process with the given text.
    void useAlsaConfig(const QString& text) {
        const QString path = dir_.filePath("asound.conf");
        QFile conf(path);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(text.toUtf8());
        conf.close();
        setenv("ALSA_CONFIG_PATH", path.toLocal8Bit().constData(), 1);
    }

    // "default" writes a WAV file through the file plugin into a null sink. The configuration
    // replaces the system's, so it defines the null PCM it uses itself.
    QString routeDefaultIntoWav() {
        const QString wav = dir_.filePath("out.wav");
        useAlsaConfig(QStringLiteral("pcm.!default {\n"
                                     "  type file\n"
                                     "  slave.pcm \"tone_test_null\"\n"
                                     "  file \"%1\"\n"
                                     "  format \"wav\"\n"
                                     "}\n"
                                     "pcm.tone_test_null { type null }\n")
                          .arg(wav));
        return wav;
    }

    // "default" names a PCM that does not exist: opening it fails, and alsa-lib complains.
    void makeDefaultUnusable() {
        useAlsaConfig(
            QStringLiteral("pcm.!default { type plug slave.pcm \"tone_test_missing\" }\n"));
    }

    QTemporaryDir dir_;
};

struct PlayedSound {
    const char* name;
    std::function<void()> play;
    std::vector<Piece> expected;  // startMs unused; freq 0 is a pause
};

using zazirev::test::PrintTo;

class ToneRecordingTest : public ToneTest, public ::testing::WithParamInterface<PlayedSound> {};

TEST_P(ToneRecordingTest, PlaysEachPieceAtItsFrequencyAndLengthAndLastsAsLong) {
    const PlayedSound& sound = GetParam();
    const QString wavPath = routeDefaultIntoWav();

    double totalMs = 0;
    for (const Piece& p : sound.expected) totalMs += p.lengthMs;

    const auto start = Clock::now();
    sound.play();
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_GE(elapsedMs, totalMs) << "the call returned before its sound could have ended";

    const Wav wav = readWav(wavPath);
    ASSERT_EQ(wav.channels, 1);
    ASSERT_EQ(wav.bits, 16);
    ASSERT_GT(wav.rate, 0);
    EXPECT_NEAR(1000.0 * double(wav.samples.size()) / wav.rate, totalMs, LengthToleranceMs);

    const std::vector<Piece> played = pieces(wav);
    ASSERT_EQ(played.size(), sound.expected.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "piece " << i);
        const Piece& want = sound.expected[i];
        EXPECT_NEAR(played[i].lengthMs, want.lengthMs, LengthToleranceMs);
        if (want.freq == 0) {
            EXPECT_EQ(played[i].freq, 0);
            continue;
        }
        EXPECT_NEAR(played[i].freq, want.freq, want.freq * FreqTolerance);
        // Faded in and out: no step from or to silence that would click.
        EXPECT_LT(edgeLevel(wav, played[i], 0.1, true), 0.1);
        EXPECT_LT(edgeLevel(wav, played[i], 0.1, false), 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, ToneRecordingTest,
    ::testing::Values(PlayedSound{"Duplicate",
                                  [] { ZazevTPU::BeepDuplicate(); },
                                  {{0, 30, 1200}, {0, 3, 0}, {0, 70, 200}}},
                      PlayedSound{"NewText", [] { ZazevTPU::BeepNewText(); }, {{0, 5, 800}}},
                      PlayedSound{
                          "NotMonitored", [] { ZazevTPU::BeepTone(400, 20); }, {{0, 20, 400}}}),
    [](const ::testing::TestParamInfo<PlayedSound>& info) { return info.param.name; });

TEST_F(ToneTest, WithoutAUsableDeviceLastsItsDurationAndPrintsNothing) {
    makeDefaultUnusable();

    // The configuration really is one that alsa-lib complains about.
    const std::string alsaNoise = stderrOf([] {
        snd_lib_error_set_handler(nullptr);
        snd_pcm_t* pcm = nullptr;
        ASSERT_LT(snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK), 0);
    });
    ASSERT_FALSE(alsaNoise.empty());

    double toneMs = 0, duplicateMs = 0;
    const std::string printed = stderrOf([&] {
        auto start = Clock::now();
        ZazevTPU::BeepTone(400, 20);
        toneMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        ZazevTPU::BeepDuplicate();
        duplicateMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    });
    EXPECT_EQ(printed, "");
    EXPECT_GE(toneMs, 20);
    EXPECT_GE(duplicateMs, 103);
}

// A replacement output receives the pieces in order and nothing reaches the device.
TEST_F(ToneTest, ScopedOutputReceivesThePiecesAndIsUndoneAfterwards) {
    struct Recorder : zazirev::ToneOutput {
        std::vector<std::string> log;
        void tone(int f, int ms) override {
            log.push_back("tone " + std::to_string(f) + " " + std::to_string(ms));
        }
        void pause(int ms) override { log.push_back("pause " + std::to_string(ms)); }
        void finish() override { log.push_back("finish"); }
    } recorder;
    const QString wavPath = routeDefaultIntoWav();
    {
        zazirev::ScopedToneOutput scoped(recorder);
        ZazevTPU::BeepDuplicate();
        ZazevTPU::BeepNewText();
    }
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"tone 1200 30", "pause 3", "tone 200 70",
                                                      "finish", "tone 800 5", "finish"}));
    EXPECT_FALSE(QFile::exists(wavPath));

    ZazevTPU::BeepTone(400, 20);  // back on the device
    EXPECT_EQ(recorder.log.size(), 6u);
    EXPECT_TRUE(QFile::exists(wavPath));
}

}  // namespace
