# The event log's message table, for the resources of both programs: windmc
# makes its binary from EventMessages.mc, and EventMessages.rc takes that.
# windmc comes with windres, under the same toolchain prefix.
get_filename_component(rc_folder ${CMAKE_RC_COMPILER} DIRECTORY)
get_filename_component(rc_name ${CMAKE_RC_COMPILER} NAME)
string(REGEX REPLACE "windres" "windmc" windmc_name ${rc_name})
find_program(QUILLORY_WINDMC ${windmc_name} HINTS ${rc_folder} REQUIRED)

set(event_messages ${CMAKE_CURRENT_BINARY_DIR}/event_messages)
add_custom_command(
  OUTPUT ${event_messages}/EventMessages.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${event_messages}
  # windmc also writes a header and a resource script, which nothing takes.
  COMMAND ${QUILLORY_WINDMC} -h ${event_messages} -r ${event_messages}
          ${CMAKE_CURRENT_SOURCE_DIR}/EventMessages.mc
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/EventMessages.mc
  COMMENT "Building the event log's message table")
set_source_files_properties(EventMessages.rc PROPERTIES
                            OBJECT_DEPENDS ${event_messages}/EventMessages.bin)
# An object library, not a static one: a resource is linked only when its
# object is on the link line itself, since nothing refers to it.
add_library(quillory_event_messages OBJECT EventMessages.rc ${event_messages}/EventMessages.bin)
target_include_directories(quillory_event_messages PRIVATE ${event_messages})
