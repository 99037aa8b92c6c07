#pragma once

#include <QString>
#include <functional>
#include <optional>

/**
 * @brief Chooses, once at start, how Qt Quick draws the main window.
 *
 * On a machine without a GPU, Mesa's software OpenGL (llvmpipe) repaints the whole window for every
 * change, which makes a busy board cost a large share of a core. Qt Quick's own software renderer
 * repaints only the dirty regions, so it is chosen when OpenGL would be a software rasteriser (or is
 * missing altogether). `MATTRESS_RENDERER` overrides the choice: "software" or "opengl"/"default"
 * (leave Qt's default); a `QT_QUICK_BACKEND` or `QSG_RHI_BACKEND` set by the user is always obeyed.
 * A window filter saved in the appearance settings needs shaders: then OpenGL is kept whenever a
 * context can be made, software rasteriser or not, since only it draws the filter.
 */
namespace RenderBackend {

enum class Choice
{
    QtDefault, ///< leave Qt's own choice (hardware OpenGL, Direct3D...)
    Software,  ///< Qt Quick's software renderer
};

struct Facts
{
    QString override;              ///< MATTRESS_RENDERER, lower case; empty when unset
    bool userChoseBackend = false; ///< QT_QUICK_BACKEND or QSG_RHI_BACKEND is set
    QString platform;              ///< the Qt platform plugin's name ("xcb", "wayland", "windows"...)
    bool forcedSoftwareGl = false; ///< LIBGL_ALWAYS_SOFTWARE asks Mesa for its rasteriser
    bool hasRenderNode = true;     ///< a DRM render node exists (Linux)
    /// The saved appearance draws the window through a filter (grey or colour-weakness mode): only
    /// a shader draws that, which the software renderer has not.
    bool needsShaders = false;
};

/// The renderer string of the OpenGL implementation, or nullopt when no context can be made.
using GlProbe = std::function<std::optional<QString>()>;

/// True for the renderer strings of software OpenGL implementations (llvmpipe, softpipe, ...).
bool isSoftwareRasteriser(const QString &glRenderer);

/// The choice for @p facts; @p probe is only called when the facts alone do not decide.
Choice decide(const Facts &facts, const GlProbe &probe);

/// Reads the facts of this machine, decides, and applies the choice. Call after the application
/// object exists and before any window is created. Returns a line for the log.
QString applyAtStart(bool needsShaders = false);

} // namespace RenderBackend
