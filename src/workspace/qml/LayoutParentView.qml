import QtQuick
import Mattress.Core as Core
import Mattress.Workspace

// The page host: shows the page of the current route, identified by its full path, keeps the
// instances of the pages named in the cache list in force, changes pages with the chosen
// transition and re-creates the current page when the tags bar asks for it. The controller decides
// all of that; this file animates the change of page it starts.
Item {
    id: host
    objectName: "layoutParentView"

    required property Core.Router router
    required property Core.Stores stores
    readonly property Item currentPage: controller.current
    readonly property Item leaving: controller.leaving
    readonly property Item entering: controller.entering
    readonly property alias controller: controller

    implicitHeight: currentPage ? currentPage.implicitHeight : 0
    clip: true

    PageHostController {
        id: controller
        router: host.router
        keepAlive: host.stores.keepALiveNames
        theme: host.stores.themeConfig
        session: host.stores.session
        container: pages
        onAboutToSwap: swap.stop()
        onSwapStarted: host.animateSwap()
    }
    Component.onCompleted: controller.start()

    function animateSwap() {
        const kind = host.stores.themeConfig.animation;
        const shift = kind === "opacitys" ? 0 : 20;
        const sign = kind === "slide-left" ? -1 : 1;
        outX.to = sign * shift;
        inX.from = -sign * shift;
        if (entering) {
            entering.x = inX.from;
            entering.opacity = 0;
        }
        swap.start();
    }
    function halfway() {
        controller.finishLeave();
        if (entering)
            entering.visible = true;
    }

    Item {
        id: pages
        anchors.fill: parent
    }

    // The old page leaves, then the new one enters, 0.3 s each.
    SequentialAnimation {
        id: swap
        ParallelAnimation {
            NumberAnimation { target: host.leaving; property: "opacity"; to: 0; duration: 300 }
            NumberAnimation { id: outX; target: host.leaving; property: "x"; duration: 300 }
        }
        ScriptAction { script: host.halfway() }
        ParallelAnimation {
            NumberAnimation { target: host.entering; property: "opacity"; from: 0; to: 1; duration: 300 }
            NumberAnimation { id: inX; target: host.entering; property: "x"; to: 0; duration: 300 }
        }
        ScriptAction { script: controller.finishEnter() }
    }
}
