// The score tool: "midi SCORE OUT.mid" writes the score as MIDI for the synthesizer; "loop SCORE RENDER.wav
// OUT.wav" cuts the synthesizer's render into the track's loop at one loudness; "info SCORE..." prints each
// score's tempo, key, bars and length; "measure MUSIC_DIR SCORE..." measures each score's rendered track
// (MUSIC_DIR/NAME.ogg, as the game plays it) and prints one line a track.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "tools/score/measure.hpp"
#include "tools/score/score.hpp"

namespace {

score::Audio readOgg(const std::string& file) {
    OggVorbis_File f;
    if (ov_fopen(file.c_str(), &f) != 0) throw score::Error(file + ": not an Ogg Vorbis file");
    score::Audio a;
    a.rate = int(ov_info(&f, -1)->rate);
    a.channels = ov_info(&f, -1)->channels;
    float** pcm = nullptr;
    int section = 0;
    for (long n; (n = ov_read_float(&f, &pcm, 4096, &section)) != 0;) {
        // A negative count marks a gap or damage in the stream, not its end; decoding goes on with
        // the next block. Zero is the end.
        if (n < 0) continue;
        for (long k = 0; k < n; ++k)
            for (int c = 0; c < a.channels; ++c) a.samples.push_back(pcm[c][k]);
    }
    // Also closes the file that ov_fopen opened.
    ov_clear(&f);
    return a;
}

// All tracks are measured before the first row is printed, because pair_closest() needs the whole
// list to find each one's nearest neighbour.
void printMeasures(const std::string& dir, int n, char** scores) {
    std::vector<score::Measure> all;
    for (int i = 0; i < n; ++i) {
        const score::Song song = score::parse_file(scores[i]);
        // The track is found by the name inside the score, not by the score's file name.
        all.push_back(score::measure(song, readOgg(dir + "/" + song.name + ".ogg")));
    }
    score::pair_closest(all);
    std::printf("| track | length s | LUFS | LRA LU | dBTP | last 3 s LUFS | seam | 60-250 Hz | 2-8 kHz dB | closest (chroma r, timbre r) | sections LUFS |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& m : all) {
        std::string sections;
        for (const auto& [name, lufs] : m.sections) {
            char b[64];
            std::snprintf(b, sizeof b, "%s%s %.1f", sections.empty() ? "" : ", ", name.c_str(), lufs);
            sections += b;
        }
        std::printf("| %s | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.0f%% | %.1f | %s (%.2f, %.2f) | %s |\n",
                    m.name.c_str(), m.seconds, m.lufs, m.lra, m.truePeak, m.endLufs, m.seamJump, 100 * m.lowShare,
                    m.highDb, m.closest.c_str(), m.closestChroma, m.closestTimbre, sections.c_str());
    }
}

}  // namespace

// Returns 0 when the command ran, 1 when it threw, with the message on stderr, and 2 with the
// usage text. An unknown command or a wrong number of arguments matches no branch and falls
// through to the usage. argc counts the program's name, so "midi" with its two files makes 4.
int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    try {
        if (cmd == "midi" && argc == 4) {
            const auto bytes = score::to_midi(score::parse_file(argv[2]));
            std::ofstream out(argv[3], std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // One test after the write covers a file that could not be opened too, since writing
            // to such a stream leaves it failed.
            if (!out) throw score::Error(std::string(argv[3]) + ": cannot be written");
            return 0;
        }
        if (cmd == "loop" && argc == 5) {
            const score::Song song = score::parse_file(argv[2]);
            const score::Audio loop = score::make_loop(song, score::read_wav(argv[3]));
            score::write_wav(argv[4], loop);
            return 0;
        }
        if (cmd == "measure" && argc > 3) {
            // The scores begin after the program's name, the command and the music folder, hence
            // the 3.
            printMeasures(argv[2], argc - 3, argv + 3);
            return 0;
        }
        if (cmd == "info" && argc > 2) {
            for (int i = 2; i < argc; ++i) {
                const score::Song s = score::parse_file(argv[i]);
                std::printf("%-12s %3.0f bpm  %-12s %3d bars  %6.1f s\n", s.name.c_str(), s.tempo, s.key.c_str(), s.bars,
                            s.loopSeconds());
            }
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "score: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: score midi SCORE OUT.mid | score loop SCORE RENDER.wav OUT.wav | score info SCORE...\n"
                         "     | score measure MUSIC_DIR SCORE...\n");
    return 2;
}
