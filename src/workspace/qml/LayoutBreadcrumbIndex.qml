import QtQuick
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The top bar: logo (classic, transverse), breadcrumb with its collapse toggle (defaults, columns),
// the horizontal menu (transverse, classic split mode) and the user area.
Rectangle {
    id: bar
    objectName: "layoutBreadcrumbIndex"

    required property Core.Router router
    required property Core.Stores stores
    required property Core.WorkspaceBus bus
    property string arrangement: "defaults"
    readonly property Core.ThemeConfigStore theme: stores.themeConfig
    readonly property bool split: controller.split
    readonly property var menuList: controller.menuList

    height: 70
    color: Core.Palette.topBar

    KitBarGradient {
        on: bar.theme.isTopBarColorGradual
        colour: bar.theme.topBar
    }

    TopBarController {
        id: controller
        objectName: "topBarController"
        router: bar.router
        stores: bar.stores
        bus: bar.bus
        arrangement: bar.arrangement
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Core.Palette.borderLight
    }

    Row {
        id: row
        height: parent.height - 1
        width: parent.width

        LayoutLogo {
            id: logo
            theme: bar.theme
            visible: (bar.arrangement === "classic" || bar.arrangement === "transverse") && bar.theme.isShowLogo
            arrangement: bar.arrangement
            clientWidth: bar.Window.window ? bar.Window.window.width : 1280
        }
        LayoutBreadcrumb {
            id: crumbs
            router: bar.router
            stores: bar.stores
            visible: WorkspaceRules.breadcrumbShown(bar.arrangement, bar.theme.isBreadcrumb)
            height: row.height
            width: visible ? (menu.visible ? implicitWidth : row.width - (logo.visible ? logo.width : 0) - user.width) : 0
        }
        NavMenuHorizontal {
            id: menu
            router: bar.router
            stores: bar.stores
            bus: bar.bus
            visible: WorkspaceRules.horizontalMenuShown(bar.arrangement, bar.theme.isClassicSplitMenu)
            height: row.height
            width: visible ? Math.max(0, row.width - (logo.visible ? logo.width : 0) - (crumbs.visible ? crumbs.width : 0) - user.width - 30) : 0
            menuList: bar.menuList
            arrangement: bar.arrangement
            split: bar.split
        }
        Item {
            width: menu.visible ? 30 : 0
            height: 1
        }
        // With neither breadcrumb nor menu (classic without split menu) the user area still keeps to
        // the right end.
        Item {
            objectName: "userAreaSpacer"
            height: 1
            width: !crumbs.visible && !menu.visible
                   ? Math.max(0, row.width - (logo.visible ? logo.width : 0) - user.width) : 0
        }
        // The user area of this build, last; "布局配置" there asks for the settings drawer.
        Loader {
            id: user
            objectName: "layoutBreadcrumbUser"
            height: row.height
            active: Core.Assets.has("UserArea.qml")
            source: active ? Core.Assets.url("UserArea.qml") : ""
            width: item ? (item as Item).implicitWidth + 10 : 0
            onLoaded: {
                item.height = Qt.binding(() => user.height);
                item.textColour = Qt.binding(() => Core.Palette.topBarColor);
            }
            Connections {
                target: user.item
                ignoreUnknownSignals: true
                function onSettingsRequested() { bar.bus.publish("openSetingsDrawer") }
            }
        }
    }
}
