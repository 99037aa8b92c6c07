import QtQuick
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core

// The watermark: the text in 200 x 130 px tiles, turned 20° anticlockwise, laid over the whole
// window above everything. It takes no input, so every click reaches what is under it.
Canvas {
    id: root
    objectName: "watermark"

    readonly property Core.ThemeConfigStore theme: Core.App.stores.themeConfig
    readonly property bool on: theme.isWartermark
    readonly property string watermarkText: theme.wartermarkText

    // In the window's popup layer, above every dialog, menu and the lock.
    parent: T.Overlay.overlay
    z: WindowLayer.Watermark
    visible: on
    enabled: false
    renderStrategy: Canvas.Immediate

    onOnChanged: requestPaint()
    onWatermarkTextChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        if (!on || watermarkText.length === 0)
            return;
        ctx.font = "12px \"" + Core.Palette.fontFamily + "\"";
        ctx.fillStyle = "rgba(200, 200, 200, 0.30)";
        ctx.textBaseline = "middle";
        for (let top = 0; top < height; top += 130) {
            for (let left = 0; left < width; left += 200) {
                ctx.save();
                ctx.beginPath();
                ctx.rect(left, top, 200, 130);
                ctx.clip();
                ctx.translate(left, top);
                ctx.rotate(-20 * Math.PI / 180);
                ctx.fillText(watermarkText, 20, 65);
                ctx.restore();
            }
        }
    }
}
