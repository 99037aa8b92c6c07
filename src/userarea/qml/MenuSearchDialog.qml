pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core
import Mattress.UserArea
import Mattress.Kit

// The menu search: a dimmed overlay with one search box offering the visible routes whose path or
// title contains the typed text. A click on the overlay or Escape closes it without navigating.
T.Popup {
    id: dialog
    objectName: "menuSearch"

    readonly property alias model: search

    parent: T.Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    background: Item {}
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

    function openSearch() {
        search.openSearch()
        box.text = ""
        open()
    }
    onOpened: box.forceInputFocus()

    MenuSearch {
        id: search
        objectName: "menuSearchModel"
        stores: App.stores
        router: App.router
        notifier: App.notifier
    }

    contentItem: Item {
        // A click beside the box closes the search.
        MouseArea { anchors.fill: parent; onClicked: dialog.close() }

        Column {
            x: Math.round((parent.width - 560) / 2)
            y: 150
            width: 560
            spacing: 4
            KitTextField {
                id: box
                objectName: "menuSearchBox"
                width: parent.width
                size: "large"
                prefixIcon: "ele-Search"
                placeholderText: UserAreaTexts.menuSearchPlaceholder
                accessibleName: UserAreaTexts.menuSearch
                onTextChanged: search.query = text
                onAccepted: if (search.count > 0) dialog.choose(list.currentIndex < 0 ? 0 : list.currentIndex)
                Keys.onDownPressed: list.incrementCurrentIndex()
                Keys.onUpPressed: list.decrementCurrentIndex()
            }
            Rectangle {
                width: parent.width
                height: Math.min(list.contentHeight, 280) + 8
                visible: box.activeFocus || box.input.activeFocus
                color: Core.Palette.backgroundBase
                radius: 4
                border.color: Core.Palette.borderLight
                ListView {
                    id: list
                    objectName: "menuSearchList"
                    anchors.fill: parent
                    anchors.margins: 4
                    clip: true
                    model: search
                    currentIndex: -1
                    delegate: Rectangle {
                        id: suggestion
                        required property int index
                        required property string title
                        required property var icon
                        width: ListView.view.width
                        height: 34
                        color: ListView.isCurrentItem || rowHover.hovered ? Core.Palette.primaryLight9 : Core.Palette.backgroundBase
                        Accessible.role: Accessible.ListItem
                        Accessible.name: title
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 10
                            spacing: 5
                            SvgIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: suggestion.icon === undefined || suggestion.icon === null ? "" : String(suggestion.icon)
                                size: 14
                                color: Core.Palette.textRegular
                            }
                            KitLabel {
                                anchors.verticalCenter: parent.verticalCenter
                                width: list.width - 50
                                elide: Text.ElideRight
                                text: suggestion.title
                                textFormat: Text.PlainText
                                color: Core.Palette.textRegular
                                font.pixelSize: Core.FontSize.body
                            }
                        }
                        HoverHandler { id: rowHover }
                        TapHandler { onTapped: dialog.choose(suggestion.index) }
                    }
                }
            }
        }
    }

    function choose(row) {
        if (search.choose(row))
            close()
    }
}
