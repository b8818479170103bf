# SPDX-License-Identifier: MIT
find_package(Qt6 REQUIRED COMPONENTS Test)

# orvanel_add_test(<Name> SOURCES ... LIBRARIES ... [DISPLAY offscreen|xvfb|none] [TIMEOUT s] [ENVIRONMENT ...])
# builds one QtTest executable and registers it with ctest. DISPLAY chooses how the
# test sees a screen: none (core logic), offscreen (widget logic) or xvfb (real
# windows, WebEngine, or another process's window), each test with its own server.
function(orvanel_add_test name)
    cmake_parse_arguments(ARG "" "DISPLAY;TIMEOUT" "SOURCES;LIBRARIES;ENVIRONMENT;DEPENDS" ${ARGN})
    if(NOT ARG_DISPLAY)
        set(ARG_DISPLAY none)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test orvanel_warnings ${ARG_LIBRARIES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()

    set(env
        "ORVANEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        "ORVANEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
        "ORVANEL_CORPUS_DIR=${CMAKE_SOURCE_DIR}/../shared/corpus"
        "QTWEBENGINE_DISABLE_SANDBOX=1"
        "QT_QUICK_BACKEND=software"
        ${ARG_ENVIRONMENT})
    if(ARG_DISPLAY STREQUAL "xvfb")
        add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
        if(ARG_DISPLAY STREQUAL "offscreen")
            list(APPEND env "QT_QPA_PLATFORM=offscreen")
        endif()
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
