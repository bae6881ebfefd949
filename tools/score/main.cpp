// The score tool: "midi SCORE OUT.mid" writes the score as MIDI for the synthesizer; "loop SCORE RENDER.wav
// OUT.wav" cuts the synthesizer's render into the track's loop at one loudness; "info SCORE..." prints each
// score's tempo, key, bars and length.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/score/score.hpp"

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    try {
        if (cmd == "midi" && argc == 4) {
            const auto bytes = score::to_midi(score::parse_file(argv[2]));
            std::ofstream out(argv[3], std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out) throw score::Error(std::string(argv[3]) + ": cannot be written");
            return 0;
        }
        if (cmd == "loop" && argc == 5) {
            const score::Song song = score::parse_file(argv[2]);
            const score::Audio loop = score::make_loop(song, score::read_wav(argv[3]));
            score::write_wav(argv[4], loop);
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
    std::fprintf(stderr, "usage: score midi SCORE OUT.mid | score loop SCORE RENDER.wav OUT.wav | score info SCORE...\n");
    return 2;
}
