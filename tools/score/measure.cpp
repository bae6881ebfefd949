/*
 * Measures a rendered track as the loop it is played as: loudness, loudness range, true peak, the
 * step at the seam and the shape of its spectrum. For loudness, samples go through weightedPower()
 * into the running sums of Sums, from which windows() or range() take means that are then gated.
 * The peak works on the samples directly, and the spectrum goes through fft(). Loudness windows
 * and peak filter wrap from the loop's end to its start. measure() fills all but the closest-track
 * fields, which pair_closest() sets once all tracks are measured.
 */
#include "tools/score/measure.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace score {

namespace {

// ---- true peak: a windowed-sinc interpolator, four phases of 32 taps

constexpr int kOver = 4, kTaps = 32;

// Built on the first call and shared from then on. Phase 0 falls on the samples themselves, so
// true_peaks() starts at phase 1.
const std::vector<std::vector<double>>& interpolator() {
    static const auto phases = [] {
        std::vector<std::vector<double>> p(kOver, std::vector<double>(kTaps));
        for (int ph = 0; ph < kOver; ++ph)
            for (int k = 0; k < kTaps; ++k) {
                // The distance from tap k to the point sought. In phase 0 tap 15 sits on the
                // sample (15 - 16 + 1 = 0); in phase 2 the point lies midway, with taps 15 and 16
                // at -0.5 and 0.5.
                const double x = double(k - kTaps / 2 + 1) - double(ph) / kOver;  // from the sample before
                // At zero the quotient would be 0/0, so its limit of 1 is used.
                const double sinc = x == 0 ? 1 : std::sin(M_PI * x) / (M_PI * x);
                // A Hann window that falls to zero 16 samples out, so the cut-off sinc ends
                // smoothly.
                const double w = 0.5 + 0.5 * std::cos(M_PI * x / (kTaps / 2.0));
                p[ph][k] = sinc * w;
            }
        return p;
    }();
    return phases;
}

// ---- K-weighting (ITU-R BS.1770) at any rate

struct Biquad {
    // Coefficients are already divided by a0. z1 and z2 carry the filter's memory from call to
    // call, so each channel needs its own copy.
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    double operator()(double x) {
        const double y = b0 * x + z1;
        // z1 needs the old z2, so it has to be updated first.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The coefficients are worked out from the analogue corner frequencies through tan(), so the curve
// holds at other rates than the standard's 48 kHz. The first filter lifts the highs, the second
// cuts the lowest bass; its 1, -2, 1 add up to zero, which removes a constant offset.
std::pair<Biquad, Biquad> kWeighting(int rate) {
    double f0 = 1681.974450955533, G = 3.999843853973347, Q = 0.7071752369554196;
    double K = std::tan(M_PI * f0 / rate);
    const double Vh = std::pow(10.0, G / 20), Vb = std::pow(Vh, 0.4996667741545416);
    double a0 = 1 + K / Q + K * K;
    Biquad shelf{(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
                 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    f0 = 38.13547087602444, Q = 0.5003270373238773;
    K = std::tan(M_PI * f0 / rate);
    a0 = 1 + K / Q + K * K;
    Biquad high{1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    return {shelf, high};
}

// The K-weighted power of each frame summed over its channels; the filters run through the loop once first so
// that its start carries its end's state.
std::vector<double> weightedPower(const Audio& a) {
    const std::size_t n = a.frames();
    std::vector<double> p(n, 0.0);
    for (int c = 0; c < a.channels; ++c) {
        // Fresh filters for each channel, so no channel starts with another's memory.
        auto [shelf, high] = kWeighting(a.rate);
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < n; ++i) {
                const double y = high(shelf(a.samples[i * a.channels + c]));
                if (pass == 1) p[i] += y * y;
            }
    }
    return p;
}

// Silence has no logarithm, so -200 stands for it; that is far below the -70 gate and drops out
// there.
double lufs(double power) { return power > 0 ? -0.691 + 10 * std::log10(power) : -200; }

// Running sums of the power, for the mean over any window; a window past the loop's end wraps into its start.
struct Sums {
    // sum[i] is the power of the first i frames, hence one entry more than frames. Any stretch is
    // then one subtraction, however long it is.
    std::vector<double> sum;
    explicit Sums(const std::vector<double>& p) : sum(p.size() + 1, 0.0) {
        for (std::size_t i = 0; i < p.size(); ++i) sum[i + 1] = sum[i] + p[i];
    }
    std::size_t size() const { return sum.size() - 1; }
    // Takes the window in pieces up to the loop's end. With 10 frames, start 8 and length 5, it
    // adds frames 8 and 9, then goes on at 0 for the other 3. The loop must not be empty; callers
    // see to that.
    double mean(std::size_t start, std::size_t len) const {
        const std::size_t n = size();
        double s = 0;
        for (std::size_t at = start % n, left = len; left > 0; at = 0) {
            const std::size_t take = std::min(left, n - at);
            s += sum[at + take] - sum[at];
            left -= take;
        }
        return s / double(len);
    }
};

// Windows of `len` frames every `hop` frames from `from`, the last one starting while one still ends by `to`
// (at least one).
std::vector<double> windows(const Sums& s, std::size_t from, std::size_t to, std::size_t len, std::size_t hop) {
    // With from 0, to 100, length 40 and hop 10 the windows start at 0, 10 and so on up to 60,
    // seven in all. A stretch shorter than one window still gives one, which reads on past `to`.
    std::vector<double> out;
    if (s.size() == 0 || to <= from) return out;
    for (std::size_t start = from;; start += hop) {
        out.push_back(s.mean(start, len));
        if (start + hop + len > to) break;
    }
    return out;
}

// Averages power, not decibels, in two rounds: blocks above -70 give a first mean, and the blocks
// above that mean plus `relative` give the result. With one block at -20 and one at -40 the first
// mean is about -23, so at a relative gate of -10 the quiet one falls below -33 and the result is
// -20.
double gated(const std::vector<double>& blocks, double relative) {
    double sum = 0;
    int count = 0;
    for (double b : blocks)
        if (lufs(b) > -70) sum += b, ++count;
    if (count == 0) return -200;
    const double threshold = lufs(sum / count) + relative;
    sum = 0, count = 0;
    for (double b : blocks)
        if (lufs(b) > -70 && lufs(b) > threshold) sum += b, ++count;
    return count ? lufs(sum / count) : -200;
}

// Transforms in place; the length must be a power of two.
void fft(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        // j counts with its bits reversed, carrying from the top bit down: for n = 8 it goes 4, 2,
        // 6 as i goes 1, 2, 3. Swapping just when i < j keeps a pair from being swapped back.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Joins transforms of half the length into ones of `len`, doubling until the whole is one.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> v = 1;
            for (std::size_t k = 0; k < len / 2; ++k, v *= w) {
                const auto u = x[i + k], t = x[i + k + len / 2] * v;
                x[i + k] = u + t;
                x[i + k + len / 2] = u - t;
            }
        }
    }
}

}  // namespace

// Gives each frame the largest magnitude over its channels, at the sample and at the three points
// between it and the next.
std::vector<float> true_peaks(const Audio& a) {
    const std::size_t n = a.frames();
    const int ch = a.channels;
    std::vector<float> out(n, 0.0f);
    const auto& ph = interpolator();
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < ch; ++c) {
            float best = std::fabs(a.samples[i * ch + c]);
            for (int p = 1; p < kOver; ++p) {
                double v = 0;
                for (int k = 0; k < kTaps; ++k) {
                    // n is added before the subtraction so that the unsigned index does not go
                    // below zero at the loop's start. Tap 15 lands on frame i itself.
                    const std::size_t at = (i + n + std::size_t(k) - kTaps / 2 + 1) % n;
                    v += ph[p][k] * a.samples[at * ch + c];
                }
                best = std::max(best, float(std::fabs(v)));
            }
            out[i] = std::max(out[i], best);
        }
    return out;
}

// Relative to full scale at 1.0, so a peak of 0.5 gives about -6.
double true_peak_db(const Audio& a) {
    const auto p = true_peaks(a);
    const float peak = p.empty() ? 0 : *std::max_element(p.begin(), p.end());
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

namespace {

// Blocks of 0.4 s every 0.1 s with a relative gate of -10, as BS.1770 has it: 19200 and 4800
// frames at 48 kHz.
double integrated(const Sums& s, int rate, std::size_t from, std::size_t to) {
    return gated(windows(s, from, std::min(to, s.size()), std::size_t(0.4 * rate), std::size_t(0.1 * rate)), -10);
}

double range(const Sums& s, int rate) {
    // Short-term loudness (3 s) ten times a second, round the whole loop.
    const std::size_t n = s.size();
    if (n == 0) return 0;
    std::vector<double> st;
    for (std::size_t start = 0; start < n; start += std::size_t(0.1 * rate)) st.push_back(s.mean(start, std::size_t(3 * rate)));
    double total = 0;
    int count = 0;
    for (double b : st)
        if (lufs(b) > -70) total += b, ++count;
    if (count == 0) return 0;
    // Gated 20 below the mean here, not 10, so that quiet passages still count towards the range.
    const double threshold = lufs(total / count) - 20;
    std::vector<double> kept;
    for (double b : st)
        if (lufs(b) > -70 && lufs(b) > threshold) kept.push_back(lufs(b));
    std::sort(kept.begin(), kept.end());
    if (kept.empty()) return 0;
    // Picks the nearest kept value: with 101 of them, the range is entry 95 minus entry 10, which
    // leaves out brief extremes at both ends.
    auto at = [&](double q) { return kept[std::size_t(std::lround(q * double(kept.size() - 1)))]; };
    return at(0.95) - at(0.10);
}

}  // namespace

// Filters the whole loop even for a part of it, so the part begins with the memory of what plays
// before it.
double integrated_lufs(const Audio& a, std::size_t from, std::size_t to) {
    return integrated(Sums(weightedPower(a)), a.rate, from, to);
}

double integrated_lufs(const Audio& a) { return integrated_lufs(a, 0, a.frames()); }

double loudness_range(const Audio& a) { return range(Sums(weightedPower(a)), a.rate); }

// Pearson's correlation over the shorter length, from -1 to 1. An empty or constant list has no
// spread to divide by and gives 0.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0;
    const double ma = std::accumulate(a.begin(), a.begin() + std::ptrdiff_t(n), 0.0) / double(n);
    const double mb = std::accumulate(b.begin(), b.begin() + std::ptrdiff_t(n), 0.0) / double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

Measure measure(const Song& song, const Audio& t) {
    Measure m;
    m.name = song.name;
    const std::size_t n = t.frames();
    m.seconds = double(n) / t.rate;
    // Filtered once and shared by all the loudness figures below.
    const Sums power(weightedPower(t));
    m.lufs = integrated(power, t.rate, 0, n);
    m.lra = range(power, t.rate);
    m.truePeak = true_peak_db(t);
    const auto tail = std::size_t(3 * t.rate);
    // A track of three seconds or less has no separate ending and takes the loudness of the whole.
    m.endLufs = n > tail ? integrated(power, t.rate, n - tail, n) : m.lufs;

    // The form's sections, by their bars.
    std::int64_t at = 0;
    const std::int64_t bar = std::int64_t(song.beatsPerBar) * kTicksPerBeat;
    for (const auto& [name, bars] : song.sections) {
        // Both ends are worked out from ticks since the start, so rounding to frames does not add
        // up from section to section. The last end is held to the track's length below.
        const auto from = std::size_t(song.seconds(at) * t.rate), to = std::size_t(song.seconds(at + bars * bar) * t.rate);
        m.sections.push_back({name, integrated(power, t.rate, from, std::min(to, n))});
        at += bars * bar;
    }

    // The step across the seam against the usual step.
    const int ch = t.channels;
    double usual = 0, seam = 0;
    for (std::size_t i = 1; i < n; ++i)
        for (int c = 0; c < ch; ++c) usual += std::fabs(t.samples[i * ch + c] - t.samples[(i - 1) * ch + c]);
    usual /= double(std::max<std::size_t>(1, (n - 1) * std::size_t(ch)));
    for (int c = 0; c < ch && n > 0; ++c) seam += std::fabs(t.samples[c] - t.samples[(n - 1) * ch + c]) / ch;
    // About 1 means the seam steps no more than the usual neighbouring samples do; a large value
    // points to a click.
    m.seamJump = usual > 0 ? seam / usual : 0;

    // Spectra of 4096 frames, mono.
    constexpr std::size_t kFft = 4096;
    std::vector<double> chroma(12, 0.0), bands(24, 0.0);
    double all = 0, low = 0, high = 0;
    std::vector<std::complex<double>> x(kFft);
    const double fLo = 50, fHi = 16000;
    // Blocks do not overlap, and a rest shorter than 4096 frames is left out. A track too short
    // for one block leaves `all` at 0, which the fallbacks below handle.
    for (std::size_t start = 0; start + kFft <= n; start += kFft) {
        for (std::size_t i = 0; i < kFft; ++i) {
            double s = 0;
            for (int c = 0; c < ch; ++c) s += t.samples[(start + i) * ch + c];
            // The mean of the channels under a Hann window, which keeps the cut edges of the block
            // from smearing over the spectrum.
            x[i] = s / ch * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFft));
        }
        fft(x);
        std::vector<double> frameChroma(12, 0.0);
        for (std::size_t k = 1; k < kFft / 2; ++k) {
            const double f = double(k) * t.rate / kFft, e = std::norm(x[k]);
            all += e;
            if (f >= 60 && f < 250) low += e;
            if (f >= 2000 && f < 8000) high += e;
            // 24 bands of equal width in pitch: 50 Hz falls in band 0 and 900 Hz in band 12. The
            // strict upper bound keeps the index below 24.
            if (f >= fLo && f < fHi) bands[std::size_t(24 * std::log(f / fLo) / std::log(fHi / fLo))] += e;
            if (f >= 55 && f < 5000) {
                // Semitones from A at 440 Hz, moved by 9 so that C is 0. 55 Hz gives -36 + 9 =
                // -27, whose remainder is -3, so 12 is added to reach 9, again A.
                const int pc = int(std::lround(12 * std::log2(f / 440.0))) + 9;
                frameChroma[std::size_t(((pc % 12) + 12) % 12)] += std::sqrt(e);
            }
        }
        const double fs = std::accumulate(frameChroma.begin(), frameChroma.end(), 0.0);
        // Each block is scaled to a sum of 1, so quiet passages weigh as much as loud ones; silent
        // blocks are skipped.
        if (fs > 0)
            for (int i = 0; i < 12; ++i) chroma[i] += frameChroma[i] / fs;
    }
    const double cs = std::accumulate(chroma.begin(), chroma.end(), 0.0);
    for (double& c : chroma) c = cs > 0 ? c / cs : 0;
    m.chroma = chroma;
    // The tiny addend keeps an empty band from taking the logarithm of zero.
    for (double& b : bands) b = 10 * std::log10(b + 1e-12);
    const double mean = std::accumulate(bands.begin(), bands.end(), 0.0) / double(bands.size());
    // Taking off the mean removes the track's level, so that timbre describes the shape of the
    // spectrum alone.
    for (double& b : bands) b -= mean;
    m.timbre = bands;
    m.lowShare = all > 0 ? low / all : 0;
    m.highDb = all > 0 && high > 0 ? 10 * std::log10(high / all) : -200;
    return m;
}

// Picks for each track the other with the highest mean of chroma and timbre correlation. The
// choice need not be mutual, and a single track keeps its closest fields as they were.
void pair_closest(std::vector<Measure>& all) {
    for (Measure& m : all) {
        // Below the lowest possible mean of -1, so the first other track is always taken; on a tie
        // the earlier one stays.
        double best = -2;
        for (const Measure& o : all) {
            if (&o == &m) continue;
            const double rc = correlation(m.chroma, o.chroma), rt = correlation(m.timbre, o.timbre);
            if ((rc + rt) / 2 > best) best = (rc + rt) / 2, m.closest = o.name, m.closestChroma = rc, m.closestTimbre = rt;
        }
    }
}

}  // namespace score
