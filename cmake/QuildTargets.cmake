# Each subsystem folder is one static library of its sources, plus main.cpp for
# the program that the folder builds. New files are picked up without editing.
function(quild_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # a folder whose sources have not come yet
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

function(quild_program target dosName)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    return()
  endif()
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${dosName})
  target_link_libraries(${target} PRIVATE ${ARGN})
  # The C++ runtime linked in: a program that starts in a millisecond spends a good part
  # of it loading and relocating libstdc++ otherwise. The sanitizers want it shared.
  if(NOT QUILD_SANITIZE AND NOT QUILD_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
  endif()
endfunction()

# The programs that are started over and over for a moment's work (an interpreter for
# one line, a search) link the C library in too, still position-independent: loading
# it costs them about a fifth of their run. What a preloaded library puts in front of
# the C library (faketime's clock) does not reach them, which is why the full-screen
# programs, the ones with a clock, stay as they are.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
check_cxx_source_compiles("int main() { return 0; }" QUILD_HAS_STATIC_PIE)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

function(quild_quick_start target)
  if(TARGET ${target} AND QUILD_HAS_STATIC_PIE AND NOT QUILD_SANITIZE AND NOT QUILD_FUZZ)
    # in place of -static-libstdc++, which in the same link would bring the shared C
    # library back and give a program that crashes at once
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                               LINK_OPTIONS "-static-pie;-Wl,--gc-sections")
  endif()
endfunction()

# One test program per folder under tests/, each file a group of cases.
function(quild_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} test_support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
