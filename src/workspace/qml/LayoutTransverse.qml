import QtQuick
import Mattress.Core as Core

// "transverse": the header with the horizontal menu over the content; no aside.
Item {
    id: arrangement
    objectName: "layoutTransverse"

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
        arrangement: "transverse"
        frameRoot: arrangement.frameRoot
        visible: !arrangement.full
    }
    LayoutMain {
        id: main
        router: arrangement.router
        stores: arrangement.stores
        y: header.visible ? header.height : 0
        width: parent.width
        height: parent.height - y
        fixedHeight: true
        arrangement: "transverse"
        frameHeight: arrangement.height
    }

    ScrollReset { router: arrangement.router; scrollAreas: [main.scrollArea] }
}
