import QtQuick
import Mattress.Core as Core
import Mattress.Workspace

// The workspace frame (the page of "/"): shows the arrangement that the appearance record's
// `layout` names (an unknown name counts as "defaults") and, when it opens and on every resize,
// publishes the layout the window width calls for.
Rectangle {
    id: frame
    objectName: "layout"

    readonly property Core.ThemeConfigStore theme: Core.Stores.themeConfig
    readonly property string arrangement: WorkspaceRules.normalizeLayout(theme.layout)
    readonly property var files: ({
        "defaults": "LayoutDefaults.qml",
        "classic": "LayoutClassic.qml",
        "transverse": "LayoutTransverse.qml",
        "columns": "LayoutColumns.qml"
    })

    color: Core.Palette.pageBackground

    function resized() {
        if (width > 0)
            WorkspaceRules.frameResized(Math.round(width));
    }
    onWidthChanged: resized()
    Component.onCompleted: resized()

    // Each arrangement is loaded on first use; a change of `layout` closes the old one with its
    // pieces (they drop their subscriptions) and opens the new one.
    Loader {
        id: arrangementLoader
        objectName: "arrangement"
        anchors.fill: parent
        source: Core.Assets.url(frame.files[frame.arrangement])
        onLoaded: item.frameRoot = frame
    }
}
