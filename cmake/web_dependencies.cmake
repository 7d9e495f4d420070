# Third-party libraries of the browser build: the wasm libraries and header
# copies that scripts/web installs into one prefix, as imported targets of the
# same names the native build finds, so the engine's lists stay as they are.
set(GAME_WEB_PREFIX "" CACHE PATH "Install prefix of the wasm libraries (scripts/web makes it)")
if(NOT EXISTS "${GAME_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "GAME_WEB_PREFIX='${GAME_WEB_PREFIX}' holds no built wasm libraries: build with scripts/web")
endif()
set(_p ${GAME_WEB_PREFIX})

# NAME: the imported target; INCLUDES and LIBS: lists below the prefix;
# DEFINES and LINK: passed as they are.
function(_web_library NAME)
  cmake_parse_arguments(_a "" "" "INCLUDES;LIBS;DEFINES;LINK" ${ARGN})
  add_library(${NAME} INTERFACE IMPORTED GLOBAL)
  set(_incs)
  foreach(_i ${_a_INCLUDES})
    list(APPEND _incs ${_p}/${_i})
  endforeach()
  set(_libs)
  foreach(_l ${_a_LIBS})
    if(NOT EXISTS ${_p}/lib/${_l})
      message(FATAL_ERROR "${_p}/lib/${_l} is missing: rebuild the wasm libraries with scripts/web")
    endif()
    list(APPEND _libs ${_p}/lib/${_l})
  endforeach()
  set_target_properties(${NAME} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_incs}"
    INTERFACE_LINK_LIBRARIES "${_libs};${_a_LINK}"
    INTERFACE_COMPILE_DEFINITIONS "${_a_DEFINES}")
endfunction()

_web_library(SDL2::SDL2 INCLUDES include include/SDL2 LIBS libSDL2.a)
_web_library(SDL2_ttf::SDL2_ttf INCLUDES include include/SDL2 LIBS libSDL2_ttf.a libfreetype.a LINK SDL2::SDL2)
_web_library(box2d::box2d INCLUDES include LIBS libbox2d.a)
_web_library(SQLite::SQLite3 INCLUDES include LIBS libsqlite3.a)
_web_library(PkgConfig::BULLET INCLUDES include/bullet LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)
_web_library(PkgConfig::SNDFILE INCLUDES include LIBS libsndfile.a)
# Emscripten's own OpenAL, on the browser's Web Audio.
_web_library(OpenAL::OpenAL LINK -lopenal)
_web_library(nlohmann_json::nlohmann_json INCLUDES include)
_web_library(glm::glm INCLUDES include)
# Debian's libstb holds the implementations natively; here the two headers
# the engine uses are compiled once, from the prefix's copy.
set(_stb_source ${CMAKE_BINARY_DIR}/stb_implementation.c)
file(WRITE ${_stb_source}.new
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n")
file(COPY_FILE ${_stb_source}.new ${_stb_source} ONLY_IF_DIFFERENT)
file(REMOVE ${_stb_source}.new)
add_library(web_stb STATIC ${_stb_source})
target_include_directories(web_stb SYSTEM PUBLIC ${_p}/include)
_web_library(PkgConfig::STB LINK web_stb)
_web_library(CLI11::CLI11 INCLUDES include)
# fmt has no wasm library of its own: its header-only form.
_web_library(fmt::fmt INCLUDES include DEFINES FMT_HEADER_ONLY)

# -O2 for the game: emscripten's -O3 grows the wasm for no speed the game
# shows. C++ exceptions as wasm exceptions (the loaders catch JSON errors).
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
