# SPDX-License-Identifier: MIT
if(TARGET orvanel_platform_x11)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(XCB_TESTS REQUIRED IMPORTED_TARGET xcb)
    orvanel_add_test(TestWindowWatch SOURCES TestWindowWatch.cpp LIBRARIES orvanel_platform_x11 PkgConfig::XCB_TESTS
                     DISPLAY xvfb)
endif()

if(TARGET orvanel_platform_signals)
    # The process the test ends with a signal.
    add_executable(SignalExitChild SignalExitChild.cpp)
    target_link_libraries(SignalExitChild PRIVATE orvanel_platform_signals orvanel_warnings)
    set_target_properties(SignalExitChild PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    orvanel_add_test(TestSignalExit SOURCES TestSignalExit.cpp LIBRARIES orvanel_platform_signals
                     DEPENDS SignalExitChild)
    target_compile_definitions(TestSignalExit PRIVATE SIGNAL_EXIT_CHILD="$<TARGET_FILE:SignalExitChild>")
endif()
