import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The content area: the page host and the footer in one scroll area, sized against the header and
// the tags bar, with the back-to-top button. It ends the start-up loading screen 600 ms after it opens.
Item {
    id: main
    objectName: "layoutMain"

    required property Core.Router router
    required property Core.Stores stores
    property string arrangement: "defaults"
    /// The frame's height, which the header and tags bar share with this area.
    property real frameHeight: 600
    /// The arrangement's outer scroll area ("defaults", "columns"), if any.
    property Flickable outerScroll: null
    /// The area has exactly its share of the frame and scrolls its page itself ("classic" and
    /// "transverse" always; elsewhere with `isFixedHeader`).
    property bool fixedHeight: false

    readonly property Core.ThemeConfigStore theme: stores.themeConfig
    readonly property bool fixedHeader: theme.isFixedHeader
    readonly property int offset: WorkspaceRules.contentOffset(stores.tagsViewRoutes.isTagsViewCurrenFull,
                                                               theme.isTagsview, arrangement)
    readonly property real minimumHeight: Math.max(0, frameHeight - offset)
    readonly property bool scrollsItself: fixedHeight || fixedHeader
    readonly property Flickable layoutMainScrollbarRef: scroll
    readonly property Flickable scrollArea: scroll
    readonly property Flickable backTopTarget: scrollsItself || !outerScroll ? scroll : outerScroll

    implicitHeight: scrollsItself ? minimumHeight : Math.max(minimumHeight, pageColumn.height)
    height: implicitHeight

    /// The frame root: the back-to-top button floats over the whole frame, but not over what the
    /// application root puts above the page (drawer, lock screen, boxes).
    property Item frameRoot: null
    Component.onCompleted: {
        for (let p = main.parent; p; p = p.parent) {
            if (p.objectName === "layout") {
                frameRoot = p;
                break;
            }
        }
        Core.LoadingScreen.done(600);
    }

    Flickable {
        id: scroll
        objectName: "layoutMainScrollbarRef"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: pageColumn.height
        interactive: main.scrollsItself
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: pageColumn
            width: scroll.width
            LayoutParentView {
                id: host
                router: main.router
                stores: main.stores
                width: parent.width
                height: Math.max(implicitHeight, main.minimumHeight - (footer.visible ? footer.height : 0))
            }
            LayoutFooter {
                id: footer
                width: parent.width
                // Qt 6.4's qmllint takes a map's keys for missing properties.
                visible: main.theme.isFooter && !(main.router.meta.isIframe === true) // qmllint disable type
            }
        }
    }

    // Back to top: shown once its scroll area is 200 px down.
    T.AbstractButton {
        id: backTop
        objectName: "backTop"
        parent: main.frameRoot ? main.frameRoot : main
        z: 800
        width: 40
        height: 40
        x: parent ? parent.width - 40 - width : 0
        y: parent ? parent.height - 40 - height : 0
        visible: main.visible && main.backTopTarget !== null && main.backTopTarget.contentY >= 200
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: WorkspaceTexts.backToTop
        Keys.onReturnPressed: clicked()
        onClicked: toTop.start()
        background: Rectangle {
            radius: 20
            color: Core.Palette.backgroundBase
            border.width: 1
            border.color: Core.Palette.borderLight
        }
        contentItem: Item {
            SvgIcon {
                anchors.centerIn: parent
                name: "ele-ArrowUp"
                size: 16
                color: backTop.hovered ? Core.Palette.primary : Core.Palette.textRegular
            }
        }
        NumberAnimation {
            id: toTop
            target: main.backTopTarget
            property: "contentY"
            to: 0
            duration: 300
            easing.type: Easing.OutCubic
        }
    }
}
