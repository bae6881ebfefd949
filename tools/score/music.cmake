# Renders each score of data/music to <build>/music/<name>.ogg: the score tool writes MIDI, FluidSynth plays
# it with a General MIDI sound font, the score tool cuts the loop at one loudness and the Vorbis encoder
# packs it. A track is rendered again only when its score, the tool or the sound font changes. Without the
# renderer the game still builds and its music stays silent.

find_program(VELMORA_FLUIDSYNTH fluidsynth)
find_program(VELMORA_OGGENC oggenc)
find_file(VELMORA_SOUNDFONT NAMES MuseScore_General.sf3 MuseScore_General.sf2 TimGM6mb.sf2 FluidR3_GM.sf2
          PATHS /usr/share/sounds/sf3 /usr/share/sounds/sf2 /usr/share/soundfonts NO_DEFAULT_PATH)
file(GLOB VELMORA_SCORES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/music/*.score)

if(NOT VELMORA_FLUIDSYNTH OR NOT VELMORA_OGGENC OR NOT VELMORA_SOUNDFONT)
  message(WARNING "The music is not rendered (it needs fluidsynth, oggenc and a General MIDI sound font; "
                  "scripts/setup.sh installs them): the game plays without music.")
  set(VELMORA_MUSIC_RENDERED OFF CACHE INTERNAL "")
  return()
endif()
set(VELMORA_MUSIC_RENDERED ON CACHE INTERNAL "")

set(tracks "")
foreach(score_file ${VELMORA_SCORES})
  get_filename_component(name ${score_file} NAME_WE)
  set(work ${CMAKE_BINARY_DIR}/music/work)
  set(ogg ${VELMORA_MUSIC_DIR}/${name}.ogg)
  add_custom_command(
    OUTPUT ${ogg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
    COMMAND score midi ${score_file} ${work}/${name}.mid
    COMMAND ${VELMORA_FLUIDSYNTH} -n -i -q -r 44100 -g 0.6 -O float -T wav -o synth.dynamic-sample-loading=1
            -F ${work}/${name}.render.wav ${VELMORA_SOUNDFONT} ${work}/${name}.mid
    COMMAND score loop ${score_file} ${work}/${name}.render.wav ${work}/${name}.wav
    COMMAND ${VELMORA_OGGENC} -Q -q 4 -o ${ogg} ${work}/${name}.wav
    COMMAND ${CMAKE_COMMAND} -E rm -f ${work}/${name}.render.wav ${work}/${name}.wav
    DEPENDS ${score_file} score ${VELMORA_SOUNDFONT}
    COMMENT "Rendering the track ${name}"
    VERBATIM)
  list(APPEND tracks ${ogg})
endforeach()
add_custom_target(velmora_music ALL DEPENDS ${tracks})
