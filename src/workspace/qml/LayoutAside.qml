import QtQuick
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The aside: the vertical menu in the menu-bar colour, with the logo above it in "defaults" and
// "columns". At a client width of 1000 px or less it is a 220 px overlay at the window's left edge
// that `isCollapse` slides in over a dark mask.
Item {
    id: aside
    objectName: "layoutAside"

    property string arrangement: "defaults"
    property Item frameRoot: null

    readonly property Core.ThemeConfigStore theme: Core.Stores.themeConfig
    /// The window width as this aside last heard it (taken when it opens, then from the bus).
    property int clientWidth: Window.window ? Window.window.width : 800
    readonly property bool overlay: WorkspaceRules.asideIsOverlay(clientWidth)
    readonly property int asideWidth: WorkspaceRules.asideWidth(arrangement, theme.isCollapse, clientWidth)
    /// Width the aside takes from the arrangement's flow (none as an overlay).
    readonly property int flowWidth: overlay ? 0 : asideWidth
    readonly property bool maskShown: mask.open

    property var classicChildren: []
    property var columnsChildren: []
    property int rebuilds: 0
    readonly property bool classicSplit: WorkspaceRules.classicSplit(arrangement, theme.isClassicSplitMenu)
    readonly property var menuList: {
        rebuilds;
        if (arrangement === "columns")
            return columnsChildren;
        if (classicSplit)
            return classicChildren;
        return WorkspaceRules.visibleTree(Core.Stores.routesList.routesList);
    }

    width: flowWidth
    Behavior on width { NumberAnimation { duration: 300 } }

    function closeOverlay() {
        mask.close();
        if (clientWidth < 1000)
            theme.isCollapse = false;
    }

    onOverlayChanged: if (!overlay) mask.close()
    readonly property bool slidIn: overlay && theme.isCollapse
    onSlidInChanged: slidIn ? mask.show() : mask.close()

    BusSubscription {
        event: "layoutMobileResize"
        onArrived: (payload) => {
            aside.clientWidth = payload.clientWidth;
            aside.closeOverlay();
        }
    }
    BusSubscription {
        event: "getBreadcrumbIndexSetFilterRoutes"
        onArrived: if (aside.arrangement !== "columns") aside.rebuilds++
    }
    BusSubscription {
        event: "setSendClassicChildren"
        onArrived: (group) => {
            if (aside.classicSplit)
                aside.classicChildren = group && group.children ? group.children : [];
        }
    }
    BusSubscription {
        event: "setSendColumnsChildren"
        onArrived: (group) => aside.columnsChildren = group && group.children ? group.children : []
    }

    Rectangle {
        id: mask
        objectName: "asideMask"
        property bool open: false
        parent: aside.frameRoot ? aside.frameRoot : aside
        anchors.fill: parent
        z: 99
        color: "black"
        opacity: open ? 0.5 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        function show() { open = true }
        function close() { open = false }
        MouseArea {
            anchors.fill: parent
            enabled: mask.open
            onClicked: aside.closeOverlay()
            Accessible.role: Accessible.Button
            Accessible.name: WorkspaceTexts.closeMenuMask
        }
    }

    Rectangle {
        id: panel
        objectName: "asidePanel"
        parent: aside.overlay && aside.frameRoot ? aside.frameRoot : aside
        z: 100
        x: aside.overlay ? (aside.theme.isCollapse ? 0 : -220) : 0
        y: 0
        width: aside.overlay ? 220 : aside.asideWidth
        height: parent ? parent.height : 0
        color: Core.Palette.menuBar
        clip: true
        Behavior on x { NumberAnimation { duration: 300 } }

        KitBarGradient {
            on: aside.theme.isMenuBarColorGradual
            colour: aside.theme.menuBar
        }

        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Core.Palette.borderLight
            visible: WorkspaceRules.isWhite(aside.theme.menuBar)
        }

        LayoutLogo {
            id: logo
            visible: aside.theme.isShowLogo && (aside.arrangement === "defaults" || aside.arrangement === "columns")
            width: parent.width
            arrangement: aside.arrangement
            clientWidth: aside.clientWidth
        }

        Flickable {
            id: menuScroll
            y: logo.visible ? logo.height : 0
            width: parent.width
            height: parent.height - y
            contentHeight: menu.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            NavMenuVertical {
                id: menu
                width: menuScroll.width
                menuList: aside.menuList
                folded: WorkspaceRules.menuFolded(aside.theme.isCollapse, aside.clientWidth)
                clientWidth: aside.clientWidth
            }
            HoverHandler {
                enabled: aside.arrangement === "columns"
                onHoveredChanged: {
                    if (hovered) {
                        Core.Stores.routesList.setColumnsMenuHover(true);
                    } else {
                        Core.WorkspaceBus.publish("restoreDefault");
                        Core.Stores.routesList.setColumnsMenuHover(false);
                    }
                }
            }
        }
    }
}
