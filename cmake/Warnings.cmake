# Every target of ours builds with warnings as errors.
add_library(vantrel_warnings INTERFACE)
target_compile_options(vantrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wformat=2
  -Wno-missing-field-initializers)  # designated initialisers leave defaulted members out on purpose

if(VANTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(VANTREL_SANITIZE_THREAD)
  # ThreadSanitizer shares no runtime with the two above: one or the other, never both.
  if(VANTREL_SANITIZE)
    message(FATAL_ERROR "VANTREL_SANITIZE and VANTREL_SANITIZE_THREAD exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# GCC 12 at -O3 (Release) reports uninitialised members inside std::variant's
# destructor and overlapping copies inside std::string that cannot happen (known
# false alarms of that optimiser); at -O2, which the tests use, it does not. The
# warnings stay visible there but do not stop the build.
target_compile_options(vantrel_warnings INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-error=maybe-uninitialized -Wno-error=restrict>)
