pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core as Core
import Mattress.Workspace

// The vertical menu: one row per entry, a submenu for an entry with children, folded to icons when
// `folded`. Which entry is active, which submenus are open and what a chosen entry does belong to
// the controller; the rows ask it and pass on their clicks.
Column {
    id: navMenu
    objectName: "navMenuVertical"

    required property Core.Router router
    required property Core.Stores stores
    property var menuList: []
    property bool folded: false
    property int clientWidth: 1280
    readonly property string active: controller.active

    function isOpen(path) {
        // Read here so that the rows' bindings asking this follow the open submenus.
        void controller.openPaths;
        return controller.isOpen(path);
    }
    function toggle(path, siblings) { controller.toggle(path, siblings) }
    function choose(entry) { controller.choose(entry) }

    VerticalMenuController {
        id: controller
        objectName: "verticalMenuController"
        router: navMenu.router
        stores: navMenu.stores
        menuList: navMenu.menuList
        clientWidth: navMenu.clientWidth
        onLinkChosen: (entry) => WorkspaceRules.handleOpenLink(entry)
    }

    Repeater {
        model: navMenu.menuList
        delegate: NavMenuSubItem {
            required property var modelData
            entry: modelData
            menu: navMenu
            depth: 0
            siblings: navMenu.menuList.map((e) => e.path)
            width: navMenu.width
        }
    }
}
