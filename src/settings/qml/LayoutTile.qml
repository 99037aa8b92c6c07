import QtQuick
import Mattress.Core as Core
import Mattress.Kit

// One tile of the layout switch: a small drawing of the layout with a round, turned badge naming it.
// The current layout's tile, and any tile under the pointer, is drawn in the primary colour.
Item {
    id: tile

    property string layoutName: ""
    property string badge: ""
    property bool current: false
    signal chosen()

    readonly property bool lit: current || hover.hovered || activeFocus
    readonly property color mainColour: Core.Palette.previewMain
    readonly property color asideColour: Core.Palette.previewAside
    readonly property color headerColour: Core.Palette.previewHeader

    objectName: "tile-" + layoutName
    height: 70
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: badge
    Keys.onReturnPressed: tile.chosen()
    Keys.onSpacePressed: tile.chosen()

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: tile.chosen() }

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.margins: 5
        color: tile.mainColour
        border.width: 1
        border.color: tile.lit ? Core.Palette.primary : "transparent"
        Behavior on border.color { ColorAnimation { duration: 300 } }

        // Column strip of the "columns" layout.
        Rectangle {
            id: strip
            visible: tile.layoutName === "columns"
            width: visible ? 10 : 0
            height: parent.height - 2
            x: 1; y: 1
            color: tile.headerColour
        }
        // Header across the top ("classic", "transverse").
        Rectangle {
            visible: tile.layoutName === "classic" || tile.layoutName === "transverse"
            x: 1; y: 1
            width: parent.width - 2
            height: 10
            color: tile.headerColour
        }
        // Aside.
        Rectangle {
            id: aside
            visible: tile.layoutName !== "transverse"
            x: strip.x + strip.width
            y: tile.layoutName === "classic" ? 11 : 1
            width: visible ? 20 : 0
            height: parent.height - y - 1
            color: tile.asideColour
        }
        // Header beside the aside ("defaults", "columns").
        Rectangle {
            visible: tile.layoutName === "defaults" || tile.layoutName === "columns"
            x: aside.x + aside.width
            y: 1
            width: parent.width - x - 1
            height: 10
            color: tile.headerColour
        }

        Rectangle {
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            color: "transparent"
            border.width: 1
            border.color: tile.lit ? Core.Palette.primary : Core.Palette.primaryLight5
            Behavior on border.color { ColorAnimation { duration: 300 } }
            Rectangle {
                anchors.centerIn: parent
                width: 30
                height: 30
                radius: 15
                color: Core.Palette.backgroundBase
                border.width: 1
                border.color: tile.lit ? Core.Palette.primary : Core.Palette.primaryLight5
                KitLabel {
                    anchors.centerIn: parent
                    // Inside the circle whatever the font: the text gets smaller rather than spill out.
                    width: 24
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    rotation: 30
                    text: tile.badge
                    font.pixelSize: Core.FontSize.small
                    font.letterSpacing: 1
                    color: tile.lit ? Core.Palette.primary : Core.Palette.primaryLight5
                    Behavior on color { ColorAnimation { duration: 300 } }
                }
            }
        }
    }
}
