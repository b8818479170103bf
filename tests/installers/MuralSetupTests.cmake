# SPDX-License-Identifier: MIT
# MuralSetup: its install step and command-line mode without windows, then the dialog and
# the real programs on an X server.
orvanel_add_test(TestMuralInstall SOURCES TestMuralInstall.cpp InstallerFiles.h
                 LIBRARIES orvanel_mural_install orvanel_builder_core)
include(${CMAKE_SOURCE_DIR}/tests/support/SwfWriter.cmake)
orvanel_add_test(TestMuralSetup SOURCES TestMuralSetup.cpp
                 LIBRARIES orvanel_mural_install orvanel_builder_core orvanel_swf_writer
                 DISPLAY xvfb TIMEOUT 300 DEPENDS MuralSetup OrvanelDesktop ruffle_runtime)
