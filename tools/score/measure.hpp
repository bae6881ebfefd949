// Measuring rendered tracks as a listener hears them: loudness by EBU R128 (integrated and loudness range),
// the true peak (between the samples, as a converter plays them), the level of each section of the form, where
// the energy sits, and how alike two tracks are in harmony (chroma) and sound (timbre). A track loops, so
// every window wraps round from its end into its start.
#pragma once

#include <string>
#include <vector>

#include "tools/score/score.hpp"

namespace score {

// The highest level between and on the samples, found at four times the rate; dB of full scale.
double true_peak_db(const Audio& a);
// Each frame's highest level in the four-times oversampled signal over its channels, linear.
std::vector<float> true_peaks(const Audio& a);

// EBU R128: integrated loudness (LUFS) of the whole loop, and of the frames [from, to).
double integrated_lufs(const Audio& a);
double integrated_lufs(const Audio& a, std::size_t from, std::size_t to);
// EBU Tech 3342 loudness range (LU).
double loudness_range(const Audio& a);

struct Measure {
    std::string name;
    double seconds = 0, lufs = 0, lra = 0, truePeak = 0;
    double lowShare = 0;   // of the energy, the part in 60-250 Hz
    double highDb = 0;     // the energy in 2-8 kHz, in dB against the whole
    double endLufs = 0;    // the last three seconds before the loop point
    double seamJump = 0;   // the step across the loop point against the track's usual step from sample to sample
    std::vector<std::pair<std::string, double>> sections;  // the form's sections in order, LUFS
    std::vector<double> chroma;  // 12 pitch classes from C, summed to 1
    std::vector<double> timbre;  // log energy in 24 bands, its mean removed
    std::string closest;
    double closestChroma = 0, closestTimbre = 0;
};
Measure measure(const Song& song, const Audio& track);
// Finds each track's closest other, by the mean of the two correlations.
void pair_closest(std::vector<Measure>& all);
double correlation(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace score
