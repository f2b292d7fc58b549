# Checked builds. QX_SANITIZE builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (any undefined behaviour stops the program); QX_FUZZ adds the
# coverage instrumentation libFuzzer needs and builds the fuzz targets in fuzz/ (clang only).
option(QX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QX_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Tests that bound their rounds by time expect fewer rounds in this build.
  add_compile_definitions(QX_SANITIZED=1)
  # Line tables are all the sanitizers' reports need; full debug information makes this build
  # markedly slower to compile and link (scripts/build-asan builds it unoptimised for the same
  # reason: the tests are short, the build is what costs).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gline-tables-only)
  else()
    add_compile_options(-g1)
  endif()
  # What the test programs run with: stack traces on undefined behaviour,
  # and only the test JVM's leaks left unreported.
  set(QX_SANITIZER_ENV
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp")
endif()
if(QX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QX_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang's -Wall also flags the widgets' init overloads, which hide Node::init on purpose.
  add_compile_options(-Wno-overloaded-virtual)
endif()
