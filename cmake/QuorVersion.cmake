# The release build (its one home is kBuildRelease, the package version too) and the source
# revision, for --version: `git describe` of the source tree at configure time; a tree without git
# (an unpacked source archive) says so, or QUOR_SOURCE_REVISION is given on the command line.
file(STRINGS ${PROJECT_SOURCE_DIR}/release/plumbing/build_primitives.h build_line
     REGEX "kBuildRelease = [0-9]+;")
string(REGEX MATCH "[0-9]+" QUOR_BUILD_RELEASE "${build_line}")
if(NOT QUOR_BUILD_RELEASE)
  message(FATAL_ERROR "kBuildRelease not found in release/plumbing/build_primitives.h")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/release/plumbing/build_primitives.h)

if(NOT QUOR_SOURCE_REVISION)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty --tags
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE QUOR_SOURCE_REVISION
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
    if(NOT git_status EQUAL 0)
      set(QUOR_SOURCE_REVISION "")
    endif()
  endif()
  if(NOT QUOR_SOURCE_REVISION)
    set(QUOR_SOURCE_REVISION "unknown")
  endif()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/quor_version.h.in
               ${PROJECT_BINARY_DIR}/generated/quor_version.h @ONLY)
add_library(quor_version INTERFACE)
target_include_directories(quor_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
