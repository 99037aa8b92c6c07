import QtQuick
import Mattress.Core as Core

// The toolkit's line icons ("ele-User", "ele-Search" ...), drawn as vectors on a 24-unit grid so
// they stay sharp at every size and take any colour. An unknown name draws nothing.
Canvas {
    id: root

    property string name: ""
    property real size: 14
    property color color: Core.Palette.textRegular

    readonly property string iconName: name.startsWith("ele-") ? name.substring(4) : name
    readonly property var shape: root.shapes[iconName] !== undefined ? root.shapes[iconName] : null
    readonly property bool known: shape !== null

    implicitWidth: size
    implicitHeight: size
    width: implicitWidth
    height: implicitHeight
    antialiasing: true
    renderStrategy: Canvas.Immediate
    Accessible.ignored: true

    onColorChanged: requestPaint()
    onShapeChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        if (!shape || width <= 0 || height <= 0)
            return;
        ctx.save();
        ctx.scale(width / 24, height / 24);
        ctx.lineCap = "round";
        ctx.lineJoin = "round";
        for (let i = 0; i < shape.length; ++i) {
            const part = shape[i];
            ctx.beginPath();
            if (part.circle) {
                const c = part.circle;
                ctx.arc(c[0], c[1], c[2], 0, Math.PI * 2, false);
            } else {
                ctx.path = part.d;
            }
            const ink = part.knockout ? "#ffffff" : root.color;
            if (part.fill) {
                ctx.fillStyle = ink;
                ctx.fill();
            } else {
                ctx.strokeStyle = ink;
                // Never thinner than about 1.3 device pixels, so small icons do not fade out.
                const minimum = 1.3 * 24 / Math.max(1, Math.min(width, height));
                ctx.lineWidth = Math.max(part.w !== undefined ? part.w : 1.8, minimum);
                ctx.stroke();
            }
        }
        ctx.restore();
    }

    // Each part is a stroked (default) or filled path; "knockout" parts are drawn in white over a
    // filled disc, as in the message and notification badges.
    readonly property var shapes: ({
        "User": [{ circle: [12, 7.5, 4] }, { d: "M4.5 21 C4.5 16.3 7.9 13.5 12 13.5 C16.1 13.5 19.5 16.3 19.5 21" }],
        "UserFilled": [{ circle: [12, 7.5, 4.5], fill: true }, { d: "M3.5 21.5 C3.5 16 7.3 13 12 13 C16.7 13 20.5 16 20.5 21.5 Z", fill: true }],
        "Unlock": [{ d: "M5 11 H19 V21 H5 Z" }, { d: "M8 11 V7.5 C8 5.1 9.8 3.5 12 3.5 C13.8 3.5 15.2 4.5 15.8 6" }, { d: "M12 14.8 V17.2" }],
        "Lock": [{ d: "M5 11 H19 V21 H5 Z" }, { d: "M8 11 V7.5 C8 5.1 9.8 3.5 12 3.5 C14.2 3.5 16 5.1 16 7.5 V11" }, { d: "M12 14.8 V17.2" }],
        "Search": [{ circle: [10.8, 10.8, 6.6] }, { d: "M15.6 15.6 L20.5 20.5" }],
        "Plus": [{ d: "M12 4.5 V19.5 M4.5 12 H19.5" }],
        "Minus": [{ d: "M4.5 12 H19.5" }],
        "Close": [{ d: "M6 6 L18 18 M18 6 L6 18" }],
        "Check": [{ d: "M5 12.5 L10 17.5 L19.5 7" }],
        "ArrowDown": [{ d: "M6 9 L12 15 L18 9" }],
        "ArrowUp": [{ d: "M6 15 L12 9 L18 15" }],
        "ArrowLeft": [{ d: "M15 6 L9 12 L15 18" }],
        "ArrowRight": [{ d: "M9 6 L15 12 L9 18" }],
        "FolderDelete": [{ d: "M3 6 H9.5 L11.5 8 H21 V19.5 H3 Z" }, { d: "M9.5 11.5 L14.5 16.5 M14.5 11.5 L9.5 16.5" }],
        "DocumentCopy": [{ d: "M8 7 V3.5 H19.5 V16 H16" }, { d: "M4.5 7.5 H15.5 V20.5 H4.5 Z" }],
        "Top": [{ d: "M5 4 H19 M12 20 V8.5 M7 13.5 L12 8.5 L17 13.5" }],
        "Right": [{ d: "M4 12 H19.5 M13.5 6 L19.5 12 L13.5 18" }],
        "Microphone": [{ d: "M9 6.5 A3 3 0 0 1 15 6.5 V11.5 A3 3 0 0 1 9 11.5 Z" }, { d: "M5.5 11 A6.5 6.5 0 0 0 18.5 11 M12 17.5 V21 M8.5 21 H15.5" }],
        "AlarmClock": [{ circle: [12, 13, 7.5] }, { d: "M12 9 V13 L14.8 15 M4.5 5.5 L7 3.5 M19.5 5.5 L17 3.5 M7 19.5 L5.5 21 M17 19.5 L18.5 21" }],
        "DArrowLeft": [{ d: "M12 6 L6 12 L12 18 M18 6 L12 12 L18 18" }],
        "DArrowRight": [{ d: "M6 6 L12 12 L6 18 M12 6 L18 12 L12 18" }],
        "CircleClose": [{ circle: [12, 12, 8.5], w: 1.5 }, { d: "M9 9 L15 15 M15 9 L9 15", w: 1.5 }],
        "CircleCheck": [{ circle: [12, 12, 8.5], w: 1.5 }, { d: "M8 12.2 L11 15 L16 9.4", w: 1.5 }],
        "CircleCloseFilled": [{ circle: [12, 12, 10], fill: true }, { d: "M8.8 8.8 L15.2 15.2 M15.2 8.8 L8.8 15.2", knockout: true, w: 2 }],
        "SuccessFilled": [{ circle: [12, 12, 10], fill: true }, { d: "M7.5 12.2 L10.8 15.4 L16.6 9", knockout: true, w: 2 }],
        "InfoFilled": [{ circle: [12, 12, 10], fill: true }, { d: "M12 11 V16.5", knockout: true, w: 2.2 }, { circle: [12, 7.6, 1.3], fill: true, knockout: true }],
        "WarningFilled": [{ circle: [12, 12, 10], fill: true }, { d: "M12 6.8 V13", knockout: true, w: 2.2 }, { circle: [12, 16.6, 1.3], fill: true, knockout: true }],
        "Warning": [{ circle: [12, 12, 8.5], w: 1.5 }, { d: "M12 7.5 V13", w: 1.6 }, { circle: [12, 16.2, 0.9], fill: true }],
        "Loading": [{ d: "M12 3 A9 9 0 1 1 3 12", w: 2 }],
        "View": [{ d: "M2.5 12 C5 7.5 8.3 5.5 12 5.5 C15.7 5.5 19 7.5 21.5 12 C19 16.5 15.7 18.5 12 18.5 C8.3 18.5 5 16.5 2.5 12 Z" }, { circle: [12, 12, 3] }],
        "Hide": [{ d: "M2.5 12 C5 7.5 8.3 5.5 12 5.5 C15.7 5.5 19 7.5 21.5 12 C19 16.5 15.7 18.5 12 18.5 C8.3 18.5 5 16.5 2.5 12 Z" }, { d: "M4 20 L20 4" }],
        "Setting": [{ circle: [12, 12, 3.2] }, { d: "M12 2.8 L14 5.3 L17.2 4.7 L17.8 7.9 L20.7 9.3 L19.5 12 L20.7 14.7 L17.8 16.1 L17.2 19.3 L14 18.7 L12 21.2 L10 18.7 L6.8 19.3 L6.2 16.1 L3.3 14.7 L4.5 12 L3.3 9.3 L6.2 7.9 L6.8 4.7 L10 5.3 Z" }],
        "Refresh": [{ d: "M19.5 12 A7.5 7.5 0 1 1 16.8 6.2" }, { d: "M17.5 2.8 V6.8 H13.5" }],
        "RefreshRight": [{ d: "M19.5 12 A7.5 7.5 0 1 1 16.8 6.2" }, { d: "M17.5 2.8 V6.8 H13.5" }],
        "Delete": [{ d: "M4 6.5 H20 M9.5 6.5 V4 H14.5 V6.5 M6.5 6.5 L7.5 20.5 H16.5 L17.5 6.5 M10.2 10.5 V16.5 M13.8 10.5 V16.5" }],
        "Edit": [{ d: "M4 20 H20" }, { d: "M6 16.5 L6.5 13 L15.5 4 L19 7.5 L10 16.5 Z" }],
        "EditPen": [{ d: "M5 19 L5.6 15 L15.5 5.1 L18.9 8.5 L9 18.4 Z M13.5 7.1 L16.9 10.5" }],
        "Bell": [{ d: "M6 17 V11 C6 7.7 8.7 5 12 5 C15.3 5 18 7.7 18 11 V17 L19.5 18.5 H4.5 Z" }, { d: "M10 21 H14" }, { d: "M12 2.5 V5" }],
        "FullScreen": [{ d: "M4 9 V4 H9 M15 4 H20 V9 M20 15 V20 H15 M9 20 H4 V15" }],
        "Aim": [{ circle: [12, 12, 8] }, { d: "M12 2.5 V7 M12 17 V21.5 M2.5 12 H7 M17 12 H21.5" }],
        "Calendar": [{ d: "M4 6 H20 V20 H4 Z M4 10 H20 M8 3.5 V7.5 M16 3.5 V7.5" }],
        "Clock": [{ circle: [12, 12, 8.5] }, { d: "M12 7 V12 L15.5 14" }],
        "Menu": [{ d: "M4 6 H20 M4 12 H20 M4 18 H20" }],
        "Fold": [{ d: "M10 6 H20 M10 12 H20 M10 18 H20 M7 8.5 L4 12 L7 15.5" }],
        "Expand": [{ d: "M10 6 H20 M10 12 H20 M10 18 H20 M4 8.5 L7 12 L4 15.5" }],
        "More": [{ circle: [5.5, 12, 1.5], fill: true }, { circle: [12, 12, 1.5], fill: true }, { circle: [18.5, 12, 1.5], fill: true }],
        "MoreFilled": [{ circle: [5.5, 12, 2], fill: true }, { circle: [12, 12, 2], fill: true }, { circle: [18.5, 12, 2], fill: true }],
        "House": [{ d: "M3.5 11 L12 4 L20.5 11 M6 9.2 V20 H18 V9.2" }, { d: "M10 20 V14.5 H14 V20" }],
        "HomeFilled": [{ d: "M3 11.2 L12 3.6 L21 11.2 L19.6 12.8 L18.5 11.9 V20.5 H5.5 V11.9 L4.4 12.8 Z", fill: true }],
        "SwitchButton": [{ d: "M7.5 6.8 A7.5 7.5 0 1 0 16.5 6.8" }, { d: "M12 3 V11.5" }],
        "Monitor": [{ d: "M3.5 4.5 H20.5 V16 H3.5 Z M12 16 V20 M7.5 20 H16.5" }],
        "Document": [{ d: "M6 3 H14.5 L19 7.5 V21 H6 Z M14 3 V8 H19 M9 12 H16 M9 16 H16" }],
        "Picture": [{ d: "M3.5 5 H20.5 V19 H3.5 Z" }, { d: "M3.5 16 L9 11 L14 15.5 L16.5 13.5 L20.5 17" }, { circle: [15.5, 9, 1.5] }],
        "Upload": [{ d: "M4 16 V20 H20 V16 M12 15 V4 M7.5 8.5 L12 4 L16.5 8.5" }],
        "Download": [{ d: "M4 16 V20 H20 V16 M12 4 V15 M7.5 10.5 L12 15 L16.5 10.5" }],
        "Star": [{ d: "M12 3.5 L14.6 8.8 L20.4 9.6 L16.2 13.7 L17.2 19.5 L12 16.8 L6.8 19.5 L7.8 13.7 L3.6 9.6 L9.4 8.8 Z" }],
        "Position": [{ d: "M20.5 3.5 L3.5 10.5 L10.5 13.5 L13.5 20.5 Z M10.5 13.5 L20.5 3.5" }],
        "Sunny": [{ circle: [12, 12, 4] }, { d: "M12 2.5 V4.5 M12 19.5 V21.5 M2.5 12 H4.5 M19.5 12 H21.5 M5.3 5.3 L6.7 6.7 M17.3 17.3 L18.7 18.7 M5.3 18.7 L6.7 17.3 M17.3 6.7 L18.7 5.3" }],
        "Moon": [{ d: "M19.5 14.5 A8 8 0 1 1 9.5 4.5 A6.5 6.5 0 0 0 19.5 14.5 Z" }],
        "Message": [{ d: "M3.5 6 H20.5 V18 H3.5 Z M3.5 6 L12 13 L20.5 6" }],
        "ChatDotRound": [{ d: "M12 4 C16.7 4 20.5 7.2 20.5 11.3 C20.5 15.4 16.7 18.6 12 18.6 C10.9 18.6 9.9 18.4 9 18.1 L4.5 20 L5.6 16.2 C4.3 14.9 3.5 13.2 3.5 11.3 C3.5 7.2 7.3 4 12 4 Z" }, { circle: [8.5, 11.3, 1], fill: true }, { circle: [12, 11.3, 1], fill: true }, { circle: [15.5, 11.3, 1], fill: true }],
        "Key": [{ circle: [8, 15.5, 4] }, { d: "M10.8 12.7 L19.5 4 M16 7.5 L18.5 10 M14 9.5 L16 11.5" }],
        "Tickets": [{ d: "M4 5 H20 V19 H4 Z M8 9.5 H16 M8 13.5 H13" }],
        "Grid": [{ d: "M4 4 H10 V10 H4 Z M14 4 H20 V10 H14 Z M4 14 H10 V20 H4 Z M14 14 H20 V20 H14 Z" }],
        "List": [{ d: "M8.5 6 H20 M8.5 12 H20 M8.5 18 H20" }, { circle: [4.8, 6, 1], fill: true }, { circle: [4.8, 12, 1], fill: true }, { circle: [4.8, 18, 1], fill: true }],
        "Filter": [{ d: "M4 5 H20 L14 12.5 V19 L10 20.5 V12.5 Z" }],
        "Histogram": [{ d: "M4 20 H20 M7 20 V12 M12 20 V6 M17 20 V9" }],
        "TrendCharts": [{ d: "M4 20 H20 M5 15 L10 10 L13.5 13 L19.5 6.5" }],
        "PieChart": [{ d: "M11 4.5 A8 8 0 1 0 19.5 13 H11 Z" }, { d: "M14 2.5 A8 8 0 0 1 21.5 10 H14 Z" }],
        "Phone": [{ d: "M7 3.5 L10 7.8 L8.3 9.7 C9.4 11.9 12.1 14.6 14.3 15.7 L16.2 14 L20.5 17 L18.6 20.2 C12 20.5 3.5 12 3.8 5.4 Z" }],
        "Male": [{ circle: [10, 14, 5.5] }, { d: "M14 10 L20 4 M15 4 H20 V9" }],
        "Female": [{ circle: [12, 9, 5.5] }, { d: "M12 14.5 V21.5 M8.8 18.3 H15.2" }]
    })
}
