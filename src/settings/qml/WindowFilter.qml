import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Settings

// Qt 6.4 cannot hand a bound component (pragma ComponentBehavior: Bound) to a loader or a layer,
// and this file does: its components reach the file's ids through their context, which qmllint
// reports as unqualified access.
// qmllint disable unqualified

// The grey and colour-weakness modes: the window's whole content (pages, drawer, dialogs, the lock
// screen and the notifications alike) is drawn through one filter. Qt Quick cannot put a layer on
// the window's own root, so the filter is a shader over a layer of each of its two children: the
// application root and the popup layer. Both filters are affine in the colour, so filtering the two
// layers and then blending them gives what filtering the blended window would. The software
// renderer has no shaders: there the mode is kept in the record and drawn from the next start on,
// when the host picks OpenGL for it.
Item {
    id: filter
    objectName: "windowFilter"

    readonly property Core.ThemeConfigStore theme: Core.App.stores.themeConfig
    /// 0 none, 1 grey, 2 inverted to 80 %. A record with both on (only an old one can be) shows the
    /// inverted one, as applying both in turn at start would.
    readonly property int mode: theme.isInvert ? 2
                              : theme.isGrayscale ? 1 : 0
    readonly property bool drawable: GraphicsInfo.api !== GraphicsInfo.Unknown
                                     && GraphicsInfo.api !== GraphicsInfo.Software
    /// The application root; set by the root that loads this.
    property Item content: null
    readonly property Item overlay: T.Overlay.overlay
    // Qt 6.4's qmllint knows no array methods on a list from C++.
    readonly property var targets: [content, overlay].filter((item) => item !== null) // qmllint disable type
    /// Whether the filter is drawn now.
    readonly property bool active: mode !== 0 && drawable && targets.length > 0

    visible: false

    Component {
        id: effect
        ShaderEffect {
            property real mode: filter.mode
            fragmentShader: "qrc:/mattress/shaders/windowfilter.frag.qsb"
        }
    }

    function setLayer(item, on) {
        if (on) {
            item.layer.effect = effect;
            item.layer.enabled = true;
        } else {
            item.layer.enabled = false;
            item.layer.effect = null;
        }
    }
    function apply() {
        for (const item of targets)
            setLayer(item, active);
    }

    onActiveChanged: apply()
    onTargetsChanged: apply()
    // Said when the operator turns a mode on in the open drawer, not when a start restores it.
    onModeChanged: {
        if (mode !== 0 && !drawable && theme.isDrawer)
            Core.Notifier.warning(SettingsTexts.filterNeedsRestart)
    }
    Component.onCompleted: apply()
    // The popup layer belongs to the window, which outlives this load: it must not keep an effect
    // made by an engine that is going. The next load may already have put its own there (it is
    // built before this one goes): that one stays.
    Component.onDestruction: {
        if (overlay && overlay.layer.effect === effect)
            setLayer(overlay, false);
    }
}
