import QtQuick

// One cell of a KitGridRow. `span` is the default width in 24ths of the row; xs/sm/md/lg/xl
// override it from the window widths 0/768/992/1200/1920 up (-1: not set, the next smaller one
// applies). `fill` stretches the cell to the row's tallest cell on its line.
Item {
    id: root

    property int span: 24
    property int xs: -1
    property int sm: -1
    property int md: -1
    property int lg: -1
    property int xl: -1
    /// Height the cell asks for; by default its content's.
    property real cellHeight: box.childrenRect.height
    default property alias content: box.data
    // Set by the row while laying out.
    property int _span: span
    property bool _watched: false

    /// The span in force for a window @p w pixels wide.
    function spanFor(w) {
        // The largest breakpoint that is set and reached wins.
        const points = [[1920, xl], [1200, lg], [992, md], [768, sm], [0, xs]];
        for (let i = 0; i < points.length; ++i) {
            if (w >= points[i][0] && points[i][1] >= 0)
                return points[i][1];
        }
        return span;
    }

    implicitHeight: cellHeight

    Item {
        id: box
        anchors.fill: parent
    }
}
