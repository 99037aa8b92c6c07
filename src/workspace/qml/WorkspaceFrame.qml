import QtQuick
import Mattress.Core as Core
import Mattress.Workspace

// The workspace frame (the page of "/"): shows the arrangement that the appearance record's
// `layout` names (an unknown name counts as "defaults") and, when it opens and on every resize,
// publishes the layout the window width calls for.
//
// The frame is the one place its views take the load's parts from: every piece below gets the
// router, the stores and the bus as required inputs from its parent.
Rectangle {
    id: frame
    objectName: "layout"

    readonly property Core.ThemeConfigStore theme: Core.App.stores.themeConfig
    readonly property string arrangement: WorkspaceRules.normalizeLayout(theme.layout)
    readonly property var arrangements: ({
        "defaults": defaultsArrangement,
        "classic": classicArrangement,
        "transverse": transverseArrangement,
        "columns": columnsArrangement
    })

    Component {
        id: defaultsArrangement
        LayoutDefaults { router: Core.App.router; stores: Core.App.stores; bus: Core.App.bus }
    }
    Component {
        id: classicArrangement
        LayoutClassic { router: Core.App.router; stores: Core.App.stores; bus: Core.App.bus }
    }
    Component {
        id: transverseArrangement
        LayoutTransverse { router: Core.App.router; stores: Core.App.stores; bus: Core.App.bus }
    }
    Component {
        id: columnsArrangement
        LayoutColumns { router: Core.App.router; stores: Core.App.stores; bus: Core.App.bus }
    }

    color: Core.Palette.pageBackground

    function resized() {
        if (width > 0)
            WorkspaceRules.frameResized(Math.round(width));
    }
    onWidthChanged: resized()
    Component.onCompleted: resized()

    // Each arrangement is made on first use; a change of `layout` closes the old one with its
    // pieces (they drop their subscriptions) and opens the new one. (No bound components in this
    // file: Qt 6.4's Loader refuses to make them.)
    Loader {
        id: arrangementLoader
        objectName: "arrangement"
        anchors.fill: parent
        sourceComponent: frame.arrangements[frame.arrangement]
        onLoaded: item.frameRoot = frame
    }
}
