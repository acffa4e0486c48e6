#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "platform/detector/receiver/Whitener.h"

/// Made-up programmes and rooms, for the detector's tests and its benchmark.
namespace sim {

/// One channel at INPUT_RATE.
using Sound = std::vector<float>;
using Dice = std::mt19937;

using platform::mark::INPUT_RATE;

double between(Dice& dice, double low, double high);
std::size_t samplesIn(double seconds);
double secondsOf(const Sound& sound);
double power(std::span<const float> sound);
double decibels(double powerRatio);

Sound excerpt(const Sound& sound, double from, double seconds);
void append(Sound& sound, const Sound& more);
/// Adds `other`, scaled to be `level` dB against `reference`, a power.
void addAt(Sound& sound, const Sound& other, double reference, double level);

/// Steady noise, between white (`brightness` 1) and a rumble (near 0).
Sound noise(double seconds, double brightness, Dice& dice);
/// `length` samples of white noise with every bin outside [low, high) Hz removed.
Sound noiseBetween(double low, double high, std::size_t length, Dice& dice);
/// Takes away what lies under `low` and over `high` hertz, by 12 dB an octave.
void bandPass(Sound& sound, double low, double high);
/// The sound through a room of this impulse response, as long as the sound.
Sound convolve(const Sound& sound, Sound response);
/// The sound with an echo `delay` samples late at `gain` of its amplitude.
Sound withEcho(Sound sound, std::size_t delay, float gain);
/// Harmonics 1 to `count` of `hertz`, harmonic n at the amplitude `amplitude` / n.
Sound harmonics(double hertz, int count, double amplitude, double seconds);
/// Tunes, chords and a bass line, on instruments that change every few bars, with and without drums.
Sound music(double seconds, Dice& dice);

/// The mark of the whole of `host` at the mark's rate, made by the embedder.
std::vector<float> makeMark(std::span<const float> host, int episode, double strengthDb = 0, std::int64_t start = 0);
/// The episode's mark for the programme, `strengthDb` stronger than shipped: what `marked` adds to it. The programme
/// begins `startSeconds` into the mark's timeline.
Sound markOf(const Sound& programme, int episode, double strengthDb = 0, double startSeconds = 0);
/// The programme with the episode's mark in it.
Sound marked(const Sound& programme, int episode, double strengthDb = 0, double startSeconds = 0);

/// The sound as the receiver's whitener gives it, sample for sample.
std::vector<float> whitened(const Sound& sound);

}  // namespace sim
