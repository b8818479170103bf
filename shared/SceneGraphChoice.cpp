// SPDX-License-Identifier: MIT
#include "shared/SceneGraphChoice.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

Q_LOGGING_CATEGORY(lcSceneGraph, "orvanel.player.scenegraph", QtWarningMsg)

QString SceneGraphChoice::ProbeGlRenderer()
{
    const QString platform = QGuiApplication::platformName();
    // On these platforms the probe is skipped; the empty result makes IsSoftwareRenderer choose
    // software.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return QString();
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    // The surface takes the context's format so the two can be made current together.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // glGetString can return null, which is treated as no renderer.
    const QString renderer = text ? QString::fromUtf8(text) : QString();
    context.doneCurrent();
    return renderer;
}

bool SceneGraphChoice::IsSoftwareRenderer(const QString& glRenderer)
{
    // An unknown renderer counts as software, so the hardware path is chosen only for a named
    // renderer that matches none of the list.
    if (glRenderer.trimmed().isEmpty())
        return true;
    const QString r = glRenderer.toLower();
    // Substring match on the lowercased name: "llvmpipe (LLVM 15.0.7, 256 bits)" matches llvmpipe.
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe"})
        if (r.contains(QLatin1String(software)))
            return true;
    return false;
}

void SceneGraphChoice::Apply()
{
    // Set before the environment check, so later calls return at once whether or not the first one
    // probed.
    static bool decided = false;
    if (decided)
        return;
    decided = true;
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    const QString renderer = ProbeGlRenderer();
    if (IsSoftwareRenderer(renderer)) {
        qCInfo(lcSceneGraph) << "software scene graph; GL renderer:"
                             << (renderer.isEmpty() ? QStringLiteral("none") : renderer);
        // Only windows created after this call use it, hence Apply must run before the first web
        // view.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}

bool SceneGraphChoice::UsesSoftwareSceneGraph()
{
    // Also true when the environment asks for software directly, a case Apply leaves alone.
    return QQuickWindow::graphicsApi() == QSGRendererInterface::Software ||
           qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software");
}
