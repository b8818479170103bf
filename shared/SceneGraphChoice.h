// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Picks how the web view's frames reach the screen. Over a software OpenGL driver, Qt
// Quick's GL path costs several times the CPU of its software scene graph for the same
// movie, so the software one is used unless a hardware GL renderer is known to be there.
class SceneGraphChoice
{
public:
    // Decides once per process, before the first web view exists. An explicit
    // QT_QUICK_BACKEND or QSG_RHI_BACKEND in the environment is left alone.
    static void Apply();
    // The GL_RENDERER text of a probe context; empty when no GL context can be made.
    static QString ProbeGlRenderer();
    static bool IsSoftwareRenderer(const QString& glRenderer);
    static bool UsesSoftwareSceneGraph();
};
