import QtQuick
import Mattress.Core

// The application root: the page outlet plus the hosts that draw what the C++ side asks for
// (toasts, boxes, corner notifications, loading screen, navigation progress).
Item {
    id: root

    readonly property string pageFile: (typeof Router !== "undefined" && Router.pageFile) ? Router.pageFile : ""
    readonly property url pageUrl: pageFile !== "" && Assets.has(pageFile) ? Assets.url(pageFile)
                                                                          : Assets.url("PlaceholderPage.qml")

    function optional(name) {
        return Assets.has(name) ? Assets.url(name) : ""
    }

    Loader {
        id: outlet
        objectName: "pageOutlet"
        anchors.fill: parent
        source: root.pageUrl
        asynchronous: false
    }

    Loader { anchors.fill: parent; source: root.optional("NineSquareLoading.qml"); z: 900 }
    Loader { anchors.fill: parent; source: root.optional("NotificationHost.qml"); z: 950 }
    Loader { anchors.fill: parent; source: root.optional("AlertHost.qml"); z: 980 }
    Loader { anchors.fill: parent; source: root.optional("ToastHost.qml"); z: 990 }
    Loader { anchors.left: parent.left; anchors.right: parent.right; source: root.optional("NavProgressBar.qml"); z: 1000 }
}
