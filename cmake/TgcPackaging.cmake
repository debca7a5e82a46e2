# Debian packages of the three install components, made with `cpack -G DEB` in a build
# configured for /usr (scripts/package.sh):
#   program      tamsel-gauge-counter: the demo program, its desktop file, icons and metainfo
#   runtime      libtamsel-gauge-counter1: the shared libraries
#   introspection gir1.2-tgc-1.0: the GTK 4 widget's typelib, for Python, JavaScript and others
#   development  libtamsel-gauge-counter-dev: headers, CMake package, pkg-config files, .so links
# Dependencies on other packages come from dpkg-shlibdeps, those between the three from the
# components' own; only the -dev package's on other -dev packages (whose headers and .pc files
# ours name) are listed by hand, since nothing computes them.
set(CPACK_PACKAGE_NAME tamsel-gauge-counter)
set(CPACK_PACKAGE_VENDOR "TamselGaugeCounter maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tamsel.github.io/TamselGaugeCounter/")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
  "TamselGaugeCounter maintainers <tamsel@users.noreply.github.com>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program runtime development)
if(TGC_BUILD_GTK4)
  list(APPEND CPACK_COMPONENTS_ALL introspection)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries, for the program: the dependency on their package is the component's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/sdk)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tamsel-gauge-counter)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_PROGRAM_DEPENDS runtime)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "Animated odometer-style counters\n\
TamselGaugeCounter shows numbers the way a mechanical odometer does: every\n\
digit sits on a wheel, and when the value changes the wheels roll forwards,\n\
through 9 to 0, until they show the new digits. Its window holds three\n\
counters in three styles, two buttons that set them and a slider for the\n\
speed of the wheels.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtamsel-gauge-counter1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# ldconfig runs through its trigger (CPack's own maintainer scripts call it too).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/package/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "Animated odometer-style counters - shared libraries\n\
The libraries of TamselGaugeCounter: libtamsel-gauge-counter-face paints\n\
counter faces with cairo and pango, without windows; libtamsel-gauge-counter-\n\
window adds the counter window and the window layer it stands on, on GTK 3;\n\
libtamsel-gauge-counter-gtk4 is the counter as a GTK 4 widget, TgcCounter.")

set(CPACK_DEBIAN_INTROSPECTION_PACKAGE_NAME gir1.2-tgc-1.0)
set(CPACK_DEBIAN_INTROSPECTION_PACKAGE_SECTION introspection)
set(CPACK_COMPONENT_INTROSPECTION_DEPENDS runtime)
# The typelib names GTK 4's own, which is loaded with it.
set(CPACK_DEBIAN_INTROSPECTION_PACKAGE_DEPENDS gir1.2-gtk-4.0)
set(CPACK_COMPONENT_INTROSPECTION_DESCRIPTION
  "Animated odometer-style counters - GObject introspection data\n\
The typelib Tgc-1.0 of TamselGaugeCounter's GTK 4 widget, TgcCounter, with\n\
which Python (PyGObject), JavaScript (GJS) and other languages use it.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtamsel-gauge-counter-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
if(TGC_BUILD_GTK4)
  # The .gir names the typelib.
  list(APPEND CPACK_COMPONENT_DEVELOPMENT_DEPENDS introspection)
endif()
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "libcairo2-dev, libpango1.0-dev, libgtk-3-dev, libgtk-4-dev, pkg-config")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "Animated odometer-style counters - development files\n\
Headers, the CMake package (find_package(TamselGaugeCounter)) and pkg-config\n\
files (tamsel-gauge-counter-face, tamsel-gauge-counter-window,\n\
tamsel-gauge-counter-gtk4) and the widget's Tgc-1.0.gir, for programs that\n\
paint counter faces, host the counter window or put the GTK 4 widget in theirs.")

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
