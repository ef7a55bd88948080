# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on
# (fortify, stack protector, format checks, full RELRO, BIND_NOW), for every target of an
# optimised build; the optimisation and debug flags stay the build type's. Sanitized builds and
# unoptimised ones go without (fortify needs optimisation; the sanitizers bring their own checks).
option(QUOR_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(QUOR_HARDENING AND DPKG_BUILDFLAGS AND NOT QUOR_SANITIZE AND NOT QUOR_TSAN
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?|ffile-prefix-map=.*)$")
    set(QUOR_HARDENING_${kind} ${flags})
  endforeach()
  add_compile_options(${QUOR_HARDENING_CPPFLAGS} ${QUOR_HARDENING_CXXFLAGS})
  add_link_options(${QUOR_HARDENING_LDFLAGS})
  string(JOIN " " shown ${QUOR_HARDENING_CPPFLAGS} ${QUOR_HARDENING_CXXFLAGS}
         ${QUOR_HARDENING_LDFLAGS})
  message(STATUS "Hardening: ${shown}")
endif()
