pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// One entry of a menu and, for an entry with children, its submenu, the same rules repeating at
// every depth.
Column {
    id: node
    objectName: "navMenuSubItem"

    property var entry: ({})
    property var menu: null
    property int depth: 0
    property var siblings: []

    readonly property var meta: entry && entry.meta ? entry.meta : ({})
    readonly property var children: entry && entry.children ? entry.children : []
    readonly property bool isSubmenu: children.length > 0
    readonly property string title: meta.title !== undefined ? String(meta.title) : ""
    readonly property bool isActive: !isSubmenu && menu !== null && entry.path === menu.active
    readonly property bool open: isSubmenu && menu !== null && menu.isOpen(entry.path)
    readonly property bool folded: menu !== null && menu.folded

    T.AbstractButton {
        id: row
        objectName: node.isSubmenu ? "menuSubmenu" : "menuItem"
        width: node.width
        height: 56
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        text: node.title
        Accessible.role: node.isSubmenu ? Accessible.ButtonMenu : Accessible.MenuItem
        Accessible.name: node.title
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: {
            if (node.isSubmenu)
                node.menu.toggle(node.entry.path, node.siblings);
            else
                node.menu.choose(node.entry);
        }

        // Folded to icons, entries may share a glyph: the title comes up beside the pointer or focus.
        KitToolTip {
            x: row.width + 6
            y: (row.height - height) / 2
            delay: 0
            visible: node.folded && (row.hovered || row.visualFocus)
            text: node.title
        }

        background: Rectangle {
            color: row.hovered || node.isActive || row.visualFocus ? Core.Palette.menuBarActiveColor : "transparent"
        }
        contentItem: Item {
            Item {
                id: iconBox
                x: node.folded ? (row.width - width) / 2 : 20 + node.depth * 20
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                SvgIcon {
                    anchors.centerIn: parent
                    name: node.meta.icon !== undefined ? String(node.meta.icon) : ""
                    size: 14
                    color: node.isActive ? Core.Palette.textOnFill : Core.Palette.menuBarColor
                }
            }
            KitLabel {
                visible: !node.folded
                anchors.left: iconBox.right
                anchors.leftMargin: 5
                anchors.right: arrow.left
                anchors.verticalCenter: parent.verticalCenter
                text: node.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Core.FontSize.body
                font.bold: node.isActive
                color: node.isActive ? Core.Palette.textOnFill : Core.Palette.menuBarColor
            }
            SvgIcon {
                id: arrow
                visible: node.isSubmenu && !node.folded
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                name: node.open ? "ele-ArrowUp" : "ele-ArrowDown"
                size: 12
                color: Core.Palette.menuBarColor
            }
        }
    }

    // The submenu's entries: the same piece, loaded by address because a type cannot contain itself.
    Repeater {
        model: node.open ? node.children : []
        delegate: Loader {
            id: sub
            required property var modelData
            width: node.width
            source: Core.Assets.url("NavMenuSubItem.qml")
            onLoaded: {
                sub.item.width = Qt.binding(() => sub.width);
                sub.item.entry = modelData;
                sub.item.menu = node.menu;
                sub.item.depth = node.depth + 1;
                sub.item.siblings = node.children.map((e) => e.path);
            }
        }
    }
}
