# vorta_library(NAME DIRS dir... DEPS target... [TEST_DEPS target...] [OWN_ROOT] [LANGUAGE])
# One shared library per layer. Sources are every .cpp below the given folders except
# *_test.cpp, which go into NAME_tests, run by ctest. Shared libraries keep every class's
# self-registration alive without whole-archive tricks.
#
# A layer sees only its own headers and those of the layers it links (DEPS): its folder is
# published under its own name in an include folder of its own inside the build
# (include/NAME/<folder> -> the source folder), so "lime/..." cannot be found from runtime.
# OWN_ROOT publishes the folder itself as the include root (the game, whose packages are
# its subfolders). Every library links with --no-undefined: a call into a layer it does
# not link fails the build instead of resolving at load time. LANGUAGE marks a library of
# the script language itself: what its classes do is the calling script's own work.
function(vorta_library name)
  cmake_parse_arguments(V "OWN_ROOT;LANGUAGE" "" "DIRS;DEPS;TEST_DEPS" ${ARGN})
  set(srcs)
  set(tests)
  foreach(d ${V_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp)
    foreach(f ${found})
      if(f MATCHES "_test\\.cpp$")
        list(APPEND tests ${f})
      else()
        list(APPEND srcs ${f})
      endif()
    endforeach()
  endforeach()
  add_library(${name} SHARED ${srcs})
  set_property(GLOBAL APPEND PROPERTY VORTA_LIBRARIES ${name})
  if(V_OWN_ROOT)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${root})
  endif()
  target_link_libraries(${name} PUBLIC ${V_DEPS})
  if(V_LANGUAGE)
    target_compile_definitions(${name} PRIVATE VORTA_SCRIPT_LANGUAGE)
  endif()
  vorta_no_undefined(${name})
  if(VORTA_TESTS AND tests)
    add_executable(${name}_tests ${tests} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(${name}_tests PRIVATE ${name} ${V_TEST_DEPS} vorta_test_support GTest::gtest GTest::gmock)
    vorta_gtest(${name}_tests)
  endif()
endfunction()

# vorta_gtest(TARGET): each test of the program is a ctest test of its own, run in this
# folder on the headless backend with silent audio. The program and the folder are also
# listed in test-programs.txt, from which ./test.sh runs each program whole, shuffled.
function(vorta_gtest target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "VORTA_BACKEND=headless;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
  set_property(GLOBAL APPEND PROPERTY VORTA_TEST_PROGRAMS "$<TARGET_FILE:${target}>\t${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# Writes test-programs.txt once every program is known (called last).
function(vorta_list_test_programs)
  get_property(programs GLOBAL PROPERTY VORTA_TEST_PROGRAMS)
  list(JOIN programs "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-programs.txt CONTENT "${lines}\n")
endfunction()

# Unresolved symbols fail the link of a shared library. Clang does not link the sanitizer
# runtimes into shared libraries, so its sanitized builds leave them to the program.
function(vorta_no_undefined name)
  if(NOT (VORTA_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# What every test, tool and benchmark program gets: the test helpers under tests/ (as
# "tests/...") and the folders of the source tree and of the built game.
if(NOT TARGET vorta_test_support)
  add_library(vorta_test_support INTERFACE)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/include/tests)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/include/tests/tests SYMBOLIC)
  target_include_directories(vorta_test_support INTERFACE ${CMAKE_BINARY_DIR}/include/tests)
  target_compile_definitions(vorta_test_support INTERFACE VORTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VORTA_GAME_DIR="${VORTA_GAME_DIR}")
endif()

# vorta_program(NAME SOURCES file... [DEPS target...]): a program linked with every layer
# library (tools, benchmarks, fuzz targets); DEPS adds more.
function(vorta_program name)
  cmake_parse_arguments(V "" "" "SOURCES;DEPS" ${ARGN})
  get_property(libs GLOBAL PROPERTY VORTA_LIBRARIES)
  add_executable(${name} ${V_SOURCES})
  target_link_libraries(${name} PRIVATE ${libs} ${V_DEPS} vorta_test_support)
endfunction()
