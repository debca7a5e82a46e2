# tgc_add_test(NAME <exe> LABEL <unit|gui|e2e> [GTK] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest program and registers each of its tests with ctest under the label.
# LeakSanitizer is told about the memory that libraries keep on purpose (see
# tgc_suppress_known_leaks); GTK for a program that runs GTK, each of whose tests then runs in a
# session bus of its own, as a program on a desktop does. (CMake before 3.29 has no test
# launcher: the emulator property is the prefix that it puts before a test's command, and before
# the listing of a GoogleTest program's tests.)
find_package(GTest REQUIRED)
include(GoogleTest)

function(tgc_add_test)
  cmake_parse_arguments(T "GTK" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(T_GTK)
    tgc_suppress_known_leaks(${T_NAME} GTK)
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR dbus-run-session --)
  else()
    tgc_suppress_known_leaks(${T_NAME})
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL})
endfunction()

# tgc_suppress_known_leaks(<target> [GTK])
# Tells LeakSanitizer in the program <target> not to blame us for what fontconfig keeps for the
# life of the process, and with GTK also for the blocks of GLib's main context that the GTK back
# end leaves. GLib is left out of every other program: there a report in it is a pango or GLib
# object of ours that was never released.
function(tgc_suppress_known_leaks target)
  cmake_parse_arguments(S "GTK" "" "" ${ARGN})
  if(S_GTK)
    target_link_libraries(${target} PRIVATE tgc_leak_suppressions_gtk)
  else()
    target_link_libraries(${target} PRIVATE tgc_leak_suppressions)
  endif()
endfunction()
