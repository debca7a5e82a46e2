# Run by CPack on the packages it made (CPACK_POST_BUILD_SCRIPTS): takes out the postinst and
# postrm that it writes into every package with a library in /usr/lib, which call ldconfig. The
# libraries' packages activate the ldconfig trigger instead (package/triggers), as Debian asks;
# CPack has no setting that leaves the scripts out, and no package of ours has scripts of its own.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  set(scripts)
  foreach(name postinst postrm)
    if(EXISTS ${tree}/DEBIAN/${name})
      file(READ ${tree}/DEBIAN/${name} script)
      if(NOT script MATCHES "ldconfig")
        message(FATAL_ERROR "${deb}: a ${name} that does not call ldconfig:\n${script}")
      endif()
      list(APPEND scripts ${tree}/DEBIAN/${name})
    endif()
  endforeach()
  if(scripts)
    file(REMOVE ${scripts})
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${deb}
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
