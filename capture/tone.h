#pragma once

namespace ZazevTPU {

// One sine tone of freq Hz for duration ms; returns when it has ended.
void BeepTone(int freq, int duration);
// 1200 Hz 30 ms, pause 3 ms, 200 Hz 70 ms.
void BeepDuplicate();
// 800 Hz 5 ms.
void BeepNewText();

}  // namespace ZazevTPU

namespace zazirev {

// Where tones go. The default plays on ALSA's "default" device; tests install another.
//
// A sound is a run of tone() and pause() pieces followed by one finish(). An output may queue
// the pieces (a device stream plays them back to back, so a pause is a real gap of silence);
// finish() returns only when the whole sound has ended.
class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    virtual void tone(int freq, int durationMs) = 0;
    virtual void pause(int durationMs) = 0;
    // The sound's last piece has been given: play out what is queued and release the device.
    virtual void finish() {}
};

class ScopedToneOutput {
public:
    explicit ScopedToneOutput(ToneOutput& output);
    ~ScopedToneOutput();
    ScopedToneOutput(const ScopedToneOutput&) = delete;
    ScopedToneOutput& operator=(const ScopedToneOutput&) = delete;

private:
    ToneOutput* previous_;
};

}  // namespace zazirev
