# Tones on the sound device; the capture pipeline and the clipboard error.
zazirev_subsystem(zazirev_tone tone.cpp tone.h)
target_link_libraries(zazirev_tone PUBLIC Qt6::Core PRIVATE ALSA::ALSA)

zazirev_subsystem(zazirev_capture
  capture_pipeline.cpp capture_pipeline.h
  clipboard_error.cpp clipboard.h
  clipboard_text.cpp clipboard_text.h)
target_link_libraries(zazirev_capture PUBLIC zazirev_tone zazirev_pad Qt6::Widgets ALSA::ALSA)
