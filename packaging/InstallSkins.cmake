# At install time: every skin directory the build generated beside the program (a directory of
# build/bin holding "TitleBar_config.ini") goes beside the installed program. Before any skin is
# generated there is nothing to install. file(INSTALL) puts DESTDIR (set by cpack) in front itself.
file(GLOB candidates LIST_DIRECTORIES true "${SKIN_SOURCE_DIR}/*")
foreach(dir IN LISTS candidates)
    if(IS_DIRECTORY "${dir}" AND EXISTS "${dir}/TitleBar_config.ini")
        file(INSTALL "${dir}" DESTINATION "${SKIN_DESTINATION}"
            USE_SOURCE_PERMISSIONS)
    endif()
endforeach()
