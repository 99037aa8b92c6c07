import QtQuick
import QtQuick.Layouts
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring

// The board's header card: the name search with "查询" and "新增" at the left, the account menu
// with "退出登录" at the right (opens 70 ms after the pointer arrives, closes 50 ms after it leaves).
Rectangle {
    id: header

    required property BoardController controller
    signal addRequested()
    signal logoutRequested()

    color: "white"
    radius: 4
    border.color: "#e4e7ed"

    HoverHandler { id: cardHover }

    KitShadow {
        objectName: "headerShadow"
        anchors.fill: parent
        z: -1
        visible: cardHover.hovered
        radius: header.radius
        blur: 12
        strength: 0.12
        offsetY: 2
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 10

        Text {
            text: "用户名称"
            font.family: Core.Palette.fontFamily
            font.pixelSize: 14
        }
        KitTextField {
            objectName: "searchField"
            Layout.preferredWidth: 180
            placeholderText: "请输入用户名称"
            accessibleName: "用户名称"
            text: header.controller.searchName
            onTextEdited: header.controller.searchName = text
            onAccepted: header.controller.search()
        }
        KitButton {
            objectName: "searchButton"
            type: "primary"
            iconName: "ele-Search"
            text: "查询"
            onClicked: header.controller.search()
        }
        KitButton {
            objectName: "addButton"
            type: "success"
            iconName: "ele-Plus"
            text: "新增"
            onClicked: header.addRequested()
        }
        Item { Layout.fillWidth: true }

        Item {
            id: account
            implicitWidth: accountRow.implicitWidth
            implicitHeight: accountRow.implicitHeight
            Row {
                id: accountRow
                spacing: 4
                Text {
                    text: header.controller.accountText
                    font.family: Core.Palette.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    text: "▾"
                    font.pixelSize: 14
                }
            }
            HoverHandler {
                id: accountHover
                onHoveredChanged: {
                    if (hovered) { closeTimer.stop(); openTimer.restart(); }
                    else { openTimer.stop(); closeTimer.restart(); }
                }
            }
            Timer { id: openTimer; interval: 70; onTriggered: menu.visible = true }
            Timer { id: closeTimer; interval: 50; onTriggered: if (!menuHover.hovered) menu.visible = false }

            Rectangle {
                id: menu
                objectName: "accountMenu"
                visible: false
                anchors.top: parent.bottom
                anchors.right: parent.right
                anchors.topMargin: 6
                width: 110
                height: 44
                color: "white"
                border.color: "#e4e7ed"
                radius: 4
                z: 10
                HoverHandler {
                    id: menuHover
                    onHoveredChanged: if (!hovered) closeTimer.restart(); else closeTimer.stop()
                }
                Rectangle { width: parent.width; height: 1; y: 4; color: "#ebeef5" }
                Text {
                    anchors.centerIn: parent
                    text: "退出登录"
                    font.family: Core.Palette.fontFamily
                    font.pixelSize: 14
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: text
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: { menu.visible = false; header.logoutRequested(); }
                }
            }
        }
    }
}
