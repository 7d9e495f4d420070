# Sound assets: the synthesised effects and music (tools/sfxgen) and the
# Spanish narration spoken by espeak-ng from assets/narration/es.json, both
# into ${GAME_ASSET_DIR}/sound.
set(_sound_dir ${GAME_ASSET_DIR}/sound)

# ---- Effects and music: rerun only when the tool itself changes.
set(_sfx_stamp ${CMAKE_BINARY_DIR}/sfxgen.stamp)
add_custom_command(OUTPUT ${_sfx_stamp}
  COMMAND sfxgen ${_sound_dir} --stamp ${_sfx_stamp}
  DEPENDS sfxgen
  COMMENT "Synthesising sound effects and music"
  VERBATIM)
add_custom_target(sound_effects DEPENDS ${_sfx_stamp})
add_dependencies(assets sound_effects)

# ---- Narration: one command per line, each fed from its own text file, so
# changing one line re-renders that line alone. The text reaches espeak-ng
# as a file, never through a shell.
set(_narration_manifest ${PROJECT_SOURCE_DIR}/assets/narration/es.json)
set(_narration_text_dir ${CMAKE_BINARY_DIR}/narration_text)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_narration_manifest})
find_program(ESPEAK_NG_PROGRAM espeak-ng)

function(_narration_add_clips MANIFEST OUT_VAR)
  file(READ ${MANIFEST} _json)
  string(JSON _count ERROR_VARIABLE _err LENGTH "${_json}")
  if(_err)
    message(SEND_ERROR "Narration manifest ${MANIFEST} is not valid JSON: ${_err}")
    return()
  endif()
  string(JSON _kind TYPE "${_json}")
  if(NOT _kind STREQUAL "OBJECT")
    message(SEND_ERROR "Narration manifest ${MANIFEST} must be an object of clip names to texts, not ${_kind}")
    return()
  endif()
  set(_outputs)
  if(_count GREATER 0)
    math(EXPR _last "${_count} - 1")
    foreach(_i RANGE ${_last})
      string(JSON _clip MEMBER "${_json}" ${_i})
      string(JSON _text ERROR_VARIABLE _err GET "${_json}" "${_clip}")
      string(JSON _type ERROR_VARIABLE _terr TYPE "${_json}" "${_clip}")
      if(NOT _clip MATCHES "^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$")
        message(WARNING "Narration clip name '${_clip}' is not a plain relative path: skipped")
        continue()
      endif()
      if(_err OR NOT _type STREQUAL "STRING" OR _text STREQUAL "")
        message(WARNING "Narration clip '${_clip}' has no text (a non-empty string): skipped")
        continue()
      endif()
      set(_txt ${_narration_text_dir}/${_clip}.txt)
      # Touch the text file only when the line changed, so nothing else re-renders.
      file(WRITE ${_txt}.new "${_text}")
      file(COPY_FILE ${_txt}.new ${_txt} ONLY_IF_DIFFERENT)
      file(REMOVE ${_txt}.new)
      set(_wav ${_sound_dir}/${_clip}.wav)
      get_filename_component(_wav_dir ${_wav} DIRECTORY)
      add_custom_command(OUTPUT ${_wav}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_wav_dir}
        COMMAND ${ESPEAK_NG_PROGRAM} -v es-419 -a 70 -b 1 -f ${_txt} -w ${_wav}
        DEPENDS ${_txt}
        COMMENT "Speaking narration ${_clip}"
        VERBATIM)
      list(APPEND _outputs ${_wav})
    endforeach()
  endif()
  set(${OUT_VAR} ${_outputs} PARENT_SCOPE)
endfunction()

if(ESPEAK_NG_PROGRAM)
  _narration_add_clips(${_narration_manifest} _narration_wavs)
  add_custom_target(narration DEPENDS ${_narration_wavs})
else()
  message(WARNING "espeak-ng not found: narration is not rendered and the game stays silent where it would speak")
  add_custom_target(narration)
endif()
add_dependencies(assets narration)
# sfx_TEST_LIBS (what the sfx tests link) is set by tools/sfxgen itself, so
# the tests still link when the asset builders are switched off.
