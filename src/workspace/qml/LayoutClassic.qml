import QtQuick
import Mattress.Core as Core

// "classic": the header across the top; below it the aside and, to its right, the content.
Item {
    id: arrangement
    objectName: "layoutClassic"

    required property Core.Router router
    required property Core.Stores stores
    required property Core.WorkspaceBus bus
    property Item frameRoot: null
    readonly property bool full: stores.tagsViewRoutes.isTagsViewCurrenFull

    LayoutHeader {
        id: header
        router: arrangement.router
        stores: arrangement.stores
        bus: arrangement.bus
        width: parent.width
        arrangement: "classic"
        frameRoot: arrangement.frameRoot
        visible: !arrangement.full
    }

    Item {
        id: region
        y: header.visible ? header.height : 0
        width: parent.width
        height: parent.height - y

        LayoutAside {
            id: aside
            router: arrangement.router
            stores: arrangement.stores
            bus: arrangement.bus
            arrangement: "classic"
            frameRoot: arrangement.frameRoot
            height: parent.height
            visible: !arrangement.full
        }
        // In this arrangement the tags bar sits over the content, beside the aside.
        Loader {
            id: tags
            objectName: "layoutTagsView"
            x: main.x
            width: main.width
            active: arrangement.stores.themeConfig.isTagsview && Core.Assets.has("LayoutTagsView.qml")
            visible: !arrangement.full
            source: active ? Core.Assets.url("LayoutTagsView.qml") : ""
        }
        LayoutMain {
            id: main
            router: arrangement.router
            stores: arrangement.stores
            x: arrangement.full ? 0 : aside.flowWidth
            y: tags.item && tags.visible ? (tags.item as Item).height : 0
            width: parent.width - x
            height: parent.height - y
            fixedHeight: true
            arrangement: "classic"
            frameHeight: arrangement.height
        }
    }

    ScrollReset { router: arrangement.router; scrollAreas: [main.scrollArea] }
}
