# Warnings for the project's own targets; third-party headers come in as system includes.
function(rq_set_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
      -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough
      # GCC 12 reports std::string assignments of short literals as overlapping copies.
      $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>>)
  if(RQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A layer library: every .cpp under its folder (subfolders included). A folder
# without sources yet makes no target.
function(rq_add_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  rq_set_warnings(${name})
  rq_optimise_at_link(${name})
endfunction()
