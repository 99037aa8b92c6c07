pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core as Core
import Mattress.Workspace

// The vertical menu: one row per entry, a submenu for an entry with children (only one open at a
// time with `isUniqueOpened`), folded to icons when `folded`. After a navigation in a window
// narrower than 1000 px it sets `isCollapse` false, which closes the overlay aside.
Column {
    id: navMenu
    objectName: "navMenuVertical"

    property var menuList: []
    property bool folded: false
    property int clientWidth: 1280
    readonly property Core.ThemeConfigStore theme: Core.Stores.themeConfig
    readonly property string active: WorkspaceRules.activeEntry(Core.Router.currentRoute)
    readonly property bool uniqueOpened: theme.isUniqueOpened
    /// Paths of the open submenus.
    property var openPaths: []

    function isOpen(path) { return openPaths.indexOf(path) >= 0 }
    function toggle(path, siblings) {
        let next = openPaths.slice();
        const at = next.indexOf(path);
        if (at >= 0) {
            next.splice(at, 1);
        } else {
            if (uniqueOpened)
                next = next.filter((p) => siblings.indexOf(p) < 0);
            next.push(path);
        }
        openPaths = next;
    }
    // The submenus above the active entry are open, as after choosing it.
    function ancestorsOf(path, list) {
        for (let i = 0; i < list.length; ++i) {
            const e = list[i];
            if (e.path === path)
                return [];
            const below = e.children ? ancestorsOf(path, e.children) : null;
            if (below !== null)
                return [e.path].concat(below);
        }
        return null;
    }
    function openActive() {
        const chain = ancestorsOf(active, menuList || []);
        if (!chain)
            return;
        const next = openPaths.slice();
        for (let i = 0; i < chain.length; ++i) {
            if (next.indexOf(chain[i]) < 0)
                next.push(chain[i]);
        }
        openPaths = next;
    }
    onActiveChanged: openActive()
    onMenuListChanged: openActive()
    Component.onCompleted: openActive()

    function choose(entry) {
        const link = entry.meta && entry.meta.link ? entry.meta.link : "";
        if (link.length > 0)
            WorkspaceRules.handleOpenLink(entry);
        else
            Core.Router.navigate(entry.path);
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

    Connections {
        target: Core.Router
        function onNavigated() {
            if (navMenu.clientWidth < 1000)
                navMenu.theme.isCollapse = false;
        }
    }
}
