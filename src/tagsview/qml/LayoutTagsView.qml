pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core as Core
import Mattress.TagsView

// The tags bar: one tag per open page of the frame, affix tags first. A click shows the tag's page,
// the close icon or a middle click closes it, a right click opens its context menu, a drag reorders
// the tags and the wheel scrolls the row sideways. Every rule lives in the controller.
Rectangle {
    id: bar
    objectName: "layoutTagsViewBar"

    readonly property Core.ThemeConfigStore theme: Core.App.stores.themeConfig
    readonly property string tagsStyle: {
        const s = theme.tagsStyle;
        return s === "tags-style-one" || s === "tags-style-four" ? s : "tags-style-five";
    }
    readonly property bool styleOne: tagsStyle === "tags-style-one"
    readonly property bool styleFive: tagsStyle === "tags-style-five"
    readonly property bool showIcons: theme.isTagsviewIcon
    readonly property alias controller: controller
    readonly property alias row: row

    implicitHeight: 35
    color: Core.Palette.backgroundBase

    TagsViewController {
        id: controller
        router: Core.App.router
        stores: Core.App.stores
        session: Core.App.session
        bus: Core.App.bus
        notifier: Core.App.notifier
        // After the row has been laid out for the new list.
        onRevealRequested: (index) => Qt.callLater(bar.reveal, index)
    }

    function reveal(index) {
        if (index < 0 || index >= row.count)
            return;
        row.forceLayout();
        const lefts = [], rights = [];
        for (let i = 0; i < row.count; ++i) {
            const item = row.itemAtIndex(i);
            if (!item)
                return; // not laid out yet; the next navigation reveals it
            lefts.push(item.x);
            rights.push(item.x + item.width);
        }
        const maxX = Math.max(0, row.contentWidth - row.width);
        row.contentX = Math.min(maxX, controller.scrollTarget(lefts, rights, index, row.width, row.contentX));
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Core.Palette.borderLight
    }

    ListView {
        id: row
        objectName: "tagsRow"
        anchors.fill: parent
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        anchors.bottomMargin: 1
        orientation: ListView.Horizontal
        interactive: false
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: bar.styleOne ? 5 : (bar.styleFive ? -15 : 0)
        model: controller.model
        // Every tag exists, so the one to keep in view can be measured against its neighbours.
        cacheBuffer: 100000
        move: Transition { NumberAnimation { property: "x"; duration: 300; easing.type: Easing.OutCubic } }
        moveDisplaced: Transition { NumberAnimation { property: "x"; duration: 300; easing.type: Easing.OutCubic } }
        delegate: LayoutTagsViewTag {
            height: row.height
            controller: bar.controller
            tagsStyle: bar.tagsStyle
            showIcons: bar.showIcons
            // Qt 6.4's qmllint takes Qt.callLater for a property, not a method.
            onActiveResized: Qt.callLater(bar.reveal, controller.tagsRefsIndex) // qmllint disable type
            onContextMenuAsked: (tag, windowX, windowY) => menu.openFor(tag, windowX, windowY)
            onDragMoved: (from, sceneX) => {
                const p = row.mapFromItem(null, sceneX, 0);
                const to = row.indexAt(p.x + row.contentX, row.height / 2);
                if (to >= 0 && to !== from)
                    controller.moveTag(from, to);
            }
        }

        // A quarter of the wheel's turn scrolls the row sideways.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: (wheel) => {
                const delta = wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : wheel.angleDelta.x;
                const maxX = Math.max(0, row.contentWidth - row.width);
                row.contentX = Math.max(0, Math.min(maxX, row.contentX + delta / 4));
            }
        }
    }

    LayoutTagsViewContextmenu {
        id: menu
        controller: bar.controller
    }
}
