# The GTK 4 examples, built against an installed prefix and run on Xvfb.
add_test(NAME examples_gtk4
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/gtk4_examples.sh ${PROJECT_BINARY_DIR}
          $<TARGET_FILE:render_face> ${CMAKE_CURRENT_BINARY_DIR}/examples/gtk4)
set_tests_properties(examples_gtk4 PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK xvfb)
add_test(NAME examples_gtk4_accessible
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/gtk4_accessible.sh ${PROJECT_BINARY_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/examples/gtk4_accessible)
set_tests_properties(examples_gtk4_accessible PROPERTIES LABELS e2e TIMEOUT 180 RESOURCE_LOCK xvfb)
