import QtQuick
import Mattress.Core as Core

// "columns": the column strip on the far left, then the aside, then one scroll area with the
// header and the content.
Item {
    id: arrangement
    objectName: "layoutColumns"

    required property Core.Router router
    required property Core.Stores stores
    required property Core.WorkspaceBus bus
    property Item frameRoot: null
    readonly property bool full: stores.tagsViewRoutes.isTagsViewCurrenFull

    LayoutColumnsAside {
        id: strip
        router: arrangement.router
        stores: arrangement.stores
        bus: arrangement.bus
        height: parent.height
    }

    LayoutAside {
        id: aside
        router: arrangement.router
        stores: arrangement.stores
        bus: arrangement.bus
        x: strip.width
        arrangement: "columns"
        frameRoot: arrangement.frameRoot
        height: parent.height
        visible: !arrangement.full
    }

    Flickable {
        id: outer
        objectName: "outerScroll"
        x: strip.width + (arrangement.full ? 0 : aside.flowWidth)
        width: parent.width - x
        height: parent.height
        clip: true
        contentWidth: width
        contentHeight: column.height
        interactive: !aside.maskShown
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: outer.width
            LayoutHeader {
                router: arrangement.router
                stores: arrangement.stores
                bus: arrangement.bus
                width: parent.width
                arrangement: "columns"
                frameRoot: arrangement.frameRoot
                visible: !arrangement.full
            }
            LayoutMain {
                id: main
                router: arrangement.router
                stores: arrangement.stores
                width: parent.width
                arrangement: "columns"
                frameHeight: arrangement.height
                outerScroll: outer
            }
        }
    }

    ScrollReset { router: arrangement.router; scrollAreas: [outer, main.scrollArea] }
}
