pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The column strip of "columns": one row per visible top-level entry, a marker under the active
// row, and with hover preload the hovered column's pages shown in the aside. Which rows are marked
// and hovered and what the aside is told belong to the controller; the view passes on the pointer.
Rectangle {
    id: strip
    objectName: "layoutColumnsAside"

    required property Core.Router router
    required property Core.Stores stores
    required property Core.WorkspaceBus bus
    readonly property Core.ThemeConfigStore theme: stores.themeConfig
    readonly property bool round: theme.columnsAsideStyle !== "columns-card"
    readonly property string arrangementStyle: theme.columnsAsideLayout
    readonly property int markerOffset: round ? 3 : 0

    width: 70
    color: Core.Palette.columnsMenuBar

    KitBarGradient {
        on: strip.theme.isColumnsMenuBarColorGradual
        colour: strip.theme.columnsMenuBar
    }

    ColumnStripController {
        id: controller
        objectName: "columnStripController"
        router: strip.router
        stores: strip.stores
        bus: strip.bus
        onLinkChosen: (entry) => WorkspaceRules.handleOpenLink(entry)
    }
    HoverHandler {
        onHoveredChanged: {
            if (!hovered)
                controller.stripLeft();
        }
    }

    Rectangle {
        id: marker
        objectName: "columnsMarker"
        visible: controller.activeRow >= 0
        width: strip.round ? 65 : strip.width
        height: strip.round ? 44 : 50
        radius: strip.round ? 5 : 0
        x: (strip.width - width) / 2
        y: controller.activeRow * 50 + strip.markerOffset
        color: Core.Palette.primary
        Behavior on y { NumberAnimation { duration: 300 } }
    }

    Column {
        width: strip.width
        Repeater {
            model: controller.entries
            delegate: T.AbstractButton {
                id: rowButton
                required property var modelData
                required property int index
                readonly property var meta: modelData.meta || ({})
                readonly property string fullTitle: meta.title !== undefined ? String(meta.title) : ""
                readonly property bool isActive: index === controller.activeRow
                readonly property bool isHover: index === controller.hoverRow || hovered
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
                    if (hovered)
                        controller.rowHovered(index);
                }
                onClicked: controller.open(index)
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
