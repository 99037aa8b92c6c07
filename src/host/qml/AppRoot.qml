import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The application root: sets the language and control size for everything inside, shows the page of
// the current route and hosts what the C++ side asks to draw (toasts, boxes, corner notifications,
// the loading screen and the navigation progress bar).
Item {
    id: root

    readonly property Core.ThemeConfigStore theme: Core.App.stores.themeConfig
    // The page outlet is hidden while the lock screen is on and its countdown has run out.
    readonly property bool locked: theme.isLockScreen && theme.lockScreenTime <= 1
    readonly property string componentSize: theme.componentSize()

    function viewUrl(file) {
        return file !== "" && Core.Assets.has(file) ? Core.Assets.url(file) : ""
    }

    // The page's ground: the window itself is white, which dark mode must not show around a page.
    Rectangle {
        anchors.fill: parent
        color: Core.Palette.pageBackground
    }

    Loader {
        id: outlet
        objectName: "pageOutlet"
        anchors.fill: parent
        visible: !root.locked
        source: Core.App.router.component === "" ? ""
              : (root.viewUrl(Core.App.router.component) || root.viewUrl("PlaceholderPage.qml"))
    }

    // The settings drawer is built once at start; it shows itself while the record's isDrawer is on.
    Loader {
        objectName: "settingsDrawerHost"
        anchors.fill: parent
        z: 700
        // Built at start, but not in the way of the first frame.
        asynchronous: true
        visible: !root.locked
        source: root.viewUrl("LayoutSettingsDrawer.qml")
    }
    // The lock's layer: a modal popup above every dialog and box, so that nothing left open can keep
    // the operator from unlocking, and under the alarm modal and the corner notifications: the lock
    // hides the program, never an alarm. It opens once the lock screen's countdown has run out.
    T.Popup {
        id: lockLayer
        objectName: "lockLayer"
        parent: T.Overlay.overlay
        z: Core.WindowLayer.Lock
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        dim: false
        focus: true
        closePolicy: T.Popup.NoAutoClose
        background: null
        // The lock screen is loaded by name (a build may leave it out), so its type is not known here.
        visible: lockHost.item !== null && lockHost.item.controller.showLockScreen // qmllint disable type
        contentItem: Loader {
            id: lockHost
            objectName: "lockScreenHost"
            active: root.theme.isLockScreen
            source: root.viewUrl("LockScreen.qml")
        }
    }
    // Tag full-screen's way out, while the lock screen is not enabled.
    Loader {
        anchors.fill: parent
        z: 750
        // Made only while a tag is full-screen: it is not needed for the first frame.
        active: !root.theme.isLockScreen && Core.App.stores.tagsViewRoutes.isTagsViewCurrenFull
        source: active ? root.viewUrl("LayoutCloseFull.qml") : ""
    }

    // As the settings drawer does after it first applies its colours: both the appearance record and
    // the derived style text are saved, so they exist after every start.
    Timer {
        interval: 100
        running: true
        onTriggered: if (!Core.Assets.has("LayoutSettingsDrawer.qml")) WorkspaceRules.saveAppearance()
    }

    // The hosts below are built between the first frames, not before the first: what the notifier
    // is asked to show meanwhile waits for its host, and the loading screen and the progress bar
    // read their state when they appear. The kit's are types of the kit; a feature's view (the
    // watermark, the filter, the drawer, the lock) is found by file name, as a build may leave the
    // feature out.
    Loader { anchors.fill: parent; z: 900; asynchronous: true; sourceComponent: Component { NineSquareLoading {} } }
    Loader {
        id: notificationHost
        anchors.fill: parent
        z: 950
        asynchronous: true
        sourceComponent: Component { NotificationHost {} }
        Connections {
            target: notificationHost.item
            ignoreUnknownSignals: true
            function onClicked(title, body) { Core.Notifier.activateNotification(title, body) }
        }
    }
    Loader { anchors.fill: parent; z: 980; asynchronous: true; sourceComponent: Component { AlertHost {} } }
    Loader { anchors.fill: parent; z: 990; asynchronous: true; sourceComponent: Component { ToastHost {} } }
    // Above everything and click-through.
    Loader { anchors.fill: parent; z: 1100; enabled: false; asynchronous: true; source: root.viewUrl("Watermark.qml") }
    // The grey and colour-weakness modes: a filter over the whole window, drawn nowhere itself.
    Loader {
        objectName: "windowFilterHost"
        source: root.viewUrl("WindowFilter.qml")
        onLoaded: item.content = root
    }
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1000
        asynchronous: true
        sourceComponent: Component { NavProgressBar { router: Core.App.router } }
    }
}
