# The descriptions in about/ made into each program's --help and manual
# page when the build is configured, and again whenever one of them
# changes (the README's regions: about/readme.sh). Each program's text is
# written once, in about/<program> and the descriptions it includes, and
# the text they share in about/common:
#
#   --help         generated/about/<program>_help.h in the build tree,
#                  which <program>/help.h includes
#   manual page    man/<program>.1.in with its placeholders filled in,
#                  as man/<program>.1 in the build tree
#
# The most threads --threads takes comes from its one constant,
# kMaxThreads in cli/cli.cc: the pages read it from there, and --help
# prints it from the constant itself.
find_program(AWK awk REQUIRED)
set(ABOUT_DIR ${PROJECT_SOURCE_DIR}/about)
file(STRINGS ${PROJECT_SOURCE_DIR}/cli/cli.cc max_threads_line REGEX "kMaxThreads = [0-9]+;")
string(REGEX MATCH "[0-9]+" MAX_THREADS "${max_threads_line}")
if(NOT MAX_THREADS)
  message(FATAL_ERROR "no 'kMaxThreads = <number>;' in cli/cli.cc")
endif()
file(GLOB about_files ${ABOUT_DIR}/*)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${about_files}
                                                               ${PROJECT_SOURCE_DIR}/cli/cli.cc)

# about_render(OUTPUT ARG...): what render.awk writes with these
# arguments, in OUTPUT; the file is left as it is when that is unchanged,
# so that nothing is rebuilt for nothing.
function(about_render output)
  execute_process(
    COMMAND ${AWK} -f ${ABOUT_DIR}/render.awk -v dir=${ABOUT_DIR} -v max_threads=${MAX_THREADS}
            ${ARGN}
    OUTPUT_FILE ${output}.new
    ERROR_VARIABLE error
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${output}: ${error}")
  endif()
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()

# about_man_page(PROGRAM OUTPUT): the program's page from its template,
# PROGRAM.1.in in the current source directory.
function(about_man_page program output)
  set(template ${CMAKE_CURRENT_SOURCE_DIR}/${program}.1.in)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
  about_render(${output} -v mode=man -v program=${program} -v project=${PROJECT_NAME}
               -v version=${PROJECT_VERSION} ${template})
endfunction()
