# Precompiled Qt headers. The Qt headers dominate the compile time of every
# file, so they are compiled once per build: one header set for the libraries
# without widgets, one for the libraries with widgets and one for the tests
# (the test library's inline code must stay out of the programs). With a
# compiler cache they are off by default: ccache would hash the 150-230 MB
# header files at every compile, which on two cores cost more than the
# headers save.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(_kestrova_pch_default OFF)
else()
  set(_kestrova_pch_default ON)
endif()
option(KESTROVA_PCH "Precompile the common Qt headers once for all libraries and tests" ${_kestrova_pch_default})

if(KESTROVA_PCH)
  # The two header sets are built by targets of their own that link every Qt
  # module their users may link. The compiler takes a precompiled header only
  # where the Qt module definitions match exactly, so every user is given the
  # full set of its header set (they only select parts of Qt's own headers).
  set(_pch_dir ${CMAKE_BINARY_DIR}/kestrova_pch)
  file(WRITE ${_pch_dir}/pch.cpp.in "// Precompiled headers only.\n")
  configure_file(${_pch_dir}/pch.cpp.in ${_pch_dir}/pch.cpp COPYONLY)

  set(_core_modules Qt5::Core Qt5::Gui Qt5::Network Qt5::Sql)
  set(_widgets_modules Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Sql Qt5::Xml Qt5::PrintSupport)
  set(_tests_modules ${_widgets_modules} Qt5::Test)
  set(_core_headers
    <QtCore> <QColor> <QImage> <QPainter> <QNetworkRequest> <QNetworkReply>
    <QSqlDatabase> <QSqlQuery> <QSqlError> <QSqlRecord>)
  set(_widgets_headers
    <QtCore> <QtWidgets> <QNetworkRequest> <QNetworkReply>
    <QSqlDatabase> <QSqlQuery> <QSqlError> <QSqlRecord>)
  set(_tests_headers ${_widgets_headers} <QtTest>)
  set(_sets core widgets)
  if(KESTROVA_TESTS)
    list(APPEND _sets tests)
  endif()
  foreach(_set ${_sets})
    add_library(kestrova_pch_${_set} STATIC ${_pch_dir}/pch.cpp)
    target_link_libraries(kestrova_pch_${_set} PRIVATE ${_${_set}_modules})
    target_precompile_headers(kestrova_pch_${_set} PRIVATE ${_${_set}_headers})
    # The modules' own definitions (QT_*_LIB, QT_TESTCASE_BUILDDIR, ...).
    set(_defs "")
    foreach(_m ${_${_set}_modules})
      get_target_property(_d ${_m} INTERFACE_COMPILE_DEFINITIONS)
      if(_d)
        list(APPEND _defs ${_d})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _defs)
    set(KESTROVA_PCH_${_set}_DEFINITIONS ${_defs} CACHE INTERNAL "")
    # And their include folders: a user that links fewer modules than its
    # set still finds every header the set includes.
    set(_dirs "")
    foreach(_m ${_${_set}_modules})
      list(APPEND _dirs "$<TARGET_PROPERTY:${_m},INTERFACE_INCLUDE_DIRECTORIES>")
    endforeach()
    set(KESTROVA_PCH_${_set}_INCLUDES ${_dirs} CACHE INTERNAL "")
  endforeach()
endif()

# Unity builds: each area library compiles its files in batches, so that the
# Qt headers are parsed once per batch rather than once per file; this halves
# a clean build. File-local names must then differ between the files of one
# library. On in every build, so that a clash or a missing include shows in
# the developer's build as it would in CI's.
option(KESTROVA_UNITY "Compile each area library in batches of files" ON)
set(KESTROVA_UNITY_BATCH 8 CACHE STRING "Files per batch in a unity build")

# kestrova_use_pch(<target> core|widgets|tests)
function(kestrova_use_pch target set)
  if(KESTROVA_PCH)
    target_precompile_headers(${target} REUSE_FROM kestrova_pch_${set})
    target_compile_definitions(${target} PRIVATE ${KESTROVA_PCH_${set}_DEFINITIONS})
    target_include_directories(${target} SYSTEM PRIVATE ${KESTROVA_PCH_${set}_INCLUDES})
  endif()
