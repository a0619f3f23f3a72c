# Copies SOURCE to TARGET unless TARGET exists: the default configuration beside the built program,
# never over one the user has changed.
if(NOT EXISTS "${TARGET}")
    configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()
