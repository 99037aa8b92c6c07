/*
 * Chooses whether Qt Quick draws with its software renderer or keeps its default. applyAtStart()
 * gathers facts from the environment, the platform and the device directory, and decide() weighs
 * them in a fixed order, the first match winning. The OpenGL probe is handed over as a callback,
 * because creating a context is costly and many cases are settled without it. The application
 * object must exist by then, and no window yet, since the graphics API cannot change once a scene
 * graph is running.
 */
#include "renderbackend.h"

#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

Q_LOGGING_CATEGORY(lcRender, "mattress.render")

namespace RenderBackend {

bool isSoftwareRasteriser(const QString &glRenderer)
{
    // Kept in lower case to match the lowered input: "llvmpipe (LLVM, 256 bits)" contains the
    // first name and gives true.
    static const char *const names[] = {"llvmpipe",    "softpipe", "swrast",     "software rasterizer",
                                        "swiftshader", "lavapipe", "gdi generic"};
    const QString r = glRenderer.toLower();
    for (const char *name : names) {
        if (r.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

Choice decide(const Facts &facts, const GlProbe &probe)
{
    // Qt's own variables outrank MATTRESS_RENDERER: with QSG_RHI_BACKEND set, even "software"
    // there changes nothing. An unknown override value falls through to the automatic choice.
    if (facts.userChoseBackend)
        return Choice::QtDefault;
    if (facts.override == QLatin1String("software"))
        return Choice::Software;
    if (facts.override == QLatin1String("opengl") || facts.override == QLatin1String("default"))
        return Choice::QtDefault;
    // Only desktop Linux draws through Mesa; Windows has its own fallbacks, and the test
    // platforms (offscreen, minimal) keep what they are given.
    if (facts.platform != QLatin1String("xcb") && !facts.platform.startsWith(QLatin1String("wayland")))
        return Choice::QtDefault;
    // Qt's software renderer runs no shader effects, so any working OpenGL is kept here, even
    // llvmpipe, which the last line of this function would turn down.
    if (facts.needsShaders) {
        const std::optional<QString> renderer = probe ? probe() : std::nullopt;
        return renderer ? Choice::QtDefault : Choice::Software;
    }
    if (facts.forcedSoftwareGl || !facts.hasRenderNode)
        return Choice::Software;
    const std::optional<QString> renderer = probe ? probe() : std::nullopt;
    if (!renderer)
        return Choice::Software; // no usable OpenGL at all: the software renderer still draws
    return isSoftwareRasteriser(*renderer) ? Choice::Software : Choice::QtDefault;
}

namespace {

std::optional<QString> probeOpenGl()
{
    QOpenGLContext context;
    if (!context.create())
        return std::nullopt;
    QOffscreenSurface surface;
    // The surface needs the format the context really got, or makeCurrent() may fail.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    // Copied while the context is still current, as the text belongs to it. A null text becomes an
    // empty string, which still counts as working OpenGL; only nullopt means there is none.
    QString renderer = text ? QString::fromLatin1(text) : QString();
    context.doneCurrent();
    return renderer;
}

bool envSet(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

} // namespace

QString applyAtStart(bool needsShaders)
{
    Facts facts;
    facts.needsShaders = needsShaders;
    facts.override = qEnvironmentVariable("MATTRESS_RENDERER").trimmed().toLower();
    facts.userChoseBackend = envSet("QT_QUICK_BACKEND") || envSet("QSG_RHI_BACKEND");
    facts.platform = QGuiApplication::platformName();
    const QString forced = qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE");
    // "0" and "false" in any case leave it off; another non-empty value, such as "1", turns it on.
    facts.forcedSoftwareGl = !forced.isEmpty() && forced != QLatin1String("0") &&
                             forced.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
#ifdef Q_OS_LINUX
    // Device nodes are neither plain files nor directories, so they are listed only with
    // QDir::System.
    facts.hasRenderNode = !QDir(QStringLiteral("/dev/dri"))
                               .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System)
                               .isEmpty();
#endif
    QString probed;
    // The wrapper keeps the probe's answer for the log line: empty if decide() never asked,
    // "(none)" if OpenGL failed.
    const Choice choice = decide(facts, [&probed]() {
        const auto renderer = probeOpenGl();
        probed = renderer.value_or(QStringLiteral("(none)"));
        return renderer;
    });
    if (choice == Choice::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const QString line =
        QStringLiteral("renderer: %1 (platform %2%3%4%5)")
            .arg(choice == Choice::Software ? QStringLiteral("software") : QStringLiteral("Qt default"),
                 facts.platform,
                 facts.override.isEmpty() ? QString()
                                          : QStringLiteral(", MATTRESS_RENDERER=") + facts.override,
                 (facts.hasRenderNode ? QString() : QStringLiteral(", no GPU device")) +
                     (facts.needsShaders ? QStringLiteral(", window filter on") : QString()),
                 probed.isEmpty() ? QString() : QStringLiteral(", OpenGL: ") + probed);
    qCInfo(lcRender).noquote() << line;
    return line;
}

} // namespace RenderBackend
