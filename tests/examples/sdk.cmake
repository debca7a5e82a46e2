# Included from tests/CMakeLists.txt.
# Embedders' programs, built against what the project installs (or, for the subproject, against
# its source folder) rather than against the build tree's targets.
set(examples_out ${CMAKE_CURRENT_BINARY_DIR}/examples)
add_test(NAME example_window_host
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_host.sh ${PROJECT_BINARY_DIR}
          $<TARGET_FILE:render_face> ${examples_out}/window_host)
set_tests_properties(example_window_host PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK xvfb)
add_test(NAME example_subproject
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/subproject.sh ${PROJECT_SOURCE_DIR}
          $<TARGET_FILE:render_face> ${examples_out}/subproject)
set_tests_properties(example_subproject PROPERTIES LABELS e2e TIMEOUT 900)
add_test(NAME example_installed_sdk
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/installed_sdk.sh ${PROJECT_BINARY_DIR}
          ${examples_out}/installed_sdk ${TGC_BUILD_GTK4})
set_tests_properties(example_installed_sdk PROPERTIES LABELS e2e TIMEOUT 300)
if(TGC_BUILD_GTK4)
  # Its prefixes hold the GTK 4 widget's component, or leave it out on purpose.
  add_test(NAME example_cmake_components
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cmake_components.sh ${PROJECT_BINARY_DIR}
            ${examples_out}/cmake_components)
  set_tests_properties(example_cmake_components PROPERTIES LABELS e2e TIMEOUT 300)
endif()
