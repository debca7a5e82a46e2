# Run by CPack once it has staged the packages' files (CPACK_PRE_BUILD_SCRIPTS): writes each
# library package's symbols file, which its CONTROL_EXTRA names, from the library as staged and
# its template in package/symbols/. Any symbol or library gained or lost fails the packing
# (level 4): the interface changed, and the template must say from which version each symbol is
# there (scripts/update-symbols.sh writes it anew).
find_program(DPKG_GENSYMBOLS dpkg-gensymbols REQUIRED)
foreach(entry IN LISTS CPACK_TGC_LIBRARY_PACKAGES)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 component)
  list(GET entry 1 package)
  set(symbols ${CPACK_TGC_BINARY_DIR}/package/${package}/symbols)
  file(MAKE_DIRECTORY ${CPACK_TGC_BINARY_DIR}/package/${package})
  execute_process(
    COMMAND ${DPKG_GENSYMBOLS} -c4 -p${package} -v${CPACK_PACKAGE_VERSION}
            -P${CPACK_TEMPORARY_DIRECTORY}/${component}
            -I${CPACK_TGC_SOURCE_DIR}/package/symbols/${package}.symbols -O${symbols}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The symbols of ${package} differ from "
      "package/symbols/${package}.symbols (above); if the change is meant, write the template "
      "anew with scripts/update-symbols.sh")
  endif()
endforeach()
