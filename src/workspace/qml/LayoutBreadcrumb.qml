pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The collapse toggle and the breadcrumb. The toggle folds the menu (or opens the overlay menu in
// a narrow window); the crumbs and what the clicks do belong to the controller. At 768 px or less
// only the toggle stays.
Item {
    id: crumbsBar
    objectName: "layoutBreadcrumb"

    required property Core.Router router
    required property Core.Stores stores
    readonly property Core.ThemeConfigStore theme: stores.themeConfig
    readonly property bool wide: (Window.window ? Window.window.width : 1280) > 768
    readonly property var crumbs: controller.crumbs

    implicitWidth: toggle.width + (wide ? list.implicitWidth + 10 : 0)

    BreadcrumbController {
        id: controller
        objectName: "breadcrumbController"
        router: crumbsBar.router
        stores: crumbsBar.stores
    }

    T.AbstractButton {
        id: toggle
        objectName: "collapseToggle"
        width: 40
        height: parent.height
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: WorkspaceTexts.toggleMenu
        Keys.onReturnPressed: clicked()
        onClicked: controller.toggleCollapse()
        contentItem: Item {
            SvgIcon {
                anchors.centerIn: parent
                name: crumbsBar.theme.isCollapse ? "ele-Expand" : "ele-Fold"
                size: 16
                color: Core.Palette.topBarColor
                opacity: toggle.hovered || toggle.visualFocus ? 1 : 0.8
            }
        }
    }

    Row {
        id: list
        visible: crumbsBar.wide
        x: toggle.width
        height: parent.height
        spacing: 0
        Repeater {
            model: crumbsBar.crumbs
            delegate: Row {
                id: crumb
                required property var modelData
                required property int index
                readonly property bool last: modelData.last === true
                height: list.height
                spacing: 5
                opacity: 0
                // Each crumb slides in from 20 px to the right while it fades in.
                transform: Translate { id: shift; x: 20 }
                Component.onCompleted: appear.start()
                ParallelAnimation {
                    id: appear
                    NumberAnimation { target: crumb; property: "opacity"; to: 1; duration: 500 }
                    NumberAnimation { target: shift; property: "x"; to: 0; duration: 500; easing.type: Easing.OutCubic }
                }
                Text {
                    visible: crumb.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: "/"
                    color: Core.Palette.topBarColor
                    opacity: 0.5
                    font.pixelSize: Core.FontSize.body
                    Accessible.ignored: true
                    rightPadding: 4
                    leftPadding: 4
                }
                SvgIcon {
                    visible: crumbsBar.theme.isBreadcrumbIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: crumb.modelData.icon
                    size: 14
                    color: Core.Palette.topBarColor
                }
                T.AbstractButton {
                    id: link
                    objectName: "crumb"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: !crumb.last
                    focusPolicy: crumb.last ? Qt.NoFocus : Qt.StrongFocus
                    hoverEnabled: true
                    text: crumb.modelData.title
                    Accessible.role: crumb.last ? Accessible.StaticText : Accessible.Link
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    onClicked: controller.open(crumb.index)
                    implicitWidth: label.implicitWidth
                    implicitHeight: label.implicitHeight
                    contentItem: KitLabel {
                        id: label
                        text: link.text
                        textFormat: Text.PlainText
                        font.pixelSize: Core.FontSize.body
                        font.underline: link.hovered || link.visualFocus
                        color: Core.Palette.topBarColor
                        opacity: crumb.last ? 0.7 : 1
                    }
                }
            }
        }
    }
}
