# SPDX-License-Identifier: GPL-2.0-or-later
# The layers of src/, one library each, built from the table in cmake/layers.txt.
# Each layer sees on its include path only the folders of the layers it may use
# (symbolic links in the build tree), so an include that reaches up or sideways
# does not compile.

file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt minateru_layer_lines REGEX "^[a-z]+:")
set(MINATERU_LAYERS "")
foreach(line IN LISTS minateru_layer_lines)
  string(REGEX MATCH "^([a-z]+):(.*)$" unused "${line}")
  set(name ${CMAKE_MATCH_1})
  separate_arguments(deps UNIX_COMMAND "${CMAKE_MATCH_2}")
  # Lowest first, so every dependency's reach is already known.
  set(reach ${deps})
  foreach(dep IN LISTS deps)
    list(APPEND reach ${MINATERU_REACH_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(MINATERU_REACH_${name} ${reach})
  list(APPEND MINATERU_LAYERS ${name})
endforeach()

# The libraries of the layers a layer reaches, into out.
function(minateru_reached_libraries name out)
  set(libraries "")
  foreach(dep IN LISTS MINATERU_REACH_${name})
    list(APPEND libraries minateru_${dep})
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# Compiler warnings in one place; -Werror only where asked (scripts/ and CI ask).
add_library(minateru_warnings INTERFACE)
target_compile_options(minateru_warnings INTERFACE -Wall -Wextra $<$<BOOL:${MINATERU_WERROR}>:-Werror>)

# A layer is every source file under src/<name>/. LIBS are the outside libraries it
# uses; those its headers expose go after PUBLIC.
function(minateru_layer name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  if(NOT name IN_LIST MINATERU_LAYERS)
    message(FATAL_ERROR "layer ${name} is not in cmake/layers.txt")
  endif()
  set(include_dir ${CMAKE_BINARY_DIR}/layer-include/${name})
  file(REMOVE_RECURSE ${include_dir})
  file(MAKE_DIRECTORY ${include_dir})
  foreach(visible IN ITEMS ${name} ${MINATERU_REACH_${name}})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${visible} ${include_dir}/${visible} SYMBOLIC)
  endforeach()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  set(target minateru_${name})
  minateru_reached_libraries(${name} layers)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${include_dir})
    target_link_libraries(${target} PRIVATE minateru_warnings ${layers} ${L_LIBS})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${include_dir})
    target_link_libraries(${target} INTERFACE ${layers})
  endif()
endfunction()

# The locale every test runs in, whatever the developer's is: the program's texts as
# written. A test of another language asks for it itself.
set(MINATERU_TEST_LOCALE "LC_ALL=C.UTF-8;LANGUAGE=")

# One test executable per layer: every tests/<layer>/*.cpp, with the shared
# fixtures of tests/support/. Tests may reach any layer they need to set up.
function(minateru_layer_tests name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  minateru_reached_libraries(${name} layers)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE minateru_warnings minateru_${name} ${layers} minateru_test_support ${L_DEPS} GTest::gtest_main)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "MINATERU_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data;QT_QPA_PLATFORM=offscreen;${MINATERU_TEST_LOCALE}"
    DISCOVERY_TIMEOUT 60)
endfunction()
