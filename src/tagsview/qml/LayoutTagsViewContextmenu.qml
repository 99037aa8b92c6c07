pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.TagsView
import Mattress.Kit

// The tags' context menu: shown 10 ms after it is asked for, 5 px below the pointer, moved left near
// the window's right edge with its arrow still pointing at the pointer; any click closes it.
T.Popup {
    id: menu
    objectName: "layoutTagsViewContextmenu"

    property TagsViewController controller: null
    property var tag: ({})
    property var items: []
    property real arrowX: 10
    property point pending: Qt.point(0, 0)

    parent: T.Overlay.overlay
    z: 1000
    padding: 0
    topPadding: 6
    implicitWidth: 117
    implicitHeight: topPadding + 5 + items.length * 30 + 5
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape
    transformOrigin: T.Popup.Top

    function openFor(record, windowX, windowY) {
        close();
        tag = record;
        items = controller.menuItems(record);
        pending = Qt.point(windowX, windowY);
        showLater.restart();
    }

    Timer {
        id: showLater
        interval: 10
        onTriggered: {
            const width = menu.parent ? menu.parent.width : 0;
            const p = menu.controller.menuPlacement(menu.pending.x, menu.pending.y, width);
            menu.x = p.x;
            menu.y = p.y;
            menu.arrowX = p.arrowX;
            menu.open();
        }
    }

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }

    background: Item {
        // The arrow pointing at the pointer.
        Rectangle {
            x: menu.arrowX - 5
            y: 1
            width: 10
            height: 10
            rotation: 45
            color: Core.Palette.backgroundBase
            border.width: 1
            border.color: Core.Palette.borderLight
        }
        Rectangle {
            y: 6
            width: parent.width
            height: parent.height - 6
            radius: 4
            color: Core.Palette.backgroundBase
            border.width: 1
            border.color: Core.Palette.borderLight
        }
        Rectangle {
            x: menu.arrowX - 6
            y: 7
            width: 12
            height: 4
            color: Core.Palette.backgroundBase
        }
    }

    contentItem: ListView {
        id: list
        implicitHeight: contentHeight
        interactive: false
        topMargin: 5
        model: menu.items
        delegate: Rectangle {
            id: entry
            required property var modelData
            objectName: "contextMenuItem"
            width: ListView.view.width
            height: 30
            color: area.containsMouse ? Core.Palette.primaryLight9 : "transparent"
            Accessible.role: Accessible.MenuItem
            Accessible.name: modelData.text
            readonly property string text: modelData.text
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 15
                spacing: 5
                SvgIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.icon
                    size: 12
                    color: String(area.containsMouse ? Core.Palette.primary : Core.Palette.textRegular)
                }
                Text {
                    text: entry.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.NoWrap
                    font.pixelSize: Core.FontSize.small
                    color: area.containsMouse ? Core.Palette.primary : Core.Palette.textRegular
                    Accessible.ignored: true
                }
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    const record = Object.assign({}, menu.tag);
                    record.contextMenuClickId = entry.modelData.id;
                    menu.close();
                    menu.controller.contextAction(record);
                }
            }
        }
    }
}
