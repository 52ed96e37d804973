# Precompiles HEADERS for TARGET where VANTREL_PRECOMPILE_HEADERS is on. ccache
# caches what uses them when told to (scripts/build sets its sloppiness) and GCC
# leaves the header's mark in its preprocessed output (-fpch-preprocess).
function(vantrel_precompile_headers target)
  if(VANTREL_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
  endif()
endfunction()