endfunction()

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
  if(KESTROVA_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KESTROVA_UNITY_BATCH})
  endif()
  # Libraries that link widgets, directly or through another area, take the
  # larger header set.
  set(_set core)
  foreach(lib ${ARG_LIBS})
    if(lib MATCHES "^(Qt5::Widgets|Qt5::PrintSupport|kestrova_(shell|practice|review|exam|services))$")
      set(_set widgets)
    endif()
  endforeach()
  # The header sets are C++ only.
  if(NOT _src MATCHES "\\.c(;|$)")
    kestrova_use_pch(${name} ${_set})
  endif()
endfunction()

# kestrova_test_helpers(<name> LIBS ...)
# The shared helpers of a test folder (every .cpp/.h but tst_*.cpp), built
# once into a static library that the folder's tests link, rather than
# compiled again into each test.
function(kestrova_test_helpers name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SOURCES)
    set(_helpers ${ARG_SOURCES})
  else()
    file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER _helpers EXCLUDE REGEX "/tst_[^/]*\\.cpp$")
  endif()
  add_library(${name} STATIC ${_helpers})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC kestrova_testsupport Qt5::Test ${ARG_LIBS})
  kestrova_test_waits(${name})
  kestrova_use_pch(${name} tests)
endfunction()

# kestrova_test_waits(<target>)
# Every test source waits for its events with the suite's own generous
# default (tests/support/TestWaits.h), not Qt's 5 s. Given to the target's
# own sources only: the moc collection CMake adds is empty in most tests,
# and with the header it cost a second and a half a test under the
# sanitizers.
function(kestrova_test_waits name)
  set(_waits ${CMAKE_SOURCE_DIR}/tests/support/TestWaits.h)
  get_target_property(_sources ${name} SOURCES)
  foreach(_s ${_sources})
    if(_s MATCHES "\\.cpp$")
      # A source two targets share (one test against two stores) takes it once.
      get_source_file_property(_options ${_s} COMPILE_OPTIONS)
      if(NOT _options OR NOT _waits IN_LIST _options)
        set_property(SOURCE ${_s} APPEND PROPERTY COMPILE_OPTIONS -include ${_waits})
      endif()
    endif()
  endforeach()
endfunction()

# kestrova_test(<name> SOURCES ... LIBS ...)
# One Qt Test executable registered with CTest, run headless.
function(kestrova_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrova_testsupport Qt5::Test ${ARG_LIBS})
  kestrova_test_waits(${name})
  kestrova_use_pch(${name} tests)
  # A test includes its own moc file, so its generated moc collection is
  # mostly empty: loading the header set would be its whole compile time.
  if(KESTROVA_PCH)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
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
  kestrova_test_cost(${name})
endfunction()

# kestrova_test_cost(<test>)
# The slowest tests start first in a parallel run, so that a long one does
# not start last and keep the run waiting. A build folder that has run its
# tests before has ctest's own timings; a fresh one takes these
# (KESTROVA_SLOW_TESTS, "name:seconds" pairs, in tests/CMakeLists.txt).
function(kestrova_test_cost name)
  foreach(_pair ${KESTROVA_SLOW_TESTS})
    string(REPLACE ":" ";" _pair "${_pair}")
    list(GET _pair 0 _test)
    list(GET _pair 1 _seconds)
    if(_test STREQUAL name)
      set_tests_properties(${name} PROPERTIES COST ${_seconds})
    endif()
  endforeach()
endfunction()

# kestrova_default_config_value(<section> <key> <out-var>)
# A value of the default settings (tools/default-config.ini), read at
# configure time; empty when the section has no such key. A change of the
# file configures again.
function(kestrova_default_config_value section key out)
  set(_file ${CMAKE_SOURCE_DIR}/tools/default-config.ini)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_file})
  file(STRINGS ${_file} _lines)
  set(_current "")
  set(_value "")
  foreach(_line ${_lines})
    string(STRIP "${_line}" _line)
    if(_line MATCHES "^\\[(.*)\\]$")
      set(_current "${CMAKE_MATCH_1}")
    elseif(_current STREQUAL "${section}" AND _line MATCHES "^${key}=(.+)$")
      set(_value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${_value}" PARENT_SCOPE)
endfunction()
