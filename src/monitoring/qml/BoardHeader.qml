import QtQuick
import QtQuick.Layouts
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// The board's header card: the name search with "查询" and "新增" at the left, the account menu
// with "退出登录" at the right (opens 70 ms after the pointer arrives, closes 50 ms after it leaves).
Rectangle {
    id: header

    required property BoardController controller
    signal addRequested()
    signal logoutRequested()
    signal unacknowledgedRequested()

    color: Core.Palette.backgroundBase
    radius: 4
    border.color: Core.Palette.borderLight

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

        KitLabel {
            text: MonitoringTexts.residentName
            font.pixelSize: Core.FontSize.body
        }
        KitTextField {
            objectName: "searchField"
            Layout.preferredWidth: 180
            placeholderText: MonitoringTexts.residentNamePlaceholder
            accessibleName: MonitoringTexts.residentName
            text: header.controller.searchName
            onTextEdited: header.controller.searchName = text
            onAccepted: header.controller.search()
        }
        KitButton {
            objectName: "searchButton"
            type: "primary"
            iconName: "ele-Search"
            text: MonitoringTexts.search
            onClicked: header.controller.search()
        }
        KitButton {
            objectName: "addButton"
            type: "success"
            iconName: "ele-Plus"
            text: MonitoringTexts.add
            onClicked: header.addRequested()
        }
        // Alarms nobody has acknowledged yet, in the alarm colour while there are any (the corner
        // notifications, when they lie over it, carry the same count at their top).
        KitButton {
            objectName: "unacknowledgedButton"
            visible: header.controller.unacknowledged.count > 0
            type: "danger"
            iconName: "ele-Bell"
            text: MonitoringTexts.unacknowledgedCount(header.controller.unacknowledged.count)
            onClicked: header.unacknowledgedRequested()
        }
        Item { Layout.fillWidth: true }

        Item {
            id: account
            implicitWidth: accountButton.implicitWidth
            implicitHeight: accountButton.implicitHeight

            // The keyboard opens the menu with Enter or Space and moves into it; Escape closes it.
            KitIconButton {
                id: accountButton
                objectName: "accountButton"
                accessibleName: header.controller.accountText.length > 0 ? header.controller.accountText : MonitoringTexts.account
                contentItem: Row {
                    spacing: 4
                    KitLabel {
                        text: header.controller.accountText
                        textFormat: Text.PlainText
                        font.pixelSize: Core.FontSize.body
                        Accessible.ignored: true
                    }
                    KitLabel {
                        text: "▾"
                        font.pixelSize: Core.FontSize.body
                        Accessible.ignored: true
                    }
                }
                Accessible.role: Accessible.ButtonMenu
                onClicked: {
                    // With the pointer on the button its hover has opened the menu (or is about
                    // to), and the pointer leaving closes it: a click there must not shut it again.
                    if (accountHover.hovered) {
                        menu.visible = true;
                        return;
                    }
                    menu.visible = !menu.visible;
                    if (menu.visible)
                        logoutItem.forceActiveFocus(Qt.TabFocusReason);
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
            // A menu the keyboard is in stays open when the pointer happens to leave it.
            Timer { id: closeTimer; interval: 50; onTriggered: if (!menuHover.hovered && !logoutItem.activeFocus) menu.visible = false }

            Rectangle {
                id: menu
                objectName: "accountMenu"
                visible: false
                anchors.top: parent.bottom
                anchors.right: parent.right
                anchors.topMargin: 6
                width: 110
                height: 44
                color: Core.Palette.backgroundBase
                border.color: Core.Palette.borderLight
                radius: 4
                z: 10
                Accessible.role: Accessible.PopupMenu
                Accessible.name: MonitoringTexts.accountMenu
                HoverHandler {
                    id: menuHover
                    onHoveredChanged: if (!hovered) closeTimer.restart(); else closeTimer.stop()
                }
                Rectangle { width: parent.width; height: 1; y: 4; color: Core.Palette.borderLighter }
                KitIconButton {
                    id: logoutItem
                    objectName: "logoutMenuItem"
                    anchors.fill: parent
                    anchors.margins: 4
                    anchors.topMargin: 6
                    text: MonitoringTexts.logout
                    color: hovered || visualFocus ? Core.Palette.primary : Core.Palette.textRegular
                    Accessible.role: Accessible.MenuItem
                    onClicked: { menu.visible = false; header.logoutRequested(); }
                    Keys.onEscapePressed: (event) => {
                        event.accepted = true;
                        menu.visible = false;
                        accountButton.forceActiveFocus(Qt.TabFocusReason);
                    }
                    // Leaving the item with Tab closes the menu behind it.
                    onActiveFocusChanged: if (!activeFocus && !menuHover.hovered) menu.visible = false
                }
            }
        }
    }
}
