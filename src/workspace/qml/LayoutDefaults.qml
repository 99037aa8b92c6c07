import QtQuick
import Mattress.Core as Core

// "defaults": the aside on the left; to its right one scroll area with the header and the content.
Item {
    id: arrangement
    objectName: "layoutDefaults"

    property Item frameRoot: null
    readonly property bool full: Core.Stores.tagsViewRoutes.isTagsViewCurrenFull

    LayoutAside {
        id: aside
        arrangement: "defaults"
        frameRoot: arrangement.frameRoot
        height: parent.height
        visible: !arrangement.full
    }

    Flickable {
        id: outer
        objectName: "outerScroll"
        x: arrangement.full ? 0 : aside.flowWidth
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
                width: parent.width
                arrangement: "defaults"
                frameRoot: arrangement.frameRoot
                visible: !arrangement.full
            }
            LayoutMain {
                id: main
                width: parent.width
                arrangement: "defaults"
                frameHeight: arrangement.height
                outerScroll: outer
            }
        }
    }

    ScrollReset { scrollAreas: [outer, main.scrollArea] }
    Component.onCompleted: Core.LoadingScreen.done(600)
}
