# Shared helpers for the project's targets.

# Project code builds with warnings as errors (generated moc/qml code is left alone).
function(mattress_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${MATTRESS_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
      $<$<BOOL:${MATTRESS_WERROR}>:-Werror>)
  endif()
endfunction()

# Registers QML files (and other view files) to be packed into the resource table.
# Every QML type of every feature ends up in one folder of the table ("/assets/"),
# so type names must be unique across the whole project.
function(mattress_add_views)
  foreach(f ${ARGN})
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY MATTRESS_VIEWS "${abs}")
  endforeach()
endfunction()

# Registers assets (images, fonts) under a logical name, e.g. "login-bg" or "iconfont.ttf".
function(mattress_add_asset logical file)
  get_filename_component(abs "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY MATTRESS_ASSETS "${logical}=${abs}")
endfunction()

# A QtTest executable registered with CTest.
function(mattress_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  qt_add_executable(${name} ${T_SOURCES})
  # The shared test support (tests/common): loopback service peers, simulator launcher, view walkers.
  target_link_libraries(${name} PRIVATE Qt6::Test testsupport ${T_LIBS})
  mattress_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qml.binding.removal.info=false"
    TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
