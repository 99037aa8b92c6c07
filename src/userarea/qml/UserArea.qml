pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core
import Mattress.UserArea
import Mattress.Kit

// The user area at the right end of the workspace top bar: control size, menu search, layout
// settings, full screen and the user menu. It makes its two dialogs once and opens them.
Item {
    id: area
    objectName: "userArea"

    /// The top bar's text colour.
    property color textColour: Core.Palette.topBarColor

    readonly property bool isScreenfull: Window.window ? Window.window.visibility === Window.FullScreen : false

    implicitWidth: cells.implicitWidth
    implicitHeight: 50

    UserAreaController {
        id: controller
        objectName: "userAreaController"
        local: App.local
        stores: App.stores
        account: App.account
        onReloadRequested: App.reload()
    }

    Row {
        id: cells
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 50

        AreaCell {
            id: sizeCell
            objectName: "sizeCell"
            hint: UserAreaTexts.componentSize
            glyph: "icon-ziti"
            onActivated: sizeMenu.open()
            T.Menu {
                id: sizeMenu
                // The template sizes nothing by itself.
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                contentItem: ListView {
                    implicitHeight: contentHeight
                    implicitWidth: contentItem.childrenRect.width
                    model: sizeMenu.contentModel
                    interactive: false
                    clip: true
                }
                objectName: "sizeMenu"
                y: sizeCell.height
                x: sizeCell.width - width
                width: 100
                padding: 4
                background: Rectangle { color: Core.Palette.backgroundBase; border.color: Core.Palette.borderLight; radius: 4 }
                Repeater {
                    model: [{ label: UserAreaTexts.sizeLarge, size: "large" }, { label: UserAreaTexts.sizeDefault, size: "default" },
                            { label: UserAreaTexts.sizeSmall, size: "small" }]
                    delegate: T.MenuItem {
                        id: sizeEntry
                        required property var modelData
                        objectName: "size-" + modelData.size
                        enabled: controller.disabledSize !== modelData.size
                        implicitWidth: 92
                        implicitHeight: 32
                        text: modelData.label
                        Accessible.name: modelData.label
                        contentItem: KitLabel {
                            text: sizeEntry.text
                            leftPadding: 12
                            verticalAlignment: Text.AlignVCenter
                            color: sizeEntry.enabled ? (sizeEntry.highlighted ? Core.Palette.primary : Core.Palette.textRegular)
                                                  : Core.Palette.textPlaceholder
                            font.pixelSize: Core.FontSize.body
                        }
                        background: Rectangle { color: sizeEntry.highlighted && sizeEntry.enabled ? Core.Palette.primaryLight9 : "transparent" }
                        onTriggered: controller.chooseSize(modelData.size)
                    }
                }
            }
        }
        AreaCell {
            objectName: "searchCell"
            hint: UserAreaTexts.menuSearch
            icon: "ele-Search"
            onActivated: search.openSearch()
        }
        AreaCell {
            objectName: "settingsCell"
            hint: UserAreaTexts.layoutSettings
            icon: "ele-Setting"
            onActivated: App.bus.publish("openSetingsDrawer")
        }
        AreaCell {
            objectName: "fullScreenCell"
            hint: area.isScreenfull ? UserAreaTexts.leaveFullScreen : UserAreaTexts.enterFullScreen
            icon: "ele-FullScreen"
            rightGap: 10
            onActivated: area.toggleFullScreen()
        }
        Item {
            id: userCell
            objectName: "userCell"
            width: userRow.implicitWidth + 20
            height: 50
            activeFocusOnTab: true
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: controller.displayName
            Keys.onReturnPressed: userMenu.open()
            Keys.onSpacePressed: userMenu.open()
            TapHandler { onTapped: userMenu.open() }
            Rectangle {
                anchors.fill: parent
                color: Core.Palette.dark ? Qt.rgba(0, 0, 0, 0.3) : Qt.rgba(0, 0, 0, 0.04)
                visible: userHover.hovered || userCell.activeFocus
            }
            Row {
                id: userRow
                anchors.centerIn: parent
                spacing: 5
                Rectangle {
                    width: 25
                    height: 25
                    radius: 12.5
                    clip: true
                    color: "transparent"
                    anchors.verticalCenter: parent.verticalCenter
                    Image {
                        anchors.fill: parent
                        source: Assets.url("logo-mini")
                        fillMode: Image.PreserveAspectFit
                    }
                }
                KitLabel {
                    objectName: "displayName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 160)
                    elide: Text.ElideRight
                    text: controller.displayName
                    textFormat: Text.PlainText
                    color: area.textColour
                    font.pixelSize: Core.FontSize.body
                }
                EleIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "ele-ArrowDown"
                    size: 12
                    color: area.textColour
                }
            }
            // Opens 70 ms after the pointer comes to rest on it; closes 50 ms after the pointer has
            // left both it and the menu (the pause lets the pointer cross from one to the other),
            // when an entry is chosen, on a press elsewhere or on Escape.
            HoverHandler {
                id: userHover
                onHoveredChanged: if (hovered) openTimer.restart(); else openTimer.stop()
            }
            Timer { id: openTimer; interval: 70; onTriggered: userMenu.open() }
            // An entry under the pointer takes the hover from the menu's own background.
            readonly property bool pointerInside: userHover.hovered || menuHover.containsMouse
                                                  || editProfileEntry.hovered || signOutEntry.hovered
            onPointerInsideChanged: {
                if (pointerInside)
                    closeTimer.stop();
                else if (userMenu.opened)
                    closeTimer.restart();
            }
            Timer {
                id: closeTimer
                interval: 50
                onTriggered: if (!userCell.pointerInside) userMenu.close()
            }

            T.Menu {
                id: userMenu
                // The template sizes nothing by itself.
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                contentItem: ListView {
                    implicitHeight: contentHeight
                    implicitWidth: contentItem.childrenRect.width
                    model: userMenu.contentModel
                    interactive: false
                    clip: true
                }
                objectName: "userMenu"
                y: userCell.height
                x: userCell.width - width
                width: 110
                padding: 4
                background: Rectangle {
                    color: Core.Palette.backgroundBase
                    border.color: Core.Palette.borderLight
                    radius: 4
                    // Sees the pointer over the menu's frame and divider; takes no button.
                    MouseArea {
                        id: menuHover
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.NoButton
                    }
                }
                T.MenuItem {
                    id: editProfileEntry
                    objectName: "editProfile"
                    // Hovered on every platform, so the menu knows the pointer is on its entries.
                    hoverEnabled: true
                    implicitWidth: 102
                    implicitHeight: 32
                    text: UserAreaTexts.editProfile
                    Accessible.name: text
                    contentItem: KitLabel {
                        text: editProfileEntry.text
                        leftPadding: 12
                        verticalAlignment: Text.AlignVCenter
                        color: editProfileEntry.highlighted ? Core.Palette.primary : Core.Palette.textRegular
                        font.pixelSize: Core.FontSize.body
                    }
                    background: Rectangle { color: editProfileEntry.highlighted ? Core.Palette.primaryLight9 : "transparent" }
                    onTriggered: profile.editor.openForSignedInUser()
                }
                T.MenuSeparator {
                    contentItem: Rectangle { implicitWidth: 102; implicitHeight: 1; color: Core.Palette.borderLighter }
                }
                T.MenuItem {
                    id: signOutEntry
                    objectName: "signOut"
                    // Hovered on every platform, so the menu knows the pointer is on its entries.
                    hoverEnabled: true
                    implicitWidth: 102
                    implicitHeight: 32
                    text: UserAreaTexts.logout
                    Accessible.name: text
                    contentItem: KitLabel {
                        text: signOutEntry.text
                        leftPadding: 12
                        verticalAlignment: Text.AlignVCenter
                        color: signOutEntry.highlighted ? Core.Palette.primary : Core.Palette.textRegular
                        font.pixelSize: Core.FontSize.body
                    }
                    background: Rectangle { color: signOutEntry.highlighted ? Core.Palette.primaryLight9 : "transparent" }
                    onTriggered: logoutBox.open()
                }
            }
        }
    }

    MenuSearchDialog { id: search }
    ProfileEditorDialog { id: profile }
    LogoutConfirmBox {
        id: logoutBox
        controller: controller
    }

    function toggleFullScreen() {
        const window = area.Window.window
        if (!window) {
            Core.Notifier.warning(UserAreaTexts.fullScreenUnsupported)
            return
        }
        if (window.visibility === Window.FullScreen)
            window.showNormal()
        else
            window.showFullScreen()
    }

    // One cell of the area: an icon with its hover hint; Enter/Space or a click activates it.
    component AreaCell: Item {
        id: cell
        property string hint: ""
        property string icon: ""
        property string glyph: ""
        property int rightGap: 0
        // What a cell opens (the drawer, the search, a dialog) covers it while the pointer stays
        // where it was, and no hover change reaches the cell until the pointer moves again: the
        // hint goes with the activation instead, or it would float above what was opened.
        property bool hintWanted: false
        signal activated()

        width: 40 + rightGap
        height: 50
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: hint
        Keys.onReturnPressed: cell.activated()
        Keys.onSpacePressed: cell.activated()
        onActivated: hintWanted = false

        Rectangle {
            width: 40
            height: parent.height
            color: Core.Palette.dark ? Qt.rgba(0, 0, 0, 0.3) : Qt.rgba(0, 0, 0, 0.04)
            visible: cellHover.hovered || cell.activeFocus
        }
        Item {
            id: glyphBox
            width: 40
            height: parent.height
            scale: 1
            EleIcon {
                visible: cell.icon.length > 0
                anchors.centerIn: parent
                name: cell.icon
                size: 16
                color: area.textColour
            }
            IconGlyph {
                visible: cell.glyph.length > 0
                anchors.centerIn: parent
                name: cell.glyph
                size: 16
                color: area.textColour
            }
            SequentialAnimation {
                id: pop
                NumberAnimation { target: glyphBox; property: "scale"; from: 0; to: 1.2; duration: 180 }
                NumberAnimation { target: glyphBox; property: "scale"; to: 1; duration: 120 }
            }
        }
        HoverHandler {
            id: cellHover
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: {
                cell.hintWanted = hovered;
                if (hovered)
                    pop.restart();
            }
        }
        TapHandler { onTapped: cell.activated() }
        KitToolTip {
            objectName: "cellHint"
            // Below the header; in the popup layer, so the tags bar under the header cannot cover it.
            y: parent.height + 4
            delay: 0
            visible: cell.hintWanted
            text: cell.hint
        }
    }
}
