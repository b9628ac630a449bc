# The time the build writes into files (Qt's resources, the shipped profile and cursor store,
# the package's archives) is the commit's, or SOURCE_DATE_EPOCH where the caller sets it, so
# that two builds of one commit give the same bytes. Every custom command of the build runs
# with SOURCE_DATE_EPOCH set to it; VEYRA_SOURCE_DATE_EPOCH holds it for the package.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(VEYRA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE VEYRA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(VEYRA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VEYRA_SOURCE_DATE_EPOCH}")
else()
  set(VEYRA_SOURCE_DATE_EPOCH "")
endif()
