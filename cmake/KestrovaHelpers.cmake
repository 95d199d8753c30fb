# kestrova_area_library(<name> [LIBS ...])
# Builds every .cpp/.h/.ui/.qrc of the current folder into one static library
# named <name>. New files join without touching the CMakeLists.
function(kestrova_area_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.c
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # A folder's main.cpp belongs to its executable, not to its library.
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  # Each class's Designer form joins its target, so that a form added to
  # forms/ later is seen by AUTOUIC in an existing build folder.
  file(GLOB _forms CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/forms/*.ui)
  foreach(_file ${_src})
    get_filename_component(_class ${_file} NAME_WE)
    if(_file MATCHES "\\.h$" AND EXISTS ${CMAKE_SOURCE_DIR}/forms/${_class}.ui)
      list(APPEND _src ${CMAKE_SOURCE_DIR}/forms/${_class}.ui)
    endif()
  endforeach()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# kestrova_test(<name> SOURCES ... LIBS ...)
# One Qt Test executable registered with CTest, run headless.
function(kestrova_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrova_testsupport Qt5::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KESTROVA_PROGRAM_DIR=${KESTROVA_PROGRAM_DIR};KESTROVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
