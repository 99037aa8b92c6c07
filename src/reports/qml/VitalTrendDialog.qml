pragma ComponentBehavior: Bound
import QtQuick
import QtCharts
import Mattress.Core
import Mattress.Core as Core
import Mattress.Reports
import Mattress.Kit

// The vital-sign trend ("睡眠质量分析"): heart and breathing rates as grouped bars over a chosen
// period. The board calls openDialog(record); the dialog opens at once and fills when data come.
KitDialog {
    id: dialog

    readonly property alias trend: trend
    function openDialog(resident) { trend.openDialog(resident); }

    title: ReportTexts.trendTitle
    width: Math.round((parent ? parent.width : 1000) * 0.8)
    topShare: 0.05
    closeOnClickModal: true
    topPadding: 10

    VitalTrendController {
        id: trend
        client: App.client
        notifier: App.notifier
        onIsShowDialogChanged: trend.isShowDialog ? dialog.open() : dialog.close()
        onChartChanged: bars.rebuild()
    }
    onClosed: trend.close()

    contentItem: Column {
        spacing: 20

        Row {
            spacing: 20
            KitDateTimeRangePicker {
                width: 400
                begin: trend.begin
                end: trend.end
                beginPlaceholder: ReportTexts.beginPlaceholder
                endPlaceholder: ReportTexts.endPlaceholder
                onPeriodPicked: (b, e) => { trend.begin = b; trend.end = e; }
            }
            KitButton {
                text: ReportTexts.query
                type: "primary"
                onClicked: trend.queryVitals()
            }
        }

        Item {
            id: box
            width: parent.width
            height: Math.min(500, Math.max(260, (dialog.parent ? dialog.parent.height : 800) * 0.9 - 200))

            Row {
                id: legend
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                spacing: 20
                z: 2
                Repeater {
                    model: [trend.heartName, trend.breathName]
                    delegate: Row {
                        id: entry
                        objectName: "legendEntry"
                        required property string modelData
                        required property int index
                        readonly property bool shown: index === 0 ? trend.heartVisible : trend.breathVisible
                        spacing: 5
                        opacity: shown ? 1 : 0.45
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 25
                            height: 14
                            radius: 3
                            // Qt 6.4's qmllint cannot type an element of a string list from C++.
                            color: entry.shown ? trend.colors[entry.index] : Core.Palette.seriesHidden // qmllint disable type
                        }
                        KitLabel {
                            text: entry.modelData
                            font.pixelSize: Core.FontSize.small
                            color: Core.Palette.textRegular
                        }
                        TapHandler { onTapped: trend.toggleSeries(entry.index) }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: modelData
                        Accessible.checked: shown
                    }
                }
            }

            KitChartView {
                id: chart
                anchors.fill: parent
                anchors.topMargin: 24
                margins.left: Math.round(box.width * 0.03)
                margins.right: Math.round(box.width * 0.04)
                // The time labels are drawn below the plot by the dialog (see timeLabels), in this inset.
                margins.bottom: Math.round(box.height * 0.03) + 20
                margins.top: 6

                // Qt 6.4's qmllint takes Qt.callLater for a property, not a method.
                onPlotAreaChanged: Qt.callLater(timeLabels.relayout) // qmllint disable type

                // The bars stand on whole numbers 0..n-1 of a value axis whose ends are the first and
                // last time points, so the axis has no gap at either end; the time labels sit on them.
                CategoryAxis {
                    id: xAxis
                    labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
                    gridVisible: false
                    // Its own labels would stand half outside the chart at both ends.
                    labelsVisible: false
                }
                // Qt 6.4's QtCharts type description names two types QValueAxis, so its qmllint
                // loses ValueAxis and everything set on it.
                // qmllint disable import type unqualified
                ValueAxis {
                    id: yAxis
                    min: 0
                    max: trend.axisMax
                    tickCount: 6
                    labelFormat: "%g"
                    labelsFont.family: Core.Palette.fontFamily
                    labelsFont.pixelSize: Core.FontSize.tiny
                    labelsColor: Core.Palette.textRegular
                    gridLineColor: Core.Palette.borderLighter
                    lineVisible: false
                }
                // qmllint enable import type unqualified
                BarSeries {
                    id: bars
                    axisX: xAxis
                    // The value axis above, lost to Qt 6.4's qmllint.
                    axisY: yAxis // qmllint disable type
                    barWidth: 0.6

                    function rebuild() {
                        clear();
                        for (const label of xAxis.categoriesLabels.slice())
                            xAxis.remove(label);
                        const times = trend.times;
                        const n = times.length;
                        // A hair beyond the end points, or the axis drops the labels standing on them.
                        xAxis.min = n > 1 ? -0.01 : -0.5;
                        xAxis.max = n > 1 ? n - 1 + 0.01 : 0.5;
                        xAxis.startValue = -1;
                        const last = n - 1;
                        const room = Math.max(1, Math.floor(chart.plotArea.width / 120));
                        const step = Math.max(1, Math.ceil(n / room));
                        for (let i = 0; i < n; i += step)
                            xAxis.append(times[i], i);
                        if (n > 1 && last % step !== 0 && last - Math.floor(last / step) * step > step / 2)
                            xAxis.append(times[last], last);
                        timeLabels.relayout();
                        if (trend.heartVisible && n > 0) {
                            const s = append(trend.heartName, trend.heart);
                            s.color = trend.colors[0];
                            s.borderColor = trend.colors[0];
                        }
                        if (trend.breathVisible && n > 0) {
                            const s = append(trend.breathName, trend.breath);
                            s.color = trend.colors[1];
                            s.borderColor = trend.colors[1];
                        }
                    }
                }
            }

            // Time labels under the plot: each centred on its time point where it fits, moved inward
            // at the ends so that none leaves the chart box, and as many as fit without touching,
            // the first and the last time point among them whenever both fit.
            Item {
                id: timeLabels
                x: chart.x
                y: chart.y + chart.plotArea.y + chart.plotArea.height + 4
                width: chart.width
                height: 16
                property var placed: []

                function relayout() {
                    const times = trend.times;
                    const n = times.length;
                    const plot = chart.plotArea;
                    const span = xAxis.max - xAxis.min;
                    if (n === 0 || plot.width <= 0 || span <= 0) {
                        placed = [];
                        return;
                    }
                    const gap = 12;
                    const at = (i) => {
                        timeMetrics.text = times[i];
                        const w = Math.ceil(timeMetrics.advanceWidth);
                        const centre = plot.x + (i - xAxis.min) / span * plot.width;
                        return { index: i, text: times[i], width: w, x: Math.max(0, Math.min(width - w, centre - w / 2)) };
                    };
                    const clear = (a, b) => a.x + a.width + gap <= b.x;
                    // Every label is about as wide as the end ones: step over as many points as needed.
                    const widest = Math.max(at(0).width, at(n - 1).width);
                    const room = Math.max(1, Math.floor((plot.width + gap) / (widest + gap)));
                    const step = Math.max(1, Math.ceil((n - 1) / Math.max(1, room - 1)));
                    const out = [];
                    for (let i = 0; i < n - 1; i += step) {
                        const label = at(i);
                        if (out.length === 0 || clear(out[out.length - 1], label))
                            out.push(label);
                    }
                    if (n > 1) {
                        // The last time point keeps its label; those too close before it give way.
                        const last = at(n - 1);
                        while (out.length > 1 && !clear(out[out.length - 1], last))
                            out.pop();
                        if (out.length === 0 || clear(out[out.length - 1], last))
                            out.push(last);
                    } else {
                        out.push(at(0));
                    }
                    placed = out;
                }

                TextMetrics {
                    id: timeMetrics
                    font.family: Core.Palette.fontFamily
                    font.pixelSize: Core.FontSize.tiny
                }
                Repeater {
                    model: timeLabels.placed
                    delegate: KitLabel {
                        objectName: "timeLabel"
                        required property var modelData
                        x: modelData.x
                        width: Math.min(modelData.width, timeLabels.width)
                        elide: Text.ElideRight
                        text: modelData.text
                        textFormat: Text.PlainText
                        font.pixelSize: Core.FontSize.tiny
                        color: Core.Palette.textRegular
                    }
                }
            }

            // Tooltip following the pointer along the time axis. The chart takes the hover events
            // of its own area, so the pointer is followed by a layer above it that lets clicks through.
            MouseArea {
                id: hover
                objectName: "trendHover"
                x: chart.x
                y: chart.y
                width: chart.width
                height: chart.height
                z: 1
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
                readonly property bool hovered: containsMouse
                readonly property rect plot: chart.plotArea
                readonly property real plotLeft: chart.plotArea.x
                readonly property int count: trend.times.length
                readonly property int index: {
                    if (!hovered || count === 0)
                        return -1;
                    const px = mouseX - plotLeft;
                    const py = mouseY - chart.plotArea.y;
                    if (px < 0 || px > chart.plotArea.width || py < 0 || py > chart.plotArea.height)
                        return -1;
                    if (count === 1)
                        return 0;
                    return Math.round(px / chart.plotArea.width * (count - 1));
                }
                readonly property real bandX: count <= 1 ? plotLeft + chart.plotArea.width / 2
                                                         : plotLeft + index * chart.plotArea.width / (count - 1)
            }
            Rectangle {
                id: pointerBand
                visible: hover.index >= 0
                x: chart.x + hover.bandX - width / 2
                y: chart.y + chart.plotArea.y
                width: Math.max(2, chart.plotArea.width / Math.max(1, trend.times.length))
                height: chart.plotArea.height
                color: Qt.rgba(0.59, 0.59, 0.59, 0.15)
            }
            Rectangle {
                objectName: "trendTooltip"
                visible: pointerBand.visible
                z: 3
                // Beside the pointer, on whichever side keeps it inside the chart box.
                readonly property real pointerX: chart.x + hover.mouseX
                readonly property real pointerY: chart.y + hover.mouseY
                x: pointerX + 14 + width <= box.width ? pointerX + 14 : Math.max(0, pointerX - 14 - width)
                y: Math.min(box.height - height, Math.max(0, pointerY - height - 8))
                width: tip.implicitWidth + 20
                height: tip.implicitHeight + 14
                radius: 4
                color: Core.Palette.backgroundBase
                border.color: Core.Palette.borderLight
                KitLabel {
                    id: tip
                    objectName: "trendTooltipText"
                    anchors.centerIn: parent
                    text: trend.tooltipText(hover.index)
                    textFormat: Text.PlainText
                    font.pixelSize: Core.FontSize.detail
                    color: Core.Palette.textRegular
                }
            }
        }
    }
}
