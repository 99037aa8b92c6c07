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

# Adds a feature's QML views to the feature's own QML module and registers them to be packed into the
# resource table. The views are compiled ahead of time (byte code only: the generated C++ of Qt 6.4's
# ahead-of-time compiler buys nothing on the way to the first frame and costs minutes of build per
# view), and each sits in its module's folder under its bare file name, whatever subfolder of qml/ it
# comes from. A view used by another view of the same module is a type the build checks; one named
# at run time (a route's page, a feature another may leave out) is found by that file name in any
# module, and in the packed table all views share one folder ("/assets/"), so view file names stay
# unique across the project.
function(mattress_add_views target)
  set(files "")
  get_target_property(module_dir ${target} QT_QML_MODULE_OUTPUT_DIRECTORY)
  foreach(f ${ARGN})
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(name "${abs}" NAME)
    get_property(names GLOBAL PROPERTY MATTRESS_VIEW_NAMES)
    if(name IN_LIST names)
      message(FATAL_ERROR "Two views are named ${name}: views are found by file name, which must be unique")
    endif()
    set_property(GLOBAL APPEND PROPERTY MATTRESS_VIEW_NAMES "${name}")
    set_source_files_properties("${abs}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
    set_property(GLOBAL APPEND PROPERTY MATTRESS_VIEWS "${abs}")
    # Where the build copies it, next to its module's qmldir: the linter reads it there.
    set_property(GLOBAL APPEND PROPERTY MATTRESS_VIEW_COPIES "${module_dir}/${name}")
    list(APPEND files "${abs}")
  endforeach()
  qt_target_qml_sources(${target} QML_FILES ${files})
  set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS "--only-bytecode")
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
