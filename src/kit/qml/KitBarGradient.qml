import QtQuick
import Mattress.Core as Core

// A bar's gradient background: from the bar colour at the top right to the same colour lightened by
// 0.6 at the bottom left. Drawn on a canvas, so every renderer shows it. A colour that is not
// "#rrggbb" has no end colour and draws nothing.
Canvas {
    id: root

    property bool on: false
    property string colour: ""

    readonly property string endColour: on ? Core.Palette.lightenHex(colour, 0.6) : ""

    anchors.fill: parent
    visible: on && endColour.length > 0
    enabled: false
    renderStrategy: Canvas.Immediate

    onEndColourChanged: requestPaint()
    onColourChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        if (!visible || width <= 0 || height <= 0)
            return;
        const gradient = ctx.createLinearGradient(width, 0, 0, height);
        gradient.addColorStop(0, colour);
        gradient.addColorStop(1, endColour);
        ctx.fillStyle = gradient;
        ctx.fillRect(0, 0, width, height);
    }
}
