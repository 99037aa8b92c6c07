import QtQuick
import Mattress.Core as Core

// "transverse": the header with the horizontal menu over the content; no aside.
Item {
    id: arrangement
    objectName: "layoutTransverse"

    property Item frameRoot: null
    readonly property bool full: Core.Stores.tagsViewRoutes.isTagsViewCurrenFull

    LayoutHeader {
        id: header
        width: parent.width
        arrangement: "transverse"
        frameRoot: arrangement.frameRoot
        visible: !arrangement.full
    }
    LayoutMain {
        id: main
        y: header.visible ? header.height : 0
        width: parent.width
        height: parent.height - y
        fixedHeight: true
        arrangement: "transverse"
        frameHeight: arrangement.height
    }

    ScrollReset { scrollAreas: [main.scrollArea] }
}
