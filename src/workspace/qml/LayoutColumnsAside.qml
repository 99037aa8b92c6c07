pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The column strip of "columns": one row per visible top-level entry, a marker under the active
// row, and with hover preload the hovered column's pages shown in the aside.
Rectangle {
    id: strip
    objectName: "layoutColumnsAside"

    readonly property Core.ThemeConfigStore theme: Core.Stores.themeConfig
    readonly property var hoverStore: Core.Stores.routesList
    readonly property var entries: WorkspaceRules.topLevelOnly(WorkspaceRules.visibleTree(Core.Stores.routesList.routesList))
    readonly property bool round: theme.columnsAsideStyle !== "columns-card"
    readonly property string arrangementStyle: theme.columnsAsideLayout

    property int activeRow: -1
    property int hoverRow: -1
    property int rememberedRow: -1
    property string rememberedPath: ""
    readonly property int markerOffset: round ? 3 : 0

    width: 70
    color: Core.Palette.columnsMenuBar

    KitBarGradient {
        on: strip.theme.isColumnsMenuBarColorGradual
        colour: strip.theme.columnsMenuBar
    }

    function visibleTop() { return WorkspaceRules.visibleTree(Core.Stores.routesList.routesList) }
    function groupOf(path) { return WorkspaceRules.menuGroup(path, visibleTop()) }
    function publishGroup(path) { Core.WorkspaceBus.publish("setSendColumnsChildren", groupOf(path)) }
    function markActive(i) { activeRow = i }

    Component.onCompleted: {
        const group = groupOf(Core.Router.path);
        Qt.callLater(() => {
            strip.markActive(group.item !== undefined ? group.item.k : -1);
            Core.WorkspaceBus.publish("setSendColumnsChildren", group);
        });
    }
    Connections {
        target: Core.Router
        function onNavigated() {
            const path = Core.Router.path;
            Qt.callLater(() => strip.markActive(WorkspaceRules.columnRow(path, strip.entries)));
            strip.publishGroup(path);
        }
    }
    BusSubscription {
        event: "restoreDefault"
        onArrived: {
            strip.rememberedRow = -1;
            strip.rememberedPath = "";
        }
    }
    function hoverStateChanged() {
        if (!hoverStore.isColumnsMenuHover && !hoverStore.isColumnsNavHover) {
            hoverRow = -1;
            publishGroup(Core.Router.path);
        } else {
            hoverRow = rememberedRow;
            if (rememberedPath.length > 0)
                publishGroup(rememberedPath);
        }
    }
    Connections {
        target: strip.hoverStore
        function onHoverChanged() { strip.hoverStateChanged() }
    }
    Timer {
        id: leaveCheck
        interval: 100
        onTriggered: {
            if (!strip.hoverStore.isColumnsMenuHover && !strip.hoverStore.isColumnsNavHover)
                Core.WorkspaceBus.publish("restoreDefault");
        }
    }
    HoverHandler {
        onHoveredChanged: {
            if (!hovered) {
                strip.hoverStore.setColumnsNavHover(false);
                leaveCheck.restart();
            }
        }
    }

    Rectangle {
        id: marker
        objectName: "columnsMarker"
        visible: strip.activeRow >= 0
        width: strip.round ? 65 : strip.width
        height: strip.round ? 44 : 50
        radius: strip.round ? 5 : 0
        x: (strip.width - width) / 2
        y: strip.activeRow * 50 + strip.markerOffset
        color: Core.Palette.primary
        Behavior on y { NumberAnimation { duration: 300 } }
    }

    Column {
        width: strip.width
        Repeater {
            model: strip.entries
            delegate: T.AbstractButton {
                id: rowButton
                required property var modelData
                required property int index
                readonly property var meta: modelData.meta || ({})
                readonly property string fullTitle: meta.title !== undefined ? String(meta.title) : ""
                readonly property bool isActive: index === strip.activeRow
                readonly property bool isHover: index === strip.hoverRow || hovered
                objectName: "columnRow"
                width: strip.width
                height: 50
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                text: WorkspaceRules.columnTitle(fullTitle, strip.arrangementStyle)
                Accessible.role: Accessible.MenuItem
                Accessible.name: fullTitle
                Keys.onReturnPressed: clicked()
                KitToolTip {
                    x: parent.width + 6
                    y: (parent.height - height) / 2
                    delay: 500
                    visible: rowButton.hovered
                    text: rowButton.fullTitle
                }
                onHoveredChanged: {
                    if (!hovered || !strip.theme.isColumnsMenuHoverPreload)
                        return;
                    strip.hoverRow = index;
                    strip.rememberedRow = index;
                    strip.rememberedPath = modelData.path;
                    strip.publishGroup(modelData.path);
                    strip.hoverStore.setColumnsMenuHover(false);
                    strip.hoverStore.setColumnsNavHover(true);
                }
                onClicked: {
                    if (WorkspaceRules.opensLink(modelData)) {
                        WorkspaceRules.handleOpenLink(modelData);
                        return;
                    }
                    strip.markActive(index);
                    Core.Router.navigate(WorkspaceRules.clickTarget(modelData));
                }
                readonly property color ink: isHover ? Core.Palette.primary
                                           : Core.Palette.columnsMenuBarColor
                background: Item {}
                contentItem: Item {
                    Column {
                        visible: strip.arrangementStyle !== "columns-horizontal"
                        anchors.centerIn: parent
                        spacing: 2
                        SvgIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: rowButton.meta.icon !== undefined ? String(rowButton.meta.icon) : ""
                            size: 14
                            color: rowButton.ink
                        }
                        KitLabel {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: rowButton.text
                            textFormat: Text.PlainText
                            font.pixelSize: Core.FontSize.small
                            color: rowButton.ink
                        }
                    }
                    Row {
                        visible: strip.arrangementStyle === "columns-horizontal"
                        anchors.centerIn: parent
                        spacing: 5
                        padding: 5
                        SvgIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: rowButton.meta.icon !== undefined ? String(rowButton.meta.icon) : ""
                            size: 14
                            color: rowButton.ink
                        }
                        KitLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            text: rowButton.text
                            textFormat: Text.PlainText
                            font.pixelSize: Core.FontSize.small
                            color: rowButton.ink
                        }
                    }
                }
            }
        }
    }
}
