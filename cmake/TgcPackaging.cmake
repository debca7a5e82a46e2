# Debian packages of the install components, made with `cpack -G DEB` in a build configured for
# /usr (scripts/package.sh):
#   program        tamsel-gauge-counter: the demo program, its desktop file, icons and metainfo
#   face, window, gtk4
#                  libtamsel-gauge-counter-face1, -window1, -gtk4-1: one shared library each,
#                  named after its soname (a hyphen before the version where the name ends in a
#                  digit), so that the GTK 4 widget's users get no GTK 3 and the face's no GTK
#   introspection  gir1.2-tgc-1.0: the GTK 4 widget's typelib, for Python, JavaScript and others
#   face_dev, window_dev, gtk4_dev
#                  libtamsel-gauge-counter-face-dev, -window-dev, -gtk4-dev: each library's
#                  headers, pkg-config file, link and CMake targets, on the -dev packages of what
#                  those name alone (the window's headers include the face's)
#   development    libtamsel-gauge-counter-dev: the CMake package's entry point, which the three
#                  share, and which finds whichever of them is installed
# Dependencies on other packages come from dpkg-shlibdeps, those between ours from the
# components' own; only the -dev packages' on other -dev packages (whose headers and .pc files
# ours name) are listed by hand, since nothing computes them.
set(CPACK_PACKAGE_NAME tamsel-gauge-counter)
set(CPACK_PACKAGE_VENDOR "TamselGaugeCounter maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tamsel.github.io/TamselGaugeCounter/")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
  "TamselGaugeCounter maintainers <maintainers@tamsel-gauge-counter.org>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries, for the program: the dependency on their package is the component's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/sdk)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tamsel-gauge-counter)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "Animated odometer-style counters\n\
TamselGaugeCounter shows numbers the way a mechanical odometer does: every\n\
digit sits on a wheel, and when the value changes the wheels roll forwards,\n\
through 9 to 0, until they show the new digits. Its window holds three\n\
counters in three styles, two buttons that set them and a slider for the\n\
speed of the wheels.")

# The libraries' packages: symbols files for dpkg-shlibdeps, and ldconfig through its trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(summary_face "face painter")
set(text_face "The face library paints counter faces with cairo and pango, into pictures,\n\
without windows and without GTK.")
set(summary_window "counter window")
set(text_window "The window library holds the face library's code, the window layer it\n\
stands on (on GTK 3, or headless) and the counter window, CGaugeCounter.")
set(summary_gtk4 "GTK 4 widget")
set(text_gtk4 "The counter as a GTK 4 widget, TgcCounter, with the face painter inside;\n\
it needs nothing of GTK 3.")
set(dev_depends_face "libcairo2-dev, libpango1.0-dev, pkg-config")
set(dev_depends_window "libcairo2-dev, libpango1.0-dev, libgtk-3-dev, pkg-config")
set(dev_depends_gtk4 "libgtk-4-dev, pkg-config")
set(libraries face window)
if(TGC_BUILD_GTK4)
  list(APPEND libraries gtk4)
endif()
foreach(library IN LISTS libraries)
  string(TOUPPER ${library} upper)
  set(package libtamsel-gauge-counter-${library}1)
  if(library MATCHES "[0-9]$")
    set(package libtamsel-gauge-counter-${library}-1)
  endif()
  list(APPEND CPACK_COMPONENTS_ALL ${library} ${library}_dev)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION libs)
  set(symbols ${PROJECT_BINARY_DIR}/package/${package}/symbols)
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/package/triggers ${symbols})
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  list(APPEND CPACK_TGC_LIBRARY_PACKAGES ${library}:${package})
  set(CPACK_COMPONENT_${upper}_DESCRIPTION
    "Animated odometer-style counters - ${summary_${library}} library\n\
TamselGaugeCounter shows numbers the way a mechanical odometer does: every\n\
digit sits on a wheel that rolls forwards to each new value.\n\
${text_${library}}")

  set(CPACK_DEBIAN_${upper}_DEV_PACKAGE_NAME libtamsel-gauge-counter-${library}-dev)
  set(CPACK_DEBIAN_${upper}_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_COMPONENT_${upper}_DEV_DEPENDS ${library} development)
  set(CPACK_DEBIAN_${upper}_DEV_PACKAGE_DEPENDS ${dev_depends_${library}})
  set(CPACK_COMPONENT_${upper}_DEV_DESCRIPTION
    "Animated odometer-style counters - ${summary_${library}} development files\n\
The headers, the pkg-config file tamsel-gauge-counter-${library}, the link\n\
and the CMake targets (find_package(TamselGaugeCounter COMPONENTS ${library}))\n\
of libtamsel-gauge-counter-${library}.\n\
${text_${library}}")
endforeach()
# The window's headers include the face's.
list(APPEND CPACK_COMPONENT_WINDOW_DEV_DEPENDS face_dev)
set(CPACK_COMPONENT_PROGRAM_DEPENDS window)
# Before packing, dpkg-gensymbols writes each library's symbols file from its template
# (package/symbols/) and the library CPack staged, and fails on any symbol gained or lost, so that
# a change of the interface is seen and the template brought up to date
# (scripts/update-symbols.sh). After packing, the maintainer scripts that CPack adds to every
# package with a library in /usr/lib, calling ldconfig, are taken out again: the trigger does
# their job, and nothing in CPack leaves them out. The scripts read these variables, as CPack
# hands on CPACK_* variables alone.
set(CPACK_TGC_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TGC_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/package/symbols.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/package/drop-ldconfig-scripts.cmake)

if(TGC_BUILD_GTK4)
  list(APPEND CPACK_COMPONENTS_ALL introspection)
  set(CPACK_DEBIAN_INTROSPECTION_PACKAGE_NAME gir1.2-tgc-1.0)
  set(CPACK_DEBIAN_INTROSPECTION_PACKAGE_SECTION introspection)
  set(CPACK_COMPONENT_INTROSPECTION_DEPENDS gtk4)
  # The typelib names GTK 4's own, which is loaded with it.
  set(CPACK_DEBIAN_INTROSPECTION_PACKAGE_DEPENDS gir1.2-gtk-4.0)
  set(CPACK_COMPONENT_INTROSPECTION_DESCRIPTION
    "Animated odometer-style counters - GObject introspection data\n\
The typelib Tgc-1.0 of TamselGaugeCounter's GTK 4 widget, TgcCounter, with\n\
which Python (PyGObject), JavaScript (GJS) and other languages use it.")
  # The .gir names the typelib.
  list(APPEND CPACK_COMPONENT_GTK4_DEV_DEPENDS introspection)
endif()

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtamsel-gauge-counter-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "Animated odometer-style counters - CMake package\n\
The entry point of find_package(TamselGaugeCounter COMPONENTS face window\n\
gtk4), which finds the components whose development packages are installed:\n\
libtamsel-gauge-counter-face-dev, -window-dev and -gtk4-dev.")

# Each package's copyright and changelog, as Debian wants them in its documentation folder.
set(changelog ${PROJECT_BINARY_DIR}/package/changelog)
configure_file(${PROJECT_SOURCE_DIR}/package/changelog.in ${changelog} @ONLY)
execute_process(COMMAND gzip -9nf ${changelog} COMMAND_ERROR_IS_FATAL ANY)
foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/package/copyright ${changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
    COMPONENT ${component})
endforeach()

include(CPack)
