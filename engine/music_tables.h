#pragma once
// The fixed tables of the music player: the speaker frequency of every note number, the semitone of
// every note letter, and the record a sound effect is read into.

#include <array>
#include <cstdint>

namespace zarpo {

// Whole hertz of note numbers 0..84; number n = 12 x octave + semitone + 1, entry 0 is no tone.
// A fixed table, not a formula: octaves 1 to 6 double exactly, octave 0 does not.
inline constexpr std::array<uint16_t, 85> NoteFrequencies = {
    0,
    //  C     C#    D     D#    E     F     F#    G     G#    A     A#    B
    65,   69,   73,   78,   82,   87,   92,   98,   104,  110,  116,  123,   // octave 0
    131,  139,  147,  156,  165,  175,  185,  196,  208,  220,  233,  247,   // octave 1
    262,  278,  294,  312,  330,  350,  370,  392,  416,  440,  466,  494,   // octave 2
    524,  556,  588,  624,  660,  700,  740,  784,  832,  880,  932,  988,   // octave 3
    1048, 1112, 1176, 1248, 1320, 1400, 1480, 1568, 1664, 1760, 1864, 1976,  // octave 4
    2096, 2224, 2352, 2496, 2640, 2800, 2960, 3136, 3328, 3520, 3728, 3952,  // octave 5
    4192, 4448, 4704, 4992, 5280, 5600, 5920, 6272, 6656, 7040, 7456, 7904,  // octave 6
};

// Semitone above C of the note letters A to G, indexed by letter - 'A'.
inline constexpr std::array<int, 7> LetterSemitones = {
    9,   // A
    11,  // B
    0,   // C
    2,   // D
    4,   // E
    5,   // F
    7,   // G
};

// One sound effect, all zero before its fields are read.
struct SoundEffectParams {
  double StartFrequency = 0;      // hertz
  double ToneTime = 0;            // milliseconds each cycle sounds (field x 54)
  uint16_t CycleCount = 0;        // cycles of one repetition
  uint32_t CyclePause = 0;        // 1 ms waits after each cycle (field / 4)
  double FrequencyStep = 0;       // hertz added after each cycle
  uint16_t RepetitionCount = 0;   // repetitions of the cycles
  uint32_t RepetitionPause = 0;   // 1 ms waits after each repetition (field / 4)
};

}  // namespace zarpo
