# qx_module(NAME DIRS <dir>... [DEPS <target>...])
# Builds a static library from every .cpp below the given folders (globbed, so new files
# join without editing CMake). A module whose folders hold no sources yet is an INTERFACE
# library that only forwards its dependencies.
function(qx_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;INCLUDES" ${ARGN})
  set(srcs "")
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    target_include_directories(${name} PUBLIC ${M_INCLUDES})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    target_include_directories(${name} INTERFACE ${M_INCLUDES})
  endif()
endfunction()

# qx_test_dir(DIR <folder under tests/> LIBS <targets>...)
# One GoogleTest executable per test folder, registered with CTest as one test.
function(qx_test_dir)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "test_${T_DIR}")
  add_executable(${tname} ${srcs})
  target_link_libraries(${tname} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # Support headers shared by every test program (temporary folders, director fixtures); the
  # save fixtures check the page cipher against AES and MD5 done with mbed TLS.
  target_include_directories(${tname} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_link_libraries(${tname} PRIVATE mbedcrypto_lib)
  target_compile_definitions(${tname} PRIVATE
    QX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}"
    QX_STAGED_CONTENT_DIR="${QX_STAGED_CONTENT_DIR}")
  # Tests may read the staged content pack, so it is built before them.
  if(TARGET stage_content)
    add_dependencies(${tname} stage_content)
  endif()
  add_test(NAME ${tname} COMMAND ${tname})
  set_tests_properties(${tname} PROPERTIES TIMEOUT 900)
  if(QX_SANITIZE)
    set_tests_properties(${tname} PROPERTIES ENVIRONMENT "${QX_SANITIZER_ENV}")
  endif()
endfunction()
