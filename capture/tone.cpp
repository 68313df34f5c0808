#include "capture/tone.h"

#include <alsa/asoundlib.h>

#include <QLoggingCategory>
#include <QString>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <thread>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcTone, "zazirev.capture", QtWarningMsg)

using Clock = std::chrono::steady_clock;

constexpr unsigned SampleRate = 48000;
constexpr unsigned DeviceLatencyUs = 100000;
constexpr double Amplitude = 0.5 * 32767.0;
// Ramp at each end of a tone so that it starts and stops without a click.
constexpr double FadeMs = 2.0;
constexpr int MaxStalls = 10;
constexpr int StallWaitMs = 20;

// alsa-lib reports every failed open on stderr. A missing sound device is normal here, so its
// messages go to our logging category (quiet by default) instead.
void alsaErrorToLog(const char* file, int line, const char* function, int err, const char* fmt,
                    ...) {
    if (!lcTone().isDebugEnabled()) return;
    char message[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    qCDebug(lcTone) << "alsa-lib" << file << line << function << err << message;
}

std::size_t framesFor(int durationMs) {
    return static_cast<std::size_t>(SampleRate) * static_cast<std::size_t>(durationMs) / 1000;
}

std::vector<std::int16_t> sineSamples(int freq, int durationMs) {
    std::vector<std::int16_t> samples(framesFor(durationMs), 0);
    if (freq <= 0) return samples;
    const std::size_t n = samples.size();
    const double fadeFrames = std::min(FadeMs * SampleRate / 1000.0, static_cast<double>(n) / 4.0);
    const double step = 2.0 * std::numbers::pi * freq / SampleRate;
    for (std::size_t i = 0; i < n; ++i) {
        double gain = 1.0;
        const double fromEdge = static_cast<double>(std::min(i, n - 1 - i));
        if (fromEdge < fadeFrames)
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge / fadeFrames);
        samples[i] = static_cast<std::int16_t>(std::lround(Amplitude * gain * std::sin(step * i)));
    }
    return samples;
}

// Plays the pieces of one sound back to back on ALSA's "default" PCM. The device is opened at
// the sound's first tone and released by finish(). Without a usable device each piece is waited
// out instead. Either way a sound lasts at least the sum of its pieces: sinks such as the null or
// file plugin accept samples at once, so finish() waits for the remainder.
class AlsaToneOutput final : public zazirev::ToneOutput {
public:
    ~AlsaToneOutput() override { close(); }

    void tone(int freq, int durationMs) override {
        if (durationMs <= 0) return;
        beginPiece(durationMs);
        if (!pcm_ && !openFailed_) open();
        play(sineSamples(freq, durationMs));
    }

    void pause(int durationMs) override {
        if (durationMs <= 0) return;
        beginPiece(durationMs);
        play(std::vector<std::int16_t>(framesFor(durationMs), 0));
    }

    void finish() override {
        if (pcm_) {
            snd_pcm_drain(pcm_);
            close();
        }
        if (inSound_) std::this_thread::sleep_until(soundStart_ + soundLength_);
        inSound_ = false;
        openFailed_ = false;
        soundLength_ = {};
    }

private:
    void beginPiece(int durationMs) {
        if (!inSound_) {
            inSound_ = true;
            soundStart_ = Clock::now();
        }
        soundLength_ += std::chrono::milliseconds(durationMs);
    }

    void open() {
        snd_lib_error_set_handler(alsaErrorToLog);
        // Non-blocking open so that a busy device cannot hang the caller; writes then block.
        int err = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        if (err >= 0) err = snd_pcm_nonblock(pcm_, 0);
        if (err >= 0)
            err = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                     SampleRate, 1, DeviceLatencyUs);
        if (err < 0) {
            qCDebug(lcTone) << "no sound device:" << snd_strerror(err);
            close();
            openFailed_ = true;
        }
    }

    void close() {
        if (pcm_) snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

    // Queues the samples on the device, or waits their length when there is none.
    void play(const std::vector<std::int16_t>& samples) {
        std::size_t done = 0;
        int stalls = 0;  // a device that takes nothing for a while is given up
        while (pcm_ && done < samples.size()) {
            const snd_pcm_sframes_t written =
                snd_pcm_writei(pcm_, samples.data() + done, samples.size() - done);
            if (written > 0) {
                done += static_cast<std::size_t>(written);
                stalls = 0;
            } else if ((written == 0 || written == -EAGAIN) && ++stalls <= MaxStalls) {
                snd_pcm_wait(pcm_, StallWaitMs);
            } else if (written == 0 || written == -EAGAIN ||
                       snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
                qCDebug(lcTone) << "sound device failed:"
                                << snd_strerror(static_cast<int>(written));
                close();
                openFailed_ = true;
            }
        }
        if (!pcm_) {
            const auto remaining = static_cast<std::int64_t>(samples.size() - done);
            std::this_thread::sleep_for(
                std::chrono::microseconds(remaining * 1000000 / SampleRate));
        }
    }

    snd_pcm_t* pcm_ = nullptr;
    bool openFailed_ = false;
    bool inSound_ = false;
    Clock::time_point soundStart_;
    Clock::duration soundLength_{};
};

zazirev::ToneOutput*& currentOutput() {
    static AlsaToneOutput alsa;
    static zazirev::ToneOutput* current = &alsa;
    return current;
}

}  // namespace

namespace zazirev {

ScopedToneOutput::ScopedToneOutput(ToneOutput& output) : previous_(currentOutput()) {
    currentOutput() = &output;
}

ScopedToneOutput::~ScopedToneOutput() {
    currentOutput() = previous_;
}

}  // namespace zazirev

namespace ZazevTPU {

void BeepTone(int freq, int duration) {
    zazirev::ToneOutput& out = *currentOutput();
    out.tone(freq, duration);
    out.finish();
}

void BeepDuplicate() {
    zazirev::ToneOutput& out = *currentOutput();
    out.tone(1200, 30);
    out.pause(3);
    out.tone(200, 70);
    out.finish();
}

void BeepNewText() {
    BeepTone(800, 5);
}

}  // namespace ZazevTPU
