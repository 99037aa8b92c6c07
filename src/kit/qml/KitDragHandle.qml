import QtQuick
import Mattress.Kit

// Dialog dragging: placed in a dialog's handle (its title bar), pressing there moves `dialog`,
// which never leaves the window. Without a dialog nothing happens.
MouseArea {
    id: root

    property Item dialog: null
    readonly property bool dragging: pressed && dialog !== null

    property point pressPoint
    property size windowSize
    property rect dialogBox
    property point startPosition

    anchors.fill: parent
    enabled: dialog !== null
    cursorShape: dialog !== null ? Qt.SizeAllCursor : Qt.ArrowCursor
    preventStealing: true

    onPressed: (mouse) => {
        const win = root.Window.window;
        pressPoint = root.mapToItem(null, mouse.x, mouse.y);
        windowSize = win ? Qt.size(win.width, win.height) : Qt.size(0, 0);
        const topLeft = dialog.mapToItem(null, 0, 0);
        dialogBox = Qt.rect(topLeft.x, topLeft.y, dialog.width, dialog.height);
        startPosition = Qt.point(dialog.x, dialog.y);
    }
    onPositionChanged: (mouse) => {
        if (!pressed || dialog === null)
            return;
        const p = root.mapToItem(null, mouse.x, mouse.y);
        const next = KitRules.dragPosition(pressPoint, windowSize, dialogBox, startPosition, p);
        dialog.x = next.x;
        dialog.y = next.y;
    }
}
