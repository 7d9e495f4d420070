# Shared compile settings for every target of the project.
add_library(game_options INTERFACE)
target_compile_options(game_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
# A batched build includes each .cpp into a batch file, so GCC takes a class of
# a .cpp that holds a member of its own anonymous namespace for one of a header.
if(GAME_BATCH_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(game_options INTERFACE -Wno-subobject-linkage)
endif()
if(GAME_WERROR)
  target_compile_options(game_options INTERFACE -Werror)
endif()
if(GAME_SANITIZE)
  target_compile_options(game_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(game_options INTERFACE -fsanitize=address,undefined)
endif()

# Sources that must each be compiled alone, never in a batch with others.
function(game_compile_alone)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Compile every .cpp of DIR (recursively) into a shared library NAME.
function(game_module NAME DIR)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${DIR}/*.cpp)
  if(EMSCRIPTEN)
    # The browser has no shared libraries: object libraries, whose every
    # object the executable links (see game_link_whole).
    add_library(${NAME} OBJECT ${_srcs})
    target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${NAME} PUBLIC game_options)
    return()
  endif()
  add_library(${NAME} SHARED ${_srcs})
  target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${NAME} PUBLIC game_options)
  # Calls inside a module bind at link time, not through the loader's symbol
  # search over every library of the process at first call: most of a short
  # run's start-up was spent there.
  target_link_options(${NAME} PRIVATE -Wl,-Bsymbolic-functions)
endfunction()

# Component types register themselves from static initialisers, so every
# module is a shared library: it is loaded whole, and nothing that only
# registers itself gets dropped by the linker. On the web the modules are
# object libraries: linked directly, every object file is kept.
function(game_link_whole TARGET)
  target_link_libraries(${TARGET} PRIVATE ${ARGN})
  if(EMSCRIPTEN)
    return()
  endif()
  target_link_options(${TARGET} PRIVATE -Wl,--no-as-needed)
endfunction()
