# ormela_folder_library(<folder> <deps...>)
# Builds src/<folder>/*.cpp into the static library ormela_<folder>.
function(ormela_folder_library folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.ui
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.qrc)
  set(lib ormela_${folder})
  add_library(${lib} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${lib} PUBLIC ${ARGN})
endfunction()

# ormela_test_x(<test program target> <environment>)
# Registers a test of real X events twice, each on an X server of its own
# (tests/support/con_xvfb): under its own name on a bare X server, and as
# <name>_openbox under the openbox window manager, as a user's desktop runs
# one. Real-X tests spend most of their time waiting (a person's pace, a held
# file let go after seconds), so a few run at once: each program is dealt, in
# turn, one of ORMELA_PANTALLAS_X resource locks, both of its runs under the
# same one (they share a working folder). More at once would make their waits
# measure the machine rather than the program; scripts/test gives CTest that
# many slots above the processors, so they wait beside the offscreen tests
# rather than in their place.
set(ORMELA_PANTALLAS_X 3 CACHE STRING "Real-X test programs run at once")
function(ormela_test_x exe entorno)
  get_property(turno GLOBAL PROPERTY ormela_turno_x)
  if(NOT turno)
    set(turno 0)
  endif()
  math(EXPR cerrojo "${turno} % ${ORMELA_PANTALLAS_X}")
  math(EXPR turno "${turno} + 1")
  set_property(GLOBAL PROPERTY ormela_turno_x ${turno})
  foreach(gestor "" openbox)
    if(gestor)
      set(nombre ${exe}_${gestor})
    else()
      set(nombre ${exe})
    endif()
    add_test(NAME ${nombre} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/con_xvfb $<TARGET_FILE:${exe}>
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${nombre} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;ORMELA_XVFB_WM=${gestor};${entorno}"
      RESOURCE_LOCK ormela_pantalla_x${cerrojo}
      TIMEOUT 900)
  endforeach()
endfunction()

# ormela_tests(<folder> <deps...> [REAL_X <test_name>...])
# Every tests/<folder>/test_*.cpp becomes one test program, registered with CTest
# under the offscreen platform so that window tests need no display; one whose
# name ends in "_xvfb", or is named after REAL_X, is a test of real X events
# and is registered by ormela_test_x.
function(ormela_tests folder)
  cmake_parse_arguments(PARSE_ARGV 1 opc "" "" "REAL_X")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/helper_*.cpp)
  # The folder's helpers are compiled once and linked into each of its test
  # programs, as they were when each program compiled its own copy.
  set(ayudas "")
  if(helpers)
    set(ayudas ormela_testhelpers_${folder})
    add_library(${ayudas} OBJECT ${helpers})
    target_link_libraries(${ayudas} PRIVATE ormela_testsupport ${opc_UNPARSED_ARGUMENTS})
    target_compile_options(${ayudas} PRIVATE ${ORMELA_TEST_OPTIMIZATION})
  endif()
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    set(exe ${folder}_${name})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE ${ayudas} ormela_testsupport ${opc_UNPARSED_ARGUMENTS})
    target_compile_options(${exe} PRIVATE ${ORMELA_TEST_OPTIMIZATION})
    # A test program declares no QObject of its own: nothing for moc to scan.
    file(READ ${t} fuente)
    if(NOT fuente MATCHES "Q_OBJECT|Q_GADGET")
      set_target_properties(${exe} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endif()
    set(entorno "ORMELA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORMELA_BINARY_DIR=${CMAKE_BINARY_DIR}")
    if(name MATCHES "_xvfb$" OR name IN_LIST opc_REAL_X)
      # Real X events (tests/support/EventosX.h).
      ormela_test_x(${exe} "${entorno}")
    elseif(name MATCHES "capturas")
      add_test(NAME ${exe} COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      # The window pictures are taken, and the layouts checked, on the two
      # screens the program is used on; the smaller one under the plain name.
      set_tests_properties(${exe} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/cmake/pantalla_1024x768.json;${entorno}"
        TIMEOUT 600)
      add_test(NAME ${exe}_1280x1024 COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${exe}_1280x1024 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/cmake/pantalla_1280x1024.json;${entorno}"
        TIMEOUT 600)
    else()
      add_test(NAME ${exe} COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${exe} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${entorno}" TIMEOUT 600)
    endif()
  endforeach()
endfunction()
