import QtQuick

// The kit's 24-column responsive grid: KitGridCol children are laid out left to right in 24ths of
// the row's width with `gutter` pixels between cells, wrapping to a new line when a line is full.
// Breakpoints follow the window's width (768/992/1200/1920), as the screens' layouts expect.
Item {
    id: root

    property real gutter: 0
    /// Space between lines.
    property real rowSpacing: 0
    /// "start", "center" or "space-around": how the cells of a line share spare width.
    property string justify: "start"
    property bool alignMiddle: false
    /// The width breakpoints are read from; the window's by default.
    property real breakpointWidth: Window.window ? Window.window.width : width

    implicitHeight: layoutHeight
    property real layoutHeight: 0

    function relayout() {
        const cols = [];
        for (let i = 0; i < children.length; ++i) {
            const c = children[i];
            if (c.visible && typeof c.spanFor === "function")
                cols.push(c);
        }
        const unit = (width + gutter) / 24;
        let y = 0;
        let line = [];
        let used = 0;
        const flush = () => {
            if (line.length === 0)
                return;
            let h = 0;
            let spanSum = 0;
            for (const c of line) { h = Math.max(h, c.cellHeight); spanSum += c._span; }
            const spare = Math.max(0, width - (spanSum * unit - gutter));
            let x = justify === "center" ? spare / 2 : 0;
            const around = justify === "space-around" ? spare / line.length : 0;
            x += around / 2;
            for (const c of line) {
                c.x = x;
                c.width = Math.max(0, c._span * unit - gutter);
                c.height = alignMiddle ? c.cellHeight : h;
                c.y = y + (alignMiddle ? (h - c.cellHeight) / 2 : 0);
                x += c._span * unit + around;
            }
            y += h + rowSpacing;
            line = [];
            used = 0;
        };
        for (const c of cols) {
            const s = Math.max(0, Math.min(24, c.spanFor(breakpointWidth)));
            c._span = s;
            if (used + s > 24)
                flush();
            line.push(c);
            used += s;
        }
        flush();
        layoutHeight = Math.max(0, y - (y > 0 ? rowSpacing : 0));
    }

    onWidthChanged: relayout()
    onBreakpointWidthChanged: relayout()
    onGutterChanged: relayout()
    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i) {
            const c = children[i];
            if (typeof c.spanFor === "function" && !c._watched) {
                c._watched = true;
                c.cellHeightChanged.connect(relayoutLater);
                c.visibleChanged.connect(relayoutLater);
            }
        }
        relayoutLater();
    }
    Component.onCompleted: relayout()

    function relayoutLater() { if (pending) pending.restart(); }
    Timer { id: pending; interval: 0; onTriggered: root.relayout() }
}
