# The program is linked with link-time optimisation: much of a send's own work is
# small functions spread over the layers, which only then are inlined across files.
# The layers' objects carry their usual code as well (GCC's fat LTO objects), so that
# the tests and benchmarks link them without it.
option(RQ_LTO "Link the program with link-time optimisation" ON)
set(RQ_LTO_ACTIVE OFF)
if(RQ_LTO AND NOT RQ_SANITIZE AND NOT RQ_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_BUILD_TYPE MATCHES "^Rel")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT RQ_LTO_ACTIVE LANGUAGES CXX)
endif()

function(rq_optimise_at_link target)
  if(RQ_LTO_ACTIVE)
    set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
    target_compile_options(${target} PRIVATE -ffat-lto-objects)
  endif()
endfunction()
