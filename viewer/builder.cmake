# The document builder: symbols into the document model. Portable like the model, so its
# golden model dumps run natively too.
add_library(vx_viewbuild STATIC ${CMAKE_CURRENT_LIST_DIR}/ReadHTML.cpp)
target_include_directories(vx_viewbuild PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vx_viewbuild PUBLIC vx_viewmodel vx_htmlscan)

vornix_test(NAME builder_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/builder_finish_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/builder_golden_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/builder_hostile_test.cpp
  LIBS vx_viewbuild)

vornix_fuzz(NAME builder_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/builder_fuzz.cpp
  LIBS vx_viewbuild
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/tests/builder_corpus)

# The model's own speed: a program that prints its figures, not a test. The native one is
# built without the host build's sanitizers, the core's sources with it, so that it measures
# the code and the platform's own allocator; the Windows one runs it for its reference.
if(NOT VORNIX_FUZZ)
  vornix_bench(NAME layoutbench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/layoutbench.cpp
    LIBS vx_viewbuild vx_viewmodel vx_htmlscan vx_core)
  if(VORNIX_WIN32)
    target_compile_definitions(layoutbench PRIVATE
      VORNIX_NATIVE_LAYOUTBENCH="${CMAKE_SOURCE_DIR}/build/host/bin/layoutbench")
  endif()
endif()
