// Tones through the system's Beep, which sounds the tone and returns only at
// its end, on the tone thread (tone.cpp), so neither the user-interface
// thread nor the program's end waits for a tone.
#include <windows.h>

#include "tone.h"

namespace tone {

struct ToneOutput::Impl {};

ToneOutput::ToneOutput(QByteArray) {}

ToneOutput::~ToneOutput() = default;

void ToneOutput::play(int frequencyHz, int durationMs) {
  Beep(static_cast<DWORD>(frequencyHz), static_cast<DWORD>(durationMs));
}

}  // namespace tone
