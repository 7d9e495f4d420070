# The run-time asset tree in build/assets: data files are copied as they are,
# textures and sounds are made by the builders that the asset modules add.
file(GLOB_RECURSE _asset_data CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}/assets
  ${PROJECT_SOURCE_DIR}/assets/*.json ${PROJECT_SOURCE_DIR}/assets/*.ttf ${PROJECT_SOURCE_DIR}/assets/*.glsl)
set(_asset_outputs)
foreach(_rel ${_asset_data})
  set(_out ${GAME_ASSET_DIR}/${_rel})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/assets/${_rel} ${_out}
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/${_rel} VERBATIM)
  list(APPEND _asset_outputs ${_out})
endforeach()
add_custom_target(asset_data ALL DEPENDS ${_asset_outputs})

add_custom_target(assets ALL DEPENDS asset_data)
# Builders for art and sound register their own targets and add them to 'assets'.
file(GLOB _asset_modules CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/assets_*.cmake)
if(GAME_BUILD_ASSETS)
  foreach(_m ${_asset_modules})
    include(${_m})
  endforeach()
endif()
