# The browser build's outputs beside the game: game.js and game.wasm (the
# link), game.data and game.data.js (the native build's asset tree packed by
# emscripten's file packager, mounted at /assets), and our own page from web/.
set(GAME_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/assets" CACHE PATH
  "The built asset tree of a native build, packed into game.data")

set_target_properties(game PROPERTIES SUFFIX ".js")
target_link_options(game PRIVATE
  -O2
  # WebGL2 only: the renderer's GLES 3.0 path.
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -lopenal -lidbfs.js
  # The asset package and the store need the file system even though the
  # C++ reaches it only through stdio.
  -sFORCE_FILESYSTEM=1
  # main() hands the frame loop to the browser and returns; the runtime stays.
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,callMain,addRunDependency,removeRunDependency]")

# The asset package: rebuilt when any built asset changes.
file(GLOB_RECURSE _web_asset_files CONFIGURE_DEPENDS ${GAME_WEB_ASSETS}/*)
list(FILTER _web_asset_files EXCLUDE REGEX "/\\.[^/]*$")
if(NOT _web_asset_files)
  message(WARNING "${GAME_WEB_ASSETS} holds no assets: build them natively first (scripts/web does)")
endif()
set(_web_data ${CMAKE_BINARY_DIR}/game.data)
add_custom_command(OUTPUT ${_web_data} ${CMAKE_BINARY_DIR}/game.data.js
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${_web_data}
    --preload ${GAME_WEB_ASSETS}@/assets --exclude "*/.*" --js-output=${CMAKE_BINARY_DIR}/game.data.js
  DEPENDS ${_web_asset_files}
  COMMENT "Packing the assets into game.data"
  VERBATIM)
add_custom_target(web_data ALL DEPENDS ${_web_data})

# Our page, copied as it is.
set(_web_page_outputs)
foreach(_f index.html page.js page.css)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${_f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/${_f} ${CMAKE_BINARY_DIR}/${_f}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${_f}
    VERBATIM)
  list(APPEND _web_page_outputs ${CMAKE_BINARY_DIR}/${_f})
endforeach()
add_custom_target(web_page ALL DEPENDS ${_web_page_outputs})
