# Art: every SVG under assets/art/ becomes a PNG texture in
# ${GAME_ASSET_DIR}/textures/<same relative path>.png, drawn at twice the
# reference density so it stays sharp on dense phone screens. The sprite
# manifest (pivots, pixels per unit, 9-slice borders) goes beside the textures,
# and the two UI fonts into ${GAME_ASSET_DIR}/fonts/.
#
# Without rsvg-convert there are no textures; the renderer then draws its
# placeholder in each sprite's place, so the game still runs.

set(GAME_ART_SOURCE_DIR ${PROJECT_SOURCE_DIR}/assets/art)
# Texture pixels per reference pixel; sprites.json says the same as "textureScale".
set(GAME_ART_ZOOM 2)
set(GAME_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
    "Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf")
set(GAME_UI_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf)

# The art test reads the manifest and the palette with nlohmann-json.
set(art_TEST_LIBS nlohmann_json::nlohmann_json)

find_program(RSVG_CONVERT rsvg-convert)
set(_art_outputs)

if(RSVG_CONVERT)
  file(GLOB_RECURSE _art_svgs CONFIGURE_DEPENDS
    RELATIVE ${GAME_ART_SOURCE_DIR} ${GAME_ART_SOURCE_DIR}/*.svg)
  foreach(_rel ${_art_svgs})
    string(REGEX REPLACE "\\.svg$" ".png" _png ${_rel})
    set(_out ${GAME_ASSET_DIR}/textures/${_png})
    get_filename_component(_out_dir ${_out} DIRECTORY)
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_out_dir}
      COMMAND ${RSVG_CONVERT} --zoom ${GAME_ART_ZOOM} --format png
              --output ${_out} ${GAME_ART_SOURCE_DIR}/${_rel}
      DEPENDS ${GAME_ART_SOURCE_DIR}/${_rel}
      COMMENT "Drawing texture ${_png}"
      VERBATIM)
    list(APPEND _art_outputs ${_out})
  endforeach()
else()
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): "
                  "no textures are built and the game draws placeholders")
endif()

set(_manifest_out ${GAME_ASSET_DIR}/textures/sprites.json)
add_custom_command(OUTPUT ${_manifest_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GAME_ART_SOURCE_DIR}/sprites.json ${_manifest_out}
  DEPENDS ${GAME_ART_SOURCE_DIR}/sprites.json
  VERBATIM)
list(APPEND _art_outputs ${_manifest_out})

foreach(_font ${GAME_UI_FONTS})
  if(EXISTS ${GAME_FONT_DIR}/${_font})
    set(_out ${GAME_ASSET_DIR}/fonts/${_font})
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GAME_FONT_DIR}/${_font} ${_out}
      DEPENDS ${GAME_FONT_DIR}/${_font}
      VERBATIM)
    list(APPEND _art_outputs ${_out})
  else()
    message(WARNING "Font ${GAME_FONT_DIR}/${_font} not found (Debian package "
                    "fonts-dejavu-core): the renderer gets no UI font")
  endif()
endforeach()

add_custom_target(art_assets DEPENDS ${_art_outputs})
add_dependencies(assets art_assets)
