pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The horizontal menu: 50 px items in a strip that scrolls sideways (also with the wheel); an entry
// with children opens its submenu below it. The active entry, what a chosen entry does and, in
// classic split mode, the group the aside is told after a navigation belong to the controller.
Item {
    id: hmenu
    objectName: "navMenuHorizontal"

    required property Core.Router router
    required property Core.Stores stores
    required property Core.WorkspaceBus bus
    property var menuList: []
    property string arrangement: "transverse"
    property bool split: false
    readonly property string active: controller.active

    function choose(entry) { controller.choose(entry) }
    function scrollToActive() {
        for (let i = 0; i < items.count; ++i) {
            const it = items.itemAt(i);
            if (it && it.isActive) {
                strip.contentX = Math.max(0, Math.min(it.x, strip.contentWidth - strip.width));
                return;
            }
        }
    }
    // Qt 6.4's qmllint takes Qt.callLater for a property, not a method.
    Component.onCompleted: Qt.callLater(scrollToActive) // qmllint disable type

    HorizontalMenuController {
        id: controller
        objectName: "horizontalMenuController"
        router: hmenu.router
        stores: hmenu.stores
        bus: hmenu.bus
        arrangement: hmenu.arrangement
        split: hmenu.split
        onLinkChosen: (entry) => WorkspaceRules.handleOpenLink(entry)
    }

    Flickable {
        id: strip
        anchors.fill: parent
        clip: true
        contentWidth: itemsRow.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds

        Row {
            id: itemsRow
            height: strip.height
            Repeater {
                id: items
                model: hmenu.menuList
                delegate: T.AbstractButton {
                    id: entryButton
                    required property var modelData
                    readonly property var meta: modelData.meta || ({})
                    readonly property var children: modelData.children || []
                    readonly property bool isActive: WorkspaceRules.entryHolds(modelData, hmenu.active)
                    objectName: "menuItem"
                    height: 50
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    text: meta.title !== undefined ? String(meta.title) : ""
                    Accessible.role: children.length > 0 ? Accessible.ButtonMenu : Accessible.MenuItem
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    leftPadding: 20
                    rightPadding: 20
                    implicitWidth: leftPadding + rowContent.implicitWidth + rightPadding
                    onClicked: children.length > 0 ? submenu.open() : hmenu.choose(modelData)
                    background: Rectangle {
                        color: entryButton.hovered || entryButton.visualFocus ? Qt.rgba(0, 0, 0, 0.1) : "transparent"
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            color: Core.Palette.primary
                            visible: entryButton.isActive
                        }
                    }
                    contentItem: Row {
                        id: rowContent
                        spacing: 5
                        SvgIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: entryButton.meta.icon !== undefined ? String(entryButton.meta.icon) : ""
                            size: 14
                            color: Core.Palette.topBarColor
                        }
                        KitLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entryButton.text
                            textFormat: Text.PlainText
                            font.pixelSize: Core.FontSize.body
                            font.bold: entryButton.isActive
                            color: Core.Palette.topBarColor
                        }
                    }
                    KitMenu {
                        id: submenu
                        y: entryButton.height
                        Repeater {
                            model: entryButton.children
                            delegate: KitMenuItem {
                                required property var modelData
                                text: modelData.meta && modelData.meta.title ? String(modelData.meta.title) : ""
                                current: WorkspaceRules.entryHolds(modelData, hmenu.active)
                                onTriggered: hmenu.choose(modelData)
                            }
                        }
                    }
                }
            }
        }

        // The wheel scrolls sideways by a quarter of its delta.
        WheelHandler {
            target: null
            orientation: Qt.Vertical | Qt.Horizontal
            onWheel: (event) => {
                const delta = event.angleDelta.y !== 0 ? event.angleDelta.y
                            : (event.angleDelta.x !== 0 ? event.angleDelta.x : -40 * event.pixelDelta.y);
                const max = Math.max(0, strip.contentWidth - strip.width);
                strip.contentX = Math.max(0, Math.min(max, strip.contentX + delta / 4));
            }
        }
    }
}
