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
class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    virtual void tone(int freq, int durationMs) = 0;
    virtual void pause(int durationMs) = 0;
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
