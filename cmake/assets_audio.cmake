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
# as a file, never through a shell. Two sources: the manifest (the story
# titles) and the Spanish locale table, whose level instructions and hints
# ("level6desc", "level6tip") become the clips "va/textos/" + key
# (game/flow/flow_names.h names them the same way), so a clip is always
# spoken from the very text its panel shows.
set(_narration_manifest ${PROJECT_SOURCE_DIR}/assets/narration/es.json)
set(_narration_locale ${PROJECT_SOURCE_DIR}/assets/locale/es.json)
set(_narration_text_dir ${CMAKE_BINARY_DIR}/narration_text)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_narration_manifest} ${_narration_locale})
find_program(ESPEAK_NG_PROGRAM espeak-ng)

# Adds the command that speaks TEXT into the clip CLIP and appends its output
# to the list named OUT_VAR.
function(_narration_add_clip CLIP TEXT OUT_VAR)
  set(_txt ${_narration_text_dir}/${CLIP}.txt)
  # Touch the text file only when the line changed, so nothing else re-renders.
  file(WRITE ${_txt}.new "${TEXT}")
  file(COPY_FILE ${_txt}.new ${_txt} ONLY_IF_DIFFERENT)
  file(REMOVE ${_txt}.new)
  set(_wav ${_sound_dir}/${CLIP}.wav)
  get_filename_component(_wav_dir ${_wav} DIRECTORY)
  add_custom_command(OUTPUT ${_wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_wav_dir}
    COMMAND ${ESPEAK_NG_PROGRAM} -v es-419 -a 70 -b 1 -f ${_txt} -w ${_wav}
    DEPENDS ${_txt}
    COMMENT "Speaking narration ${CLIP}"
    VERBATIM)
  set(_list ${${OUT_VAR}})
  list(APPEND _list ${_wav})
  set(${OUT_VAR} ${_list} PARENT_SCOPE)
endfunction()

# A flat JSON object's text and its number of members; no members (and a
# build error) when the file is no JSON object.
function(_narration_members FILE OUT_JSON OUT_COUNT)
  file(READ ${FILE} _json)
  string(JSON _count ERROR_VARIABLE _err LENGTH "${_json}")
  if(_err)
    message(SEND_ERROR "Narration source ${FILE} is not valid JSON: ${_err}")
    set(_count 0)
  else()
    string(JSON _kind TYPE "${_json}")
    if(NOT _kind STREQUAL "OBJECT")
      message(SEND_ERROR "Narration source ${FILE} must be an object of names to texts, not ${_kind}")
      set(_count 0)
    endif()
  endif()
  set(${OUT_JSON} "${_json}" PARENT_SCOPE)
  set(${OUT_COUNT} ${_count} PARENT_SCOPE)
endfunction()

function(_narration_add_clips MANIFEST OUT_VAR)
  _narration_members(${MANIFEST} _json _count)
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
      _narration_add_clip(${_clip} "${_text}" _outputs)
    endforeach()
  endif()
  set(${OUT_VAR} ${_outputs} PARENT_SCOPE)
endfunction()

function(_narration_add_locale_clips LOCALE OUT_VAR)
  _narration_members(${LOCALE} _json _count)
  set(_outputs)
  if(_count GREATER 0)
    math(EXPR _last "${_count} - 1")
    foreach(_i RANGE ${_last})
      string(JSON _key MEMBER "${_json}" ${_i})
      if(NOT _key MATCHES "^level[0-9]+(desc|tip)$")
        continue()
      endif()
      set(_clip va/textos/${_key})
      string(JSON _text ERROR_VARIABLE _err GET "${_json}" "${_key}")
      string(JSON _type ERROR_VARIABLE _terr TYPE "${_json}" "${_key}")
      if(_err OR NOT _type STREQUAL "STRING" OR _text STREQUAL "")
        message(WARNING "Locale text '${_key}' is not a non-empty string: no narration for it")
        continue()
      endif()
      _narration_add_clip(${_clip} "${_text}" _outputs)
    endforeach()
  endif()
  set(${OUT_VAR} ${_outputs} PARENT_SCOPE)
endfunction()

if(ESPEAK_NG_PROGRAM)
  _narration_add_clips(${_narration_manifest} _narration_wavs)
  _narration_add_locale_clips(${_narration_locale} _locale_wavs)
  add_custom_target(narration DEPENDS ${_narration_wavs} ${_locale_wavs})
else()
  message(WARNING "espeak-ng not found: narration is not rendered and the game stays silent where it would speak")
  add_custom_target(narration)
endif()
add_dependencies(assets narration)
# sfx_TEST_LIBS (what the sfx tests link) is set by tools/sfxgen itself, so
# the tests still link when the asset builders are switched off.
