# SPDX-License-Identifier: MIT
# The pinned Ruffle web build (installed by `npm ci` in third_party/ruffle) is copied
# beside the programs as ruffle/, where they look for it first after the environment.
set(ORVANEL_RUFFLE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/third_party/ruffle/node_modules/@ruffle-rs/ruffle)
set(ORVANEL_RUFFLE_BUILD_DIR ${CMAKE_BINARY_DIR}/bin/ruffle)
set(ORVANEL_RUFFLE_INSTALL_DIR ${CMAKE_INSTALL_FULL_LIBDIR}/orvanel/ruffle)

if(EXISTS ${ORVANEL_RUFFLE_SOURCE_DIR}/ruffle.js)
    file(GLOB ORVANEL_RUFFLE_FILES CONFIGURE_DEPENDS ${ORVANEL_RUFFLE_SOURCE_DIR}/*.js
         ${ORVANEL_RUFFLE_SOURCE_DIR}/*.wasm ${ORVANEL_RUFFLE_SOURCE_DIR}/LICENSE_*)
    set(ORVANEL_RUFFLE_STAMP ${CMAKE_BINARY_DIR}/ruffle.stamp)
    add_custom_command(
        OUTPUT ${ORVANEL_RUFFLE_STAMP}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORVANEL_RUFFLE_BUILD_DIR}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVANEL_RUFFLE_BUILD_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy ${ORVANEL_RUFFLE_FILES} ${ORVANEL_RUFFLE_BUILD_DIR}
        COMMAND ${CMAKE_COMMAND} -E touch ${ORVANEL_RUFFLE_STAMP}
        DEPENDS ${ORVANEL_RUFFLE_FILES}
        COMMENT "Copying the Ruffle runtime beside the programs")
    add_custom_target(ruffle_runtime ALL DEPENDS ${ORVANEL_RUFFLE_STAMP})
    install(FILES ${ORVANEL_RUFFLE_FILES} DESTINATION ${ORVANEL_RUFFLE_INSTALL_DIR})
else()
    message(WARNING "Ruffle is not installed in third_party/ruffle (run `npm ci` there, or scripts/run): "
                    "the programs will say that the Flash player runtime is missing.")
    add_custom_target(ruffle_runtime)
endif()
