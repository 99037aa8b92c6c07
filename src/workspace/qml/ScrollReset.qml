import QtQuick
import Mattress.Core as Core

// When an arrangement opens and after each navigation: wait for the next redraw plus 500 ms, then
// scroll its scroll areas back to the top.
Timer {
    id: reset
    required property Core.Router router
    property var scrollAreas: []
    interval: 500
    running: true
    onTriggered: {
        for (let i = 0; i < scrollAreas.length; ++i) {
            const area = scrollAreas[i];
            if (area) {
                area.returnToBounds();
                area.contentY = 0;
            }
        }
    }
    readonly property Connections routeWatch: Connections {
        target: reset.router
        function onNavigated() { reset.restart() }
    }
}
