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

    required property Core.Router router
    required property Core.Stores stores
    required property Core.WorkspaceBus bus
    property string arrangement: "defaults"
    property Item frameRoot: null

    readonly property Core.ThemeConfigStore theme: stores.themeConfig
    /// The window width as this aside last heard it (taken when it opens, then from the bus).
    readonly property int clientWidth: controller.clientWidth
    readonly property bool overlay: controller.overlay
    readonly property int asideWidth: controller.asideWidth
    /// Width the aside takes from the arrangement's flow (none as an overlay).
    readonly property int flowWidth: controller.flowWidth
    readonly property bool maskShown: controller.maskOpen

    width: flowWidth
    Behavior on width { NumberAnimation { duration: 300 } }

    AsideController {
        id: controller
        objectName: "asideController"
        stores: aside.stores
        bus: aside.bus
        arrangement: aside.arrangement
        clientWidth: aside.Window.window ? aside.Window.window.width : 800
    }

    Rectangle {
        id: mask
        objectName: "asideMask"
        readonly property bool open: controller.maskOpen
        parent: aside.frameRoot ? aside.frameRoot : aside
        anchors.fill: parent
        z: 99
        color: "black"
        opacity: open ? 0.5 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        MouseArea {
            anchors.fill: parent
            enabled: mask.open
            onClicked: controller.closeOverlay()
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
            theme: aside.theme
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
                router: aside.router
                stores: aside.stores
                width: menuScroll.width
                menuList: controller.menuList
                folded: controller.folded
                clientWidth: aside.clientWidth
            }
            HoverHandler {
                enabled: aside.arrangement === "columns"
                onHoveredChanged: controller.menuHovered(hovered)
            }
        }
    }
}
